/*
 * Runs the main window: it creates the title, status, quote and trade panes, lays them out and
 * routes commands among them. GetTradeFlags decides the layout, and m_activeSplit is set just
 * while both areas are docked side by side in the splitter, so the mouse, cursor and paint
 * handlers can test that pointer alone. Commands arrive as WM_VIEW_COMMAND and are sent on by the
 * first word of their route. Typed characters may open the keyboard spirit dialog before normal
 * handling. Non-client work is left to m_axui, and the trade area's share of the height is read on
 * creation and saved on destruction.
 */
#include "app/MainFrame.h"

#include "app/QuoteMainView.h"
#include "app/RouteWord.h"
#include "engine/AXUI.h"
#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/System.h"
#include "engine/XMLFile.h"
#include "outside/ostrand/HotKeyDialog.h"
#include "outside/ostrand/TipsWnd.h"
#include "platform/core/HotKey.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/Ime.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/Pen.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The first words of routes.
const char* const kGlobal = "全局";
const char* const kQuote = "行情";
const char* const kTrade = "交易";
const char* const kMenuBar = "菜单栏";
const char* const kSystem = "系统";
const char* const kOutside = "外部";

// Commands the frame answers itself.
const char* const kExit = "退出";
const char* const kRestoreDefaults = "恢复默认设置";
const char* const kAbout = "关于";
const char* const kChangeScheme = "更改颜色方案";
const char* const kLookSettings = "外观设置";
const char* const kMinimize = "最小化";
const char* const kRestore = "还原";
const char* const kRelayout = "重排";

// Where the trade area's share is kept.
const char* const kConfigFile = "config.xml";
const char* const kHeightSection = "JyBar";
const char* const kHeightKey = "Height";
const char* const kHeightAttribute = "Default";
constexpr int kMaxPercent = 100;

// The splitter: stacked, with a separator the user drags, this wide.
constexpr int kSplitFlags = 0x101;
constexpr int kSeparatorWidth = 6;

// Accelerator table 128: the chords it consumes and their unused ids.
const ACCEL kAccelerators[] = {
    {FVIRTKEY | FALT, VK_RETURN, 40001},
    {FVIRTKEY | FCONTROL | FALT, 'C', 40006},
    {FVIRTKEY | FCONTROL | FALT, 'D', 40007},
    {FVIRTKEY | FCONTROL | FALT, 'X', 40009},
    {FVIRTKEY | FCONTROL | FALT, 'G', 40011},
};

bool KeyDown(int vk)
{
    // The high bit of the state marks a key that is down, which makes the value negative.
    return GetKeyState(vk) < 0;
}

LPARAM KeyData(UINT repeat, UINT flags)
{
    // Rebuilds the message's lParam from its split parts: repeat 1 and flags 0xC01C give
    // 0xC01C0001.
    return LPARAM((flags << 16) | (repeat & 0xFFFF));
}

// Letters, digits and '.': ASCII only, so no GBK byte counts.
bool OpensSpirit(WPARAM ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '.';
}

// Moves the window before showing it, so it does not appear at its old place. A window being
// hidden keeps its last rectangle.
void Place(CWnd* window, const CRect& rect, bool show)
{
    if (!window || !window->GetSafeHwnd())
        return;
    if (show)
        window->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
    window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

}

CMainFrame::CMainFrame()
    : m_axui(new CAXUI)
{
}

CMainFrame::~CMainFrame()
{
    // The window must go while m_axui is still alive, because messages sent during destruction are
    // handled through it.
    if (GetSafeHwnd())
        DestroyWindow();
    delete m_spirit;
    delete m_axui;
    DestroyAcceleratorTable(m_accelerators);
}

std::string CMainFrame::ConfigPath()
{
    return CSystem::GetConfigDir() + kConfigFile;
}

int CMainFrame::ReadTradeHeight()
{
    CXMLFile config(ConfigPath(), 0);
    const std::string text = config.GetKeyValue(kHeightKey, kHeightSection, kHeightAttribute, std::string());
    // Only a plain whole number within the range counts.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return DEFAULT_TRADE_HEIGHT;
    const int height = std::atoi(text.c_str());
    // Three digits can still exceed the range: "100" is taken, "101" falls back to the default.
    // The length check above also keeps atoi from overflowing.
    return height <= kMaxPercent ? height : DEFAULT_TRADE_HEIGHT;
}

