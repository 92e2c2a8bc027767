/*
 * Hosts the trading area: a toolbar strip along the top and, below it, the current account's view,
 * or a home page when there is none. Commands from the parent, toolbar, float window and account
 * views arrive at OnCommandEx, which picks a handler by sender. SwitchAccount creates a view on
 * first use and shows it; RemoveView takes it out of the list and hands it to m_retired, which
 * RetireViews collects from a posted message. This window can be destroyed while a modal dialog
 * runs, so code that opens one keeps a copy of m_alive and tests it before touching members again.
 */
#include "app/TradeMainView.h"

#include "app/FloatView.h"
#include "engine/Command.h"
#include "engine/ServerState.h"
#include "engine/TradeComm.h"
#include "outside/brennic/TradeLoginDlg.h"
#include "platform/core/Rect.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/PaintDC.h"

#include <algorithm>

namespace {

// Views of the outside quote modules the area is built from.
const char* const kToolbarName = "交易工具栏";
const char* const kHomePageName = "交易主页";
const char* const kCaption = "交易";

// Commands between the area, its parent, the toolbar and the account views.
const char* const kCurrentWindowRoute = "当前窗口";
const char* const kTitle = "标题";
const char* const kRelogin = "重新登入账号";
const char* const kLogoutCurrent = "退出当前账号";
const char* const kMinimize = "最小化";
const char* const kRestore = "还原";
const char* const kClose = "关闭";
const char* const kWindowState = "窗口状态";
const char* const kFloat = "浮动";
const char* const kDock = "停靠";
const char* const kLoginNew = "登入新账号";
const char* const kSwitchCurrent = "切换当前账号";
const char* const kLock = "锁定";
const char* const kButtonClick = "onbuttonclick";
const char* const kShow = "显示";
const char* const kColourScheme = "更改颜色方案";
const char* const kRelayout = "重排";
const char* const kActivate = "激活窗口";
const char* const kAccountCommand = "账号";
const char* const kShowView = "显示窗口";
const char* const kHideView = "隐藏窗口";
const char* const kLogoutView = "退出账号";

// The toolbar's text while no account is shown.
const char* const kNoAccountTitle = "您好！请登入账号";

const char* const kLogoutAllQuestion = "确定退出所有交易账号？ ";
const char* const kLogoutAllCaption = "账号退出提示";

// WM_SHOWWINDOW's status when a view is made current.
constexpr LPARAM kShowStatus = 16;

// The float window's distance from the frame's edges: a sixth of its size.
constexpr int kFloatMarginDivisor = 6;

}

IMPLEMENT_DYNCREATE(CTradeMainView, CQuoteView)

CTradeMainView::CTradeMainView() = default;

CTradeMainView::~CTradeMainView() = default;

// Maps an account type to the name CreateSubView builds its view from. Any other type gives null,
// which makes SwitchAccount create nothing and fall back to the home page.
const char* CTradeMainView::ViewNameOf(int accountType)
{
    switch (accountType) {
    case 2:
        return "证券账户";
    case 4:
        return "CFD交易";
    case 5:
        return "证券子账户";
    case 6:
        return "期货交易";
    default:
        return nullptr;
    }
}

// A null window is accepted and gives 0, so callers can pass an optional pane unchecked. The
// command lives on the stack and is gone once this returns.
int CTradeMainView::Send(CWnd* window, const char* name, const std::string& value)
{
    if (!window)
        return 0;
    CCommand command(name, CCmdVal(value), "");
    return SendCommand(window, &command);
}

void CTradeMainView::DestroyOwned(CWnd* window)
{
    if (!window)
        return;
    // Quote panes delete themselves with their window; the rest is ours.
    const bool selfDeleting = dynamic_cast<CQuoteView*>(window) != nullptr;
    // The kind of window had to be settled before this call: a quote pane has deleted itself by
    // the time it returns, and its type could no longer be asked.
    if (window->GetSafeHwnd())
        window->DestroyWindow();
    if (!selfDeleting)
        delete window;
}

int CTradeMainView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    m_toolbar = CreateSubView(kToolbarName, this, nullptr, 0);
    m_homePage = CreateSubView(kHomePageName, this, nullptr, 0);
    SetWindowText(kCaption);
    if (m_toolbar)
        m_toolbar->ShowWindow(SW_SHOW);
    // Taken while the area is still docked. SetFloating changes what GetParent returns, and this
    // pointer is then the way back to the frame.
    m_dockParent = GetParent();
    // The default account stands for no account. This comes after the toolbar and home page are
    // created because SwitchAccount uses both.
    SwitchAccount(CTradeAccount());
    return 0;
}

