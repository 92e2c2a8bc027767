/*
 * Implements the window object as a thin layer over the window manager, which keeps a record for
 * each handle; the object itself holds just the handle. A message enters at WindowProc, is
 * unpacked by OnWndMsg into a virtual handler, and reaches the manager's default processing either
 * through Default() in a handler that is not overridden or through DefWindowProc when nothing took
 * it. State queries look the record up afresh and fall back to zero, FALSE or empty when there is
 * none. The life of the attachment ends in OnNcDestroy, which clears the links in both directions
 * before PostNcDestroy may delete the object.
 */
#include "platform/core/Wnd.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/TimerTable.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <algorithm>
#include <cstring>

using core::WindowManager;

namespace {
// Both stay null until SetHandleMappers is called, so OnWndMsg checks each one before using it and
// otherwise hands the handler a null object.
core::DcFromHandleFn g_dcFromHandle = nullptr;
core::MenuFromHandleFn g_menuFromHandle = nullptr;

WindowManager& Windows()
{
    return WindowManager::Instance();
}

// Unpacks a signed point, x in the low word and y in the high word. Coordinates can be negative,
// for instance on a screen left of the main one: 0xFFF60014 gives x = 20, y = -10.
CPoint PointFrom(LPARAM l)
{
    return CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l));
}
}  // namespace

void core::SetHandleMappers(DcFromHandleFn dc, MenuFromHandleFn menu)
{
    g_dcFromHandle = dc;
    g_menuFromHandle = menu;
}

CWnd::CWnd() = default;

// An object whose window has already gone has a null handle here, because OnNcDestroy cleared it.
// That is what lets PostNcDestroy run "delete this" without destroying the window a second time.
CWnd::~CWnd()
{
    // An owner deleting a live window destroys it first. Only this class's
    // handlers run now: the derived parts are gone already.
    if (m_hWnd)
        Windows().Destroy(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    return Windows().FromHandle(hwnd);
}

// ---------------------------------------------------------------- creation

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void* createParam)
{
    // Forces WS_CHILD on, whatever style the caller passed. The call goes to the virtual CreateEx
    // that takes a rectangle, so a class overriding that one also sees windows made through
    // Create.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, createParam);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* createParam)
{
    // Turns edges into position and size: left 10, top 20, right 110, bottom 70 becomes 100 by 50
    // at (10, 20). This picks the non-virtual overload, where the real work is done.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, id, createParam);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT id, void* createParam)
{
    // An object serves one window at a time. This refusal leaves the live window alone and does
    // not run PostNcDestroy, since the object is still in use.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = LONG(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    // The control id travels in the menu field, as Win32 does for child windows. It is widened to
    // pointer size before the cast.
    cs.hMenu = reinterpret_cast<HMENU>(uintptr_t(id));
    cs.lpCreateParams = createParam;
    // The hook gets the structure by reference, so changes it makes to the style, class or size
    // are what the manager then creates from.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();  // may delete this
        return FALSE;
    }
    // Every failure ends in PostNcDestroy, which may have deleted this.
    return Windows().Create(*this, cs) != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? Windows().Destroy(m_hWnd) : FALSE;
}

void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------- messages

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The result is a local, so it can still be returned after a handler has deleted this object.
    // DefWindowProc, which does use the object, runs just when OnWndMsg reports that nothing took
    // the message.
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Once the object is detached there is no window to process for, and the answer is 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? Windows().DefaultProc(m_hWnd, message, wParam, lParam) : 0;
}