HACCEL CMainFrame::GetDefaultAccelerator()
{
    // The table is built on first use and kept until the destructor frees it.
    if (!m_accelerators)
        m_accelerators = CreateAcceleratorTable(kAccelerators, int(std::size(kAccelerators)));
    return m_accelerators;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // Done after the base class has filled in its styles, so the edge cannot be put back by it.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

int CMainFrame::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_axui->Init();
    m_axui->m_hWnd = m_hWnd;
    if (HICON icon = ProgramIcon())
        SetIcon(icon, TRUE);

    auto create = [this](CQuoteView* view) -> CQuoteView* {
        if (view && !view->Create(WS_CHILD, this))
            return nullptr;   // a failed pane has deleted itself
        return view;
    };
    m_titleView = create(NewTitleView());
    m_statusView = create(NewStatusView());
    // Created apart from the others because m_quoteView needs the derived type, which the lambda
    // does not return.
    auto* quote = new CQuoteMainView;
    m_quoteView = quote->Create(WS_CHILD, this) ? quote : nullptr;
    m_tradeView = create(NewTradeView());
    // The frame cannot work without these two. A missing title or status bar is allowed and takes
    // no height in the layout.
    if (!m_quoteView || !m_tradeView)
        return -1;

    const int height = ReadTradeHeight();
    m_split.Initial(kSplitFlags);
    // The splitter takes the upper pane's share, the file holds the trade area's: a stored 30
    // becomes 70. OnDestroy turns it back.
    m_split.SetScale(kMaxPercent - height);
    m_split.ShowWindow(TRUE);
    m_split.SetParent(this);
    m_split.SetTop(m_quoteView);
    m_split.SetBottom(m_tradeView);
    m_split.SetWidth(kSeparatorWidth);
    m_split.SetColor("分隔栏", "背景", "边框线", "分隔线");

    RelayoutViews();
    RegisterHotKey(m_hWnd, HOTKEY_ID, MOD_ALT, 'Q');
    GetDefaultAccelerator();
    return 0;
}

void CMainFrame::OnDestroy()
{
    int flags = 0;
    float scale = 0;
    int width = 0;
    // Read before the windows go. A scale of 0.7 gives 70, so 30 is stored.
    m_split.GetProperty(flags, scale, width);
    // Rounded: the share is kept as a float and must come back as it went.
    const int height = kMaxPercent - int(std::lround(scale * kMaxPercent));
    {
        CXMLFile config(ConfigPath(), 0);
        config.SetKey(height, kHeightKey, kHeightSection, kHeightAttribute);
    }
    UnregisterHotKey(m_hWnd, HOTKEY_ID);
    if (m_spirit && m_spirit->GetSafeHwnd())
        m_spirit->DestroyWindow();
    // Mouse and paint handlers must not reach the splitter while its panes are being destroyed.
    m_activeSplit = nullptr;
    CWnd::OnDestroy();
    // The children delete themselves with their windows.
    m_quoteView = nullptr;
    m_statusView = nullptr;
    m_titleView = nullptr;
    m_tradeView = nullptr;
}

void CMainFrame::AreaVisibility(bool& quote, bool& trade) const
{
    const TTradeFlags flags = GetTradeFlags();
    trade = flags.visible;
    // The quote area is hidden in one case: the trade area is docked, visible and not split, and
    // so fills the middle alone.
    quote = flags.floating || !flags.visible || flags.split;
}

