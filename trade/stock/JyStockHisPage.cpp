/*
 * Implements the history page shared by deals and orders, with the twin type supplying request,
 * columns and merge rules. Query checks the dates and commits a request; OnResponse moves its rows
 * into m_model, and Relist arranges them for the current m_mode: 0 detail, 1 by stock, 2 by day
 * and stock. The list is virtual and stores no text, so it asks for cells through OnNotify, which
 * CellText answers from the model or from m_total. Headings, model and m_total must therefore all
 * match m_mode whenever the list is drawn.
 */
#include "trade/stock/JyStockHisPage.h"

#include "engine/Style.h"
#include "platform/core/Str.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Menu.h"
#include "trade/common/HisDateRange.h"
#include "trade/common/ListCells.h"
#include "trade/common/ListExport.h"
#include "trade/stock/HisDealTwin.h"
#include "trade/stock/HisOrderTwin.h"

#include <algorithm>

namespace mirrel {

namespace {

using tradecommon::CHisDateRange;

const char* const kSummaryText = "数据汇总";
const char* const kLeaveSummaryText = "取消汇总";
const char* const kCountFormat = "查询结果：共 %d 条记录";
// Separates the fields of a group key; no market, code, side or date text
// holds it, not even as a GBK trail byte.
constexpr char kKeySeparator = '\x01';
// Gaps of the layout, in pixels.
constexpr int kButtonGap = 5;
constexpr int kListGap = 2;
// The page template (dialog units), font 9 宋体.
const char* const kFace = "宋体";
constexpr int kPoint = 9;
// The labels share one id, as nothing here addresses them singly.
constexpr UINT kLabel = 0xFFFF;

// Joins market, code and side into one key, so a buy and a sell of the same stock stay in separate
// groups. The separator keeps the fields apart: without it "a" with "bc" and "ab" with "c" would
// give the same key.
template <class TRecord>
std::string StockKey(const TRecord& r)
{
    return r.Market + kKeySeparator + r.StockCode + kKeySeparator + r.OrderSide;
}

} // namespace

template <class TTwin>
CJyStockHisPage<TTwin>::CJyStockHisPage() : CTradeView(IDD)
{
}

template <class TTwin>
void CJyStockHisPage<TTwin>::RegisterTemplate(HINSTANCE module)
{
    using T = TDialogItem;
    constexpr DWORD kPicker = WS_TABSTOP | DTS_RIGHTALIGN;
    // LVS_OWNERDATA makes the list virtual: it is given a row count and requests each text when it
    // draws. Without it the LVN_GETDISPINFO path in OnNotify would not serve the rows.
    constexpr DWORD kListStyle =
        WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA;
    CDialogTemplate page(IDD, 388, 146, kFace, kPoint, WS_CHILD);
    page.Add(T::LText(kLabel, "开始时间", 2, 6, 33, 8))
        .Add(T::Control(IDC_BEGIN, "", DATETIMEPICK_CLASS, kPicker, 39, 2, 80, 15))
        .Add(T::LText(kLabel, "结束时间", 127, 6, 33, 8))
        .Add(T::Control(IDC_END, "", DATETIMEPICK_CLASS, kPicker, 164, 2, 80, 15))
        .Add(T::PushButton(IDC_QUERY, "查询", 248, 2, 40, 15))
        .Add(T::PushButton(IDC_SUMMARY, kSummaryText, 292, 2, 40, 15))
        .Add(T::PushButton(IDC_EXPORT, "导出数据", 336, 2, 40, 15))
        .Add(T::LText(IDC_STATUS, "", 2, 22, 341, 10))
        .Add(T::Control(IDC_LIST, "", WC_LISTVIEW, kListStyle, 0, 40, 388, 106));
    CDialogTemplates::Register(module, page);
}

template <class TTwin>
void CJyStockHisPage<TTwin>::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_BEGIN, m_begin);
    DDX_Control(dx, IDC_END, m_end);
    DDX_Control(dx, IDC_QUERY, m_query);
    DDX_Control(dx, IDC_SUMMARY, m_summary);
    DDX_Control(dx, IDC_EXPORT, m_export);
    DDX_Control(dx, IDC_STATUS, m_status);
    DDX_Control(dx, IDC_LIST, m_list);
}

template <class TTwin>
void CJyStockHisPage<TTwin>::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    CHisDateRange::Preset(m_begin, m_end);
    SetHeadings();
    m_list.SetDefaultSort(0);
    const COLORREF hover = CStyle::GetColor("下单输入框", "买入文本");
    for (CButtonEx* button : {&m_query, &m_summary})
        if (button->GetSafeHwnd())
            button->SetHoverTextColor(hover);
}

