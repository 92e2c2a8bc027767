/*
 * Builds, lays out and drives the list, export button, summary button and count line that the
 * derived pages share. StartUp or a notice leads to the page's own Refresh; a refill ends in
 * FinishRefill, after which a virtual list asks back for its cells through OnNotify and CellText.
 * m_mode and the summary button's caption form one state: OnBnClickedSummary and OnGroup change
 * both, then rebuild the columns before ApplyMode regroups the rows. RegisterTemplates has to run
 * before a page's window is created, and m_embedded has to be set before OnInitialUpdate.
 */
#include "trade/stock/JyStockListPage.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "engine/Style.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Menu.h"
#include "trade/common/ListCells.h"
#include "trade/common/ListExport.h"
#include "trade/stock/StockCache.h"

#include <algorithm>
#include <cstdio>

namespace mirrel {

namespace {

const char* const kRefreshNotice = "刷新通知";
const char* const kSummaryText = "数据汇总";
// Also serves as a state mark: OnBnClickedSummary compares the button's caption with this text to
// decide between leaving the summary and opening the menu, so the caption must be set from these
// constants.
const char* const kLeaveSummaryText = "取消汇总";
// Every change flag: what a page's first fill refreshes.
constexpr int kAllFlags = 15;
// The page templates (dialog units, the futures pages' size) and the ids
// the cancel page adds.
constexpr UINT kOrdersTemplate = 2004;
constexpr UINT kDealsTemplate = 2005;
constexpr UINT kCashTemplate = 2008;
constexpr UINT kCancelTemplate = 2009;
constexpr UINT kCancelButton = 2020;
constexpr UINT kCancelAllButton = 2021;
constexpr int kPageWidth = 271;
constexpr int kPageHeight = 198;
const char* const kFace = "宋体";
constexpr int kPoint = 9;
// Gaps of the layout, in pixels.
constexpr int kListGap = 2;
constexpr int kButtonGap = 5;

} // namespace

CJyStockListPage::CJyStockListPage(UINT templateId) : CTradeView(templateId) {}

void CJyStockListPage::RegisterTemplates(HINSTANCE module)
{
    using T = TDialogItem;
    constexpr DWORD kListStyle = WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    auto page = [](UINT id) { return CDialogTemplate(id, kPageWidth, kPageHeight, kFace, kPoint, WS_CHILD); };
    // The list takes the page's full width and all the height below y: at y 18 it is 198 - 18 =
    // 180 units high.
    auto list = [](DWORD style, int y) {
        return T::Control(IDC_LIST, "", WC_LISTVIEW, style, 0, y, kPageWidth, kPageHeight - y);
    };
    // Orders and deals: 数据汇总 and 导出数据, or the count line when embedded.
    for (UINT id : {kOrdersTemplate, kDealsTemplate}) {
        // The count line lies over the place of the two buttons. OnInitialUpdate shows either it
        // or the summary button, and OnSize moves the export button to the right edge when
        // embedded.
        CDialogTemplate form = page(id);
        form.Add(T::PushButton(IDC_SUMMARY, kSummaryText, 1, 2, 45, 14))
            .Add(T::PushButton(IDC_EXPORT, "导出数据", 50, 2, 45, 14))
            .Add(T::LText(IDC_COUNT, "", 2, 6, 160, 10))
            .Add(list(kListStyle | LVS_OWNERDATA, 18));
        CDialogTemplates::Register(module, form);
    }
    CDialogTemplate cash = page(kCashTemplate);
    cash.Add(T::PushButton(IDC_EXPORT, "导出数据", 1, 2, 45, 14)).Add(list(kListStyle | LVS_OWNERDATA, 18));
    CDialogTemplates::Register(module, cash);
    // This list is created without LVS_OWNERDATA, so it stores its items itself instead of asking
    // for them by LVN_GETDISPINFO.
    CDialogTemplate cancel = page(kCancelTemplate);
    cancel.Add(T::PushButton(kCancelButton, "撤单", 2, 2, 40, 14))
        .Add(T::PushButton(kCancelAllButton, "全撤", 46, 2, 40, 14))
        .Add(T::LText(IDC_COUNT, "", 92, 6, 160, 10))
        .Add(list(kListStyle, 18));
    CDialogTemplates::Register(module, cancel);
}

// No template has all four controls in use: the currency page lacks the summary button and count
// line, the cancel page lacks both the export and summary buttons. That is why the code tests
// GetSafeHwnd before it touches one of them.
void CJyStockListPage::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_EXPORT, m_export);
    DDX_Control(dx, IDC_SUMMARY, m_summary);
    DDX_Control(dx, IDC_COUNT, m_count);
}

