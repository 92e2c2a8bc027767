/*
 * Builds, sends and logs order inserts and cancels in the body form the flavour chooses. OnRequest
 * picks body, command and log detail from action, and logs the request only when Send returns
 * true; OnAnswer later logs the outcome under the same order category. PriceText words the order
 * type for both Describe and the log detail. The caller fills the public fields before OnRequest
 * runs.
 */
#include "trade/futures/EntrustRequest.h"

#include "platform/core/Str.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/OrderLog.h"

namespace futures {

namespace {
const char kOrderFilePrefix[] = " -->[Vexcom]【下单】";
const char kAnswerFilePrefix[] = " -->[Vexcom]【下单回报】";
// The tab run the CFD server expects before "order_type".
const char kCfdTypeGap[] = "\t\t\t";
} // namespace

const char* const CEntrustRequest::kName = "港股委托下单";

// Keeps a pointer to the flavour, not a copy, so the flavour must outlive the request; the statics
// behind Futures() and Cfd() do.
CEntrustRequest::CEntrustRequest(const TFlavour& flavour)
    : CFuturesRequest(flavour.family.kind, kName)
    , m_flavour(&flavour)
{
    m_changesOrders = true;
}

std::string CEntrustRequest::PriceText() const
{
    // The codes swap meaning between the flavours: "1" is a market order in the futures one and a
    // limit order in the CFD one, so the text must come from m_flavour.
    if (order_type == m_flavour->marketOrderType)
        return "市价";
    if (order_type == m_flavour->limitOrderType)
        return "限价";
    return std::string();
}

std::string CEntrustRequest::Describe() const
{
    using core::str::Format;
    if (action == 1)
        return Format("撤单 委托号%s", order_id);
    const std::string contract = commodity_no.empty() ? contract_no : commodity_no + " " + contract_no;
    // A market order shows 市价 even when order_price holds a number; a limit order without a price
    // falls back to 限价.
    const std::string price = order_price.empty() || order_type == m_flavour->marketOrderType ? PriceText() : order_price;
    return Format("%s %s %d手 %s", contract, CFuturesTables::SideText(order_side, order_offset), order_qty, price);
}

void CEntrustRequest::OnRequest()
{
    using core::str::Format;
    const bool cfd = m_flavour->entrustBody == TFlavour::eEntrustCfd;
    CJsonBody body = BeginBody();
    std::string detail;
    std::string command;
    if (action == 1) {
        body.Text("order_id", order_id);
        if (cfd)
            body.Text("order_no", order_no);
        command = "OrderDelete";
        detail = Format("撤单编号:%s", order_id);
    } else if (action == 0) {
        if (cfd) {
            body.Text("commodity_no", commodity_no)
                .Text("contract_no", contract_no)
                .Text("order_type", order_type, kCfdTypeGap)
                .Text("order_side", order_side)
                .Text("order_price", order_price)
                .Number("order_qty", order_qty)
                .Text("order_offset", order_offset);
        } else {
            body.Text("contract_no", contract_no)
                .Text("order_mode", order_mode)
                .Text("order_type", order_type)
                .Text("order_side", order_side)
                .Text("order_price", order_price)
                .Number("order_qty", order_qty)
                .Text("order_offset", order_offset)
                .Number("stop_price", stop_price)
                .Number("float_price", float_price)
                .Number("profit_price", profit_price);
        }
        command = "OrderInsert";
        // The CFD detail names the commodity before the contract.
        const std::string contract = cfd ? commodity_no + " " + contract_no : contract_no;
        const std::string price = PriceText(), side = CFuturesTables::SideText(order_side, order_offset);
        // A market order the windows send without a price (the position
        // window's closes) is logged as the tickets' market orders are.
        const std::string shownPrice = order_price.empty() ? price : order_price;
        // Either distance above zero selects the longer text with all three; with both at zero the
        // detail leaves the distances out.
        if (stop_price > 0 || profit_price > 0)
            detail = Format("下单(开仓)：合约：%s，%s，%s，%s，%d，止损价差：%d，浮动止损：%d，止盈价差：%d", contract,
                            price, side, shownPrice, order_qty, stop_price, float_price, profit_price);
        else
            detail = Format("下单(闪电)：合约：%s，%s，%s，%s，%d", contract, price, side, shownPrice, order_qty);
    } else {
        // No command fits, so the request ends here, before Send and before any log entry. The
        // default action of -1 lands here too, so a caller that forgets to set it places no order.
        Decline(-1, kInvalidBody);
        return;
    }
    if (Send(command, body))
        COrderLog::AddRequest(*this, COrderLog::eOrder, detail, kOrderFilePrefix);
}

void CEntrustRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    std::string result;
    if (m_errno != 0) {
        result = m_message;
    } else {
        CJsonNode body = answer["body"];
        result = core::str::Format("orderid：%s，orderid1：%s，lossid：%s", body.Text("order_id"),
                                   body.Text("order_id1"), body.Text("loss_id"));
    }
    // Logged on both paths, so a refused order leaves an answer entry as well.
    COrderLog::AddAnswer(*this, COrderLog::eOrder, answer["message"].Text(), kAnswerFilePrefix, result);
}

} // namespace futures
