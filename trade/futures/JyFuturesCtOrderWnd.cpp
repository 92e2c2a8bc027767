/*
 * Sends a limit order from one button, with the side and open or close taken from radio buttons.
 * The class derives from CTradeView directly and borrows the static helpers of
 * CJyFuturesOrderTicket for decimals, price, quantity and confirmation lines. Choosing a contract
 * sets the price field's digits and commits a quote and a largest-quantity request; SendOrder
 * reads the controls afresh, asks, and commits a CEntrustRequest whose answer returns to
 * OnResponse. The side sent comes from the buy radio and not from m_buyColours, so code that sets
 * the radios must call SetSide as well.
 */
#include "trade/futures/JyFuturesCtOrderWnd.h"

#include "engine/Command.h"
#include "engine/Market.h"
#include "trade/futures/ViewDialogs.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/JyFuturesOrderTicket.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/QueryMaxQtyRequest.h"
#include "trade/futures/StockNowRequest.h"
#include "trade/futures/ContractListInfoRequest.h"
#include "trade/common/ResourceScope.h"

#include <cstdio>
#include <cstdlib>

namespace futures {

namespace {

const char* const kHedge = "投机";
// The order button: white text on the side's colour, lighter under the pointer.
constexpr COLORREF kOrderText = RGB(255, 255, 255);
constexpr int kOrderPoints = 200; // tenths of a point: 20.0
const char* const kOrderFace = "宋体";
// The face colour at rest, despite the name: SetSide gives it to SetFaceColor and the lighter
// shade to SetHoverColor.
constexpr COLORREF kBuyPressed = RGB(188, 6, 6);
constexpr COLORREF kBuyHover = RGB(206, 6, 6);
constexpr COLORREF kSellPressed = RGB(8, 138, 2);
constexpr COLORREF kSellHover = RGB(10, 157, 2);
constexpr UINT kInfoIcon = 64;
constexpr UINT kWarnIcon = 48;

} // namespace

CJyFuturesCtOrderWnd::CJyFuturesCtOrderWnd(const TFlavour& flavour)
    : CTradeView(flavour.orderTickets.click)
    , m_flavour(flavour)
{
}

int CJyFuturesCtOrderWnd::CreateView(CWnd* parent)
{
    // A named local, so the scope for the registered templates lasts until Create has returned.
    tradecommon::CResourceScope scope(COrderTicketTemplates::Register(m_flavour));
    return Create(m_flavour.orderTickets.click, parent);
}

void CJyFuturesCtOrderWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    // Id turns the shared control number into the one this flavour's template uses; OnCommand and
    // OnNotify go back through FuturesId.
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_PICKER)), m_picker);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_HEDGE)), m_hedge);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_CLICK_BUY)), m_buy);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_CLICK_SELL)), m_sell);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_CLICK_OPEN)), m_open);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_CLICK_CLOSE)), m_close);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_CLICK_ORDER)), m_order);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_QTY)), m_qty);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_PRICE)), m_price);
}

void CJyFuturesCtOrderWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_hedge.AddString(kHedge);
    m_hedge.SetCurSel(0);
    // Both radios of a pair are set by hand here and in Reset; checking one in code does not clear
    // its partner.
    m_buy.SetCheck(BST_CHECKED);
    m_sell.SetCheck(BST_UNCHECKED);
    m_open.SetCheck(BST_CHECKED);
    m_close.SetCheck(BST_UNCHECKED);
    m_qty.SetWindowText("1");
    m_picker.SetRangeForFutures();
    // The font is a member so that it lives as long as the button using it. If it cannot be made,
    // the button keeps the font it had.
    if (m_orderFont.CreatePointFont(kOrderPoints, kOrderFace))
        m_order.SetFont(m_orderFont);
    m_order.SetTextColor(kOrderText);
    m_order.SetHoverTextColor(kOrderText);
    // Comes after the text colours, since SetSide ends with ApplyColours.
    SetSide(true);
}

// A control that has no window yet reads as an empty string.
std::string CJyFuturesCtOrderWnd::Text(CWnd& control) const
{
    std::string text;
    if (control.GetSafeHwnd())
        control.GetWindowText(text);
    return text;
}

// Changes colours only and leaves the radios alone. ApplyColours comes last so that the face and
// hover colours take effect together.
void CJyFuturesCtOrderWnd::SetSide(bool buy)
{
    m_buyColours = buy;
    m_order.SetFaceColor(buy ? kBuyPressed : kSellPressed);
    m_order.SetHoverColor(buy ? kBuyHover : kSellHover);
    m_order.ApplyColours();
}

// Goes back to buy, open and one lot with an empty price. The chosen contract, m_code and the
// price field's digits stay, so the next order can be typed at once.
void CJyFuturesCtOrderWnd::Reset()
{
    m_qty.SetWindowText("1");
    m_open.SetCheck(BST_CHECKED);
    m_close.SetCheck(BST_UNCHECKED);
    m_buy.SetCheck(BST_CHECKED);
    m_sell.SetCheck(BST_UNCHECKED);
    SetSide(true);
    m_price.SetWindowText("");
    SetCtrlFocus(m_price);
}

int CJyFuturesCtOrderWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    if (command->m_name == "双击持仓") {
        const auto& params = command->m_params;
        // The ticket takes the side opposite to the position: "买" in params[1] checks sell. A
        // different text, or a list without a second entry, checks buy.
        const bool longPosition = params.size() > 1 && params[1] == "买";
        m_sell.SetCheck(longPosition ? BST_CHECKED : BST_UNCHECKED);
        m_buy.SetCheck(longPosition ? BST_UNCHECKED : BST_CHECKED);
        SetSide(!longPosition);
        if (!params.empty())
            m_picker.SetFutureCode(params[0]);
        return 1;
    }
    if (command->m_name == "快捷刷新") {
        // The request is handed over to CommitRequest and must not be touched after that call.
        auto* maxQty = new CQueryMaxQtyRequest(m_flavour.family);
        maxQty->m_account = m_account;
        maxQty->code = m_code;
        CommitRequest(maxQty);
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

void CJyFuturesCtOrderWnd::OnContractChosen()
{
    // Kept for the refresh command, which asks again about this code. SendOrder does not use it
    // and reads the picker itself.
    m_code = m_picker.GetCode();
    // The price field takes the contract's digits, which the order is sent in.
    const std::string quoteCode = m_picker.GetSelectedStockCode();
    m_instrument.SetCode(CMarket::GetMarketID(CFuturesTables::GetExchangeByCommodity(quoteCode).c_str()), quoteCode);
    m_price.SetDecimalBits(CJyFuturesOrderTicket::DecimalsOf(m_instrument, CPriceEdit::kMaxDecimals));
    auto* quote = new CStockNowRequest(m_flavour.family);
    quote->m_account = m_account;
    // The quote code drops the year; a code too short for one goes as it is.
    const std::string dropped = CJyFuturesOrderTicket::QuoteCodeOfContract(m_code);
    // "MHI2606" is asked for as "MHI06"; a three-character code gives an empty string here and
    // goes out unchanged.
    quote->stock_code = dropped.empty() ? m_code : dropped;
    quote->market = m_market;
    CommitRequest(quote);
    auto* maxQty = new CQueryMaxQtyRequest(m_flavour.family);
    maxQty->m_account = m_account;
    maxQty->code = m_code;
    CommitRequest(maxQty);
}

void CJyFuturesCtOrderWnd::OnResponse(CRequest* request)
{
    if (auto* list = dynamic_cast<CContractListInfoRequest*>(request)) {
        m_picker.InitCodeList(list->contracts);
        return;
    }
    // Replies that are neither a contract list nor an order answer end here without effect.
    auto* answer = dynamic_cast<CEntrustRequest*>(request);
    if (!answer)
        return;
    // A failed order shows the message that came with it and returns before the refresh, as
    // nothing has changed for the query windows to show.
    if (answer->m_errno != 0) {
        PopMessage("委托提示", answer->m_message, kWarnIcon);
        return;
    }
    char text[512];
    std::snprintf(text, sizeof text, "合 约 代 码: %s\r\n委 托 价 格: %s\r\n委 托 数 量: %d", answer->contract_no.c_str(),
                  answer->order_price.c_str(), answer->order_qty);
    // An action of 1 marks a cancellation; SendOrder sets 0 for a new order.
    PopMessage(answer->action == 1 ? "撤单结果" : "委托结果", text, kInfoIcon);
    CCommand refresh("刷新查询窗口", CCmdVal(std::string()), "");
    SendCommand(GetParent(), &refresh);
}

void CJyFuturesCtOrderWnd::Refuse(const char* text, CWnd& focus)
{
    CViewDialogs::Refuse(*this, text, &focus);
}

bool CJyFuturesCtOrderWnd::ConfirmOrder(const std::vector<std::string>& lines, int side)
{
    return CViewDialogs::ConfirmOrder(*this, lines, side);
}

// Checks price, quantity and contract in that order, and each refusal names the control to
// correct. The request is created after the user agrees, so the early returns have nothing to
// free.
void CJyFuturesCtOrderWnd::SendOrder()
{
    UpdateData(TRUE);
    const bool buy = m_buy.GetCheck() == BST_CHECKED;
    // A price is the field's whole text, never its leading digits ("12abc")
    // or an exponent ("1e3"); it goes out, and the box shows it, in the
    // field's digits.
    std::string priceText;
    double price = 0;
    // With one decimal "12.50" passes and goes out as "12.5", while "12.45" is refused. A price
    // equal to kMinPrice is refused too.
    if (!CJyFuturesOrderTicket::ReadTypedPrice(Text(m_price), m_price.GetDecimalBits(), price, priceText) ||
        price <= kMinPrice) {
        Refuse("请输入有效价格！", m_price);
        return;
    }
    const std::string qtyText = Text(m_qty);
    // The fallback for a text that cannot be read is 0, so it is refused together with a typed 0
    // or a negative number.
    const int quantity = CJyFuturesOrderTicket::TypedQuantity(qtyText);
    if (quantity <= 0) {
        Refuse("委托数量不能小于0!", m_qty);
        return;
    }
    // A listed contract, in the list's spelling, whole.
    const std::string contract = CJyFuturesOrderTicket::ChosenContract(m_picker);
    if (contract.empty()) {
        Refuse("请输入有效证券代码！", m_picker);
        return;
    }
    // Closing needs open unchecked and close checked; other combinations, such as neither checked,
    // send an opening order.
    const bool closing = m_open.GetCheck() != BST_CHECKED && m_close.GetCheck() == BST_CHECKED;
    const std::vector<std::string> lines =
        CJyFuturesOrderTicket::ConfirmLines(contract, buy, closing, qtyText, priceText);
    if (!ConfirmOrder(lines, buy ? 1 : 2))
        return;
    auto* request = new CEntrustRequest(m_flavour);
    request->m_account = m_account;
    request->action = 0;
    request->contract_no = contract;
    request->order_mode = "0";
    request->order_type = m_flavour.limitOrderType;
    request->order_side = buy ? "B" : "S";
    // The same text the user has just confirmed, not the double, so no second rounding can make
    // the two differ.
    request->order_price = priceText;
    request->order_qty = quantity;
    request->order_offset = closing ? "C" : "O";
    CommitRequest(request);
}

BOOL CJyFuturesCtOrderWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (COrderTicketTemplates::FuturesId(m_flavour, LOWORD(wParam))) {
        case IDC_CLICK_ORDER:
            SendOrder();
            return TRUE;
        case IDC_TICKET_RESET:
            Reset();
            return TRUE;
        case IDC_CLICK_BUY:
            // The radio clicks break instead of returning, so the base class still gets the
            // message once the button is recoloured.
            SetSide(true);
            break;
        case IDC_CLICK_SELL:
            SetSide(false);
            break;
        case IDC_TICKET_MAXQTY:
            return TRUE;
        default:
            break;
        }
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CJyFuturesCtOrderWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Stays 0 without a header, and the test below checks the header again before it reads the
    // code.
    const UINT spin = header ? COrderTicketTemplates::FuturesId(m_flavour, UINT(header->idFrom)) : 0;
    if (header && header->code == UDN_DELTAPOS && (spin == IDC_TICKET_QTY_SPIN || spin == IDC_TICKET_PRICE_SPIN)) {
        if (spin == IDC_TICKET_QTY_SPIN) {
            // A negative delta raises the quantity and a positive one lowers it; see
            // StepIntegerText.
            const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
            m_qty.SetWindowText(CJyFuturesOrderTicket::StepIntegerText(Text(m_qty), delta));
        }
        // Zero lets the up-down control go on with its own change of position.
        if (result)
            *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

LRESULT CJyFuturesCtOrderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The picker reports a choice by window message, so a click, a typed code and SetFutureCode
    // can share this one path.
    if (message == CFutureComboEx::kContractChosenMessage) {
        OnContractChosen();
        return 0;
    }
    return CTradeView::WindowProc(message, wParam, lParam);
}

BOOL CJyFuturesCtOrderWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        CWnd* focus = GetFocus();
        const HWND focusWnd = focus ? focus->GetSafeHwnd() : nullptr;
        // A combo box's edit is a child window of its own, so the focus may be on the picker or
        // one level below it.
        const bool inPicker = focusWnd && (focusWnd == m_picker.GetSafeHwnd() || ::GetParent(focusWnd) == m_picker.GetSafeHwnd());
        switch (msg->wParam) {
        case VK_LEFT:
        case VK_RIGHT:
            if (focusWnd && focusWnd == m_price.GetSafeHwnd()) {
                m_price.SetFocus();
                // Right passes 1 and left 0; returning TRUE keeps the key from going any further.
                m_price.AddData(msg->wParam == VK_RIGHT ? 1 : 0);
                return TRUE;
            }
            break;
        case VK_RETURN:
            if (!focus || inPicker)
                break;
            // Enter in the quantity is swallowed, so it can neither send an order nor move the
            // focus.
            if (focusWnd == m_qty.GetSafeHwnd())
                return TRUE;
            if (focus->GetClassName() == "Button") {
                // Enter on a button is sent as its click and reaches OnCommand by the same way as
                // the mouse, so the order button still runs every check.
                SendMessage(WM_COMMAND, MAKEWPARAM(focus->GetDlgCtrlID(), BN_CLICKED), LPARAM(focusWnd));
                return TRUE;
            }
            // The message is rewritten in place, so the base class below sees a Tab and moves the
            // focus.
            msg->wParam = VK_TAB;
            break;
        case VK_UP:
        case VK_DOWN:
            // Inside the picker the arrows keep their meaning for its list; elsewhere they become
            // Tab.
            if (!inPicker)
                msg->wParam = VK_TAB;
            break;
        default:
            break;
        }
    }
    return CTradeView::PreTranslateMessage(msg);
}

} // namespace futures
