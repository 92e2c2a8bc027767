/*
 * Runs a trade window with a menu tree on the left and one page on the right. Tree selections and
 * commands from the parent or a page lead to SwitchTo, which builds and starts the new page before
 * it retires the old one. A retired page waits for WM_RETIRE_PAGES, because its own handler may
 * still be running. The account has to be set before a switch, since each new page gets a copy of
 * it, and m_selectGuard keeps selections made by code from starting another switch.
 */
#include "trade/common/TreePageView.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "engine/Style.h"
#include "engine/TradeLogoutRequest.h"
#include "engine/TradeStatusRequest.h"
#include "outside/brennic/JyCheckPass.h"
#include "outside/brennic/JyDict.h"
#include "platform/core/Cursor.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DC.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/Pen.h"
#include "trade/common/GuardLock.h"
#include "trade/common/ResourceScope.h"

namespace tradecommon {

namespace {

// Commands from the trade area.
const char* const kAccountCommand = "账号";
const char* const kHideCommand = "隐藏窗口";
const char* const kLogoutCommand = "退出账号";
const char* const kShowCommand = "显示窗口";
const char* const kButtonCommand = "onbuttonclick";
const char* const kRefreshButton = "刷新";
// Commands from the pages.
const char* const kNormalTradeRoute = "普通交易";
const char* const kSwitchMenuCommand = "切换菜单";
const char* const kJumpMenuCommand = "跳转菜单";
const char* const kUnlockCommand = "解锁";
// Commands the view sends.
const char* const kReloginCommand = "重新登入账号";
const char* const kRefreshNotice = "刷新通知";

// The trading lock prompt.
const char* const kUnlockTitle = "交易解锁";
const char* const kUnlockPrompt = "交易已锁定，请输入交易密码解锁。";
const char* const kUnlockError = "密码输入有误，必须重新确认。";

// Where the trade windows read the screen's shape back, under the empty
// account.
const char* const kScreenKey = "screen";
// Menu rows: tall ones for the smallest screen class, short ones for the
// classes 1 to 8.
constexpr SHORT kTallItem = 40;
constexpr SHORT kShortItem = 20;

// The view never arms it itself; a handler that does finds it cleared here.
constexpr UINT_PTR kRefreshTimer = 101;
// The funds bit of every account cache's change flags.
constexpr int kFundsChanged = 1;

} // namespace

CTreePageView::CTreePageView(const TForm& form, std::vector<TTreeItem> menu)
    : CTradeView(form.dialog), m_form(form), m_menu(std::move(menu))
{
}

CTreePageView::~CTreePageView()
{
    // Pages first, while the view's window may still hold theirs.
    if (m_page)
        DisposePage(m_page.release());
    // Pages still waiting for WM_RETIRE_PAGES have to go here, as the view will not handle that
    // message any more.
    m_retired.DisposeAll();
}

// Takes ownership of the page. The window goes first, while the object that handles its last
// messages is still whole; a page whose creation failed has no window and is just deleted.
void CTreePageView::DisposePage(CWnd* page)
{
    if (page->GetSafeHwnd())
        page->DestroyWindow();
    delete page;
}

int CTreePageView::CreateView(CWnd* parent)
{
    CResourceScope scope(m_form.module);
    return Create(m_form.dialog, parent);
}

void CTreePageView::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, int(m_form.tree), m_tree);
}

void CTreePageView::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    // Has to be stored before FillTreeFun, which reads it back to choose the row height.
    CTradeAccount().SetData(kScreenKey, std::to_string(CJyDict::GetSystemMetricsEx()));
    FillTreeFun();
    if (m_tree.GetSafeHwnd())
        m_tree.ModifyStyle(0, TVS_SHOWSELALWAYS);
    m_refreshBusy = 0;
}

// Builds the tree from the flat menu list: a child goes under the last top-level row before it.
// With the list A, child a1, B, child b1, a1 lands under A and b1 under B. A child ahead of any
// top-level row would land at the root.
void CTreePageView::FillTreeFun()
{
    if (!m_tree.GetSafeHwnd())
        return;
    const std::string ratio = CTradeAccount().GetData(kScreenKey);
    if (ratio == "0")
        m_tree.SetItemHeight(kTallItem);
    else if (ratio.size() == 1 && ratio[0] >= '1' && ratio[0] <= '8')
        m_tree.SetItemHeight(kShortItem);
    HTREEITEM parent = TVI_ROOT;
    std::vector<HTREEITEM> expanded;
    for (const TTreeItem& item : m_menu) {
        HTREEITEM row = m_tree.InsertItem(item.text, item.child ? parent : TVI_ROOT, TVI_LAST);
        // The page id travels as item data; FindItem and OnTreeSelection read it back.
        m_tree.SetItemData(row, DWORD_PTR(item.id));
        if (item.child)
            continue;
        parent = row;
        if (item.expanded)
            expanded.push_back(row);
    }
    // Rows are expanded only after all inserts, because a row without children yet has nothing to
    // expand.
    for (HTREEITEM row : expanded)
        m_tree.Expand(row, TVE_EXPAND);
    m_tree.EnsureVisible(m_tree.GetRootItem());
}

