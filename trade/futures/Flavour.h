#pragma once

#include "trade/futures/RequestFamily.h"

#include <string>

namespace futures {

// One build of the futures plug-in, described as data. The futures (Halvane)
// and CFD (Corvex) plug-ins link the same sources; each selects its flavour
// in its Initial() and the shared classes read what differs from here, so
// there is one place that says how the two builds differ. Both flavours live
// in every binary, so tests run them side by side.
struct TFlavour {
    enum EBuild { eFutures, eCfd };
    // The two forms of the entrust request's insert and cancel bodies.
    enum EEntrustBody {
        eEntrustFutures, // contract, mode, type, side, price, qty, offset, three distances
        eEntrustCfd,     // commodity and contract, a tab run, no mode, no distances; cancel adds order_no
    };

    EBuild build;
    const char* moduleName; // the plug-in's library and module class stem
    const char* viewName;   // the name its view registers under
    int accountType;        // the accounts its views serve
    TRequestFamily family;  // names, kind and keys of its queries

    // Conditional orders and server stop-loss orders: their requests, queries
    // and pushes exist in this build only when set.
    bool conditionOrders;
    bool stopLossOrders;

    // The entrust request: body form and what the order type codes mean.
    EEntrustBody entrustBody;
    const char* marketOrderType; // "order_type" of a market order
    const char* limitOrderType;  // "order_type" of a priced order

    // Settlement deal and position rows show 买/卖 and 开/平 instead of the
    // side and open/close codes.
    bool settlementCodeTexts;

    // How the account cache reads the build's answers and pushes.
    struct TCacheForm {
        const char* orderSystemNo; // member an order's system number comes in
        bool matchSystemNo;        // deals carry "SystemNo" and "AddOne"
        bool holdAmount;           // positions keep their amount (volume × price)
        int holdExtraDecimals;     // added to a position's "Decimal" for display
        // Conditional and stop-loss pushes name their contract by "Commodity"
        // followed by "Contract"; otherwise by "Contract" alone.
        bool pushCodeWithCommodity;
    };
    TCacheForm cache;

    // The trade parameters dialog: its template, and per tab the template
    // and the class name the build gives it. Index by ETab.
    enum ETab { eSettingTab, eStopLossTab, eAutoStopLossTab, eOverpricedTab, eTabCount };
    struct TParamDialog {
        unsigned dialog;               // the dialog's template
        unsigned tabs[eTabCount];      // each tab's template
        const char* classes[eTabCount]; // each tab's class name in this build
        int shownTabs;                 // tab items inserted, from the first
    };
    TParamDialog paramDialog;

    // The trade view: its templates and control ids, and which commands it
    // takes itself.
    struct TLogPage {
        unsigned dialog; // the page's template
        unsigned list;   // its list control
        int left;        // x of the list when the page is sized
    };
    struct TPasswordPage {
        unsigned dialog;
        unsigned group;
        unsigned oldEdit, newEdit, confirmEdit;
        unsigned oldPad, newPad, confirmPad; // "密码键盘" of each edit
        unsigned ok, clear;
    };
    struct TViewForm {
        unsigned dialog;      // the view with its menu tree
        unsigned listPage;    // the trade and list pages (2 to 6)
        unsigned queryPage;   // the query page (7)
        unsigned transfer[4]; // bank transfer: container, deposit, withdrawal, bank card
        TPasswordPage password;
        TLogPage log;
        // "显示窗口", "onbuttonclick", "取持仓", "取止损止盈" and page switches
        // from the parent are the view's own; otherwise they take the base
        // trade view's way.
        bool parentCommands;
        // "跳转菜单" and "解锁" from the pages are the view's own; otherwise
        // they go up to the parent.
        bool pageCommands;
    };
    TViewForm view;

    // The order tickets and their container.
    struct TOrderTickets {
        unsigned container;     // the tab container's template
        unsigned quick;         // "闪电手下单"
        unsigned click;         // the click-trade ticket, never shown
        unsigned standard;      // "止损开仓"
        // The standard ticket has a tab, is started and is served commands
        // and answers; otherwise it is made and kept hidden.
        bool standardServed;
        // A typed price's distance from the last price is counted in ticks;
        // otherwise it is the price difference itself.
        bool deviationInTicks;
        // "条件" opens the conditional-order editor; otherwise it does nothing.
        bool conditionButton;
        // The class name this build gives each window. Index by ETicket.
        const char* classes[4];
        // Control ids that differ from the futures build's: pairs of the
        // futures id and this build's; none in the futures build.
        struct TIdPair {
            unsigned futures;
            unsigned own;
        };
        const TIdPair* controlIds;
        int controlIdCount;
        // The quick ticket chooses from the quote database's contracts (block
        // "期货") in a plain list, 183 units wide, with no hedge box; its build
        // hands the container a quick ticket of its own. Otherwise the
        // futures picker and the hedge box.
        bool quickContractList;
    };
    enum ETicket { eTicketContainer, eTicketQuick, eTicketClick, eTicketStandard };
    TOrderTickets orderTickets;

    // The plug-in's resource module name ("Halvane.dll").
    std::string ModuleFile() const { return std::string(moduleName) + ".dll"; }

    // The query page ("查询") with its funds and settlement statement windows:
    // templates, control ids, and how the statement reads the rows' codes.
    struct TQueryForm {
        unsigned tab, exportButton;       // the page's two tabs and "导出" (its template: view.queryPage)
        unsigned money, bill;             // the funds and statement windows' templates
        // Controls of both windows.
        unsigned dateEdit, hint, text, query, print;
        unsigned daily, monthly; // the statement's "日结单" and "月结单"
        const char* closeCode;   // open/close text of a closing deal
        const char* buyCode;     // side text of a buy
        int closeTail[3];        // widths of the close details' last three columns
    };
    TQueryForm query;

    // The positions, today's orders and today's deals windows and the toggle
    // bar of the trade and list pages: templates, control ids, and the
    // build's differences in what they show and send.
    struct TListWindows {
        unsigned lineBar;          // the toggle bar beside the order tickets
        unsigned positions;        // its template, then:
        unsigned positionIds[8];   // list, 全部平仓, 快捷平仓, 快捷反手, 快捷锁仓, 平仓33%, 平仓50%, 导出
        unsigned orders;
        unsigned orderIds[5];      // list, 撤单, 全部撤单, 可撤, 导出
        unsigned deals;
        unsigned dealIds[5];       // list, 成交明细, 按委托汇总, 按合约汇总, 导出
        // Positions: headed "商品名称" and followed by 品种 and 合约 columns;
        // 盈利价差 per unit (浮动盈亏 that times volume and multiplier);
        // no stop-loss dialog, every click hands the row to the tickets.
        bool unitSpread;
        // Orders: 委托号 shows the order number, 系统号 stays empty, an "ID"
        // column holds the order id and cancels carry both.
        bool orderNumbers;
        // Deals carry a system number and the T+1标志 column.
        bool dealNextDay;
    };
    TListWindows lists;

    static const TFlavour& Futures();
    static const TFlavour& Cfd();
    // The flavour of the plug-in this copy of the code is linked into: set by
    // its Initial(), the futures one until then.
    static const TFlavour& Current();
    static void Select(const TFlavour& flavour);
};

} // namespace futures
