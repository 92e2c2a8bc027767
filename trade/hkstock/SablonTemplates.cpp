/*
 * Builds in code the dialog templates of the trade view and its pages and registers them under the
 * plug-in's module. Register is the entry: it obtains the module handle, then hands each built
 * template to CDialogTemplates under that handle. A page finds its controls by the ids placed
 * here, and CSablonView picks a page's template by number, so ids and template numbers must stay
 * in step with those classes. Builders that take an id serve several pages with one layout.
 */
#include "trade/hkstock/SablonTemplates.h"

#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/ViewTemplates.h"
#include "trade/hkstock/JyStockCancelWnd.h"
#include "trade/hkstock/JyStockEIPOPublicWnd.h"
#include "trade/hkstock/JyStockEIPOPurchaseWnd.h"
#include "trade/hkstock/JyStockListPage.h"
#include "trade/hkstock/JyStockOrderWnd.h"
#include "trade/hkstock/JyStockQueryCashHoldWnd.h"
#include "trade/hkstock/JyStockQueryDealWnd.h"
#include "trade/hkstock/JyStockQueryDetailWnd.h"
#include "trade/hkstock/JyStockQueryHisWnd.h"
#include "trade/hkstock/JyStockQueryHoldWnd.h"
#include "trade/hkstock/JyStockQueryMovWnd.h"
#include "trade/hkstock/JyStockQueryOrderWnd.h"
#include "trade/hkstock/Sablon.h"
#include "trade/hkstock/SablonView.h"

