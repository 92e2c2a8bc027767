/*
 * Creates, changes or deletes a stop-loss/take-profit order through one request class. The caller
 * sets no mode: Command derives it from loss_id and the two prices, and both Describe and
 * OnRequest go by its result. OnRequest gives each command its own body and log text, then sends
 * and logs in one place; OnAnswer logs the outcome.
 */
#include "trade/futures/AddStopProfitRequest.h"

#include "engine/NumberText.h"
#include "platform/core/Str.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/OrderLog.h"

namespace futures {

namespace {
const char kFilePrefix[] = " -->[Vexcom]【止损止盈单】";
const char kAnswerFilePrefix[] = " -->[Vexcom]【止损止盈单回报】";
// The state that deletes a stop-loss order.
constexpr int kDeleteState = 2;
} // namespace

CAddStopProfitRequest::CAddStopProfitRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "增加服务器止损止盈")
{
    m_changesOrders = true;
}

std::string CAddStopProfitRequest::Command() const
{
    if (loss_id.empty())
        return "LossInsert";
    // One price above the limit is enough. With loss_id "L7", a stop_price of "0" and a
    // profit_price of "110" amend the order; with "0" in both, the same id falls through to the
    // deletion below.
    if (DecimalOr(stop_price, 0) > kNoPrice || DecimalOr(profit_price, 0) > kNoPrice)
        return "LossAmend";
    return "LossUpdate";
}

std::string CAddStopProfitRequest::Describe() const
{
    using core::str::Format;
    if (Command() == "LossUpdate")
        return Format("删除止损止盈 编号%s", loss_id);
    return Format("%s %s %s手 止损价%s 浮动止损%s 止盈价%s", contract_no, CFuturesTables::BuySellText(order_side),
                  order_qty, stop_price, float_price, profit_price);
}

void CAddStopProfitRequest::OnRequest()
{
    using core::str::Format;
    // Taken once, so that the body, the log text and the command sent agree.
    const std::string command = Command();
    const std::string validity = CFuturesTables::ValidityText(order_mode);
    CJsonBody body = BeginBody();
    std::string detail;
    if (command == "LossInsert") {
        body.Text("contract_no", contract_no).Text("order_mode", order_mode).Text("order_side", order_side);
        BareInteger(body, "order_qty", order_qty);
        body.Text("stop_price", stop_price).Text("profit_price", profit_price).Text("float_price", float_price);
        // The text puts the floating stop before the take-profit price, the reverse of the body,
        // so keep the arguments in the text's order.
        detail = Format("止损止盈单新增：合约：%s，%s，%s，%s，止损价：%s 浮动止损：%s 止盈价：%s", contract_no, validity,
                        CFuturesTables::BuySellText(order_side), order_qty, stop_price, float_price, profit_price);
    } else if (command == "LossAmend") {
        body.Text("contract_no", contract_no);
        BareInteger(body, "order_qty", order_qty);
        body.Text("order_side", order_side)
            .Text("order_mode", order_mode)
            .Text("stop_price", stop_price)
            .Text("profit_price", profit_price)
            .Text("float_price", float_price)
            .Text("loss_id", loss_id);
        detail = Format("止损止盈单修改：编号：%s，%s，%s，止损价：%s 浮动止损：%s 止盈价：%s", loss_id, validity,
                        order_qty, stop_price, float_price, profit_price);
    } else {
        // A deletion needs just the id and the state; contract, quantity and prices are left out.
        body.Text("loss_id", loss_id).Number("loss_state", kDeleteState);
        detail = Format("止损止盈单删除：编号：%s", loss_id);
    }
    // Logged only after a successful Send, whichever branch built the body.
    if (Send(command, body))
        COrderLog::AddRequest(*this, COrderLog::eStopLoss, detail, kFilePrefix);
}

void CAddStopProfitRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    const std::string detail =
        m_errno != 0 ? m_message : core::str::Format("lossid：%s", answer["body"].Text("loss_id"));
    COrderLog::AddAnswer(*this, COrderLog::eStopLoss, answer["message"].Text(), kAnswerFilePrefix, detail);
}

} // namespace futures