template <class TTwin>
void CJyStockHisPage<TTwin>::StartUp()
{
    Query();
}

template <class TTwin>
void CJyStockHisPage<TTwin>::SetStatus(const std::string& text)
{
    if (m_status.GetSafeHwnd())
        m_status.SetWindowText(text);
}

template <class TTwin>
std::string CJyStockHisPage<TTwin>::StatusText() const
{
    std::string text;
    if (m_status.GetSafeHwnd())
        m_status.GetWindowText(text);
    return text;
}

template <class TTwin>
void CJyStockHisPage<TTwin>::Query()
{
    // The rows on show stay until an answer replaces them.
    SetStatus(CHisDateRange::kQuerying);
    const CTimeEx begin = CHisDateRange::ReadPicker(m_begin);
    const CTimeEx end = CHisDateRange::ReadPicker(m_end);
    // Message gives a text for a refused range and null for a good one. The refusal replaces the
    // querying text, and no request is made.
    if (const char* refusal = CHisDateRange::Message(CHisDateRange::Check(begin, end))) {
        SetStatus(refusal);
        return;
    }
    // The account and dates are set before the commit; afterwards the page keeps no pointer to the
    // request and meets it again in OnResponse.
    auto* request = new TRequest();
    request->m_account = m_account;
    request->begin_date = begin;
    request->end_date = end;
    CommitRequest(request);
}

template <class TTwin>
void CJyStockHisPage<TTwin>::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<TRequest*>(request);
    if (!answer)
        return;
    // On an error the status alone changes, and the rows of the last good answer remain in the
    // model and the list.
    if (answer->m_errno != 0) {
        // An answer that could not be read comes as "未知错误".
        SetStatus(answer->m_message);
        return;
    }
    // The rows are moved out of the request, so its own vector must not be read after this. Relist
    // then applies the current mode, and a query made during a summary is shown grouped as well.
    m_model.FillNewestFirst(std::move(answer->rows), TTwin::SortKey);
    Relist();
}

template <class TTwin>
void CJyStockHisPage<TTwin>::Relist()
{
    // Grouping runs on the model's records, so a change of mode needs no new query. A stock bought
    // on two days gives one row in mode 1 and two rows in mode 2, where the date leads the key.
    if (m_mode == 1)
        m_model.Group(StockKey<TRecord>, TTwin::Absorb, TTwin::AddTotals);
    else if (m_mode == 2)
        m_model.Group([](const TRecord& r) { return r.date + kKeySeparator + StockKey(r); }, TTwin::Absorb,
                      TTwin::AddTotals);
    else
        m_model.ShowAll();
    // Taken after the grouping, which fills the totals, and before the redraw, which reads m_total
    // through CellText. Without a total row an empty record clears the former one.
    m_total = m_model.HasTotalRow() ? TTwin::TotalRow(m_model.Totals()) : TRecord();
    const int rows = ShownRows();
    if (m_list.GetSafeHwnd()) {
        m_list.SetItemCount(rows);
        // The count alone may be unchanged while the records behind it differ, so the rows are
        // redrawn explicitly.
        m_list.RedrawItems(0, rows);
        m_list.AutoSizeColumns(-1);
    }
    SetStatus(core::str::Format(kCountFormat, rows));
}

template <class TTwin>
std::string CJyStockHisPage<TTwin>::CellText(int row, int column) const
{
    // The total row has no record in the model, so it is tested for before Record is asked. A row
    // without a record gives an empty text.
    if (m_model.IsTotalRow(row))
        return TTwin::Cell(m_total, m_mode, column, m_account.m_id);
    const TRecord* record = m_model.Record(row);
    return record ? TTwin::Cell(*record, m_mode, column, m_account.m_id) : std::string();
}

template <class TTwin>
void CJyStockHisPage<TTwin>::SetHeadings()
{
    const std::vector<std::string> headings = TTwin::Headings(m_mode);
    m_columns = int(headings.size());
    if (m_list.GetSafeHwnd())
        m_list.SetHeadings(headings.data(), m_columns, 0);
}

template <class TTwin>
void CJyStockHisPage<TTwin>::ClearColumns()
{
    if (!m_list.GetSafeHwnd())
        return;
    // Column 0 is deleted each time because the remaining columns move down by one; counting
    // upwards would skip every second column.
    for (int count = m_list.GetColumnCount(); count > 0; --count)
        m_list.DeleteColumn(0);
    // With no rows the list has no cells to ask for until Relist sets the new count.
    m_list.SetItemCount(0);
}

