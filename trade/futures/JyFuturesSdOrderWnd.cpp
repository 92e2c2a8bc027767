/*
 * Adds open, close and auto modes to the shared order ticket. The answer to RequestMaxQty reaches
 * OnMaxQty, which stores how much can be closed on each side; UpdateCaptions uses these two
 * quantities for the button texts, and SendOrder uses them to choose between opening and closing
 * in auto mode. They belong to the current contract and go back to 0 when one is chosen or
 * cleared. SendOrder reads and checks the entries in turn and stops at the first that fails, so
 * ConfirmAndSend gets complete orders only.
 */
#include "trade/futures/JyFuturesSdOrderWnd.h"

#include "engine/Command.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/ParamTab.h"
#include "trade/futures/QueryMaxQtyRequest.h"

#include <cstdio>
#include <cstdlib>

namespace futures {

namespace {

// Buttons on a change of selection and on quotes: "超价" shows 0 when
// picked and the last price on quotes; picking "市价" leaves them.
const CJyFuturesOrderTicket::TModeShow kShow = {
    {CJyFuturesOrderTicket::eShowOpposite, CJyFuturesOrderTicket::eShowLast, CJyFuturesOrderTicket::eShowZero,
     CJyFuturesOrderTicket::eShowKeep},
    {CJyFuturesOrderTicket::eShowOpposite, CJyFuturesOrderTicket::eShowLast, CJyFuturesOrderTicket::eShowLast,
     CJyFuturesOrderTicket::eShowZero},
};

const char* const kHedge = "投机";

// Tells how a quantity larger than the closable one splits: with 3 closable and 5 entered the
// button reads "平3反2". The plain caption stays when the button is disabled, nothing can be closed,
// or the quantity does not exceed the closable one.
std::string Caption(const char* plain, bool enabled, int closable, int quantity)
{
    if (!enabled || closable <= 0 || quantity <= closable)
        return plain;
    char text[64];
    std::snprintf(text, sizeof text, "平%d反%d", closable, quantity - closable);
    return text;
}

} // namespace

CJyFuturesSdOrderWnd::CJyFuturesSdOrderWnd(const TFlavour& flavour)
    : CJyFuturesOrderTicket(flavour, flavour.orderTickets.quick, kShow)
{
}

void CJyFuturesSdOrderWnd::DoDataExchange(CDataExchange* dx)
{
    CJyFuturesOrderTicket::DoDataExchange(dx);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_HEDGE)), m_hedge);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_OPEN)), m_open);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_CLOSE)), m_close);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_AUTO)), m_auto);
}

void CJyFuturesSdOrderWnd::OnInitialUpdate()
{
    CJyFuturesOrderTicket::OnInitialUpdate();
    m_hedge.AddString(kHedge);
    m_hedge.SetCurSel(0);
    m_open.SetCheck(BST_CHECKED);
    m_close.SetCheck(BST_UNCHECKED);
}

void CJyFuturesSdOrderWnd::UpdateCaptions()
{
    const int quantity = CParamTab::LeadingInt(Text(m_qty));
    // A quantity of 0 has nothing to split, so it gets the plain captions in every mode.
    const bool closing = quantity != 0 && (m_close.GetCheck() == BST_CHECKED || m_auto.GetCheck() == BST_CHECKED);
    if (!closing) {
        SetButtonCaptions("买入", "卖出");
        return;
    }
    SetButtonCaptions(Caption("买入", m_buy.IsWindowEnabled(), m_buyClosable, quantity),
                      Caption("卖出", m_sell.IsWindowEnabled(), m_sellClosable, quantity));
}

int CJyFuturesSdOrderWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    if (command->m_name == "双击持仓") {
        LoadPosition(command->m_params);
        return 1;
    }
    if (command->m_name == "快捷刷新") {
        RequestMaxQty();
        return 1;
    }
    if (command->m_name == "平仓刷新") {
        RequestMaxQty();
        Reset();
        return 1;
    }
    return CJyFuturesOrderTicket::OnCommandEx(sender, command);
}

// Takes the contract code, the side and the quantity, in that order, from a double-clicked
// position. A shorter list is allowed: a missing quantity leaves the box as it is, and a missing
// side counts as not long.
void CJyFuturesSdOrderWnd::LoadPosition(const std::vector<std::string>& params)
{
    if (!ChoosePositionContract(params.empty() ? std::string() : params[0]))
        return;
    if (params.size() > 2)
        m_qty.SetWindowText(params[2]);
    // A long position is closed by selling, so only the sell button stays enabled for it, and only
    // the buy button otherwise. In auto mode the mode boxes and both buttons are left alone,
    // because SendOrder picks the offset from the closable quantities.
    if (m_auto.GetCheck() != BST_CHECKED) {
        m_close.SetCheck(BST_CHECKED);
        m_open.SetCheck(BST_UNCHECKED);
        const bool longPosition = params.size() > 1 && params[1] == "买";
        m_buy.EnableWindow(!longPosition);
        m_sell.EnableWindow(longPosition);
    }
    UpdateCaptions();
    SendChartFollow();
}

bool CJyFuturesSdOrderWnd::ChoosePositionContract(const std::string& code)
{
    m_buyClosable = 0;
    m_sellClosable = 0;
    if (!code.empty() && m_picker.GetCode() != code) {
        m_picker.SetFutureCode(code);
        // A new choice asks on its first quote: done when that came inside
        // the subscription.
        if (m_picker.GetCode() == code && m_firstQuote)
            return true;
    }
    // The closable quantities start again from 0, and "自动" goes by them.
    m_firstQuote = 1;
    RequestMaxQty();
    return true;
}