void CMainFrame::LayoutViews(const CRect& rect)
{
    MINMAXINFO info;
    int titleHeight = 0;
    int statusHeight = 0;
    if (m_titleView && m_titleView->GetSafeHwnd()) {
        // The bars state their wanted height as the minimum track size; a bar without a window
        // leaves the height at 0.
        m_titleView->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        titleHeight = info.ptMinTrackSize.y;
    }
    if (m_statusView && m_statusView->GetSafeHwnd()) {
        m_statusView->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        statusHeight = info.ptMinTrackSize.y;
    }
    Place(m_titleView, CRect(rect.left, rect.top, rect.right, rect.top + titleHeight), true);
    Place(m_statusView, CRect(rect.left, rect.bottom - statusHeight, rect.right, rect.bottom), true);
    // Kept for OnPaint, which draws its lines there. With a client 800 high, a title of 40 and a
    // status bar of 24, m_statusTop is 776, the middle ends at 775, and row 775 stays free for the
    // lower line.
    m_titleBottom = rect.top + titleHeight;
    m_statusTop = rect.bottom - statusHeight;

    // One pixel stays free above the status bar.
    CRect middle(rect.left, rect.top + titleHeight, rect.right, rect.bottom - statusHeight - 1);
    const TTradeFlags flags = GetTradeFlags();
    // The floating trade area is shown or hidden but not moved, since it does not lie in the
    // middle area.
    if (flags.floating) {
        m_activeSplit = nullptr;
        Place(m_quoteView, middle, true);
        if (m_tradeView && m_tradeView->GetSafeHwnd())
            m_tradeView->ShowWindow(flags.visible ? SW_SHOW : SW_HIDE);
    } else if (flags.visible && flags.split && m_quoteView && m_tradeView) {
        m_activeSplit = &m_split;
        m_quoteView->ShowWindow(SW_SHOW);
        m_tradeView->ShowWindow(SW_SHOW);
        // The splitter divides the middle between the panes itself, so they are only shown here
        // and not placed.
        m_split.RecalcLayout(middle);
    } else if (flags.visible) {
        m_activeSplit = nullptr;
        Place(m_quoteView, middle, false);
        Place(m_tradeView, middle, true);
    } else {
        m_activeSplit = nullptr;
        Place(m_quoteView, middle, true);
        Place(m_tradeView, middle, false);
    }
}

void CMainFrame::RelayoutViews()
{
    CRect client;
    GetClientRect(&client);
    LayoutViews(client);
    // The border lines and the separator belong to the frame's own surface and may have moved.
    Invalidate();
}

int CMainFrame::RouteCommand(CCommand* command, CWnd* sender)
{
    if (!command)
        return 0;
    // The first word picks the receiver: 行情.分析 goes to the quote area. An empty word means the
    // frame itself, and 0 tells the sender that nobody answered.
    const std::string word = CutFirstRouteWord(command->m_route);
    if (word == kGlobal) {
        // The word has been cut off, so it is put back for the quote area to see that the command
        // is global.
        command->m_route = kGlobal;
        return CCommand::SendTo(m_quoteView, this, command);
    }
    if (word == kQuote)
        return m_quoteView ? m_quoteView->OnCommandEx(this, command) : 0;
    if (word == kTrade)
        return CCommand::SendTo(m_tradeView, this, command);
    if (word == kMenuBar)
        return CCommand::SendTo(m_titleView, this, command);
    if (word == kSystem)
        return RouteSystemCommand(command);
    if (word == kOutside)
        return 0;
    if (word.empty())
        return RouteFrameCommand(command, sender);
    return 0;
}

int CMainFrame::RouteSystemCommand(CCommand* command)
{
    // Closing is posted, not done at once, so the sender gets its answer before the windows are
    // destroyed.
    if (command->m_name == kExit)
        PostMessage(WM_CLOSE);
    else if (command->m_name == kRestoreDefaults)
        RestoreDefaults();
    else if (command->m_name == kAbout)
        ShowAbout();
    // Unknown names under this route also count as answered.
    return 1;
}

int CMainFrame::RouteFrameCommand(CCommand* command, CWnd* sender)
{
    // The null test matters: without it a missing sender would equal a missing title bar.
    const bool fromTitle = sender && sender == m_titleView;
    int result = 0;
    if (command->m_name == kChangeScheme && (fromTitle || command->m_value.GetText() == kLookSettings)) {
        // Laying out to an empty rectangle first makes the real layout a change of size. Moving a
        // window to the rectangle it already has sends no size message, so the panes would not
        // measure themselves again.
        LayoutViews(CRect(0, 0, 0, 0));
        RelayoutViews();
        Invalidate();
        if (m_tradeView)
            m_tradeView->OnCommandEx(this, command);
        result = 1;
    }
    if (fromTitle) {
        if (command->m_name == kMinimize)
            ShowWindow(SW_SHOWMINIMIZED);
        else if (command->m_name == kRestore)
            ShowWindow(IsZoomed() ? SW_RESTORE : SW_SHOWMAXIMIZED);
        else if (command->m_name == kExit)
            PostMessage(WM_CLOSE);
        else if (command->m_name == kRelayout)
            RelayoutViews();
        // Whatever the title bar sends counts as answered, known or not.
        return 1;
    }
    if (sender && sender == m_tradeView && command->m_name == kRelayout)
        RelayoutViews();
    return result;
}