template <class TTwin>
void CJyStockHisPage<TTwin>::ShowSummary(int mode)
{
    if (mode != 1 && mode != 2)
        return;
    ClearColumns();
    // The mode changes between clearing and refilling: SetHeadings and Relist both read it, so
    // setting it later would bring back the old columns and groups.
    m_mode = mode;
    m_summary.SetWindowText(kLeaveSummaryText);
    SetHeadings();
    Relist();
}

template <class TTwin>
void CJyStockHisPage<TTwin>::LeaveSummary()
{
    ClearColumns();
    m_mode = 0;
    m_summary.SetWindowText(kSummaryText);
    SetHeadings();
    Relist();
}

template <class TTwin>
void CJyStockHisPage<TTwin>::OnBnClickedSummary()
{
    std::string text;
    m_summary.GetWindowText(text);
    // The button's caption serves as the state of the toggle. ShowSummary and LeaveSummary must go
    // on setting exactly the texts compared here, or a click would take the wrong branch.
    if (text == kLeaveSummaryText) {
        LeaveSummary();
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_GROUP_STOCK, "市场+代码+委托方向");
    menu.AppendMenu(MF_STRING, ID_GROUP_DAY, "日期+市场+代码+委托方向");
    CRect button;
    // The window rectangle is in screen coordinates, as the menu call expects, so the menu opens
    // under the button's lower left corner. The choice comes back to this window as a command,
    // which OnCommand handles.
    m_summary.GetWindowRect(&button);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom, this);
}

template <class TTwin>
BOOL CJyStockHisPage<TTwin>::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Clicks carry the control's handle in lParam, while menu choices have none and are taken by
    // the second test below.
    if (HIWORD(wParam) == BN_CLICKED && lParam) {
        switch (id) {
        case IDC_QUERY:
            Query();
            return TRUE;
        case IDC_SUMMARY:
            OnBnClickedSummary();
            return TRUE;
        case IDC_EXPORT:
            tradecommon::CListExport::Run(this, m_list, TTwin::kExportName);
            return TRUE;
        default:
            break;
        }
    }
    if (!lParam && (id == ID_GROUP_STOCK || id == ID_GROUP_DAY)) {
        ShowSummary(id == ID_GROUP_STOCK ? 1 : 2);
        return TRUE;
    }
    return CTradeView::OnCommand(wParam, lParam);
}

template <class TTwin>
BOOL CJyStockHisPage<TTwin>::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_LIST && header->code == LVN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        // The row is checked against the present count, as the list may ask for one that is no
        // longer shown. Requests for an image or a state without text are left unfilled.
        if (info->item.iItem >= 0 && info->item.iItem < ShownRows() && (info->item.mask & LVIF_TEXT))
            tradecommon::CopyCellText(CellText(info->item.iItem, info->item.iSubItem), info->item.pszText,
                                      info->item.cchTextMax);
        *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

template <class TTwin>
void CJyStockHisPage<TTwin>::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    // A size message can arrive while the window is being created, before the controls are bound.
    if (!m_list.GetSafeHwnd())
        return;
    // The query button keeps its place from the template and the other two follow it. If it spans
    // 100 to 180, the summary button starts at 185 and the export button at 185 + 80 + 5 = 270.
    CRect query;
    m_query.GetWindowRect(&query);
    ScreenToClient(&query);
    const int width = query.Width();
    const int height = query.Height();
    const int summaryLeft = query.right + kButtonGap;
    m_summary.MoveWindow(summaryLeft, query.top, width, height, TRUE);
    m_export.MoveWindow(summaryLeft + width + kButtonGap, query.top, width, height, TRUE);
    CRect status;
    m_status.GetWindowRect(&status);
    ScreenToClient(&status);
    // The limit at 0 keeps a window narrower than the offset from producing a negative width.
    m_status.MoveWindow(status.left, status.top, std::max(0, cx - status.left), status.Height(), TRUE);
    const int top = status.bottom + kListGap;
    m_list.MoveWindow(1, top, std::max(0, cx - 1), std::max(0, cy - top), TRUE);
}

// The member bodies are in this source file, so other files can link only to the instances named
// here. A further twin needs its own line.
template class CJyStockHisPage<CHisDealTwin>;
template class CJyStockHisPage<CHisOrderTwin>;

} // namespace mirrel