bool CJyFuturesSdOrderWnd::FillContract(CEntrustRequest& request, std::string& shown)
{
    std::string code;
    if (!ContractCode(shown, code))
        return false;
    request.contract_no = code;
    request.order_mode = "0";
    return true;
}

void CJyFuturesSdOrderWnd::Reset()
{
    // Outside auto mode the ticket goes back to opening. In auto mode the open and close boxes are
    // disabled and must stay so.
    if (m_auto.GetCheck() != BST_CHECKED) {
        m_open.EnableWindow(TRUE);
        m_close.EnableWindow(TRUE);
        m_open.SetCheck(BST_CHECKED);
        m_close.SetCheck(BST_UNCHECKED);
    }
    CJyFuturesOrderTicket::Reset();
    // Comes last, because the captions are worked out from the quantity and the mode as they stand
    // after the reset.
    UpdateCaptions();
}

void CJyFuturesSdOrderWnd::OnMaxQty(const CQueryMaxQtyRequest& answer)
{
    // Both quantities are stored before UpdateCaptions runs, which reads them instead of the
    // answer.
    m_buyClosable = answer.closeBuy;
    m_sellClosable = answer.closeSell;
    char text[64];
    std::snprintf(text, sizeof text, "可开<=%d  可平 %d", answer.openBuy, m_buyClosable);
    SetItemText(IDC_TICKET_BUY_QTY, text);
    std::snprintf(text, sizeof text, "可开<=%d  可平 %d", answer.openSell, m_sellClosable);
    SetItemText(IDC_TICKET_SELL_QTY, text);
    UpdateCaptions();
}

void CJyFuturesSdOrderWnd::OnQuoteSideChange(const CStock& stock)
{
    // Quotes of instruments that are not futures are dropped here and do not reach the shared
    // ticket.
    if (stock.IsFutures())
        CJyFuturesOrderTicket::OnQuoteSideChange(stock);
}

void CJyFuturesSdOrderWnd::OnOrderDone()
{
    Reset();
}

void CJyFuturesSdOrderWnd::OnContractCleared()
{
    m_buyClosable = 0;
    m_sellClosable = 0;
    UpdateCaptions();
}

void CJyFuturesSdOrderWnd::ClearEntriesOnChoice()
{
    // The closable lots were the previous contract's: none until this one's
    // answer, so "自动" never closes by them.
    OnContractCleared();
}

BOOL CJyFuturesSdOrderWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The id is translated to the futures one, so a single set of constants serves each flavour.
    // The base class still gets the untouched wParam.
    const UINT id = COrderTicketTemplates::FuturesId(m_flavour, LOWORD(wParam));
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && (id == IDC_TICKET_AUTO || id == IDC_TICKET_OPEN || id == IDC_TICKET_CLOSE)) {
        if (id == IDC_TICKET_AUTO) {
            // Open and close have no say while auto is on, so both are disabled until it is
            // switched off.
            const BOOL manual = m_auto.GetCheck() != BST_CHECKED;
            m_open.EnableWindow(manual);
            m_close.EnableWindow(manual);
        }
        // Choosing open or auto lifts the restriction to one side that LoadPosition may have put
        // on the buttons. A click on close leaves it in place.
        if (id != IDC_TICKET_CLOSE) {
            m_buy.EnableWindow(TRUE);
            m_sell.EnableWindow(TRUE);
        }
        UpdateCaptions();
        return CJyFuturesOrderTicket::OnCommand(wParam, lParam);
    }
    if (id == IDC_TICKET_QTY && code == EN_CHANGE) {
        UpdateCaptions();
        return TRUE;
    }
    return CJyFuturesOrderTicket::OnCommand(wParam, lParam);
}

void CJyFuturesSdOrderWnd::SendOrder(bool buy)
{
    UpdateData(TRUE);
    LoadSettings();
    TTicketOrder order;
    if (!ReadPrice(order, buy))
        return;
    int quantity = 0;
    if (!CheckQuantity(quantity))
        return;
    if (!CheckInstrument())
        return;
    bool closing = false;
    // Auto decides by side: with 3 closable for selling and 0 for buying, a sell order closes and
    // a buy order opens. By hand it closes only if close is checked and open is not.
    if (m_auto.GetCheck() == BST_CHECKED)
        closing = buy ? m_buyClosable > 0 : m_sellClosable > 0;
    else
        closing = m_open.GetCheck() != BST_CHECKED && m_close.GetCheck() == BST_CHECKED;
    // The order owns the request, so an early return below frees it. The reference is good only
    // until the order is moved into ConfirmAndSend.
    order.request = std::make_unique<CEntrustRequest>(m_flavour);
    CEntrustRequest& request = *order.request;
    request.order_side = buy ? "B" : "S";
    request.order_qty = quantity;
    request.order_offset = closing ? "C" : "O";
    // Besides filling the request, these two calls set the contract and price texts of the order,
    // so they must come before ConfirmLines, which uses both.
    if (!FillContract(request, order.contract) || !FillPrice(request, order.price, buy))
        return;
    order.lines = ConfirmLines(order.contract, buy, closing, Text(m_qty), order.price);
    ConfirmAndSend(std::move(order), buy ? 1 : 2);
}

} // namespace futures
