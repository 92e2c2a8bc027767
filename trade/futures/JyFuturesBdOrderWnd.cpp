/*
 * Builds an opening order that carries three protective spreads, on top of the ticket shared
 * through CJyFuturesOrderTicket. The base owns the picker, price, quantity, quotes and order
 * answers; this class adds three edits and fills in the hooks the base calls on a new contract, on
 * a reset and on a largest-quantity answer. SendOrder runs its checks in a fixed order and stops
 * at the first refusal, so ConfirmAndSend gets a complete order.
 */
#include "trade/futures/JyFuturesBdOrderWnd.h"

#include "engine/Command.h"
#include "platform/qt/DataExchange.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/QueryMaxQtyRequest.h"
#include "trade/futures/SpreadText.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace futures {

namespace {

// Buttons on a change of selection and on quotes: "超价" shows the last
// price when picked and 0 on quotes; "市价" 0.
const CJyFuturesOrderTicket::TModeShow kShow = {
    {CJyFuturesOrderTicket::eShowOpposite, CJyFuturesOrderTicket::eShowLast, CJyFuturesOrderTicket::eShowLast,
     CJyFuturesOrderTicket::eShowZero},
    {CJyFuturesOrderTicket::eShowOpposite, CJyFuturesOrderTicket::eShowLast, CJyFuturesOrderTicket::eShowZero,
     CJyFuturesOrderTicket::eShowZero},
};

// Where the view keeps the screen's shape, under the empty account.
const char* const kScreenKey = "screen";
const char* const kSmallScreen = "0";
// Set for item -1, which in a combo box means the selection field, not a row of the list.
constexpr UINT kTallPriceField = 36; // pixels

// Once begin is found the second search cannot fail: for " 12 " begin is 1 and the last index 2,
// so two characters are taken.
std::string Trimmed(CEdit& edit)
{
    std::string text;
    edit.GetWindowText(text);
    const size_t begin = text.find_first_not_of(" \t");
    return begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// A spread's value (CSpreadText); 0 empties its edit.
bool ReadSpread(CEdit& edit, int& value)
{
    if (!CSpreadText::Read(Trimmed(edit), value))
        return false;
    // The edit itself is blanked, so the confirmation line SendOrder later builds from it shows no
    // value instead of 0.
    if (value == 0)
        edit.SetWindowText("");
    return true;
}

} // namespace

CJyFuturesBdOrderWnd::CJyFuturesBdOrderWnd(const TFlavour& flavour)
    : CJyFuturesOrderTicket(flavour, flavour.orderTickets.standard, kShow)
{
}

void CJyFuturesBdOrderWnd::DoDataExchange(CDataExchange* dx)
{
    CJyFuturesOrderTicket::DoDataExchange(dx);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_STOP)), m_stop);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_PROFIT)), m_profit);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_FLOAT)), m_float);
}

void CJyFuturesBdOrderWnd::OnInitialUpdate()
{
    CJyFuturesOrderTicket::OnInitialUpdate();
    // The smallest screens get a taller price field to touch.
    if (CTradeAccount().GetData(kScreenKey) == kSmallScreen)
        m_price.SetItemHeight(-1, kTallPriceField);
}

int CJyFuturesBdOrderWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    if (command->m_name == "双击持仓") {
        // params[0] is the contract and params[2] the quantity text; a shorter list skips what it
        // lacks and the chart still follows.
        const auto& params = command->m_params;
        // The contract first: choosing it starts the quantity at "1".
        if (!params.empty() && m_picker.GetCode() != params[0])
            m_picker.SetFutureCode(params[0]);
        if (params.size() > 2)
            m_qty.SetWindowText(params[2]);
        SendChartFollow();
        return 1;
    }
    if (command->m_name == "快捷刷新" || command->m_name == "平仓刷新") {
        RequestMaxQty();
        return 1;
    }
    return CJyFuturesOrderTicket::OnCommandEx(sender, command);
}

void CJyFuturesBdOrderWnd::ClearEntriesOnChoice()
{
    m_stop.SetWindowText("");
    m_profit.SetWindowText("");
    m_float.SetWindowText("");
}

void CJyFuturesBdOrderWnd::Reset()
{
    ClearEntriesOnChoice();
    CJyFuturesOrderTicket::Reset();
}

void CJyFuturesBdOrderWnd::OnMaxQty(const CQueryMaxQtyRequest& answer)
{
    char text[64];
    std::snprintf(text, sizeof text, "可开<=%d", answer.openBuy);
    SetItemText(IDC_TICKET_BUY_QTY, text);
    std::snprintf(text, sizeof text, "可开<=%d", answer.openSell);
    SetItemText(IDC_TICKET_SELL_QTY, text);
}

void CJyFuturesBdOrderWnd::SendOrder(bool buy)
{
    UpdateData(TRUE);
    // Read again for each order, because ReadPrice and ConfirmAndSend judge by m_settings.
    LoadSettings();
    if (!CheckInstrument())
        return;
    TTicketOrder order;
    if (!ReadPrice(order, buy))
        return;
    int quantity = 0;
    if (!CheckQuantity(quantity))
        return;
    int stop = 0;
    int floating = 0;
    int profit = 0;
    // The first unreadable spread, in the order stop, floating, profit, is refused by its name and
    // gets the focus.
    for (auto [edit, value, name] : {std::tuple(&m_stop, &stop, "止损价差"), std::tuple(&m_float, &floating, "浮动止损"),
                                     std::tuple(&m_profit, &profit, "止盈价差")}) {
        if (!ReadSpread(*edit, *value)) {
            Refuse(CSpreadText::NotWhole(name).c_str(), edit);
            return;
        }
    }
    // Floating 5 with stop 0 is refused; floating 0 with stop 0 passes.
    if (floating > 0 && stop <= 0) {
        Refuse("未设置止损价差!", &m_float);
        return;
    }
    std::string code;
    if (!ContractCode(order.contract, code))
        return;
    // Owned by the order until CommitOrder releases it, so each return before that frees the
    // request.
    order.request = std::make_unique<CEntrustRequest>(m_flavour);
    CEntrustRequest& request = *order.request;
    request.contract_no = code;
    request.order_mode = "0";
    request.order_side = buy ? "B" : "S";
    request.order_qty = quantity;
    request.order_offset = "O";
    request.stop_price = stop;
    request.float_price = floating;
    request.profit_price = profit;
    // Must follow contract_no: FillPrice picks the market-order rule by the code in the request.
    if (!FillPrice(request, order.price, buy))
        return;
    // The box names the contract as listed, with its year, while the request carries the code
    // without it.
    order.lines = ConfirmLines(order.contract, buy, false, Text(m_qty), order.price,
                               {"止 损 价 差：" + Text(m_stop), "浮 动 止 损：" + Text(m_float),
                                "止 盈 价 差：" + Text(m_profit)});
    ConfirmAndSend(std::move(order), buy ? 1 : 2);
}

} // namespace futures