void CTradeMainView::OnDestroy()
{
    *m_alive = false;
    // Children are destroyed after this: the views go first, while the
    // pointers are still good.
    for (const TAccountView& entry : m_views)
        DestroyOwned(entry.view);
    m_views.clear();
    m_currentView = nullptr;
    m_retired.DisposeAll();
    m_relogins.clear();
    if (m_floatView) {
        CFloatView* floatView = m_floatView;
        // The member is cleared and the host unset before the window is destroyed, so a call made
        // during its destruction finds no float window here and no host there.
        m_floatView = nullptr;
        floatView->SetHost(nullptr);
        floatView->DestroyWindow();
    }
    DestroyOwned(m_toolbar);
    m_toolbar = nullptr;
    DestroyOwned(m_homePage);
    m_homePage = nullptr;
    CQuoteView::OnDestroy();
}

// The toolbar keeps a fixed height at the full width and the panes share what is left. The home
// page is sized even while hidden, so it fits when SwitchAccount shows it later.
void CTradeMainView::OnSize(UINT type, int cx, int cy)
{
    if (m_toolbar && m_toolbar->GetSafeHwnd())
        m_toolbar->MoveWindow(0, 0, cx, kToolbarHeight);
    for (CWnd* pane : {m_currentView, m_homePage})
        if (pane && pane->GetSafeHwnd())
            pane->MoveWindow(0, kToolbarHeight, cx, cy - kToolbarHeight);
    CQuoteView::OnSize(type, cx, cy);
}

// A floating area sits inside its own top window, so that window has to be shown and hidden along
// with it.
void CTradeMainView::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    if (m_floatView && m_floatView->GetSafeHwnd())
        m_floatView->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTradeMainView::OnPaint()
{
    // Constructing the paint DC validates the update region. Without it Windows would keep sending
    // WM_PAINT, even though there is nothing to draw here.
    CPaintDC dc(this);
}

BOOL CTradeMainView::OnMouseWheel(UINT, short, CPoint)
{
    // Reported as handled, so default processing does not pass the wheel on to the parent window.
    return TRUE;
}

int CTradeMainView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message)
{
    // The activation answer is settled first, so telling the parent cannot change it. CQuoteView's
    // own handler is bypassed here.
    const int result = CWnd::OnMouseActivate(topParent, hitTest, message);
    Send(GetParent(), kActivate);
    return result;
}

BOOL CTradeMainView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam >= VK_F1 && msg->wParam <= VK_F12) {
        // A view's own pre-translation hands the function keys it does not
        // take to its parent: the nested call is the same key, already on
        // its way round, and not taken there either.
        if (m_inFunctionKey)
            return FALSE;
        m_inFunctionKey = true;
        bool taken = false;
        // Iterates over a copy, since a key handler may add or remove accounts and so invalidate
        // iterators into m_views. The loop does not stop at the first taker: each view is offered
        // the key.
        const std::vector<TAccountView> views = m_views;
        for (const TAccountView& entry : views)
            if (entry.view && entry.view->PreTranslateMessage(msg))
                taken = true;
        m_inFunctionKey = false;
        // A key no view takes is the main program's (F12 shows and hides
        // the trade area, F5 turns the chart): it goes on to the frame,
        // floating or docked.
        if (!taken && m_dockParent && m_dockParent->GetSafeHwnd())
            m_dockParent->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        // The key ends here whether or not a view took it, because the frame has already been sent
        // it directly above.
        return TRUE;
    }
    return CQuoteView::PreTranslateMessage(msg);
}

LRESULT CTradeMainView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posted rather than called, so that retired views are collected from the message loop and not
    // from inside one of their own handlers.
    if (message == WM_RETIRE_VIEWS) {
        RetireViews();
        return 0;
    }
    return CQuoteView::WindowProc(message, wParam, lParam);
}

