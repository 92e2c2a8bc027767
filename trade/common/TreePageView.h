#pragma once

#include "engine/RetiredWindows.h"
#include "engine/TradeView.h"
#include "trade/common/AnswerKeeper.h"
#include "outside/brennic/TreeCtrlEx.h"

#include <memory>
#include <string>
#include <vector>

class CCommand;
class CRequest;

namespace tradecommon {

// One row of a view's menu tree: its text and page id (the row's data). A
// child row goes under the last parent row above it; an expanded parent is
// opened once its children are in.
struct TTreeItem {
    const char* text;
    int id;
    bool child;
    bool expanded;
};

// The shell every plug-in's trade view is built on: a menu tree on the left
// and exactly one page beside it. The shell switches pages (a switch builds
// the new page from the plug-in's module and retires the old one), takes the
// commands every view takes from the trade area and from its pages, lays the
// two out and paints the band above the page, and asks the trade area for a
// new login once when the account's link is lost. A plug-in hands over its
// dialog, ids, module and menu, builds its pages (MakePage), names the pages
// of the routes it knows, and adds its own commands through the hooks.
//
// A page is never deleted under its own handler, nor while a modal loop it
// started runs: replaced pages go from a message the view posts to itself
// once every such loop has ended. What the trader confirmed in a page goes
// on without it: the view keeps the account's link's answers for the pages
// it outlives (CAnswerKeeper).
class CTreePageView : public CTradeView {
public:
    // Posted to itself; turns into "重新登入账号" once the handler that
    // noticed the lost link or the failed query has returned.
    static constexpr UINT WM_TRADE_RELOGIN = 1124;
    // Posted to itself when a replaced page may go.
    static constexpr UINT WM_RETIRE_PAGES = 1125;
    static constexpr int kTreeWidth = 138; // pixels of the menu tree

    // What a plug-in's view is made of.
    struct TForm {
        UINT dialog;            // the view's template
        UINT tree;              // the menu tree's control id
        UINT title;             // the title label, drawn in the title colour
        std::string module;     // the plug-in's module, holding the templates
        const char* startRoute; // the route "账号" is handed on with
        // The view keeps an account cache: "刷新" from the trade area runs
        // its queries again (Refresh) and "显示窗口" sends the banner and a
        // full "刷新通知" (NotifyChanges).
        bool session;
    };
    // The change flags of a full refresh: funds, orders, deals, positions.
    static constexpr int kAllChanges = 15;

    CTradeView* GetCurrentPage() const { return m_page.get(); }
    int GetCurrentPageId() const { return m_pageId; }
    CTreeCtrlEx& GetTree() { return m_tree; }
    int IsRefreshBusy() const { return m_refreshBusy; }
    // Replaced pages not deleted yet.
    size_t GetRetiredCount() const { return m_retired.Count(); }
    const CAnswerKeeper& GetKeeper() const { return m_keeper; }

    int CreateView(CWnd* parent) override;
    void OnInitialUpdate() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The trade-status answer (the link is lost) asks for a new login.
    void OnResponse(CRequest* request) override;

    void SwitchTo(const int& id, const std::string& text, CCommand* command);
    // Switches to the page the command's route names; 0 when it names none.
    int SwitchItemCommand(CCommand* command);
    // Switches to the page of the menu's item `id`, handing it `command`;
    // false when the menu has no such item.
    bool SwitchToItem(int id, CCommand* command);
    void FillTreeFun();
    void HighlightItem(const int& id);
    // Depth first from `start`: the row whose data is the id, or null.
    static HTREEITEM FindItem(const CTreeCtrl& tree, HTREEITEM start, int id);
    // A click on the tree at a point of its client area: 1 on the expand
    // button of a parent row (the tree handles that), else 0 after a click
    // elsewhere on a parent row toggled it. Without a point: where the
    // cursor is.
    LRESULT OnTvnClickTree(CPoint point);
    int OnTvnClickTree();
    // The exported refresh: once, until timer 101 or a new window clears
    // the busy flag.
    void OnBnClickedQuery();

protected:
    CTreePageView(const TForm& form, std::vector<TTreeItem> menu);
    ~CTreePageView() override;

    // A new page object for the id and its template, or null when the id
    // builds no page.
    virtual std::unique_ptr<CTradeView> MakePage(int id, UINT& dialog) const = 0;
    // A page class built from its own template (`Page::IDD`).
    template <class Page>
    static std::unique_ptr<CTradeView> PageOf(UINT& dialog)
    {
        dialog = Page::IDD;
        return std::make_unique<Page>();
    }
    // The page a route names (the route of "账号", "切换菜单" and the trade
    // area's page commands); 0 for none. May change the command on its way.
    virtual int PageOfRoute(CCommand& command) const = 0;
    // The page "跳转菜单" names: its value read as a whole number.
    virtual int JumpPage(CCommand& command) const;
    // A menu choice the plug-in answers itself instead of a page (the
    // futures settings dialog); true when it did.
    virtual bool RunsInstead(int id, const std::string& text);
    // The plug-in's own commands from the trade area (after "账号",
    // "隐藏窗口" and "退出账号") and from its pages (after route "普通交易"
    // and "切换菜单"), before the shell's: -1 when not the plug-in's.
    virtual int OnOwnParentCommand(CCommand* command);
    virtual int OnOwnPageCommand(CCommand* command);
    // Runs the account's queries again (the refresh button); the shell's
    // view has none.
    virtual void Refresh();
    // The funds banner "标题" to the trade area; the shell's view has none.
    virtual void RefreshMoney();

    // The change notice of an account cache: the banner on a funds change
    // while the view is shown, and "刷新通知" with the flags to the page.
    void NotifyChanges(int flags);
    // Asks the trade area for a new login from the message loop, once for
    // any number of reasons heard in one turn.
    void PostRelogin();
    // The trading lock prompt: 1 when the trading password was accepted.
    int Unlock();

    void DoDataExchange(CDataExchange* dx) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const TForm m_form;
    const std::vector<TTreeItem> m_menu;
    CTreeCtrlEx m_tree;
    int m_refreshBusy = 1;

private:
    int OnParentCommand(CCommand* command);
    int OnPageCommand(void* sender, CCommand* command);
    void OnTreeSelection();
    // Hides the page and keeps it until it may go.
    void Retire(std::unique_ptr<CTradeView> page);
    static void DisposePage(CWnd* page);

    int m_selectGuard = 0;
    bool m_reloginPosted = false;
    std::unique_ptr<CTradeView> m_page;
    int m_pageId = 0;
    CRetiredWindows m_retired {WM_RETIRE_PAGES, &CTreePageView::DisposePage};
    // Goes after the pages: what they confirmed still reaches it.
    CAnswerKeeper m_keeper {*this};
};

} // namespace tradecommon
