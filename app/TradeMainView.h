#pragma once

#include "engine/QuoteView.h"
#include "engine/RetiredWindows.h"
#include "engine/TradeAccount.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class CFloatView;

// The lower part of the main frame: the trade toolbar across the top and,
// below it, the trade home page or the trade view of the current account.
// It holds one trade view per account shown, made by name from the account
// type, switches between them, logs accounts in through the trade login and
// out through their views, and can float in a window of its own and dock
// again. The frame lays it out from its three flags.
class CTradeMainView : public CQuoteView {
    DECLARE_DYNCREATE(CTradeMainView)
public:
    // The toolbar's fixed height.
    static constexpr int kToolbarHeight = 24;

    struct TAccountView {
        CWnd* view;
        CTradeAccount account;
    };

    CTradeMainView();
    ~CTradeMainView() override;

    // Makes the account current, creating its view on first use; the empty
    // account (or one of a type without a view) shows the home page.
    void SwitchAccount(const CTradeAccount& account);
    void SetVisible(bool visible);
    void SetFloating(bool floating);
    // Asks, then logs every account out; false when the user declined.
    bool LogoutAll();

    int OnCommandEx(void* sender, CCommand* command) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsVisible() const { return m_visible; }
    bool IsSplit() const { return m_split; }
    bool IsFloating() const { return m_floating; }
    CWnd* GetToolbar() const { return m_toolbar; }
    CWnd* GetHomePage() const { return m_homePage; }
    CWnd* GetCurrentView() const { return m_currentView; }
    CFloatView* GetFloatView() const { return m_floatView; }
    const std::vector<TAccountView>& GetAccountViews() const { return m_views; }

    // The view name of an account type; null for a type without a view.
    static const char* ViewNameOf(int accountType);

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnPaint() override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) override;

private:
    // Removal of account views runs on the stack of the view that asked for
    // it, maybe inside a modal loop the view started: the view goes only
    // after that message and every such loop have returned.
    static constexpr UINT WM_RETIRE_VIEWS = WM_USER + 0x120;

    // The rows of the command table by sender; nonzero when the command
    // is handled there.
    int OnCurrentViewCommand(CCommand* command);
    int OnToolbarCommand(CCommand* command);
    int OnDockParentCommand(CCommand* command);
    // The float window's (and the toolbar's) 最小化, 还原 and 关闭.
    bool OnWindowCommand(const std::string& name);

    // Tells the view of the account to log out and takes it out of the
    // area; its window goes once the current message and the modal loops
    // started from it have returned. False when the account has no view.
    bool RemoveView(const CTradeAccount& account);
    // The first account view whose account is still logged in, or the empty
    // account.
    CTradeAccount FirstLoggedIn() const;
    // Login with the account preset; on OK the area switches to the account
    // that logged in. Returns whether it did.
    bool LoginAndSwitch(const CTradeAccount& preset, const std::string& reason = std::string());
    // Runs the trade login with the account preset (the empty account: none)
    // and, on success, leaves the account that logged in there. `reason`,
    // why the login is asked again, stands in the dialog's state line. The
    // area may be gone when it returns.
    bool RunLogin(CTradeAccount& account, const std::string& reason);
    // Why the account's link went, while its server still tells (before its
    // view logs it out); empty when it did not go.
    static std::string LossReason(const CTradeAccount& account);
    void RetireViews();
    static void DestroyOwned(CWnd* window);
    int Send(CWnd* window, const char* name, const std::string& value = std::string());

    CWnd* m_toolbar = nullptr;
    CWnd* m_currentView = nullptr;
    CWnd* m_homePage = nullptr;
    std::vector<TAccountView> m_views;
    bool m_visible = false;
    bool m_split = true;
    bool m_floating = false;
    CWnd* m_dockParent = nullptr;
    CFloatView* m_floatView = nullptr;

    // Views taken out and not yet destroyed, and the re-logins that wait
    // for them to go, each with why its account's link went.
    struct TRelogin {
        CTradeAccount account;
        std::string reason;
    };
    CRetiredWindows m_retired {WM_RETIRE_VIEWS, &CTradeMainView::DestroyOwned};
    std::deque<TRelogin> m_relogins;
    // Login dialogs open now (the trader's own or a re-login): one at a time.
    int m_loginsOpen = 0;
    // Set while function keys are handed to the account views, whose own
    // pre-translation hands them back here.
    bool m_inFunctionKey = false;
    // False once the window is destroyed: the login runs a modal loop in
    // which the frame, and the area with it, may go.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
