#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/TreeCtrlEx.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/CacheRecords.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/HalvaneCache.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCommand;
class CRequest;

namespace futures {

// The view the trade area makes for a logged-in futures (or CFD) account: a
// menu tree on the left and exactly one page beside it, switched by the
// menu, the function keys and the pages' own commands. It runs the account's
// session (see FuturesViewSession.cpp): the push listener, the chain of
// standing queries, the account cache and its refresh notices, the funds
// banner, and a new login when the link is lost.
//
// The futures and CFD plug-ins each derive their registered view class from
// this one and hand it their flavour; everything that differs comes from the
// flavour's data.
class CFuturesView : public CTradeView, public CCacheOwner {
public:
    // Posted to itself; turns into "重新登入账号" once the handler that
    // noticed the lost link or the failed query has returned.
    static constexpr UINT WM_TRADE_RELOGIN = 1124;
    // Posted to itself after a switch: pages replaced meanwhile go then, so a
    // page that asked for the switch is never deleted under its own handler.
    static constexpr UINT WM_RETIRE_PAGES = 1125;

    enum : UINT {
        IDC_MENU_TREE = 12000,
        IDC_TITLE = 12025,
        IDC_STATIC = 12028,
    };
    // Page ids: the menu items' data.
    enum EPage {
        ePageTrade = 2,
        ePageOrders = 3,
        ePageDeals = 4,
        ePagePositions = 5,
        ePageConditions = 6,
        ePageQuery = 7,
        ePageSettings = 8,
        ePageNone = 9,
        ePageTransfer = 10,
        ePagePassword = 11,
        ePageLog = 12,
    };
    static constexpr int kTreeWidth = 138; // pixels of the menu tree

    explicit CFuturesView(const TFlavour& flavour);
    ~CFuturesView() override;

    const TFlavour& Flavour() const { return m_flavour; }

    // Registers the flavour's view and page templates in its module.
    static void RegisterTemplates(const TFlavour& flavour);
    // Builds a trade or list page (2 to 6) before the view's own choice; a
    // null page leaves the choice to the view. The futures plug-in sets one
    // for the conditional-orders page, whose windows only its library holds
    // (without a maker that page is a plain one).
    using PageMaker = std::function<std::unique_ptr<CTradeView>(int id, const TFlavour& flavour)>;
    static void SetPageMaker(PageMaker maker);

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
    void HighlightItem(const int& id);
    static HTREEITEM FindItem(const CTreeCtrl& tree, HTREEITEM start, int id);
    void OnBnClickedQuery();

    // The session (FuturesViewSession.cpp).
    void RefreshCache();
    void RefreshMoney();
    void OnNotify(int& flags) override;
    // The funds banner "标题" for the client and the cache's funds rows.
    static std::string FormatBanner(const std::string& client, const std::vector<TMoneyRecord>& money);

    // For the test drivers and the pictures.
    CTradeView* GetCurrentPage() const { return m_page.get(); }
    int GetCurrentPageId() const { return m_pageId; }
    CTreeCtrl& GetTree() { return m_tree; }
    int GetShowHold() const { return m_showHold; }
    int IsRefreshBusy() const { return m_refreshBusy; }
    // Pages replaced and not yet gone.
    size_t GetRetiredCount() const { return m_retired.size(); }
    CHalvaneCache* GetCache() const { return m_cache; }

protected:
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
    void RunSettings();
    // A new page object for the id, or null when the id builds none.
    std::unique_ptr<CTradeView> MakePage(int id, UINT& dialog) const;
    void RetirePages();
    int Unlock();
    void AppendHoldLines(CCommand* command) const;
    void AppendStopLossLines(CCommand* command) const;
    // Commits the query of the chain's step (0 contracts ... 6 stop-loss
    // orders).
    void CommitChainQuery(int step);
    void PostRelogin();
    void AttachCache();
    void DetachCache();
    std::string ModuleFile() const;
    static PageMaker& ListPageMaker();

    const TFlavour& m_flavour;
    CTreeCtrlEx m_tree;
    int m_treeWidth = kTreeWidth;
    int m_refreshGuard = 0;
    int m_selectGuard = 0;
    int m_showHold = 1;
    int m_refreshBusy = 1;
    std::unique_ptr<CTradeView> m_page;
    int m_pageId = 0;
    std::vector<std::unique_ptr<CTradeView>> m_retired;
    bool m_retirePosted = false;
    CHalvaneCache* m_cache = nullptr; // the account's; lives until the process ends
    // Pushes heard since the chain started, queued again after its rebuild.
    bool m_chainRunning = false;
    std::vector<TPushItem> m_chainPushes;
    // Room for a formatted line or the banner's amounts.
    static constexpr size_t kLineRoom = 256;
    static constexpr size_t kBannerRoom = 512;
};

} // namespace futures
