#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/TreeCtrlEx.h"
#include "trade/futures/CacheOwner.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/StockRecords.h"

#include <memory>
#include <string>
#include <vector>

class CCommand;
class CRequest;
class CTradeRequest;

namespace mirrel {

class CStockCache;

// The view the trade area makes for a logged-in stock sub-account: a menu
// tree on the left and exactly one page beside it. It runs the account's
// session: the push listener, the chain funds → orders → deals → holdings,
// the account cache and its refresh notices ("刷新通知"), the funds banner
// ("标题"), and a new login ("重新登入账号") when the link is lost or a query
// of the chain fails.
class MIRREL_EXPORT CMirrelView : public CTradeView, public futures::CCacheOwner {
    DECLARE_DYNCREATE(CMirrelView)
public:
    // Posted to itself; turns into "重新登入账号" once the handler that
    // noticed the lost link or the failed query has returned.
    static constexpr UINT WM_TRADE_RELOGIN = 1124;
    static constexpr UINT WM_RELOGIN = WM_TRADE_RELOGIN;
    // Posted to itself after a switch: pages replaced meanwhile go then, so a
    // page that asked for the switch is never deleted under its own handler.
    static constexpr UINT WM_RETIRE_PAGES = 1125;

    enum : UINT {
        IDD = 2000,
        IDC_MENU_TREE = 2000,
        IDC_STATIC = 2001,
        IDC_TITLE = 2002,
    };
    // Page ids: the menu items' data.
    enum EPage {
        ePageBuy = 2,
        ePageSell = 3,
        ePageCancel = 4,
        ePageQuery = 5,
        ePageCashHold = 6,
        ePageCash = 7,
        ePageDeals = 8,
        ePageOrders = 9,
        ePageHisDeals = 10,
        ePageHisOrders = 11,
        ePageSettings = 12,
        ePagePassword = 13,
        ePageSettlement = 14,
        ePageLog = 15,
    };
    // Page templates of the pages built so far.
    enum : UINT {
        IDD_PASSWORD = 2002,
        IDD_LOG = 2003,
    };
    static constexpr int kTreeWidth = 138; // pixels of the menu tree

    CMirrelView();
    ~CMirrelView() override;

    // The view's and its pages' dialog templates, in the plug-in's module.
    static void RegisterTemplates();

    int CreateView(CWnd* parent) override;
    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnResponse(CRequest* request) override;
    void OnResponseEx(const int& kind, char* text, int length) override;

    void SwitchTo(const int& id, const std::string& text, CCommand* command);
    int SwitchItemCommand(CCommand* command);
    void FillTreeFun();
    static HTREEITEM FindItem(const CTreeCtrl& tree, HTREEITEM start, int id);
    void HighlightItem(const int& id);
    void OnBnClickedQuery();
    // The tree's clicks: a parent item toggles; 1 when the click was on an
    // expand button (the tree handles that).
    int OnTvnClickTree();
    void OnTvnSelchangedTree();

    void RefreshCache();
    void RefreshMoney();
    void OnNotify(int& flags) override;
    // The funds banner for the client and the cache's funds rows.
    static std::string FormatBanner(const std::string& client, const std::vector<TStockMoneyRecord>& money);

    // For the test drivers.
    CTradeView* GetCurrentPage() const { return m_page.get(); }
    CTreeCtrlEx& GetTree() { return m_tree; }
    CStockCache* GetCache() const { return m_cache; }
    int IsRefreshBusy() const { return m_refreshBusy; }

protected:
    // A new page object for the id and its template, or null when the id
    // builds none (yet).
    virtual std::unique_ptr<CTradeView> MakePage(int id, UINT& dialog) const;

    void DoDataExchange(CDataExchange* dx) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnParentCommand(CCommand* command);
    int OnPageCommand(void* sender, CCommand* command);
    int Unlock();
    void RetirePages();
    void CommitChainStart();
    void Commit(CTradeRequest* request);
    // Asks the trade area for a new login from the message loop. A failed
    // query and the dropped link's status answer may arrive together: one
    // request goes up for both.
    void PostRelogin();
    bool IsExpanded(HTREEITEM item) const;

    CTreeCtrlEx m_tree;
    int m_treeWidth = kTreeWidth;
    int m_refreshGuard = 0;
    int m_selectGuard = 0;
    int m_refreshBusy = 1;
    bool m_reloginPosted = false;
    std::unique_ptr<CTradeView> m_page;
    CStockCache* m_cache = nullptr; // the account's; lives until the process ends
    std::vector<std::unique_ptr<CTradeView>> m_retired;
    bool m_retirePosted = false;
    // Pushes heard since the chain started, queued again after its rebuild.
    bool m_chainRunning = false;
    std::vector<TStockPushEntry> m_chainPushes;
};

} // namespace mirrel