void CMainFrame::OpenKeyboardSpirit()
{
    if (!m_spirit) {
        auto* spirit = new CHotKeyDialog;
        // The pointer is stored only after a successful Create, so a failure leaves m_spirit null
        // for the caller to test and the next key tries again.
        if (!spirit->Create(this)) {
            delete spirit;
            return;
        }
        m_spirit = spirit;
    }
    CRect frame;
    GetWindowRect(&frame);
    CRect own;
    m_spirit->GetWindowRect(&own);
    // Puts the dialog near the frame's lower right corner at each opening, because the frame may
    // have moved or changed size. The zero sizes are ignored under SWP_NOSIZE.
    m_spirit->SetWindowPos(nullptr, frame.right - SPIRIT_MARGIN - own.Width(),
                           frame.bottom - SPIRIT_MARGIN - own.Height(), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_spirit->ShowWindow(SW_SHOW);
    // With the focus here, the characters that follow go to the dialog directly.
    m_spirit->SetFocus();
}

BOOL CMainFrame::HandleKeyboardSpirit(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CHAR && message != WM_IME_COMPOSITION)
        return FALSE;
    // Chords with Alt or Ctrl are shortcuts and not text.
    if (KeyDown(VK_MENU) || KeyDown(VK_CONTROL))
        return FALSE;
    std::string composed;
    if (message == WM_CHAR) {
        if (!OpensSpirit(wParam))
            return FALSE;
    } else {
        // Waits for the finished text; the intermediate steps of a composition take the normal
        // way.
        if (!(DWORD(lParam) & GCS_RESULTSTR))
            return FALSE;
        HIMC context = ImmGetContext(m_hWnd);
        if (!context)
            return FALSE;
        // A call without a buffer returns the length in bytes, or a negative value on error. The
        // second call writes no terminator, so the zeros in the two spare bytes end the string.
        const LONG length = ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
        if (length > 0) {
            std::vector<char> buffer(size_t(length) + 2, '\0');
            ImmGetCompositionStringA(context, GCS_RESULTSTR, buffer.data(), DWORD(length));
            composed = buffer.data();
        }
        // Released before the test for empty text, so no return path keeps the context.
        ImmReleaseContext(m_hWnd, context);
        if (composed.empty())
            return FALSE;
    }
    OpenKeyboardSpirit();
    if (!m_spirit)
        return FALSE;
    // The character that opened the dialog is sent on to it, otherwise the first letter typed
    // would be lost.
    if (message == WM_CHAR)
        m_spirit->SendMessage(WM_CHAR, wParam, lParam);
    else
        m_spirit->SetInputText(composed.c_str());
    return TRUE;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HandleKeyboardSpirit(message, wParam, lParam))
        return 0;
    // wParam carries the sending window and lParam the command; the sender gets the routing result
    // as the message's result.
    if (message == WM_VIEW_COMMAND)
        return RouteCommand(reinterpret_cast<CCommand*>(lParam), reinterpret_cast<CWnd*>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F10) {
        // F10 opens no system menu: the quote area gets it as a key.
        if (m_quoteView)
            m_quoteView->SendMessage(WM_KEYDOWN, VK_F10, 0);
        return TRUE;
    }
    // The tips window sees the message before an accelerator can consume it.
    CTipsWnd::GetInstance()->RelayEvent(msg);
    if (TranslateAccelerator(m_hWnd, GetDefaultAccelerator(), msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    m_axui->OnSize();
    CWnd::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    LayoutViews(client);
    Invalidate();
}

void CMainFrame::OnShowWindow(BOOL show, UINT status)
{
    CWnd::OnShowWindow(show, status);
    bool quote = false;
    bool trade = false;
    // Uses the same rule as the layout, so showing the frame does not bring back an area that
    // should stay hidden.
    AreaVisibility(quote, trade);
    const int shown = show ? SW_SHOW : SW_HIDE;
    for (CWnd* bar : {static_cast<CWnd*>(m_titleView), static_cast<CWnd*>(m_statusView)}) {
        if (bar && bar->GetSafeHwnd())
            bar->ShowWindow(shown);
    }
    if (m_quoteView && m_quoteView->GetSafeHwnd())
        m_quoteView->ShowWindow(show && quote ? SW_SHOW : SW_HIDE);
    if (m_tradeView && m_tradeView->GetSafeHwnd())
        m_tradeView->ShowWindow(show && trade ? SW_SHOW : SW_HIDE);
}

void CMainFrame::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    // The frame takes no keys for itself; the focus moves on to the quote area.
    if (m_quoteView && m_quoteView->GetSafeHwnd())
        m_quoteView->SetFocus();
}