// Searches depth first through `start`, its later siblings and their children. The first match
// wins, and a null start finds nothing.
HTREEITEM CTreePageView::FindItem(const CTreeCtrl& tree, HTREEITEM start, int id)
{
    for (HTREEITEM item = start; item; item = tree.GetNextSiblingItem(item)) {
        if (int(tree.GetItemData(item)) == id)
            return item;
        if (tree.ItemHasChildren(item))
            if (HTREEITEM hit = FindItem(tree, tree.GetChildItem(item), id))
                return hit;
    }
    return nullptr;
}

void CTreePageView::HighlightItem(const int& id)
{
    if (!m_tree.GetSafeHwnd())
        return;
    if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), id)) {
        // SelectItem raises TVN_SELCHANGED; while the guard is held OnTreeSelection ignores it,
        // otherwise SwitchTo would call itself again.
        CGuardLock lock(m_selectGuard);
        m_tree.SelectItem(item);
    }
}

// Replaces the current page. When RunsInstead handles the item, the current page and m_pageId stay
// as they are. When MakePage gives no page, the old one is still retired and the right side stays
// empty.
void CTreePageView::SwitchTo(const int& id, const std::string& text, CCommand* command)
{
    if (RunsInstead(id, text))
        return;
    m_pageId = id;
    HighlightItem(id);

    UINT dialog = 0;
    std::unique_ptr<CTradeView> page = MakePage(id, dialog);
    if (page) {
        // Set before Create and StartUp, so that the page already has its account when they run.
        page->m_account = m_account;
        BOOL created = FALSE;
        {
            CResourceScope scope(m_form.module);
            created = page->Create(dialog, this);
        }
        if (created && page->GetSafeHwnd()) {
            CRect client;
            GetClientRect(&client);
            page->MoveWindow(kTreeWidth + 1, 1, client.Width() - kTreeWidth - 1, client.Height() - 1, TRUE);
            page->ShowWindow(SW_SHOW);
            // A page may ask something of the user as it starts.
            const std::shared_ptr<const bool> alive = AliveToken();
            // The user's answer is awaited in a message loop, during which this view can be
            // destroyed. After this call and after SendCommand, `alive` must be checked before any
            // member is touched.
            page->StartUp();
            if (command && *alive)
                SendCommand(page.get(), command);
            if (!*alive)
                return;
        }
    }

    // The old page may be the one whose handler asked for this switch.
    if (m_page)
        Retire(std::move(m_page));
    // A page whose window could not be created is kept too, which is why users of m_page also test
    // GetSafeHwnd.
    m_page = std::move(page);
    if (m_page && m_page->GetSafeHwnd())
        m_page->SetFocus();
}

// Hands the page over to m_retired instead of deleting it; WindowProc collects it when
// WM_RETIRE_PAGES arrives.
void CTreePageView::Retire(std::unique_ptr<CTradeView> page)
{
    m_retired.Retire(this, page.release());
}

// Returns 1 once the route gives a page id, even if the tree has no row for that id.
int CTreePageView::SwitchItemCommand(CCommand* command)
{
    if (!command || !m_tree.GetSafeHwnd())
        return 0;
    const int id = PageOfRoute(*command);
    if (!id)
        return 0;
    SwitchToItem(id, command);
    return 1;
}

// Opens only pages that have a row in the tree, as SwitchTo needs the row's text; false when there
// is none.
bool CTreePageView::SwitchToItem(int id, CCommand* command)
{
    if (!id || !m_tree.GetSafeHwnd())
        return false;
    HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), id);
    if (!item)
        return false;
    SwitchTo(id, m_tree.GetItemText(item), command);
    return true;
}

// Text that does not read as a number gives 0, which SwitchToItem turns down.
int CTreePageView::JumpPage(CCommand& command) const
{
    int id = 0;
    return ReadWhole(command.m_value.GetText(), id) ? id : 0;
}

bool CTreePageView::RunsInstead(int, const std::string&)
{
    return false;
}

// Here and in OnOwnPageCommand, -1 means "not mine" and lets the dispatch go on; 0 or more ends it
// and becomes the command's result.
int CTreePageView::OnOwnParentCommand(CCommand*)
{
    return -1;
}

int CTreePageView::OnOwnPageCommand(CCommand*)
{
    return -1;
}