void CJyStockListPage::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    SetHeadings(m_mode);
    m_list.SetDefaultSort(0);
    const COLORREF hover = CStyle::GetColor("下单输入框", "买入文本");
    for (CButtonEx* button : {&m_export, &m_summary})
        if (button->GetSafeHwnd())
            button->SetHoverTextColor(hover);
    if (m_summary.GetSafeHwnd())
        m_summary.ShowWindow(m_embedded ? SW_HIDE : SW_SHOW);
    // A page without a CountFormat keeps its count line as the template made it, embedded or not.
    if (m_count.GetSafeHwnd() && CountFormat())
        m_count.ShowWindow(m_embedded ? SW_SHOW : SW_HIDE);
}

void CJyStockListPage::StartUp() { Refresh(kAllFlags); }

int CJyStockListPage::OnCommandEx(void* sender, CCommand* command)
{
    if (command && command->m_name == kRefreshNotice) {
        // The value is the sum of the change bits: "6" refreshes orders and deals (2 + 4). Text
        // that is no whole number counts as 0, so no bit is set, yet the command is still answered
        // with 1.
        Refresh(int(WholeOr(command->m_value.GetText(), 0)));
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

CStockCache* CJyStockListPage::FindCache() const
{
    return CStockCache::Find(CStockCache::GetCacheList(), m_account);
}

void CJyStockListPage::SetHeadings(int mode)
{
    if (!m_list.GetSafeHwnd())
        return;
    const std::vector<std::string> headings = Headings(mode);
    m_list.SetHeadings(headings.data(), int(headings.size()), 0);
}

// The format must take exactly one int. Text longer than 127 bytes is cut off by snprintf.
void CJyStockListPage::WriteCount(const char* format, int count)
{
    if (!format || !m_count.GetSafeHwnd())
        return;
    char text[128];
    std::snprintf(text, sizeof text, format, count);
    m_count.SetWindowText(text);
}

// The page's rows must be final before this runs, because the item count is taken from ShownRows
// and the redraw makes the list ask for cells.
void CJyStockListPage::FinishRefill()
{
    if (!m_list.GetSafeHwnd())
        return;
    const int rows = ShownRows();
    m_list.SetItemCount(rows);
    m_list.RedrawItems(0, rows);
    m_list.AutoSizeColumns(-1);
    if (m_embedded)
        WriteCount(CountFormat(), rows);
}

void CJyStockListPage::OnBnClickedExport()
{
    if (const char* name = ExportName())
        tradecommon::CListExport::Run(this, m_list, name);
}

void CJyStockListPage::OnBnClickedSummary()
{
    char text[64] = {};
    m_summary.GetWindowText(text, int(sizeof text));
    if (std::string(text) == kLeaveSummaryText) {
        // Deleting column 0 moves the others down by one, so the same index serves until none is
        // left.
        for (int count = m_list.GetColumnCount(); count > 0; --count)
            m_list.DeleteColumn(0);
        // With no items the list has no rows to ask for while columns, mode and rows are being
        // exchanged; FinishRefill sets the new count last.
        m_list.SetItemCount(0);
        m_mode = 0;
        m_summary.SetWindowText(kSummaryText);
        SetHeadings(0);
        ApplyMode();
        FinishRefill();
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    for (const auto& [command, label] : Groupings())
        menu.AppendMenu(MF_STRING, command, label.c_str());
    CRect button;
    m_summary.GetWindowRect(&button);
    // The choice arrives later as a WM_COMMAND with a zero lParam, which OnCommand passes to
    // OnGroup. Closing the menu without a choice leaves mode and list as they are.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom, this);
}

void CJyStockListPage::OnGroup(UINT command)
{
    // The mode is the grouping's place in Groupings, counted from 1, so the first entry gives mode
    // 1 and the second mode 2. A command the page does not offer leaves 0 and returns before the
    // list is touched.
    int mode = 0;
    int index = 0;
    for (const auto& grouping : Groupings()) {
        ++index;
        if (grouping.first == command)
            mode = index;
    }
    if (mode == 0)
        return;
    for (int count = m_list.GetColumnCount(); count > 0; --count)
        m_list.DeleteColumn(0);
    m_list.SetItemCount(0);
    m_mode = mode;
    m_summary.SetWindowText(kLeaveSummaryText);
    SetHeadings(mode);
    ApplyMode();
    FinishRefill();
}

BOOL CJyStockListPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A menu command has 0 in the high word, the same value as BN_CLICKED. Only lParam tells them
    // apart: it holds the control's window for a button and is zero for a menu.
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && lParam && id == IDC_EXPORT) {
        OnBnClickedExport();
        return TRUE;
    }
    if (code == BN_CLICKED && lParam && id == IDC_SUMMARY) {
        OnBnClickedSummary();
        return TRUE;
    }
    if (!lParam && (id == ID_GROUP_FIRST || id == ID_GROUP_SECOND)) {
        OnGroup(id);
        return TRUE;
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CJyStockListPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_LIST) {
        if (header->code == LVN_GETDISPINFO && IsVirtual()) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            // The list may still hold an older item count than the page has rows, so the index is
            // checked before CellText sees it.
            if (info->item.iItem < 0 || info->item.iItem >= ShownRows()) {
                *result = -1;
                return TRUE;
            }
            if (info->item.mask & LVIF_TEXT)
                tradecommon::CopyCellText(CellText(info->item.iItem, info->item.iSubItem), info->item.pszText,
                                          info->item.cchTextMax);
            *result = 0;
            return TRUE;
        }
        if (header->code == NM_DBLCLK) {
            OnDblclkList();
            *result = 0;
            return TRUE;
        }
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CJyStockListPage::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    // A size message can come while the window is being created, before the controls are attached.
    if (!m_list.GetSafeHwnd())
        return;
    int top = 0;
    const bool buttons = m_export.GetSafeHwnd() != nullptr;
    if (buttons) {
        CRect exportRect;
        m_export.GetWindowRect(&exportRect);
        // GetWindowRect gives screen coordinates, while MoveWindow places a child in its parent's
        // client coordinates.
        ScreenToClient(&exportRect);
        const int width = exportRect.Width();
        const int height = exportRect.Height();
        if (m_embedded) {
            // 导出数据 at the right edge; the count line up to it.
            const int left = cx - kButtonGap - width;
            // With cx 300 and a button 60 wide, left is 300 - 5 - 60 = 235, which leaves the 5
            // pixel gap at the right edge.
            m_export.MoveWindow(left, exportRect.top, width, height, TRUE);
            if (m_count.GetSafeHwnd()) {
                CRect countRect;
                m_count.GetWindowRect(&countRect);
                ScreenToClient(&countRect);
                // The count line keeps its left edge and height, shares the button's bottom edge,
                // and ends where the button begins; a narrow window gives width 0, not a negative
                // one.
                m_count.MoveWindow(countRect.left, exportRect.bottom - countRect.Height(),
                                   std::max(0, left - countRect.left), countRect.Height(), TRUE);
            }
        } else if (m_summary.GetSafeHwnd()) {
            // 数据汇总 at x 1, 导出数据 5 pixels right of it.
            m_summary.MoveWindow(1, exportRect.top, width, height, TRUE);
            m_export.MoveWindow(1 + width + kButtonGap, exportRect.top, width, height, TRUE);
        } else {
            m_export.MoveWindow(1, exportRect.top, width, height, TRUE);
        }
        top = exportRect.bottom + kListGap;
    } else if (m_count.GetSafeHwnd()) {
        // The cancel page: the count line widens to the right edge.
        CRect countRect;
        m_count.GetWindowRect(&countRect);
        ScreenToClient(&countRect);
        m_count.MoveWindow(countRect.left, countRect.top, std::max(0, cx - countRect.left), countRect.Height(), TRUE);
        top = countRect.bottom + kListGap;
    }
    // The list takes what is left below the top row. Without a button or count line, top stays 0
    // and it fills the page's height.
    m_list.MoveWindow(1, top, std::max(0, cx - 1), std::max(0, cy - top), TRUE);
}

} // namespace mirrel