// Repeats the message from the manager's current one, not from the handler's arguments. An
// override that passes changed values to its base handler therefore still gets the original
// message processed; changes made through a pointer argument, such as a WINDOWPOS, do carry over.
// Outside any message it returns 0.
LRESULT CWnd::Default()
{
    const MSG* current = Windows().CurrentMessage();
    if (!current)
        return 0;
    const MSG msg = *current;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    return Windows().CurrentMessage();
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Cracks the message into its handler. Nothing here touches the object after
// the handler returns: a handler may destroy and delete its own window.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Handlers that return void leave this at 0, so for their messages the sender gets 0 even if
    // Default() computed something else.
    LRESULT r = 0;
    switch (message) {
    case WM_CREATE:
        r = OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_NCDESTROY:
        OnNcDestroy();
        break;
    case WM_CLOSE:
        OnClose();
        break;
    case WM_SIZE:
        // The client size is two unsigned words: lParam 0x01E00280 is 640 wide and 480 high.
        // WM_MOVE below uses the signed macros instead, as a position may be negative.
        OnSize(UINT(wParam), LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        break;
    case WM_MOVE:
        OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_SHOWWINDOW:
        OnShowWindow(BOOL(wParam), UINT(lParam));
        break;
    case WM_ENABLE:
        OnEnable(BOOL(wParam));
        break;
    case WM_TIMER:
        OnTimer(UINT_PTR(wParam));
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_ERASEBKGND:
        r = OnEraseBkgnd(g_dcFromHandle ? g_dcFromHandle(reinterpret_cast<HDC>(wParam)) : nullptr);
        break;
    case WM_SETFOCUS:
        // The other window may have no object or may not exist, so the handlers must expect a null
        // pointer here and in the other cases that use FromHandle.
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    // The five key messages share one layout: the key in wParam, the repeat count in the low word
    // of lParam and the flags in its high word.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        const UINT key = UINT(wParam);
        const UINT repeat = LOWORD(uintptr_t(lParam));
        const UINT flags = HIWORD(uintptr_t(lParam));
        if (message == WM_KEYDOWN)
            OnKeyDown(key, repeat, flags);
        else if (message == WM_KEYUP)
            OnKeyUp(key, repeat, flags);
        else if (message == WM_CHAR)
            OnChar(key, repeat, flags);
        else if (message == WM_SYSKEYDOWN)
            OnSysKeyDown(key, repeat, flags);
        else
            OnSysKeyUp(key, repeat, flags);
        break;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(UINT(wParam), PointFrom(lParam));
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(UINT(wParam), PointFrom(lParam));
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(UINT(wParam), PointFrom(lParam));
        break;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(UINT(wParam), PointFrom(lParam));
        break;
    case WM_RBUTTONDOWN:
        OnRButtonDown(UINT(wParam), PointFrom(lParam));
        break;
    case WM_RBUTTONUP:
        OnRButtonUp(UINT(wParam), PointFrom(lParam));
        break;
    case WM_MOUSEWHEEL:
        // The key flags are the low word of wParam and the turn is its signed high word:
        // 0xFF880000 means no keys and a delta of -120, towards the user.
        r = OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointFrom(lParam));
        break;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        break;
    case WM_SETCURSOR:
        r = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(uintptr_t(lParam)),
                        HIWORD(uintptr_t(lParam)));
        break;
    case WM_MOUSEACTIVATE:
        r = OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(uintptr_t(lParam)),
                            HIWORD(uintptr_t(lParam)));
        break;
    case WM_CAPTURECHANGED:
        // The window gaining the capture comes in lParam, unlike the focus messages, which carry
        // the other window in wParam.
        OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), PointFrom(lParam));
        break;
    case WM_NCHITTEST:
        r = OnNcHitTest(PointFrom(lParam));
        break;
    case WM_NCCALCSIZE:
        OnNcCalcSize(BOOL(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        break;
    case WM_NCPAINT:
        OnNcPaint();
        break;
    case WM_NCLBUTTONDOWN:
        OnNcLButtonDown(UINT(wParam), PointFrom(lParam));
        break;
    case WM_SYSCOMMAND:
        // The command is passed on with its low four bits intact, so an override has to mask them
        // off before comparing with an SC_ constant.
        OnSysCommand(UINT(wParam), lParam);
        break;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(g_menuFromHandle ? g_menuFromHandle(reinterpret_cast<HMENU>(wParam)) : nullptr,
                        LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        break;
    case WM_HOTKEY:
        OnHotKey(UINT(wParam), LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        break;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    case WM_COMMAND:
        // The order is the control's own object first, then this window's OnCommand, then default
        // processing through the FALSE return. A command without a control has a null lParam and
        // so goes straight to OnCommand.
        if (ReflectChildNotify(this, reinterpret_cast<HWND>(lParam), message, wParam, lParam, &r))
            break;
        if (!OnCommand(wParam, lParam))
            return FALSE;
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // A null header skips just the reflection; OnNotify is still called and has to cope with
        // it.
        if (header && ReflectChildNotify(this, header->hwndFrom, message, wParam, lParam, &r))
            break;
        if (!OnNotify(wParam, lParam, &r))
            return FALSE;
        break;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // There is no handler for the parent here: either the control's object supplies the answer
        // or default processing does. A parent that wants to choose the colours must override
        // OnWndMsg or WindowProc.
        if (!ReflectChildNotify(this, reinterpret_cast<HWND>(lParam), message, wParam, lParam, &r))
            return FALSE;
        break;
    default:
        return FALSE;
    }
    // Callers may pass null when they don't need the answer. On the FALSE paths above, *result is
    // left as it was.
    if (result)
        *result = r;
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // The leading :: is required, since the plain name would find this member function and not the
    // global one.
    return m_hWnd ? ::SendMessage(m_hWnd, message, wParam, lParam) : 0;
}

// TRUE means the message was queued, not that it has been handled; FALSE means there is no window
// to post to.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (!m_hWnd)
        return FALSE;
    core::MessageQueue::Instance().Post(m_hWnd, message, wParam, lParam);
    return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) const
{
    if (!m_hWnd)
        return;
    WindowManager& wm = Windows();
    // Walk by handle: handlers may create or destroy windows on the way.
    for (HWND child = wm.GetWindow(m_hWnd, GW_CHILD); child;) {
        // Fetched before the call, because the handler may destroy this child and its place among
        // the siblings would be lost.
        const HWND next = wm.GetWindow(child, GW_HWNDNEXT);
        wm.Call(child, message, wParam, lParam);
        // Goes deeper just through a child that survived the call and has an object; windows below
        // a bare handle are not visited.
        if (deep && wm.IsWindow(child))
            if (CWnd* c = wm.FromHandle(child))
                c->SendMessageToDescendants(message, wParam, lParam, TRUE);
        // If the handler destroyed the next sibling as well, the walk stops here.
        child = wm.IsWindow(next) ? next : nullptr;
    }
}

// ---------------------------------------------------------------- tree

CWnd* CWnd::GetParent() const
{
    return FromHandle(Windows().GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* newParent)
{
    return FromHandle(Windows().SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr));
}

// Climbs from record to record while the window has WS_CHILD and a parent. A popup ends the climb
// even if its record names a parent, so a button in a dialog yields the dialog and not the
// dialog's owner.
CWnd* CWnd::GetTopLevelParent() const
{
    WindowManager& wm = Windows();
    HWND h = m_hWnd;
    for (core::WindowRecord* r = wm.Find(h); r && r->IsChild() && r->parent; r = wm.Find(h))
        h = r->parent;
    return FromHandle(h);
}

CWnd* CWnd::GetWindow(UINT relation) const
{
    return FromHandle(Windows().GetWindow(m_hWnd, relation));
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(Windows().GetDlgItem(m_hWnd, id));
}

// 0 can mean either an id of 0 or no window.
int CWnd::GetDlgCtrlID() const
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    return r ? int(r->id) : 0;
}