void CTreePageView::Refresh()
{
}

void CTreePageView::RefreshMoney()
{
}

void CTreePageView::OnBnClickedQuery()
{
    if (m_refreshBusy)
        return;
    // Raised before Refresh, so further clicks are dropped until OnTimer or OnInitialUpdate lowers
    // it.
    m_refreshBusy = 1;
    Refresh();
}

// Funds are refreshed only while the window is visible, but the page is told in either case. Flags
// of 3 contain bit 1, so RefreshMoney runs and the page receives "3".
void CTreePageView::NotifyChanges(int flags)
{
    if (IsWindowVisible() && (flags & kFundsChanged))
        RefreshMoney();
    if (m_page) {
        CCommand notice(kRefreshNotice, CCmdVal(std::to_string(flags)), "");
        SendCommand(m_page.get(), &notice);
    }
}

int CTreePageView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return CTradeView::OnCommandEx(sender, command);
    // The test for a null sender matters when the view has no parent: two nulls would otherwise
    // compare equal and pass for a parent command.
    if (sender && sender == GetParent())
        return OnParentCommand(command);
    return OnPageCommand(sender, command);
}

int CTreePageView::OnParentCommand(CCommand* command)
{
    const std::string& name = command->m_name;
    if (name == kAccountCommand) {
        // The account comes first because StartUp and the page opened below depend on it.
        m_account = command->m_account;
        m_keeper.Keep(m_account);
        StartUp();
        // Overwrites the command's route so that SwitchItemCommand opens the start page.
        command->m_route = m_form.startRoute;
        SwitchItemCommand(command);
        auto* status = new CTradeStatusRequest;
        status->m_account = m_account;
        CommitRequest(status);
        return 1;
    }
    if (name == kHideCommand)
        return 1;
    if (name == kLogoutCommand) {
        auto* logout = new CTradeLogoutRequest;
        logout->m_account = m_account;
        CommitRequest(logout);
        return 1;
    }
    const int own = OnOwnParentCommand(command);
    if (own >= 0)
        return own;
    if (m_form.session && name == kButtonCommand) {
        // The parent's refresh button obeys m_refreshBusy but does not raise it, and the command
        // still goes on to the base class.
        if (command->m_value.GetText() == kRefreshButton && !m_refreshBusy)
            Refresh();
        return CTradeView::OnCommandEx(GetParent(), command);
    }
    if (m_form.session && name == kShowCommand) {
        // Sends every change flag, which makes up for funds refreshes that NotifyChanges skipped
        // while the window was hidden.
        NotifyChanges(kAllChanges);
        return 1;
    }
    // Any other command is taken as a menu choice whose value is the route; the result is 1 even
    // when no page matches.
    command->m_route = command->m_value.GetText();
    SwitchItemCommand(command);
    return 1;
}

// The order decides who gets a command: the normal trade route goes to the base class and a menu
// switch is done here before OnOwnPageCommand is asked. That hook can take over a jump or an
// unlock, and what is left goes up to the parent.
int CTreePageView::OnPageCommand(void* sender, CCommand* command)
{
    if (command->m_route == kNormalTradeRoute)
        return CTradeView::OnCommandEx(sender, command);
    const std::string& name = command->m_name;
    if (name == kSwitchMenuCommand)
        return SwitchItemCommand(command);
    const int own = OnOwnPageCommand(command);
    if (own >= 0)
        return own;
    if (name == kJumpMenuCommand) {
        SwitchToItem(JumpPage(*command), command);
        return 1;
    }
    if (name == kUnlockCommand)
        return Unlock();
    return SendCommand(GetParent(), command);
}

int CTreePageView::Unlock()
{
    CJyCheckPass prompt(this, kUnlockTitle, kUnlockPrompt, kUnlockError, m_account);
    const std::shared_ptr<const bool> alive = AliveToken();
    const INT_PTR answer = prompt.DoModal();
    // The view may have been destroyed while the prompt was open; that counts as not unlocked.
    if (!*alive)
        return 0;
    return answer == IDOK ? 1 : 0;
}

void CTreePageView::OnResponse(CRequest* request)
{
    if (request && request->m_name == CTradeStatusRequest::kName)
        PostRelogin();
}

// Posts the message so that the parent is asked only after the response handler has returned.
// Several answers in a row lead to one message, and a failed post leaves the flag down for a later
// try.
void CTreePageView::PostRelogin()
{
    if (!GetSafeHwnd() || m_reloginPosted)
        return;
    m_reloginPosted = PostMessage(WM_TRADE_RELOGIN, 0, 0) != FALSE;
}

