/*
 * Fills the holdings list and keeps the sell page in step with it. MakeQuery() asks, TakeRows()
 * filters the answer, and OnResponse() rebuilds m_quotes from the listed rows and subscribes them;
 * OnReply() then hands replies to m_quotes together with the list control. m_holder, set by a
 * refresh command, decides which rows have their sellable quantity sent to the parent.
 */
#include "trade/hkstock/JyStockQueryHoldWnd.h"

#include "engine/Command.h"
#include "engine/Market.h"
#include "engine/NumberText.h"
#include "platform/qt/ControlMessages.h"
#include "trade/common/ListCells.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryHoldRequest.h"

#include <algorithm>
#include <climits>

namespace sablon {

namespace {
// CJyStockSellWnd::Route() matches these three words as literals, so a change here must be made
// there too.
const char* const kRefreshCommand = "刷新通知";
const char* const kSellableCommand = "刷新可卖数量";
const char* const kHoldingChosen = "双击持仓";
} // namespace

CJyStockQueryHoldWnd::CJyStockQueryHoldWnd()
    : CJyStockListPage(IDD)
{
}

CHkRequest* CJyStockQueryHoldWnd::MakeQuery() const
{
    return new CQueryHoldRequest;
}

std::vector<TRow> CJyStockQueryHoldWnd::TakeRows(CHkRequest& answer) const
{
    std::vector<TRow> listed;
    // An answer of another type gives an empty list. Listed rows are moved out, so the request's
    // m_rows must not be read for them afterwards.
    if (auto* hold = dynamic_cast<CQueryHoldRequest*>(&answer))
        for (TRow& row : hold->m_rows)
            if (CHoldQuotes::IsListed(row))
                listed.push_back(std::move(row));
    return listed;
}

int CJyStockQueryHoldWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (command && command->m_name == kRefreshCommand) {
        // Stored before Query(), because OnResponse() compares the rows of the coming answer with
        // it.
        m_holder = command->m_stock;
        Query();
        return 1;
    }
    return CJyStockListPage::OnCommandEx(sender, command);
}

void CJyStockQueryHoldWnd::OnResponse(CRequest* request)
{
    // Decided before the base handles the answer, so the test uses the query id as it stood on
    // arrival. An outdated or failed answer leaves m_quotes as it was.
    const bool current = request && request->GetID() == LastQueryId();
    CJyStockListPage::OnResponse(request);
    auto* answer = dynamic_cast<CHkRequest*>(request);
    if (!current || !answer || answer->m_errno != 0)
        return;
    // The frame has listed the rows; each gets its live-price row, and the
    // holder's security its sellable quantities, in answer order.
    m_quotes.Clear();
    const TStockKey& holder = m_holder;
    for (const TRow& row : Rows()) {
        m_quotes.Add(row);
        const TStockKey& key = m_quotes.Rows().back().stock;
        if (!m_holder.GetCode().empty() && key == holder) {
            // A sellable quantity that is no number is none.
            const int64_t sellable = std::clamp<int64_t>(WholeOr(row[records::eHoldSellable], 0), INT_MIN, INT_MAX);
            // The command carries an int, hence the clamp: 3000000000 is sent as 2147483647
            // instead of wrapping.
            CCommand tell(kSellableCommand, CCmdVal(int(sellable)), "");
            tell.m_stock = m_quotes.Rows().back().stock;
            if (CWnd* parent = GetParent())
                SendCommand(parent, &tell);
        }
    }
    // Subscribed only after the loop, when m_quotes holds every row.
    m_quotes.Subscribe(*this);
}

void CJyStockQueryHoldWnd::OnReply(CRequest* request)
{
    m_quotes.OnReply(request, m_list);
}

void CJyStockQueryHoldWnd::OnNMDblclkList()
{
    if (!m_list.GetSafeHwnd())
        return;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    if (!tradecommon::HasQuantity(m_list.GetItemText(row, 3)))
        return;
    // Market, code and quantity are read back from cells 0, 1 and 3, so the column order of
    // CHoldQuotes::ListRow() matters here.
    const std::string market = m_list.GetItemText(row, 0);
    CStock stock(CMarket::GetMarketID(market.c_str()), m_list.GetItemText(row, 1));
    if (!stock.IsAvailable())
        return;
    CCommand chosen(kHoldingChosen, CCmdVal(), "");
    chosen.m_stock = stock;
    if (CWnd* parent = GetParent())
        SendCommand(parent, &chosen);
}

BOOL CJyStockQueryHoldWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_LIST && header->code == NM_DBLCLK) {
        OnNMDblclkList();
        if (result)
            *result = 0;
        return TRUE;
    }
    return CJyStockListPage::OnNotify(wParam, lParam, result);
}

} // namespace sablon
