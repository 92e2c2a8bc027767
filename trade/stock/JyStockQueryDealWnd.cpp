/*
 * Turns the account's cached deals into list rows and answers the list page's calls for headings,
 * cells, export name and groupings. A refresh whose flags hold the deals bit empties the model,
 * fills it newest first and applies the current mode before the refill is finished. Absorb and
 * AddTotals are handed to the model when it groups, and CellText later reads the same model row by
 * row.
 */
#include "trade/stock/JyStockQueryDealWnd.h"

#include "trade/common/ListCells.h"
#include "trade/stock/StockCache.h"
#include "trade/stock/StockListColumns.h"

namespace mirrel {

namespace {

constexpr int kDealsFlag = 4;
// The deals page takes the orders page's file name.
const char* const kExportName = "当日委托记录";
const char* const kCountFormat = "今日成交查询：共 %d 条记录";
// Separates the fields of a group key; no code or market text holds it.
constexpr char kKeySeparator = '\x01';

void Absorb(TStockDealRecord& into, const TStockDealRecord& from)
{
    // The price is merged before the quantity because it needs both old quantities. When 100
    // absorbs 300, WeightedPrice gets 100 and 300; after the addition it would get 400 and 300.
    into.matchPrice = tradecommon::WeightedPrice(into.matchPrice, into.matchQty, from.matchPrice, from.matchQty);
    tradecommon::AddQuantity(into.matchQty, from.matchQty);
}

void AddTotals(tradecommon::TSummaryTotals& totals, const TStockDealRecord& deal)
{
    tradecommon::AddQuantity(totals.qty, deal.matchQty);
    totals.amount += double(deal.matchQty) * deal.matchPrice;
}

} // namespace

CJyStockQueryDealWnd::CJyStockQueryDealWnd() : CJyStockListPage(IDD) {}

void CJyStockQueryDealWnd::Refresh(int flags)
{
    if (flags & kDealsFlag)
        RefreshList();
}

void CJyStockQueryDealWnd::RefreshList()
{
    // Clearing comes before the cache lookup, so an account without a cache leaves an empty list,
    // and the refill is still finished.
    m_model.Clear();
    if (CStockCache* cache = FindCache()) {
        m_model.FillNewestFirst(cache->Deals(), [](const TStockDealRecord& d) -> const std::string& { return d.matchTime; });
        ApplyMode();
    }
    FinishRefill();
}

void CJyStockQueryDealWnd::ApplyMode()
{
    // Without the separator in the key, "1" + "23" and "12" + "3" would fall into one group.
    if (m_mode == 1)
        m_model.Group([](const TStockDealRecord& d) { return d.orderNo; }, Absorb, AddTotals);
    else if (m_mode == 2)
        m_model.Group([](const TStockDealRecord& d) { return d.market + kKeySeparator + d.code + kKeySeparator + d.side; },
                      Absorb, AddTotals);
    else
        m_model.ShowAll();
}

std::vector<std::string> CJyStockQueryDealWnd::Headings(int mode) const { return CStockListColumns::DealHeadings(mode); }

std::string CJyStockQueryDealWnd::CellText(int row, int column) const
{
    // The total row is tested first, since its text comes from the totals and not from a record.
    if (m_model.IsTotalRow(row))
        return CStockListColumns::DealTotalCell(m_model.Totals(), m_mode, column);
    const TStockDealRecord* deal = m_model.Record(row);
    return deal ? CStockListColumns::DealCell(*deal, m_mode, column, m_account.m_id) : std::string();
}

const char* CJyStockQueryDealWnd::ExportName() const { return kExportName; }

std::vector<std::pair<UINT, std::string>> CJyStockQueryDealWnd::Groupings() const
{
    return {{ID_GROUP_FIRST, "委托编号"}, {ID_GROUP_SECOND, "市场+代码+委托方向"}};
}

const char* CJyStockQueryDealWnd::CountFormat() const { return kCountFormat; }

} // namespace mirrel
