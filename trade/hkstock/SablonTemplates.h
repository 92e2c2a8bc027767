#pragma once

#include "platform/qt/DialogTemplate.h"
#include "trade/futures/Flavour.h"

namespace sablon {

// The dialog templates of the securities plug-in, registered in its
// resource module ("Sablon.dll").
class CSablonTemplates {
public:
    // The blank start page uses the view's own template.
    static constexpr UINT kStartPage = 3000;
    // The shared log and password pages with this plug-in's templates and
    // control ids.
    static const futures::TFlavour::TLogPage kLogPage;
    static const futures::TFlavour::TPasswordPage kPasswordPage;

    static void Register();

    // The view: the function tree, a hidden static and the hidden title.
    static CDialogTemplate View();
    // A list page: status line, 查询, 导出 and the list.
    static CDialogTemplate ListPage(UINT id);
    // Today's orders and deals: the orders list (3009), the deals list with
    // its hidden 股票合并 box (3006), the order details (3010, no 查询) and
    // the cancel page (3019: 查询, 撤单, 全撤 above the status line).
    static void RegisterTodayLists(HINSTANCE module);
    static CDialogTemplate DealsPage();
    static CDialogTemplate DetailPage();
    static CDialogTemplate CancelPage();
    // The cash and stock movement pages (3005, 3004).
    static CDialogTemplate MovementPage(UINT id);
    // The history deal (3008) and order (3007) pages.
    static CDialogTemplate HistoryPage(UINT id);
    // The IPO offers (3020) and applications (3021) pages.
    static CDialogTemplate EipoPublicPage();
    static CDialogTemplate EipoPurchasePage();
    // A page with nothing on it yet.
    static CDialogTemplate Plain(UINT id);
};

} // namespace sablon