// Makes the account current, reusing its view when there is one. If the type has no view or
// creation fails, view stays null and the home page is shown instead. The account still becomes
// the current one in CTradeComm.
void CTradeMainView::SwitchAccount(const CTradeAccount& account)
{
    CWnd* view = nullptr;
    auto found = std::find_if(m_views.begin(), m_views.end(),
                              [&](const TAccountView& entry) { return entry.account == account; });
    if (found != m_views.end()) {
        view = found->view;
    } else if (const char* name = ViewNameOf(account.m_type)) {
        // The new view learns its account from this start command, passed in at creation.
        CCommand start(kAccountCommand, CCmdVal(), "");
        start.m_account = account;
        view = CreateSubView(name, this, &start, 0);
        // An object without a window is a failed creation. It is disposed of before it can enter
        // m_views, so that a later switch to the account tries again.
        if (view && !view->GetSafeHwnd()) {
            DestroyOwned(view);
            view = nullptr;
        }
        if (view)
            m_views.push_back({view, account});
    }

    // The outgoing view is hidden and told so just once. Switching to the account already shown
    // skips this and merely lays the view out and shows it again.
    if (view != m_currentView) {
        if (m_currentView) {
            m_currentView->ShowWindow(SW_HIDE);
            Send(m_currentView, kHideView);
        }
        m_currentView = view;
    }

    if (m_currentView) {
        if (m_homePage)
            m_homePage->ShowWindow(SW_HIDE);
        // Hidden while it is moved, so that it reappears at its final size. The area may have been
        // resized since the view was last current, and OnSize adjusts just the current view.
        m_currentView->ShowWindow(SW_HIDE);
        CRect client;
        GetClientRect(&client);
        m_currentView->MoveWindow(client.left, client.top + kToolbarHeight, client.Width(),
                                  client.Height() - kToolbarHeight);
        m_currentView->ShowWindow(SW_SHOW);
        m_currentView->SendMessage(WM_SHOWWINDOW, TRUE, kShowStatus);
        Send(m_currentView, kShowView);
    } else {
        if (m_homePage)
            m_homePage->ShowWindow(SW_SHOW);
        Send(m_toolbar, kTitle, kNoAccountTitle);
    }
    // Set after the view has been placed and told to show, and equally when there is no view.
    CTradeComm::GetInstance()->SetCurAccount(account);
}

// Records the wish and asks the parent for a new layout; it does not show or hide the window
// itself.
void CTradeMainView::SetVisible(bool visible)
{
    m_visible = visible;
    Send(GetParent(), kRelayout);
}

void CTradeMainView::SetFloating(bool floating)
{
    m_floating = floating;
    if (floating && !m_floatView && m_dockParent) {
        auto* floatView = new CFloatView;
        floatView->SetHost(this);
        // Asked for as a child; the float window takes its own style.
        if (floatView->Create(WS_CHILD, m_dockParent)) {
            m_floatView = floatView;
            floatView->SetWindowText(kCaption);
            SetParent(floatView);
            CRect frame;
            m_dockParent->GetWindowRect(&frame);
            // A frame of 1200 by 900 at (100, 50) gives margins of 200 and 150, so the float
            // window is placed at (300, 200) with a size of 800 by 600.
            const int dx = frame.Width() / kFloatMarginDivisor;
            const int dy = frame.Height() / kFloatMarginDivisor;
            floatView->MoveWindow(frame.left + dx, frame.top + dy, frame.Width() - 2 * dx,
                                  frame.Height() - 2 * dy);
            if (!m_split)
                floatView->ShowWindow(SW_SHOWMAXIMIZED);
        }
    } else if (!floating && m_floatView) {
        CFloatView* floatView = m_floatView;
        m_floatView = nullptr;
        floatView->SetHost(nullptr);
        // The area must be moved back to the frame before the float window is destroyed, because
        // destroying a window destroys its children too.
        SetParent(m_dockParent);
        floatView->DestroyWindow();
    }
    Send(GetParent(), kRelayout);
}

// True means no account view is left, which includes having had none to begin with. False means
// the trader declined or this window went while the question was open.
bool CTradeMainView::LogoutAll()
{
    if (m_views.empty())
        return true;
    const std::shared_ptr<bool> alive = m_alive;
    if (::MessageBox(m_hWnd, kLogoutAllQuestion, kLogoutAllCaption, MB_ICONQUESTION | MB_OKCANCEL) != IDOK || !*alive)
        return false;
    CTradeComm::GetInstance()->SetCurAccount(CTradeAccount());
    // Each pass removes the front entry, so the loop ends when the list is empty.
    while (!m_views.empty())
        RemoveView(m_views.front().account);
    m_currentView = nullptr;
    if (m_homePage)
        m_homePage->ShowWindow(SW_SHOW);
    return true;
}

// Takes the account's view out and returns false when it has none. It does not choose a successor
// or show the home page; that is left to the caller.
bool CTradeMainView::RemoveView(const CTradeAccount& account)
{
    auto found = std::find_if(m_views.begin(), m_views.end(),
                              [&](const TAccountView& entry) { return entry.account == account; });
    if (found == m_views.end())
        return false;
    CWnd* view = found->view;
    // The account argument may refer into this very entry, as it does when LogoutAll calls, so it
    // must not be read after the erase.
    m_views.erase(found);
    if (view == m_currentView)
        m_currentView = nullptr;
    Send(view, kLogoutView);
    m_retired.Retire(this, view);
    return true;
}

