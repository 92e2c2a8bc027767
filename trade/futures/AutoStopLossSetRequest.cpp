/*
 * Reads, changes or resets the automatic stop-loss settings with a single command whose body
 * depends on the type. Changes and resets are logged on sending and on answering. A read writes no
 * log entry; its answer fills settings instead.
 */
#include "trade/futures/AutoStopLossSetRequest.h"

#include "platform/core/Str.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/OrderLog.h"

namespace futures {

namespace {
const char kCommand[] = "SetAutoLoss";
// The tab run the server expects before "Loss".
const char kGap[] = "\t\t\t";
} // namespace

CAutoStopLossSetRequest::CAutoStopLossSetRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "设置自动止损止盈")
{
}

void CAutoStopLossSetRequest::OnRequest()
{
    const int kind = SettingsType(type);
    CJsonBody body = BeginBody();
    if (kind == 0 || kind == 2) {
        body.Number("type", kind);
    } else if (kind == 1) {
        CJsonBody row;
        row.Text("commodity", commodity).Text("side", side);
        BareInteger(row, "loss1", loss1);
        BareInteger(row, "loss2", loss2);
        BareInteger(row, "loss3", loss3);
        // The setting travels as a one-row array, with its numbers as bare integers inside the
        // row.
        body.Number("type", 1).Array("Loss", {row}, kGap);
    } else {
        // An unknown type skips the body built above and is logged with an empty text.
        Request(kCommand, std::string());
        COrderLog::AddRequest(*this, COrderLog::eAutoStopLoss, std::string(), nullptr);
        return;
    }
    // A read ends here even when sent, as it changes nothing worth logging.
    if (!Send(kCommand, body) || kind == 0)
        return;
    const std::string detail = kind == 1
        ? core::str::Format("设置自动止损止盈(修改)：合约%s，买卖方向%s，止损价%s，止盈价%s，浮动止损%s", commodity,
                            CFuturesTables::BuySellText(side), loss1, loss2, loss3)
        : std::string("设置自动止损止盈(复位)");
    COrderLog::AddRequest(*this, COrderLog::eAutoStopLoss, detail, nullptr);
}

void CAutoStopLossSetRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    if (type != "0") {
        // These entries carry no time.
        COrderLog::AddAnswer(*this, COrderLog::eAutoStopLoss, answer["message"].Text(), nullptr, std::string(),
                             false);
        return;
    }
    // A failed read leaves settings as they were.
    if (!parsed || m_errno != 0)
        return;
    CJsonNode list = answer["body"]["list"];
    // A missing or non-array list counts as zero rows. Rows are appended to what settings already
    // holds.
    for (size_t i = 0, n = list.IsArray() ? list.Size() : 0; i < n; ++i) {
        CJsonNode row = list[i];
        settings.push_back({row.Text("commodity"), row.Text("side"), row.Text("loss1"), row.Text("loss2"),
                            row.Text("loss3")});
    }
}

} // namespace futures
