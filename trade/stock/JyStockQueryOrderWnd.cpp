/*
 * Loads the account's cached orders into a row model, newest first, and serves the list page's
 * headings and cells from it, plain or grouped. Refresh, refill and regrouping run in that order,
 * and Absorb and AddTotals do the merging for the grouped view. Cancelling takes a second path: a
 * double-click copies the row's text, asks the user, commits a delete request, and OnResponse
 * later reports a refusal.
 */
#include "trade/stock/JyStockQueryOrderWnd.h"

#include "platform/qt/MessageBox.h"
#include "trade/common/ListCells.h"
#include "trade/common/StockCancelItem.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/JyStockCancelWnd.h"
#include "trade/stock/StockCache.h"
#include "trade/stock/StockListColumns.h"

#include <cstdio>

namespace mirrel {

namespace {

constexpr int kOrdersFlag = 2;
const char* const kExportName = "当日委托记录";
const char* const kCountFormat = "今日委托查询：共 %d 条记录";
const char* const kCancelCaption = "撤单提示";
const char* const kCancelQuestion = "是否要对 %s %s 进行撤单？";
// Separates the fields of a group key; no code or market text holds it.
constexpr char kKeySeparator = '\x01';

void Absorb(TStockOrderRecord& into, const TStockOrderRecord& from)
{
    // Both prices are merged while the quantities still have their old values. Ordered and matched
    // prices are weighted separately, each by its own quantity, so an order with nothing matched
    // brings a matched weight of 0.
    into.orderPrice = tradecommon::WeightedPrice(into.orderPrice, into.orderQty, from.orderPrice, from.orderQty);
    into.matchPrice = tradecommon::WeightedPrice(into.matchPrice, into.matchQty, from.matchPrice, from.matchQty);
    tradecommon::AddQuantity(into.orderQty, from.orderQty);
    tradecommon::AddQuantity(into.matchQty, from.matchQty);
}

void AddTotals(tradecommon::TSummaryTotals& totals, const TStockOrderRecord& order)
{
    tradecommon::AddQuantity(totals.qty, order.orderQty);
    tradecommon::AddQuantity(totals.qty2, order.matchQty);
    // The amount counts matched shares at the matched price, not what was ordered: an order for
    // 500 with 200 matched at 10.0 adds 2000.
    totals.amount += double(order.matchQty) * order.matchPrice;
}

} // namespace

CJyStockQueryOrderWnd::CJyStockQueryOrderWnd() : CJyStockListPage(IDD) {}

void CJyStockQueryOrderWnd::Refresh(int flags)
{
    if (flags & kOrdersFlag)
        RefreshList();
}

void CJyStockQueryOrderWnd::RefreshList()
{
    // The model is emptied even when no cache is found, so rows of an earlier fill cannot stay on
    // screen.
    m_model.Clear();
    if (CStockCache* cache = FindCache()) {
        m_model.FillNewestFirst(cache->Orders(),
                                [](const TStockOrderRecord& o) -> const std::string& { return o.insertTime; });
        ApplyMode();
    }
    FinishRefill();
}

void CJyStockQueryOrderWnd::ApplyMode()
{
    // Mode 1 is the only grouping here; any other value shows the single orders.
    if (m_mode == 1)
        m_model.Group([](const TStockOrderRecord& o) { return o.market + kKeySeparator + o.code + kKeySeparator + o.side; },
                      Absorb, AddTotals);
    else
        m_model.ShowAll();
}

std::vector<std::string> CJyStockQueryOrderWnd::Headings(int mode) const
{
    return CStockListColumns::OrderHeadings(mode);
}

std::string CJyStockQueryOrderWnd::CellText(int row, int column) const
{
    if (m_model.IsTotalRow(row))
        return CStockListColumns::OrderTotalCell(m_model.Totals(), column);
    // A row the model has no record for gives an empty cell.
    const TStockOrderRecord* order = m_model.Record(row);
    return order ? CStockListColumns::OrderCell(*order, m_mode, column, m_account.m_id) : std::string();
}

const char* CJyStockQueryOrderWnd::ExportName() const { return kExportName; }

std::vector<std::pair<UINT, std::string>> CJyStockQueryOrderWnd::Groupings() const
{
    return {{ID_GROUP_FIRST, "市场+代码+委托方向"}};
}

const char* CJyStockQueryOrderWnd::CountFormat() const { return kCountFormat; }

void CJyStockQueryOrderWnd::OnDblclkList()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // With no selection the row is -1, and the double-click does nothing.
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    // Summary rows have no 未成交 column: they never cancel.
    if (m_mode != 0)
        return;
    using C = CStockListColumns;
    // Only an order with an outstanding quantity can be cancelled, so the question is not asked
    // for other rows.
    if (!tradecommon::HasQuantity(m_list.GetItemText(row, C::eOrderOutstanding)))
        return;
    // The order asked about is read now: the cache tick may fill the list
    // again while the box is open, and another order stand in this row.
    const std::string code = m_list.GetItemText(row, C::eOrderCode);
    const std::string name = m_list.GetItemText(row, C::eOrderName);
    const tradecommon::CStockCancelItem item = tradecommon::CStockCancelItem::FromRow(
        m_list.GetItemText(row, C::eOrderMarket), code, m_list.GetItemText(row, C::eOrderPrice),
        m_list.GetItemText(row, C::eOrderQty), m_list.GetItemText(row, C::eOrderType),
        m_list.GetItemText(row, C::eOrderSide), m_list.GetItemText(row, C::eOrderNo));
    // The 64 spare bytes hold the fixed text and the closing null. In UTF-8 that text is 9
    // characters of 3 bytes and 3 spaces, so 31 bytes with the null.
    std::vector<char> question(code.size() + name.size() + 64);
    std::snprintf(question.data(), question.size(), kCancelQuestion, code.c_str(), name.c_str());
    // The token is taken before the box opens, because the page may be destroyed while the box
    // runs its message loop. The local shared pointer keeps the flag readable then, and it must be
    // tested before any member is used.
    const std::shared_ptr<const bool> alive = AliveToken();
    const int answer = MessageBox(question.data(), kCancelCaption, MB_OKCANCEL);
    if (!*alive || answer != IDOK)
        return;
    // The request is built from the item copied before the question, not from the row as it stands
    // now.
    CommitRequest(CJyStockCancelWnd::MakeDeleteRequest(item, m_account));
}

void CJyStockQueryOrderWnd::OnResponse(CRequest* request)
{
    // A null request also ends here, since dynamic_cast of a null pointer gives null. The name is
    // compared as well as the type, so an entrust request under another name is ignored.
    auto* answer = dynamic_cast<CEntrustRequest*>(request);
    if (!answer || answer->m_name != CEntrustRequest::kName)
        return;
    // A successful cancel shows nothing: the order push refreshes the list.
    if (answer->m_errno != 0)
        PopMessage(kCancelCaption, answer->m_message, MB_OK | MB_ICONINFORMATION);
}

} // namespace mirrel