// Writes the id straight into the record, so no message tells the window or its parent. Returns
// the former id.
int CWnd::SetDlgCtrlID(int id)
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    if (!r)
        return 0;
    const int old = int(r->id);
    r->id = UINT(id);
    return old;
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    return wnd && Windows().IsChild(m_hWnd, wnd->m_hWnd);
}

// ---------------------------------------------------------------- state

BOOL CWnd::ShowWindow(int command)
{
    return Windows().ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const
{
    return Windows().IsWindowVisible(m_hWnd);
}

// Like IsIconic, reads a style bit from the record; GetStyle gives 0 without a window, so both
// then answer FALSE.
BOOL CWnd::IsZoomed() const
{
    return (GetStyle() & WS_MAXIMIZE) != 0;
}

BOOL CWnd::IsIconic() const
{
    return (GetStyle() & WS_MINIMIZE) != 0;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return Windows().EnableWindow(m_hWnd, enable != FALSE);
}

// Looks at this window's own bit alone: a child of a disabled parent still counts as enabled.
BOOL CWnd::IsWindowEnabled() const
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    return r && !(r->style & WS_DISABLED);
}

DWORD CWnd::GetStyle() const
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    return r ? r->style : 0;
}

DWORD CWnd::GetExStyle() const
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    return r ? r->exStyle : 0;
}

