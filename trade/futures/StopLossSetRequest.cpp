/*
 * Sends the stop-loss settings command and, after a read, copies the server's values back into the
 * same six fields. The request's type steers both directions: OnRequest adds the six numbers only
 * when SettingsType gives 1, and OnAnswer replaces them only for type "0".
 */
#include "trade/futures/StopLossSetRequest.h"

#include "engine/NumberText.h"

#include <utility>

namespace futures {

namespace {
const char kCommand[] = "SetLoss";
// The tab run the server expects before "loss1".
const char kGap[] = "\t\t\t";
} // namespace

CStopLossSetRequest::CStopLossSetRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "设置止损止盈")
{
}

void CStopLossSetRequest::OnRequest()
{
    const int kind = SettingsType(type);
    // A negative kind skips BeginBody altogether, so not even the usual opening fields go out.
    if (kind < 0) {
        Request(kCommand, std::string());
        return;
    }
    CJsonBody body = BeginBody();
    body.Number("type", kind);
    if (kind == 1) {
        body.Number("loss1", loss1, kGap)
            .Number("price1", price1)
            .Number("order1", order1)
            .Number("loss2", loss2)
            .Number("price2", price2)
            .Number("order2", order2);
    }
    Send(kCommand, body);
}

void CStopLossSetRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    CJsonNode body = answer["body"];
    // The type test matters because the loop below zeroes each field first: without it, the answer
    // to a set would wipe the values just sent.
    if (!parsed || m_errno != 0 || type != "0" || !body.IsObject())
        return;
    // A setting that is no whole number reads 0.
    for (auto [key, setting] : {std::pair {"loss1", &loss1}, std::pair {"price1", &price1},
                                std::pair {"order1", &order1}, std::pair {"loss2", &loss2},
                                std::pair {"price2", &price2}, std::pair {"order2", &order2}}) {
        *setting = 0;
        ReadWhole(body.Text(key), *setting);
    }
}

} // namespace futures
