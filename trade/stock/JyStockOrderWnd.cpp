/*
 * Turns the shared stock entry into one that can either buy or sell, and carries its queries and
 * orders to the stock server. m_side is the state behind it: the two side buttons go through
 * ShowSide, which stores the side, changes the face and asks for the maximum again. CommitMaxQuery
 * and CommitOrder fill a request and hand it to CommitRequest, and the answers come back in
 * OnResponse, told apart by request type. The page sets m_side before the window is made, since
 * ShowStartFace picks the first side from it.
 */
#include "trade/stock/JyStockOrderWnd.h"

#include "engine/Command.h"
#include "outside/brennic/WireCodes.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/common/StockEntryRules.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/QueryMaxEntrustAmountRequest.h"

namespace mirrel {

using tradecommon::CStockEntryRules;

namespace {

const char* const kRefreshNotice = "刷新通知";
// A price from this on is worth asking the maximum for.
constexpr double kLeastPrice = 0.001;

using W = CJyStockOrderWnd;
// The shared controls, in the order of tradecommon::TEntryIds (by the rows of the template).
const tradecommon::TEntryIds kIds = {W::IDC_MARKET, W::IDC_CODE,
    W::IDC_PRICE_LABEL, W::IDC_PRICE, W::IDC_PRICE_SPIN, W::IDC_STEP, W::IDC_CURRENCY, W::IDC_MAX_LABEL, W::IDC_MAX,
    W::IDC_QTY_LABEL, W::IDC_QTY, W::IDC_QTY_SPIN, W::IDC_UNIT, W::IDC_ORDER_TYPE, W::IDC_ALL, W::IDC_HALF,
    W::IDC_THIRD, W::IDC_QUARTER, W::IDC_CLEAR, W::IDC_SEND, W::IDC_HINT};
// Template 2012 (dialog units): the side buttons on top, the shared rows
// below them, a hint of three lines.
constexpr tradecommon::TEntryLayout kLayout = {
    .top = 30, .quickTop = 145, .sendTop = 163, .hintTop = 190, .hintHeight = 38, .currencyWidth = 16};

} // namespace

CJyStockOrderWnd::CJyStockOrderWnd()
    : CStockEntryWnd(IDD, kIds)
{
}

void CJyStockOrderWnd::RegisterTemplate(HINSTANCE module)
{
    // The side buttons end at 1 + 28 = 29 units, just above the shared rows, which start at
    // kLayout.top, 30.
    CDialogTemplate form(IDD, 152, 246, "宋体", 9, WS_CHILD);
    form.Add(TDialogItem::PushButton(IDC_BUY, "买入交易", 4, 1, 72, 28))
        .Add(TDialogItem::PushButton(IDC_SELL, "卖出交易", 75, 1, 72, 28));
    AddControls(form, kIds, kLayout);
    CDialogTemplates::Register(module, form);
}

void CJyStockOrderWnd::DoDataExchange(CDataExchange* dx)
{
    CStockEntryWnd::DoDataExchange(dx);
    DDX_Control(dx, IDC_BUY, m_buy);
    DDX_Control(dx, IDC_SELL, m_sell);
}

// The start goes through the click handlers, so the first side is set up by the same steps as a
// later click.
void CJyStockOrderWnd::ShowStartFace()
{
    m_buy.SetType(CSButtonEx::kBuy);
    m_sell.SetType(CSButtonEx::kSell);
    if (m_side == CStockEntryRules::kSell)
        OnBnClickedSell();
    else
        OnBnClickedBuy();
}

void CJyStockOrderWnd::ShowSide(int side)
{
    // Stored before anything else, because CommitMaxQuery reads m_side to decide which maximum to
    // ask for.
    m_side = side;
    m_buy.EnableButton(side == CStockEntryRules::kBuy ? 1 : 0);
    m_sell.EnableButton(side == CStockEntryRules::kSell ? 1 : 0);
    ShowFace(side == CStockEntryRules::kSell ? tradecommon::kSellFace : tradecommon::kBuyFace);
    // The maximum depends on the side, so a switch asks anew; with a price of 0 there is nothing
    // to ask yet.
    if (ValueOf(IDC_PRICE) > kLeastPrice)
        QueryMaxQty(0);
}

void CJyStockOrderWnd::OnBnClickedBuy() { ShowSide(CStockEntryRules::kBuy); }

void CJyStockOrderWnd::OnBnClickedSell() { ShowSide(CStockEntryRules::kSell); }

int CJyStockOrderWnd::OnOwnCommand(void*, CCommand* command)
{
    // The page's refresh concerns its lists, not the entry.
    return command->m_name == kRefreshNotice ? 1 : -1;
}

// A sell query leaves out the price, so the request keeps its default there; only a buy query
// depends on the price given.
void CJyStockOrderWnd::CommitMaxQuery(double price)
{
    auto* request = new CQueryMaxEntrustAmountRequest;
    request->m_account = m_account;
    request->stock = m_stock;
    if (m_side == CStockEntryRules::kSell) {
        request->side = wire::stock_side::kSell;
    } else {
        request->side = wire::stock_side::kBuy;
        request->price = price;
    }
    CommitRequest(request);
}

// Apart from the account, what is sent comes from the order passed in, not from the controls or
// m_side, so it stays as it was built.
void CJyStockOrderWnd::CommitOrder(const tradecommon::TEntryOrder& order)
{
    auto* request = new CEntrustRequest;
    request->m_account = m_account;
    request->trade_type = order.tradeType;
    request->action = 0;
    request->stock = order.stock;
    request->order_qty = order.quantity;
    request->order_price = order.price;
    CommitRequest(request);
}

void CJyStockOrderWnd::OnResponse(CRequest* request)
{
    if (auto* max = dynamic_cast<CQueryMaxEntrustAmountRequest*>(request)) {
        // Stock, side and price are read from the answered request, not from the entry, which the
        // user may have changed since asking. A failed query is shown as a maximum of 0.
        const int side = max->side == wire::stock_side::kSell ? CStockEntryRules::kSell : CStockEntryRules::kBuy;
        ShowMaximum(max->stock, side, max->price, max->m_errno == 0 ? max->max_qty : 0);
    } else if (auto* order = dynamic_cast<CEntrustRequest*>(request)) {
        // Failed orders are passed on as well, with error number and message; OnOrderAnswer gets
        // both outcomes.
        OnOrderAnswer(order->m_errno, order->m_message, order->stock.GetCode(), order->order_price, order->order_qty,
                      order->answer_order_id);
    }
}

BOOL CJyStockOrderWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_BUY) {
        OnBnClickedBuy();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_SELL) {
        OnBnClickedSell();
        return TRUE;
    }
    return CStockEntryWnd::OnCommand(wParam, lParam);
}

} // namespace mirrel