// Bits are removed first and added second, so a bit named in both ends up set. For example
// 0x50000000 with WS_VISIBLE removed and WS_DISABLED added becomes 0x48000000. FALSE means there
// is no window or nothing changed, and then swpFlags is ignored too.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    if (!r)
        return FALSE;
    const DWORD style = (r->style & ~remove) | add;
    if (style == r->style)
        return FALSE;
    Windows().SetStyle(m_hWnd, style, r->exStyle);
    // The zeros are ignored because of SWP_NOSIZE and SWP_NOMOVE; the call exists to apply the
    // caller's flags, such as SWP_FRAMECHANGED, after the new style is stored.
    if (swpFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags)
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    if (!r)
        return FALSE;
    const DWORD exStyle = (r->exStyle & ~remove) | add;
    if (exStyle == r->exStyle)
        return FALSE;
    // SetStyle takes both style words at once, so the plain style is passed back unchanged.
    Windows().SetStyle(m_hWnd, r->style, exStyle);
    if (swpFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

void CWnd::SetWindowText(const char* text)
{
    // A null text clears the title; it must not reach the std::string as a null pointer.
    if (m_hWnd)
        Windows().SetText(m_hWnd, text ? text : "");
}

// Copies at most size - 1 bytes and always terminates what it copies: "Window" into a buffer of 5
// gives "Wind" and returns 4. A null buffer or a size below 1 returns 0 and writes nothing.
int CWnd::GetWindowText(char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    const std::string text = Windows().GetText(m_hWnd);
    const size_t n = std::min(text.size(), size_t(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return int(n);
}

void CWnd::GetWindowText(std::string& text) const
{
    text = Windows().GetText(m_hWnd);
}

// Asks the window with a message, so a control that answers WM_GETTEXTLENGTH itself decides the
// length.
int CWnd::GetWindowTextLength() const
{
    return m_hWnd ? int(Windows().Call(m_hWnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

std::string CWnd::GetClassName() const
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    return r ? r->className : std::string();
}

// The object keeps no copy of the font. It goes out as WM_SETFONT and comes back through
// WM_GETFONT, so a control class can handle both itself.
void CWnd::SetFont(HFONT font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

HFONT CWnd::GetFont() const
{
    return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

// ---------------------------------------------------------------- geometry

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // A null insertAfter, or one without a window, means the top of the order, since HWND_TOP is
    // itself null. Callers that want to keep the order must pass SWP_NOZORDER.
    return Windows().SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, flags);
}

// Changes the place and size but neither the stacking order nor the active window.
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    Windows().SetWindowPos(m_hWnd, nullptr, x, y, width, height,
                           SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint)
{
    if (rect)
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::GetWindowRect(RECT* rect) const
{
    Windows().GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(RECT* rect) const
{
    Windows().GetClientRect(m_hWnd, rect);
}

// Subtracts the screen position of the client area's corner: with the corner at (100, 50), screen
// point (130, 90) becomes (30, 40). ClientToScreen adds the same offset back.
void CWnd::ScreenToClient(POINT* point) const
{
    if (!point)
        return;
    const POINT o = Windows().ClientOrigin(m_hWnd);
    point->x -= o.x;
    point->y -= o.y;
}

// Both corners shift by the same offset, so the rectangle keeps its size.
void CWnd::ScreenToClient(RECT* rect) const
{
    if (!rect)
        return;
    const POINT o = Windows().ClientOrigin(m_hWnd);
    rect->left -= o.x;
    rect->right -= o.x;
    rect->top -= o.y;
    rect->bottom -= o.y;
}

void CWnd::ClientToScreen(POINT* point) const
{
    if (!point)
        return;
    const POINT o = Windows().ClientOrigin(m_hWnd);
    point->x += o.x;
    point->y += o.y;
}

void CWnd::ClientToScreen(RECT* rect) const
{
    if (!rect)
        return;
    const POINT o = Windows().ClientOrigin(m_hWnd);
    rect->left += o.x;
    rect->right += o.x;
    rect->top += o.y;
    rect->bottom += o.y;
}

// Centres on the given owner, else on the parent, else on the work area. The sums must use the
// coordinates SetWindowPos expects: parent client coordinates for a child, screen coordinates for
// a top-level window.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    if (!r)
        return;
    CRect area;
    CWnd* owner = alternateOwner ? alternateOwner : GetParent();
    if (r->IsChild() && owner)
        owner->GetClientRect(&area);
    else if (owner)
        owner->GetWindowRect(&area);
    else
        area = Windows().WorkArea();
    CRect mine;
    GetWindowRect(&mine);
    // Half the spare room goes on each side: an area from 100 to 900 and a width of 300 give 100 +
    // (800 - 300) / 2 = 350. The offset is negative when the window is larger than the area.
    int x = area.left + (area.Width() - mine.Width()) / 2;
    int y = area.top + (area.Height() - mine.Height()) / 2;
    if (!r->IsChild()) {
        // Keep a top-level window on the work area of the screen it centres
        // on, as the desktop has it now.
        const CRect work = Windows().ScreenOf(area).work;
        // The right limit is applied before the left one, so the left edge wins when the window
        // doesn't fit. With a work area from 0 to 1000, a width of 1200 gives min(x, -200) and
        // then max(0, -200) = 0. The next line does the same for the top.
        x = std::max<int>(work.left, std::min<int>(x, work.right - mine.Width()));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - mine.Height()));
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::Invalidate(BOOL erase)
{
    Windows().Invalidate(m_hWnd, nullptr, erase != FALSE);
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase)
{
    Windows().Invalidate(m_hWnd, rect, erase != FALSE);
}

// The record holds a single invalid flag, so just a null rectangle, meaning the whole window,
// clears it. With a rectangle given the window stays marked for painting.
void CWnd::ValidateRect(const RECT* rect)
{
    if (core::WindowRecord* r = Windows().Find(m_hWnd); r && !rect)
        r->invalid = false;
}

void CWnd::UpdateWindow()
{
    Windows().Update(m_hWnd);
}

// ---------------------------------------------------------------- focus, capture, timers, modal

CWnd* CWnd::SetFocus()
{
    return FromHandle(Windows().SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(Windows().GetFocus());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(Windows().SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(Windows().GetCapture());
}

// Timers are set and killed by window handle and id together, so KillTimer needs the same id on
// the same window. Without a window nothing is started and 0 is returned.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    return m_hWnd ? core::TimerTable::Instance().Set(m_hWnd, id, elapse, proc) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return m_hWnd && core::TimerTable::Instance().Kill(m_hWnd, id);
}

int CWnd::RunModalLoop(DWORD flags)
{
    // Tests the window's own WS_VISIBLE bit, so a window already shown is not shown again. The
    // other MLF_ flags have no effect in this function.
    if ((flags & MLF_SHOWONIDLE) && m_hWnd && !(GetStyle() & WS_VISIBLE))
        ShowWindow(SW_SHOWNORMAL);
    return Windows().RunModalLoop(m_hWnd);
}

void CWnd::EndModalLoop(int result)
{
    Windows().EndModalLoop(m_hWnd, result);
}

BOOL CWnd::ContinueModal() const
{
    return Windows().InModalLoop(m_hWnd);
}

// The record keeps ownership of the backend. Don't delete the pointer or hold on to it past the
// window's destruction.
core::WindowBackend* CWnd::GetBackend() const
{
    core::WindowRecord* r = Windows().Find(m_hWnd);
    return r ? r->backend.get() : nullptr;
}

// ---------------------------------------------------------------- default handlers

int CWnd::OnCreate(CREATESTRUCT*) { return int(Default()); }
// This handler and the one-line ones below ignore their arguments, because Default() takes the
// message from the manager. An override calls its base handler to keep the default processing, or
// leaves the call out to suppress it.
void CWnd::OnDestroy() { Default(); }

void CWnd::OnNcDestroy()
{
    // Must come first: DefWindowProc does nothing once m_hWnd is null.
    Default();
    if (core::WindowRecord* r = Windows().Find(m_hWnd))
        r->wnd = nullptr;
    // The record's pointer to the object and the object's handle are both cleared before
    // PostNcDestroy, so neither side can reach the other after a deletion, and the destructor
    // finds no window to destroy.
    m_hWnd = nullptr;
    PostNcDestroy();  // may delete this; nothing after it
}

void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return int(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnHotKey(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CWnd*) { Default(); }
// Returns FALSE and does not call Default(): OnWndMsg passes the refusal up and WindowProc then
// runs the default processing, which would otherwise happen twice. OnNotify works the same way.
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::ReflectChildNotify(const CWnd* self, HWND child, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* result)
{
    CWnd* control = child ? FromHandle(child) : nullptr;
    // A window must not be offered its own message as if it were its control; it goes on to its
    // ordinary handler instead.
    if (!control || control == self)
        return FALSE;
    // Collected in a local, so a control that writes an answer but then refuses the message
    // doesn't disturb the caller's result.
    LRESULT r = 0;
    if (!control->OnChildNotify(message, wParam, lParam, &r))
        return FALSE;
    if (result)
        *result = r;
    return TRUE;
}
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
