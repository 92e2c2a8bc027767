#include "trade/futures/StopLossSetRequest.h"

#include "platform/core/Str.h"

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
    if (!parsed || m_errno != 0 || type != "0" || !body.IsObject())
        return;
    using core::str::Atoi;
    loss1 = Atoi(body.Text("loss1"));
    price1 = Atoi(body.Text("price1"));
    order1 = Atoi(body.Text("order1"));
    loss2 = Atoi(body.Text("loss2"));
    price2 = Atoi(body.Text("price2"));
    order2 = Atoi(body.Text("order2"));
}

} // namespace futures
