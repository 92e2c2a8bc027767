/*
 * Lists the account's funds, one row per currency record, from a copy in m_money that is refilled
 * when the funds bit is set.
 */
#include "trade/stock/JyStockQueryCashWnd.h"

#include "trade/stock/StockCache.h"
#include "trade/stock/StockListColumns.h"

namespace mirrel {

namespace {
constexpr int kFundsFlag = 1;
const char* const kExportName = "多币种查询";
} // namespace

CJyStockQueryCashWnd::CJyStockQueryCashWnd() : CJyStockListPage(IDD) {}

void CJyStockQueryCashWnd::Refresh(int flags)
{
    if (flags & kFundsFlag)
        RefreshList();
}

// Without a cache the copy stays empty and the list is cleared.
void CJyStockQueryCashWnd::RefreshList()
{
    m_money.clear();
    if (CStockCache* cache = FindCache())
        cache->GetMoney(m_money);
    FinishRefill();
}

std::vector<std::string> CJyStockQueryCashWnd::Headings(int) const { return CStockListColumns::CashHeadings(); }

// A row outside the copy gives empty text, so a late request for a removed row does no indexing.
std::string CJyStockQueryCashWnd::CellText(int row, int column) const
{
    return row >= 0 && size_t(row) < m_money.size() ? CStockListColumns::CashCell(m_money[size_t(row)], column)
                                                     : std::string();
}

const char* CJyStockQueryCashWnd::ExportName() const { return kExportName; }

} // namespace mirrel
