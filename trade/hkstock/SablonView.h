#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/TreeCtrlEx.h"
#include "trade/hkstock/Sablon.h"

#include <memory>
#include <string>
#include <vector>

class CCommand;
class CRequest;

namespace sablon {

class CJyStockStartPage;

// The view the trade area makes for a logged-in securities account: the
// function tree on the left and exactly one page beside it. It keeps no
// cache and hears no pushes: each page asks the trade server itself. Its
// own traffic is the trade-status request committed when it adopts its
// account and the logout; instead of a funds banner it sends its parent a
// welcome line as "标题".
class SABLON_EXPORT CSablonView : public CTradeView {
    DECLARE_DYNCREATE(CSablonView)
public:
    // Posted to itself; turns into "重新登入账号" once the handler that
    // heard the status answer has returned.
    static constexpr UINT WM_TRADE_RELOGIN = 1124;
    // Posted to itself after a switch: pages replaced meanwhile go then, so
    // a page that asked for the switch is never deleted under its handler.
    static constexpr UINT WM_RETIRE_PAGES = 1125;

    enum : UINT {
        IDD = 3000,
        IDC_TREE = 3000,
        IDC_STATIC = 3001,
        IDC_TITLE = 3002,
    };
    // Page ids: the tree items' data. 7, 16 and 19 are parents and build
    // nothing.
    enum EPage {
        ePageBuy = 2,
        ePageSell = 3,
        ePageChange = 4,
        ePageCancel = 5,
        ePageQuery = 7,
        ePageCashHold = 8,
        ePageCurrency = 9,
        ePageDeals = 10,
        ePageOrders = 11,
        ePageHisDeals = 12,
        ePageHisOrders = 13,
        ePageCashMov = 14,
        ePageStockMov = 15,
        ePageEipo = 16,
        ePageEipoPublic = 17,
        ePageEipoPurchase = 18,
        ePageSettings = 19,
        ePagePassword = 20,
        ePageLog = 21,
    };
    static constexpr int kTreeWidth = 138; // pixels of the function tree

    CSablonView();
    ~CSablonView() override;

    // The view's and its pages' dialog templates, in the plug-in's module.
    static void RegisterTemplates();

    int CreateView(CWnd* parent) override;
    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnResponse(CRequest* request) override;

    void SwitchTo(const int& id, const std::string& text, CCommand* command);
    int SwitchItemCommand(CCommand* command);
    void FillTreeFun();
    void HighlightItem(const int& id);
    static HTREEITEM FindItem(const CTreeCtrl& tree, HTREEITEM start, unsigned id);
    // NM_CLICK of the tree at a point of the view's client area: 1 on the
    // expand button of a parent (nothing else happens), else 0 after a
    // parent's text toggled it.
    LRESULT OnTvnClickTree(CPoint point);

    // The welcome line of the account.
    std::string WelcomeLine() const;

    // For the tests and the pictures.
    CTradeView* GetCurrentPage() const { return m_page.get(); }
    int GetCurrentPageId() const { return m_pageId; }
    CTreeCtrlEx& GetTree() { return m_tree; }
    CJyStockStartPage* GetStartPage() const { return m_startPage.get(); }
    int GetStartPageCount() const { return m_startPages; }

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
    void SendWelcome();
    int Unlock();
    void RetirePages();
    // A new page object for the id and its template, or null.
    std::unique_ptr<CTradeView> MakePage(int id, UINT& dialog) const;

    CTreeCtrlEx m_tree;
    int m_treeWidth = kTreeWidth;
    int m_selectGuard = 0;
    std::unique_ptr<CTradeView> m_page;
    int m_pageId = 0;
    std::unique_ptr<CJyStockStartPage> m_startPage;
    int m_startPages = 0;
    std::vector<std::unique_ptr<CTradeView>> m_retired;
    bool m_retirePosted = false;
};

} // namespace sablon
