#include "trade/hkstock/JyStockOrderWnd.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "outside/brennic/JYMsgBox.h"
#include "platform/core/Gbk.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DialogTemplate.h"
#include "trade/common/StockEntryRules.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryHoldRequest.h"
#include "trade/hkstock/QueryMaxEntrustAmountRequest.h"
#include "trade/hkstock/SablonResourceScope.h"

#include <vector>

namespace sablon {

using Rules = tradecommon::CStockEntryRules;

namespace {

// Commands from the page.
const char* const kSellableCommand = "刷新可卖数量";
const char* const kOrderCommand = "双击委托";
// Commands to the page.
const char* const kRefreshCommand = "刷新通知";
// A change keeps the security of the order it changes.
const char* const kOtherSecurityText = "证券代码与所改委托不符，请重新双击委托！";
// A "双击委托" whose fields do not make an order of the five types.
const char* const kUnloadableText = "无法识别该委托，不能改单！";
// A change with no order loaded.
const char* const kNothingLoadedText = "请先双击要改的委托！";
// Change mode: the buy labels, the send button 改单 in orange.
constexpr COLORREF kChangeColour = 2130932;
constexpr tradecommon::TEntryFace kChangeFace = {tradecommon::kBuyFace.priceLabel, tradecommon::kBuyFace.maxLabel,
                                                 tradecommon::kBuyFace.qtyLabel, "改单", kChangeColour};
// Fields of a "双击委托" value: id, side, type, price, quantity, outstanding.
constexpr size_t kOrderFields = 6;

using W = CJyStockOrderWnd;
// The shared controls, in the order of tradecommon::TEntryIds (by the rows of the template).
const tradecommon::TEntryIds kIds = {W::IDC_MARKET, W::IDC_CODE,
    W::IDC_PRICE_LABEL, W::IDC_PRICE, W::IDC_PRICE_SPIN, W::IDC_STEP, W::IDC_CURRENCY, W::IDC_MAX_LABEL, W::IDC_MAX,
    W::IDC_QTY_LABEL, W::IDC_QTY, W::IDC_QTY_SPIN, W::IDC_UNIT, W::IDC_TYPE, W::IDC_ALL, W::IDC_HALF,
    W::IDC_THIRD, W::IDC_QUARTER, W::IDC_CLEAR, W::IDC_SEND, W::IDC_STATUS};
// Template 3015 (dialog units): the shared rows from the top, a one-line
// status.
constexpr tradecommon::TEntryLayout kLayout = {
    .top = 0, .quickTop = 116, .sendTop = 134, .hintTop = 160, .hintHeight = 14, .currencyWidth = 18};

} // namespace

CJyStockOrderWnd::CJyStockOrderWnd()
    : CStockEntryWnd(IDD, kIds)
{
}

CDialogTemplate CJyStockOrderWnd::Template()
{
    CDialogTemplate entry(IDD, 152, 176, "宋体", 9, WS_CHILD);
    AddControls(entry, kIds, kLayout);
    return entry;
}

BOOL CJyStockOrderWnd::Create(CWnd* parent)
{
    CSablonResourceScope scope;
    return CTradeView::Create(IDD, parent);
}

void CJyStockOrderWnd::ShowStartFace()
{
    if (m_mode == eSell)
        SetSellMode();
    else if (m_mode == eChange)
        SetChangeMode();
    else
        SetBuyMode();
}

void CJyStockOrderWnd::SetBuyMode()
{
    m_mode = eBuy;
    ShowFace(tradecommon::kBuyFace);
}

void CJyStockOrderWnd::SetSellMode()
{
    m_mode = eSell;
    ShowFace(tradecommon::kSellFace);
}

void CJyStockOrderWnd::SetChangeMode()
{
    m_mode = eChange;
    ShowFace(kChangeFace);
    for (CWnd* fixed : {static_cast<CWnd*>(&m_market), static_cast<CWnd*>(&m_code), static_cast<CWnd*>(&m_orderType)})
        if (fixed->GetSafeHwnd())
            fixed->EnableWindow(FALSE);
    OfferChange();
}

void CJyStockOrderWnd::OfferChange()
{
    // 改单 is offered only for a loaded order.
    if (m_mode == eChange && m_send.GetSafeHwnd())
        m_send.EnableWindow(m_loaded.id.empty() ? FALSE : TRUE);
}

int CJyStockOrderWnd::Side() const
{
    if (m_mode == eChange)
        return m_loaded.side == tradecommon::kBuySideText ? Rules::kBuy : Rules::kSell;
    return m_mode == eSell ? Rules::kSell : Rules::kBuy;
}

int CJyStockOrderWnd::ConfirmDirect() const
{
    return Side() == Rules::kBuy ? CJYMsgBox::kBuy : CJYMsgBox::kSell;
}

int CJyStockOrderWnd::IsPriceReasonable() const
{
    // A change is priced against its own order, not the quote.
    return m_mode == eChange ? 1 : CStockEntryWnd::IsPriceReasonable();
}

int CJyStockOrderWnd::OnOwnCommand(void* sender, CCommand* command)
{
    const std::string& word = command->m_name;
    if (word == kSellableCommand) {
        const INT64 sellable = WholeOr(command->m_value.GetText(), 0); // 0: the holdings list knows none
        // The holdings list tells of the security it was asked about, which
        // the entry may have left since: the maximum is that security's.
        ShowMaximum(command->m_stock, Rules::kSell, 0, sellable);
        SetCtrlFocus(m_qty);
        return CTradeView::OnCommandEx(sender, command);
    }
    if (word == kOrderCommand)
        return OnLoadOrder(*command);
    return -1;
}

bool CJyStockOrderWnd::ParseOrder(const std::string& value, TLoadedOrder& order)
{
    // A ';' inside a server's field would shift the others: no load then.
    const std::vector<std::string> fields = core::gbk::Split(value, ';');
    if (fields.size() != kOrderFields || Rules::SideOfText(fields[1]) < 0 || Rules::OrderTypeIndex(fields[2]) < 0)
        return false;
    TLoadedOrder read;
    // An order without an id cannot be named in a change.
    if (fields[0].empty() || !ReadDecimal(fields[3], read.price) || read.price < 0
        || !ReadWhole(fields[4], read.qty, 0, INT64_MAX) || !ReadWhole(fields[5], read.outstanding, 0, INT64_MAX))
        return false;
    read.id = fields[0];
    read.side = fields[1];
    read.type = fields[2];
    order = read;
    return true;
}

int CJyStockOrderWnd::OnLoadOrder(const CCommand& command)
{
    TLoadedOrder order;
    if (!ParseOrder(command.m_value.GetText(), order)) {
        // The trader asked to change another order: the one loaded before
        // is no longer what 改单 would change. Nothing is loaded until an
        // order that can be is.
        if (m_mode == eChange) {
            m_loaded = TLoadedOrder();
            OnBnClickedClear();
            ShowFace(kChangeFace);
            OfferChange();
        }
        SetText(IDC_STATUS, kUnloadableText);
        return 1;
    }
    order.stock = command.m_stock;
    m_loaded = order;
    OfferChange();
    // The order's side first: a quote that answers inside the pick below
    // already asks the maximum of that side. The entry stays in change mode.
    ShowFace(Side() == Rules::kBuy ? tradecommon::kBuyFace : tradecommon::kSellFace);
    SelectMarket(Rules::HoldMarketIndex(command.m_stock.m_market));
    // The order's type and its price box before the pick too: that quote
    // fills the price only into a box that takes it. 竞价盘 carries no
    // price; any other order's price can be changed, also after a 竞价盘
    // was loaded before it.
    const int type = Rules::OrderTypeIndex(m_loaded.type);
    if (m_orderType.GetSafeHwnd())
        m_orderType.SetCurSel(type);
    const BOOL priced = type != Rules::kAuctionOrder;
    if (!priced)
        SetText(IDC_PRICE, "");
    if (m_price.GetSafeHwnd())
        m_price.EnableWindow(priced);
    if (CWnd* spin = GetSafeHwnd() ? GetDlgItem(IDC_PRICE_SPIN) : nullptr)
        spin->EnableWindow(priced);
    const TStockKey& now = m_stock;
    const TStockKey& next = command.m_stock;
    const bool same = m_stock.IsAvailable() && now == next && m_code.GetSelectedStockCode() == m_stock.GetCode();
    m_code.SetCurSelStock(command.m_stock);
    // The picker tells of a new security only; the same one loaded again
    // still takes this order's price and quantity from the quote panel,
    // which tells its quote again.
    if (same)
        OnStockSelected(0);
    ShowInChart();
    return 1;
}

bool CJyStockOrderWnd::FillFromQuote(const std::vector<double>& prices, const std::string& unitText)
{
    if (m_mode != eChange)
        return CStockEntryWnd::FillFromQuote(prices, unitText);
    // A change starts from the loaded order's price and quantity.
    FillPrice(m_loaded.price, unitText);
    SetText(IDC_QTY, std::to_string(m_loaded.qty));
    QueryMaxQty(m_loaded.price);
    return true;
}

bool CJyStockOrderWnd::MaySend(const CStock& order)
{
    if (m_mode != eChange)
        return true;
    if (m_loaded.id.empty()) {
        SetText(IDC_STATUS, kNothingLoadedText);
        return false;
    }
    if (TStockKey(order) == TStockKey(m_loaded.stock))
        return true;
    SetText(IDC_STATUS, kOtherSecurityText);
    return false;
}

std::string CJyStockOrderWnd::ChangedOrderId() const
{
    return m_mode == eChange ? m_loaded.id : std::string();
}

void CJyStockOrderWnd::CommitMaxQuery(double price)
{
    if (Side() == Rules::kSell) {
        QuerySellableQty();
        return;
    }
    auto* request = new CQueryMaxEntrustAmountRequest(m_stock, price);
    request->m_account = m_account;
    CommitRequest(request);
}

void CJyStockOrderWnd::QuerySellableQty()
{
    auto* request = new CQueryHoldRequest;
    request->m_account = m_account;
    CommitRequest(request);
}

void CJyStockOrderWnd::CommitOrder(const tradecommon::TEntryOrder& order)
{
    auto* request = new CEntrustRequest;
    request->m_account = m_account;
    request->m_tradeType = order.tradeType;
    request->m_stock = order.stock;
    request->m_price = order.price;
    request->m_qty = order.quantity;
    request->m_mode = order.orderId.empty() ? CEntrustRequest::eInsert : CEntrustRequest::eModify;
    request->m_orderId = order.orderId;
    CommitRequest(request);
}

void CJyStockOrderWnd::OnOrderAccepted()
{
    SendToPage(kRefreshCommand, true);
}

void CJyStockOrderWnd::OnResponse(CRequest* request)
{
    if (auto* max = dynamic_cast<CQueryMaxEntrustAmountRequest*>(request)) {
        ShowMaximum(max->m_stock, Rules::kBuy, max->m_price, max->m_errno == 0 ? max->m_maxQty : 0, TakenBack());
    } else if (auto* hold = dynamic_cast<CQueryHoldRequest*>(request)) {
        // The security's sellable quantity over every row that holds it.
        INT64 sellable = 0;
        if (hold->m_errno == 0)
            for (const TRow& row : hold->m_rows) {
                INT64 quantity = 0;
                if (row.size() > records::eHoldSellable && row[records::eHoldCode] == m_stock.GetCode()
                    && ReadWhole(row[records::eHoldSellable], quantity) && !AddWhole(sellable, quantity))
                    break; // a sum beyond any holding: the rows are garbled
            }
        ShowMaximum(m_stock, Rules::kSell, 0, sellable, TakenBack());
    } else if (auto* order = dynamic_cast<CEntrustRequest*>(request)) {
        OnOrderAnswer(order->m_errno, order->m_message, order->m_stock.GetCode(), order->m_price, order->m_qty,
                      order->m_newOrderId);
    }
}

} // namespace sablon
