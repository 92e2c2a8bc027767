/*
 * Turns a cache's merged holdings into list rows and keeps their price cells current. Refill
 * copies the holdings, adds a row for each and hands their securities to the price feed. Quote
 * answers then come in through OnQuotes, which has UpdateHoldRow rewrite the four price cells of a
 * row. The copied holdings, the quote items and the feed's securities share one index, so they
 * must be filled in the same order.
 */
#include "trade/stock/StockHoldTable.h"

#include "engine/Market.h"
#include "outside/brennic/JyDict.h"
#include "outside/brennic/SortListCtrl.h"
#include "trade/common/HoldWorth.h"
#include "trade/common/ListCells.h"
#include "trade/stock/StockCache.h"

#include <cstdio>

namespace mirrel {

namespace {
// Markets whose whole quantity is available (no T+1 settlement).
const char* const kHongKong = "hk";
const char* const kUsa = "us";
// A price cell before its price arrives.
const char* const kNoPriceText = "-";
// Costs not above this give the ratio 0 (no division by nothing).
constexpr double kLeastCost = 0.000001;
constexpr size_t kCellRoom = 64;
} // namespace

// The order must follow EColumn, because Cells places its texts by those values.
std::vector<std::string> CStockHoldTable::Headings()
{
    return {"证券代码", "证券名称", "持仓数量", "可用数量", "成本价", "最新价",
            "盈亏比例%", "盈亏", "最新市值", "交易市场", "股东账号", "币种"};
}

// Widening to long long before the subtraction keeps it from overflowing int. With Qty 500, T1Qty
// 300 and QtyOnHold 100, an "hk" holding gives 400 and one of another market, "us" aside, 200. The
// result is not clamped, so it is negative when more is frozen than counted.
long long CStockHoldTable::Available(const TStockHoldRecord& hold)
{
    const bool whole = hold.market == kHongKong || hold.market == kUsa;
    return (whole ? static_cast<long long>(hold.Qty) : static_cast<long long>(hold.T1Qty)) - hold.QtyOnHold;
}

std::vector<std::string> CStockHoldTable::Cells(const TStockHoldRecord& hold, const std::string& accountId)
{
    std::vector<std::string> cells(eColumnCount);
    cells[eCode] = hold.code;
    cells[eName] = hold.name;
    cells[eQty] = std::to_string(hold.Qty);
    cells[eAvailable] = std::to_string(Available(hold));
    cells[eCost] = tradecommon::FormatPrice(hold.priceFormat, hold.AvgPrice);
    for (int column : {ePrice, eRatio, eProfit, eValue})
        cells[size_t(column)] = kNoPriceText;
    cells[eMarket] = CJyDict::GetMarketName(hold.market);
    cells[eAccount] = accountId;
    cells[eCurrency] = CJyDict::GetCcyName(hold.currency);
    return cells;
}

std::array<std::string, 4> CStockHoldTable::PriceCells(int qty, double cost, float price, long precision)
{
    const tradecommon::THoldWorth worth = tradecommon::WorthAt(qty, cost, price);
    // A profit of 50 on 1000 invested shows as "5.00%".
    const double ratio = worth.invested > kLeastCost ? worth.profit / worth.invested * 100 : 0;
    char text[3][kCellRoom];
    std::snprintf(text[0], kCellRoom, "%.2f%%", ratio);
    std::snprintf(text[1], kCellRoom, "%.2f", worth.profit);
    std::snprintf(text[2], kCellRoom, "%.2f", worth.value);
    return {tradecommon::LivePriceText(price, precision), text[0], text[1], text[2]};
}

CStock CStockHoldTable::SecurityOf(const std::string& market, const std::string& code)
{
    CStock stock;
    stock.SetCode(CMarket::GetMarketID(CJyDict::GetMarketName(market).c_str()), code);
    return stock;
}

bool CStockHoldTable::Refill(CSortListCtrl& list, CStockCache* cache, const std::string& accountId,
                             CRequestDelegate& owner)
{
    // Cleared before the cache is checked, so a null cache leaves no items behind; UpdateHoldRow's
    // size check then ignores any quote still reported.
    m_holds.clear();
    m_items.clear();
    if (list.GetSafeHwnd())
        list.DeleteAllItems();
    if (!cache)
        return false;
    cache->GetMergedHolds(m_holds);
    std::vector<CStock> stocks;
    for (const TStockHoldRecord& hold : m_holds) {
        if (list.GetSafeHwnd()) {
            const int row = list.AddItem(Cells(hold, accountId));
            // The item is pushed only after this, so the current size is its index.
            if (row >= 0)
                list.SetItemData(row, DWORD_PTR(m_items.size()));
        }
        // Pushed even when no row was added, to stay in step with the stocks.
        m_items.push_back(CHoldQuoteItem {hold.Qty, hold.AvgPrice});
        stocks.push_back(SecurityOf(hold.market, hold.code));
    }
    m_feed.Follow(stocks, owner);
    if (list.GetSafeHwnd())
        list.AutoSizeColumns(-1);
    return true;
}

bool CStockHoldTable::OnQuotes(CRequest* request, CSortListCtrl& list)
{
    return m_feed.OnAnswer(request, [&](size_t item, float) { UpdateHoldRow(list, item); });
}

void CStockHoldTable::UpdateHoldRow(CSortListCtrl& list, size_t item)
{
    if (!list.GetSafeHwnd() || item >= m_items.size() || item >= m_feed.Size())
        return;
    int row = -1;
    // Sorting moves rows, so the row is searched for by its item data.
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemData(r) == DWORD_PTR(item)) {
            row = r;
            break;
        }
    if (row < 0)
        return;
    const CHoldQuoteItem& quote = m_items[item];
    const std::array<std::string, 4> cells =
        PriceCells(quote.qty, quote.cost, m_feed.Last(item), long(m_feed.Stock(item).GetPrecision()));
    // PriceCells returns its texts in the order of the adjacent columns ePrice to eValue, which
    // lets the column simply count up.
    int column = ePrice;
    for (const std::string& cell : cells)
        list.SetItemText(row, column++, cell);
    list.RedrawItems(row, row);
    list.AutoSizeColumns(-1);
}

} // namespace mirrel