BOOL CTreePageView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_TRADE_RELOGIN && msg->hwnd == m_hWnd) {
        // Lowered before the parent is told, so that an answer arriving meanwhile can post again.
        m_reloginPosted = false;
        SetFocus();
        CCommand command(kReloginCommand, CCmdVal(), "");
        command.m_account = m_account;
        SendCommand(GetParent(), &command);
        return TRUE;
    }
    return CTradeView::PreTranslateMessage(msg);
}

LRESULT CTreePageView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RETIRE_PAGES) {
        m_retired.Collect();
        return 0;
    }
    return CTradeView::WindowProc(message, wParam, lParam);
}

// Toggles a row that has children when it is clicked outside its expand button. A click on the
// button returns 1 and toggles nothing here; rows without children are left to OnTreeSelection.
LRESULT CTreePageView::OnTvnClickTree(CPoint point)
{
    if (m_selectGuard || !m_tree.GetSafeHwnd())
        return 0;
    UINT flags = 0;
    HTREEITEM item = m_tree.HitTest(point, &flags);
    if (!item || !m_tree.ItemHasChildren(item))
        return 0;
    if (flags & TVHT_ONITEMBUTTON)
        return 1;
    m_tree.Expand(item, TVE_TOGGLE);
    return 0;
}

int CTreePageView::OnTvnClickTree()
{
    if (!m_tree.GetSafeHwnd())
        return 0;
    // NM_CLICK brings no position, so the cursor's is read and turned into tree coordinates.
    POINT cursor {};
    GetCursorPos(&cursor);
    m_tree.ScreenToClient(&cursor);
    return int(OnTvnClickTree(CPoint(cursor.x, cursor.y)));
}

void CTreePageView::OnTreeSelection()
{
    if (m_selectGuard || !m_tree.GetSafeHwnd())
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    // Only a row without children opens a page; a parent row just groups others.
    if (item && !m_tree.ItemHasChildren(item))
        SwitchTo(int(m_tree.GetItemData(item)), m_tree.GetItemText(item), nullptr);
}

BOOL CTreePageView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == m_form.tree) {
        if (header->code == TVN_SELCHANGED) {
            OnTreeSelection();
            if (result)
                *result = 0;
            return TRUE;
        }
        if (header->code == NM_CLICK) {
            const LRESULT handled = OnTvnClickTree();
            if (result)
                *result = handled;
            return TRUE;
        }
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CTreePageView::OnTimer(UINT_PTR id)
{
    CTradeView::OnTimer(id);
    if (id == kRefreshTimer) {
        // Stopped at its first tick, so each arming lowers the flag once.
        KillTimer(kRefreshTimer);
        m_refreshBusy = 0;
    }
}

void CTreePageView::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (!m_tree.GetSafeHwnd())
        return;
    // Starts at y = 1 to leave the top pixel row to the line OnEraseBkgnd draws.
    m_tree.MoveWindow(0, 1, kTreeWidth, cy - 1, TRUE);
    if (m_page && m_page->GetSafeHwnd())
        m_page->MoveWindow(kTreeWidth, 1, cx - kTreeWidth, cy - 1, TRUE);
}

void CTreePageView::OnShowWindow(BOOL show, UINT status)
{
    CTradeView::OnShowWindow(show, status);
    if (show)
        m_keeper.ShowHeld();
}

void CTreePageView::OnPaint()
{
    // Constructing the paint DC marks the window as painted; without it WM_PAINT would keep
    // coming.
    CPaintDC dc(this);
}

// Fills only the part above the page, or the whole client area when there is none. With the page's
// top at y = 1, the fill is one pixel high and both lines fall on y = 0.
BOOL CTreePageView::OnEraseBkgnd(CDC* dc)
{
    if (!m_tree.GetSafeHwnd() || !dc)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    if (m_page && m_page->GetSafeHwnd()) {
        CRect page;
        m_page->GetWindowRect(&page);
        ScreenToClient(&page);
        client.bottom = page.top;
    }
    dc->FillSolidRect(client, CStyle::GetColor("标题栏", "菜单背景"));
    CPen pen(PS_SOLID, 1, CStyle::GetColor("标题栏", "间隔线"));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(0, 0);
    dc->LineTo(width, 0);
    dc->MoveTo(0, client.bottom - 1);
    dc->LineTo(width, client.bottom - 1);
    // The old pen has to be back in the DC before `pen` is destroyed at the end of the method.
    dc->SelectObject(old);
    return TRUE;
}

HBRUSH CTreePageView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CTradeView::OnCtlColor(dc, wnd, ctlColor);
    // Only the title's text colour changes; the brush stays the one the base class chose.
    if (dc && wnd && wnd->GetDlgCtrlID() == int(m_form.title))
        dc->SetTextColor(CStyle::GetColor("交易标题栏", "选中文本"));
    return brush;
}

} // namespace tradecommon