void CMainFrame::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The guard ends a loop: if handling the key below brings it back to the frame, the inner call
    // returns at once.
    if (m_keyDownGuard)
        return;
    m_keyDownGuard = 1;
    if (m_quoteView)
        m_quoteView->OnKeyDown(key, repeat, flags);
    Default();
    m_keyDownGuard = 0;
}

void CMainFrame::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (m_keyUpGuard)
        return;
    m_keyUpGuard = 1;
    // Key releases go to the quote area's current window, as a message rebuilt from the split
    // parameters.
    if (CWnd* front = m_quoteView ? m_quoteView->GetCurrentWindow() : nullptr)
        front->SendMessage(WM_KEYUP, key, KeyData(repeat, flags));
    Default();
    m_keyUpGuard = 0;
}

BOOL CMainFrame::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (m_wheelGuard || !m_quoteView)
        return BOOL(Default());
    // The original message is forwarded whole, because the handler's parameters are already split
    // up. If it comes back while the guard is set, it gets the default handling.
    const MSG* message = GetCurrentMessage();
    m_wheelGuard = 1;
    const LRESULT result = m_quoteView->SendMessage(WM_MOUSEWHEEL, message->wParam, message->lParam);
    m_wheelGuard = 0;
    (void)flags;
    (void)delta;
    (void)point;
    return BOOL(result);
}

void CMainFrame::OnMouseMove(UINT flags, CPoint point)
{
    // Moves are passed on without a hit test, so a drag goes on when the pointer leaves the narrow
    // separator. Only the button press must land on it.
    if (m_activeSplit)
        m_activeSplit->OnMouseMove(flags, point);
    Default();
}

void CMainFrame::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_activeSplit && m_activeSplit->OnHit(point))
        m_activeSplit->OnLButtonDown(flags, point);
    Default();
}

void CMainFrame::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_activeSplit)
        m_activeSplit->OnLButtonUp(flags, point);
    Default();
}

BOOL CMainFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The splitter is asked first, then m_axui, and the base class sets the cursor when neither
    // does.
    if (m_activeSplit && m_activeSplit->OnSetCursor(wnd, hitTest, message))
        return TRUE;
    if (m_axui->OnSetCursor(wnd, hitTest, message))
        return TRUE;
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CMainFrame::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPen pen(PS_SOLID, 1, CStyle::GetColor("默认", "边框"));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(client.left, m_titleBottom);
    dc.LineTo(client.right, m_titleBottom);
    // This is the row the layout leaves free above the status bar.
    dc.MoveTo(client.left, m_statusTop - 1);
    dc.LineTo(client.right, m_statusTop - 1);
    // The pen must leave the DC before it is destroyed at the end of the function.
    dc.SelectObject(old);
    if (m_activeSplit)
        m_activeSplit->OnPaint(&dc);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    info->ptMaxSize.y = GetSystemMetrics(SM_CYMAXIMIZED);
    // The limits are scaled for the screen's DPI each time the system asks.
    info->ptMinTrackSize.x = CStyle::_DpiAdj(MIN_TRACK_WIDTH);
    info->ptMinTrackSize.y = CStyle::_DpiAdj(MIN_TRACK_HEIGHT);
    Default();
}

void CMainFrame::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    m_axui->OnNcCalcSize(calcValidRects, params, 0);
}

LRESULT CMainFrame::OnNcHitTest(CPoint point)
{
    const int hit = m_axui->OnNcHitTest(point);
    // A negative value means m_axui has no answer. Zero is a valid hit code, HTNOWHERE, and is
    // returned as it is.
    return hit < 0 ? Default() : hit;
}

void CMainFrame::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    if (m_axui->OnNcLButtonDown(hitTest, point) < 0)
        Default();
}

void CMainFrame::OnNcPaint()
{
    // Default is not called, so the system's own frame is not drawn over this one.
    m_axui->OnNcPaint();
}

void CMainFrame::OnWindowPosChanging(WINDOWPOS* pos)
{
    m_axui->OnWindowPosChanging(pos);
}

void CMainFrame::OnHotKey(UINT, UINT, UINT)
{
    // Alt+Q is only reserved.
    Default();
}