void CTradeMainView::RetireViews()
{
    // A re-login waits until every view taken out has gone: its dialog and
    // the dialogs of a view that still runs one never overlap. Nor does it
    // open over a login the trader has open: it comes once that one ends.
    if (!m_retired.Collect())
        return;
    const std::shared_ptr<bool> alive = m_alive;
    // The login dialog pumps messages, so this method can be entered again while it is open; the
    // count then stops the inner call. With accounts A and B queued, B stays in the queue until
    // A's dialog has closed.
    while (!m_relogins.empty() && m_loginsOpen == 0) {
        // Copied and popped before the dialog opens, because more re-logins may be queued while it
        // runs.
        const TRelogin relogin = m_relogins.front();
        m_relogins.pop_front();
        // The trader's own login may have brought the account back.
        if (CTradeComm::GetInstance()->IsLogined(relogin.account)) {
            SwitchAccount(relogin.account);
            continue;
        }
        const bool switched = LoginAndSwitch(relogin.account, relogin.reason);
        if (!*alive)
            return;
        // The re-login was cancelled, so the area falls back to an account that is still logged
        // in, or to none.
        if (!switched)
            SwitchAccount(FirstLoggedIn());
    }
}

// Gives the server's state text when the link is closed, and an empty string in any other state.
std::string CTradeMainView::LossReason(const CTradeAccount& account)
{
    CServerState state;
    CTradeComm::GetInstance()->GetServerState(account, state);
    return state.m_state == CServerState::eClosed ? state.m_stateText : std::string();
}

// Searches in the order the views were opened and skips accounts that have a view but are no
// longer logged in. The default account means none was found.
CTradeAccount CTradeMainView::FirstLoggedIn() const
{
    CTradeComm* comm = CTradeComm::GetInstance();
    for (const TAccountView& entry : m_views)
        if (comm->IsLogined(entry.account))
            return entry.account;
    return CTradeAccount();
}

// False covers both a cancelled login and this window having been destroyed meanwhile. A caller
// that goes on to use members after false must test m_alive itself, as RetireViews does.
bool CTradeMainView::LoginAndSwitch(const CTradeAccount& preset, const std::string& reason)
{
    CTradeAccount account = preset;
    const std::shared_ptr<bool> alive = m_alive;
    if (!RunLogin(account, reason) || !*alive)
        return false;
    SwitchAccount(account);
    return true;
}

// The account presets the dialog and receives the one logged in. It is left unchanged unless the
// dialog is confirmed.
bool CTradeMainView::RunLogin(CTradeAccount& account, const std::string& reason)
{
    CTradeLoginDlg dialog(this);
    dialog.m_account = account;
    dialog.m_stateText = reason;
    const std::shared_ptr<bool> alive = m_alive;
    // A count rather than a flag, since logins can nest: queued re-logins wait until the outermost
    // dialog has closed.
    ++m_loginsOpen;
    const INT_PTR answer = dialog.DoModal();
    // Must come before the count is lowered, as the members are gone if the window was destroyed
    // during the dialog.
    if (!*alive)
        return false;
    // A re-login asked for while this one was open comes next.
    if (--m_loginsOpen == 0 && !m_relogins.empty())
        PostMessage(WM_RETIRE_VIEWS, 0, 0);
    if (answer != IDOK)
        return false;
    account = dialog.m_account;
    return true;
}

// Shared by the toolbar and the float window. The result says whether the name was recognised, not
// whether anything changed: declining the logout question still gives true.
bool CTradeMainView::OnWindowCommand(const std::string& name)
{
    if (name == kMinimize) {
        SetVisible(false);
    } else if (name == kRestore) {
        m_split = !m_split;
        Send(GetParent(), kRelayout);
    } else if (name == kClose) {
        if (LogoutAll())
            SetVisible(false);
    } else {
        return false;
    }
    return true;
}

