/*
 * Shows the order log through a virtual list that holds no texts of its own. StartUp tells the
 * list how many rows there are; for each cell the list then sends LVN_GETDISPINFO, which OnNotify
 * answers from CellText. A row number is an index into COrderLog::Requests, and the result column
 * is matched from the answers by request id.
 */
#include "trade/futures/JyFuturesLogWnd.h"

#include "platform/core/Gbk.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "trade/futures/OrderLog.h"

#include <cstring>

namespace futures {

namespace {

// In the order of EColumn, whose numbers CellText switches on.
const char* const kHeadings[CJyFuturesLogWnd::eColumns] = {"时间", "类型", "详情", "结果"};
// Indexed by a record's kind: 1 gives "条件单", and a number beyond the table an empty cell.
const char* const kKindTexts[] = {"下单", "条件单", "止损止盈单", "自动止损止盈设置"};

} // namespace

CJyFuturesLogWnd::CJyFuturesLogWnd(const TFlavour::TLogPage& ids)
    : CTradeView(ids.dialog)
    , m_ids(ids)
{
}

void CJyFuturesLogWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, int(m_ids.list), m_list);
}

void CJyFuturesLogWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_list.SetHeadings(kHeadings, eColumns, 0);
}

void CJyFuturesLogWnd::StartUp()
{
    CTradeView::StartUp();
    if (!m_list.GetSafeHwnd())
        return;
    const int count = int(COrderLog::Requests().size());
    m_list.SetItemCount(count);
    // Redrawn even when the count is the same, because an answer may have come for a row already
    // on screen.
    m_list.RedrawItems(0, count);
    m_list.AutoSizeColumns(-1);
}

const char* CJyFuturesLogWnd::KindText(int kind)
{
    if (kind < 0 || kind >= int(std::size(kKindTexts)))
        return "";
    return kKindTexts[kind];
}

std::string CJyFuturesLogWnd::CellText(int row, int column)
{
    const auto& requests = COrderLog::Requests();
    if (row < 0 || row >= int(requests.size()))
        return std::string();
    const TOrderLogRecord& record = requests[size_t(row)];
    switch (column) {
    case eTime: return record.time;
    case eKind: return KindText(record.kind);
    case eDetail: return record.detail;
    case eResult:
        // The first answer to the request; a later one for the same id is
        // not shown.
        for (const TOrderLogRecord& answer : COrderLog::Answers())
            if (answer.requestId == record.requestId)
                return answer.detail;
        // No answer yet, so the cell stays blank.
        return std::string();
    default: return std::string();
    }
}

BOOL CJyFuturesLogWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == m_ids.list && header->code == LVN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        LVITEM& item = info->item;
        const int count = int(COrderLog::Requests().size());
        // The list may ask for a row the log does not hold; the request is answered with -1 and no
        // text is written.
        if (item.iItem < 0 || item.iItem >= count) {
            if (result)
                *result = -1;
            return TRUE;
        }
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            // Cut on a character boundary, never inside a GBK character.
            const std::string text =
                core::gbk::Truncate(CellText(item.iItem, item.iSubItem), size_t(item.cchTextMax - 1));
            // cchTextMax counts the terminator: with 20, at most 19 bytes are copied and the zero
            // fits behind them.
            const size_t n = text.size();
            std::memcpy(item.pszText, text.data(), n);
            item.pszText[n] = '\0';
        }
        if (result)
            *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CJyFuturesLogWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    // The list starts at m_ids.left: with left 10 and cx 400 it is 390 wide.
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(m_ids.left, 0, cx - m_ids.left, cy, TRUE);
}

} // namespace futures