namespace sablon {

namespace {

using T = TDialogItem;

// Face and point size are shared by the templates built here; item positions are dialog units,
// which scale with this font, so changing either resizes the pages.
const char* const kFace = "宋体";
constexpr int kPoint = 9;
// A page's size before its view places it.
constexpr int kPageWidth = 588;
constexpr int kPageHeight = 186;
// The templates of the pages still shown as plain ones.
constexpr UINT kPlainPages[] = {3011, 3014, 3016, 3018};
// The id of a label no code reaches.
constexpr UINT kLabel = UINT(-1);
// The list styles of the pages: a report with one row selected, kept shown.
constexpr DWORD kListStyle = WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
// DTS_RIGHTALIGN lines the drop-down calendar up with the picker's right edge.
constexpr DWORD kPickerStyle = WS_TABSTOP | DTS_RIGHTALIGN;

// Takes the item by value and returns the changed copy, so it can wrap an item inside an Add call.
TDialogItem Hidden(TDialogItem item)
{
    // Only the visible bit is cleared; the item's other styles stay as they were.
    item.style &= ~WS_VISIBLE;
    item.hidden = true;
    return item;
}

} // namespace

// The leading 3003 here and 3002 below are also the numbers PageTemplate in SablonView.cpp returns
// for the log and password pages, so change them together.
const futures::TFlavour::TLogPage CSablonTemplates::kLogPage {3003, 3012, 1};
const futures::TFlavour::TPasswordPage CSablonTemplates::kPasswordPage {3002, 3003, 3004, 3005, 3006, 3007,
                                                                        3008, 3009, 3010, 3011};

CDialogTemplate CSablonTemplates::View()
{
    CDialogTemplate view(CSablonView::IDD, 726, 187, kFace, kPoint, WS_CHILD);
    // The tree takes the full height of 187 and the left 115 units; the two hidden texts lie to
    // its right.
    view.Add(T::Control(CSablonView::IDC_TREE, "", WC_TREEVIEW,
                        WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_TRACKSELECT,
                        0, 0, 115, 187))
        .Add(Hidden(T::LText(CSablonView::IDC_STATIC, "Static", 610, 2, 111, 13)))
        .Add(Hidden(T::CText(CSablonView::IDC_TITLE, "标题", 166, 2, 376, 14)));
    return view;
}

CDialogTemplate CSablonTemplates::ListPage(UINT id)
{
    // The top row holds the status line (2 to 472), 查询 (490 to 534) and 导出 (538 to 582). The list
    // starts at 17 and ends at 185, one unit inside the page height of 186.
    CDialogTemplate page(id, kPageWidth, kPageHeight, kFace, kPoint, WS_CHILD);
    page.Add(T::LText(CJyStockListPage::IDC_STATUS, "", 2, 4, 470, 10))
        .Add(T::PushButton(CJyStockListPage::IDC_QUERY, "查询", 490, 1, 44, 14))
        .Add(T::PushButton(CJyStockListPage::IDC_EXPORT, "导出", 538, 1, 44, 14))
        .Add(T::Control(CJyStockListPage::IDC_LIST, "", WC_LISTVIEW,
                        WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 1, 17, 586, 168));
    return page;
}

CDialogTemplate CSablonTemplates::DealsPage()
{
    CDialogTemplate page = ListPage(CJyStockQueryDealWnd::IDD);
    // The box ends at 485, just left of 查询 at 490, but it starts at 436, inside the status line
    // that runs to 472.
    page.Add(Hidden(T::CheckBox(CJyStockQueryDealWnd::IDC_MERGE, "股票合并", 436, 1, 49, 14)));
    return page;
}

CDialogTemplate CSablonTemplates::DetailPage()
{
    // There is no IDC_QUERY control on this page, so the status line can run on to 522, short of
    // 导出 at 538.
    CDialogTemplate page(CJyStockQueryDetailWnd::IDD, kPageWidth, kPageHeight, kFace, kPoint, WS_CHILD);
    page.Add(T::LText(CJyStockListPage::IDC_STATUS, "", 2, 4, 520, 10))
        .Add(T::PushButton(CJyStockListPage::IDC_EXPORT, "导出", 538, 1, 44, 14))
        .Add(T::Control(CJyStockListPage::IDC_LIST, "", WC_LISTVIEW,
                        WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 1, 17, 586, 168));
    return page;
}

CDialogTemplate CSablonTemplates::CancelPage()
{
    // Controls of CJyStockListPage and CJyStockCancelWnd share this dialog, so their ids must
    // differ. The status line has its own row below the buttons, so the list starts at 30 and is
    // 155 high, ending at 185 as in ListPage.
    CDialogTemplate page(CJyStockCancelWnd::IDD, kPageWidth, kPageHeight, kFace, kPoint, WS_CHILD);
    page.Add(T::PushButton(CJyStockListPage::IDC_QUERY, "查询", 2, 1, 44, 14))
        .Add(T::PushButton(CJyStockCancelWnd::IDC_CANCEL, "撤单", 50, 1, 44, 14))
        .Add(T::PushButton(CJyStockCancelWnd::IDC_CANCEL_ALL, "全撤", 98, 1, 44, 14))
        .Add(T::LText(CJyStockListPage::IDC_STATUS, "", 2, 18, 580, 10))
        .Add(T::Control(CJyStockListPage::IDC_LIST, "", WC_LISTVIEW,
                        WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 1, 30, 586, 155));
    return page;
}

CDialogTemplate CSablonTemplates::MovementPage(UINT id)
{
    using P = CJyStockListPage;
    // Both movement pages share this smaller layout; only the id differs.
    CDialogTemplate page(id, 289, 154, kFace, kPoint, WS_CHILD);
    page.Add(T::LText(P::IDC_STATUS, "", 2, 4, 195, 10))
        .Add(T::PushButton(P::IDC_QUERY, "查询", 200, 2, 40, 15))
        .Add(T::PushButton(P::IDC_EXPORT, "导出", 241, 2, 40, 15))
        .Add(T::Control(P::IDC_LIST, "", WC_LISTVIEW, kListStyle, 1, 19, 279, 129));
    return page;
}

CDialogTemplate CSablonTemplates::HistoryPage(UINT id)
{
    using P = CJyStockQueryHisWnd;
    // Any id other than the deals page's gets the orders layout. Deals are 385 wide because the
    // merge box runs from 335 to 377; orders stop at 336, since 导出 ends at 330.
    const bool deals = id == CJyStockQueryHisDealWnd::IDD;
    CDialogTemplate page(id, deals ? 385 : 336, deals ? 173 : 177, kFace, kPoint, WS_CHILD);
    page.Add(T::LText(kLabel, "开始时间", 2, 6, 33, 8))
        .Add(T::Control(P::IDC_BEGIN, "", DATETIMEPICK_CLASS, kPickerStyle, 38, 2, 80, 15))
        .Add(T::LText(kLabel, "结束时间", 127, 6, 33, 8))
        .Add(T::Control(P::IDC_END, "", DATETIMEPICK_CLASS, kPickerStyle, 162, 2, 80, 15))
        .Add(T::PushButton(P::IDC_QUERY, "查询", 246, 2, 40, 15))
        .Add(T::PushButton(P::IDC_EXPORT, "导出", 290, 2, 40, 15));
    // The merge box is shown: without it the merge could not be reached.
    if (deals)
        page.Add(T::CheckBox(P::IDC_MERGE, "股票合并", 335, 2, 42, 15));
    // LVS_OWNERDATA makes the list virtual: it stores no row texts, so the page must set the row
    // count and supply each text when asked. The style has to be given at creation, as it cannot
    // be switched on later.
    page.Add(T::LText(P::IDC_STATUS, "", 2, 21, deals ? 373 : 327, 10))
        .Add(T::Control(P::IDC_LIST, "", WC_LISTVIEW, kListStyle | LVS_OWNERDATA, 0, 37, deals ? 381 : 327, 129));
    return page;
}

CDialogTemplate CSablonTemplates::EipoPublicPage()
{
    using P = CJyStockEIPOPublicWnd;
    CDialogTemplate page(P::IDD, 401, 177, kFace, kPoint, WS_CHILD);
    // The date row matches HistoryPage up to 查询; 申购 then takes the place at 290, and 导出 moves to
    // 334. The list is not virtual here, so it holds its own rows, and it fills the page to the
    // bottom: 37 + 140 = 177.
    page.Add(T::LText(kLabel, "开始时间", 2, 6, 33, 8))
        .Add(T::Control(P::IDC_BEGIN, "", DATETIMEPICK_CLASS, kPickerStyle, 38, 2, 80, 15))
        .Add(T::LText(kLabel, "结束时间", 127, 6, 33, 8))
        .Add(T::Control(P::IDC_END, "", DATETIMEPICK_CLASS, kPickerStyle, 162, 2, 80, 15))
        .Add(T::PushButton(P::IDC_QUERY, "查询", 246, 2, 40, 15))
        .Add(T::PushButton(P::IDC_APPLY, "申购", 290, 2, 40, 15))
        .Add(T::PushButton(P::IDC_EXPORT, "导出", 334, 2, 40, 15))
        .Add(T::LText(P::IDC_STATUS, "", 2, 21, 395, 10))
        .Add(T::Control(P::IDC_LIST, "", WC_LISTVIEW, kListStyle, 0, 37, 401, 140));
    return page;
}

CDialogTemplate CSablonTemplates::EipoPurchasePage()
{
    using P = CJyStockEIPOPurchaseWnd;
    CDialogTemplate page(P::IDD, 289, 171, kFace, kPoint, WS_CHILD);
    // Buttons are 40 wide and start 44 apart (2, 46, 90, 134); the list ends at the page's bottom,
    // 37 + 134 = 171.
    page.Add(T::PushButton(P::IDC_CANCEL, "撤单", 2, 2, 40, 15))
        .Add(T::PushButton(P::IDC_CHANGE, "修改", 46, 2, 40, 15))
        .Add(T::PushButton(P::IDC_QUERY, "查询", 90, 2, 40, 15))
        .Add(T::PushButton(P::IDC_EXPORT, "导出", 134, 2, 40, 15))
        .Add(T::LText(P::IDC_STATUS, "", 2, 21, 283, 10))
        .Add(T::Control(P::IDC_LIST, "", WC_LISTVIEW, kListStyle, 0, 37, 289, 134));
    return page;
}

CDialogTemplate CSablonTemplates::Plain(UINT id)
{
    return CDialogTemplate(id, kPageWidth, kPageHeight, kFace, kPoint, WS_CHILD);
}

void CSablonTemplates::Register()
{
    // This must come first, because the registrations below need the handle it returns.
    HINSTANCE module = CDialogTemplates::RegisterModule(CSablon::kModuleName);
    CDialogTemplates::Register(module, View());
    // 3012 is the template PageTemplate gives for the currency page.
    CDialogTemplates::Register(module, ListPage(3012));
    RegisterTodayLists(module);
    CDialogTemplates::Register(module, ListPage(CJyStockQueryHoldWnd::IDD));
    // This page and the order entry build their own templates in their classes.
    CDialogTemplates::Register(module, CJyStockQueryCashHoldWnd::Template());
    CDialogTemplates::Register(module, CJyStockOrderWnd::Template());
    for (UINT id : {CJyStockQueryCMovWnd::IDD, CJyStockQuerySMovWnd::IDD})
        CDialogTemplates::Register(module, MovementPage(id));
    for (UINT id : {CJyStockQueryHisDealWnd::IDD, CJyStockQueryHisOrderWnd::IDD})
        CDialogTemplates::Register(module, HistoryPage(id));
    CDialogTemplates::Register(module, EipoPublicPage());
    CDialogTemplates::Register(module, EipoPurchasePage());
    for (UINT id : kPlainPages)
        CDialogTemplates::Register(module, Plain(id));
    // The shared pages are registered by module name, not by handle. MakePage in CSablonView
    // passes the same two constants to the page objects, so template and page agree on the control
    // ids.
    futures::CViewTemplates::RegisterPages(CSablon::kModuleName, kLogPage, kPasswordPage);
}

void CSablonTemplates::RegisterTodayLists(HINSTANCE module)
{
    CDialogTemplates::Register(module, ListPage(CJyStockQueryOrderWnd::IDD));
    CDialogTemplates::Register(module, DealsPage());
    CDialogTemplates::Register(module, DetailPage());
    CDialogTemplates::Register(module, CancelPage());
}

} // namespace sablon