int CTradeMainView::OnCurrentViewCommand(CCommand* command)
{
    const std::string& name = command->m_name;
    if (name == kRelogin) {
        // The view is told to hide and log out now; it goes, and the login
        // opens, once its own handler has returned. Why the link went is
        // read before the logout takes the account's server with it, and
        // shown at once where the account's banner stood.
        CWnd* view = m_currentView;
        view->ShowWindow(SW_HIDE);
        Send(view, kHideView);
        // Cleared here so that the next SwitchAccount does not hide and notify this view a second
        // time.
        m_currentView = nullptr;
        const std::string reason = LossReason(command->m_account);
        if (!reason.empty())
            Send(m_toolbar, kTitle, reason);
        // Queued before the view is removed, so the entry is already waiting when RetireViews
        // runs.
        m_relogins.push_back({command->m_account, reason});
        // With no view to retire, the message that leads to the login has to be posted here.
        if (!RemoveView(command->m_account))
            PostMessage(WM_RETIRE_VIEWS, 0, 0);
        return 1;
    }
    if (name == kLogoutCurrent) {
        CTradeAccount current;
        CTradeComm::GetInstance()->GetCurAccount(current);
        RemoveView(current);
        SwitchAccount(FirstLoggedIn());
        return 1;
    }
    // Whatever is not handled here goes up to the parent, with this area as the sender in place of
    // the view.
    CCommand::SendTo(GetParent(), this, command);
    return 1;
}

// Returning 1 ends the handling in OnCommandEx, while 0 lets the command go on to the base class,
// even if it was acted on here.
int CTradeMainView::OnToolbarCommand(CCommand* command)
{
    const std::string& name = command->m_name;
    if (name == kWindowState) {
        // The answer travels back inside the command: 1 when split, 0 when not.
        command->m_value = CCmdVal(m_split ? 1 : 0);
        return 1;
    }
    if (OnWindowCommand(name))
        return 0;
    if (name == kFloat || name == kDock) {
        SetFloating(name == kFloat);
    } else if (name == kLoginNew) {
        LoginAndSwitch(CTradeAccount());
    } else if (name == kSwitchCurrent) {
        // An account still logged in is switched to at once; otherwise the login dialog opens with
        // that account preset.
        if (CTradeComm::GetInstance()->IsLogined(command->m_account))
            SwitchAccount(command->m_account);
        else
            LoginAndSwitch(command->m_account);
    } else if (name == kLogoutCurrent) {
        CTradeAccount current;
        CTradeComm::GetInstance()->GetCurAccount(current);
        RemoveView(current);
        const CTradeAccount next = FirstLoggedIn();
        SwitchAccount(next);
        // No logged-in account is left, so the area is hidden rather than left showing the home
        // page.
        if (next == CTradeAccount())
            SetVisible(false);
    } else if (name == kLock) {
        const std::vector<TAccountView> views = m_views;
        for (const TAccountView& entry : views)
            SendCommand(entry.view, command);
    } else if (name == kButtonClick) {
        SendCommand(m_currentView, command);
    }
    return 0;
}

int CTradeMainView::OnDockParentCommand(CCommand* command)
{
    if (command->m_route.empty() && command->m_name == kShow) {
        // With no views, showing the area means logging in first, and it stays as it was if that
        // is cancelled. With views, the same command toggles the area.
        if (m_views.empty()) {
            if (LoginAndSwitch(CTradeAccount()))
                SetVisible(true);
        } else {
            SetVisible(!m_visible);
        }
        return 0;
    }
    if (command->m_name == kColourScheme) {
        // Copied because a view's handler may change m_views during the loop.
        const std::vector<TAccountView> views = m_views;
        for (const TAccountView& entry : views)
            if (entry.view && entry.view->GetSafeHwnd())
                SendCommand(entry.view, command);
        return 1;
    }
    return 1;
}

int CTradeMainView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    const std::shared_ptr<bool> alive = m_alive;
    auto* from = static_cast<CWnd*>(sender);
    const std::string& name = command->m_name;

    // Commands routed to the current window bypass the rest of the dispatch and go straight to the
    // account view.
    if (from && from == GetParent() && command->m_route == kCurrentWindowRoute) {
        SendCommand(m_currentView, command);
        return 1;
    }
    if (name == kTitle)
        SendCommand(m_toolbar, command);

    // The null test matters here and below: a command without a sender would otherwise match
    // m_currentView or m_floatView whenever that pointer is null.
    const bool fromCurrent = from && from == m_currentView;
    // A view in the background that loses its login is just removed. No dialog opens and the
    // account on show stays as it is.
    if (!fromCurrent && name == kRelogin) {
        RemoveView(command->m_account);
        return 1;
    }
    if (fromCurrent)
        return OnCurrentViewCommand(command);

    if (from && from == m_floatView) {
        OnWindowCommand(name);
    } else if (from && from == m_toolbar) {
        if (OnToolbarCommand(command))
            return 1;
    } else if (from && from == m_dockParent) {
        if (OnDockParentCommand(command))
            return 1;
    }
    // A handler above may have run a dialog during which this window was destroyed, and the base
    // class must not be called on it then.
    if (!*alive)
        return 1;
    return CQuoteView::OnCommandEx(sender, command);
}
