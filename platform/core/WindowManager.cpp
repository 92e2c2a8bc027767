/*
 * Keeps the window tree in memory, keyed by handle, and mirrors changes onto a back-end where a
 * window has one. Requests from the program and reports from the native side meet in DoShow,
 * ApplyPos and ChangeFocus, where fromNative keeps a report from being echoed back. Messages run
 * window code that may destroy any window, so after a Send a WindowRecord pointer must be looked
 * up again with Find before it is used. Modal loops nest on m_modal, and posts that must outwait
 * them are held in m_postAfterModal.
 */
#include "platform/core/WindowManager.h"

#include "platform/core/DefaultProcessing.h"
#include "platform/core/EventLoop.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/TimerTable.h"
#include "platform/core/WindowStyles.h"
#include "platform/core/Wnd.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace core {

namespace {
// Handles start high and step by four, so they never meet null or the
// special insert-after values (0, 1, -1, -2).
constexpr uintptr_t kFirstHandle = 0x10010;
constexpr uintptr_t kHandleStep = 4;
constexpr uintptr_t kDesktopHandle = 0x10000;

// The screen of a session without a native side.
constexpr LONG kDefaultScreenWidth = 1920;
constexpr LONG kDefaultScreenHeight = 1080;
constexpr LONG kDefaultTaskbarHeight = 40;

const char* const kDefaultClassName = "Wnd";

RECT MakeRect(LONG l, LONG t, LONG r, LONG b)
{
    RECT rc;
    rc.left = l;
    rc.top = t;
    rc.right = r;
    rc.bottom = b;
    return rc;
}

// Does nothing when the handle is absent, which lets Unlink try both lists.
void Erase(std::vector<HWND>& list, HWND hwnd)
{
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}
}  // namespace

WindowManager& WindowManager::Instance()
{
    static WindowManager* manager = new WindowManager;  // outlives static windows
    return *manager;
}

WindowManager::WindowManager() : m_nextHandle(kFirstHandle)
{
    m_screen = MakeRect(0, 0, kDefaultScreenWidth, kDefaultScreenHeight);
    // Gives a work area of 1920 by 1040, which holds until SetScreen replaces it or a screen query
    // answers.
    m_workArea = MakeRect(0, 0, kDefaultScreenWidth, kDefaultScreenHeight - kDefaultTaskbarHeight);
}

HWND WindowManager::Desktop()
{
    return reinterpret_cast<HWND>(kDesktopHandle);
}

// The map owns each record through a pointer, so adding windows does not move records; the result
// stays good until Free erases that window.
WindowRecord* WindowManager::Find(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

CWnd* WindowManager::FromHandle(HWND hwnd)
{
    WindowRecord* r = Find(hwnd);
    return r ? r->wnd : nullptr;
}

namespace {
// Folds A to Z only, whatever the locale. Storing and looking up a class style both go through
// here, so class names match without regard to case.
std::string LowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}
}  // namespace

void WindowManager::RegisterClassStyle(const std::string& className, UINT classStyle)
{
    m_classStyles[LowerAscii(className)] = classStyle;
}

UINT WindowManager::ClassStyle(const std::string& className) const
{
    auto it = m_classStyles.find(LowerAscii(className));
    return it == m_classStyles.end() ? 0 : it->second;
}

void WindowManager::SetScreenQuery(ScreenQuery query)
{
    m_screenQuery = std::move(query);
}

void WindowManager::SetScreen(const RECT& screen, const RECT& workArea)
{
    m_screen = screen;
    m_workArea = workArea;
    // The query would otherwise override the fixed rectangles just set.
    m_screenQuery = nullptr;
}

WindowManager::ScreenArea WindowManager::PrimaryScreen() const
{
    ScreenArea area {m_screen, m_workArea};
    // A query that fails may already have written part of the area, so both rectangles are put
    // back.
    if (m_screenQuery && !m_screenQuery(nullptr, area))
        area = {m_screen, m_workArea};
    return area;
}

WindowManager::ScreenArea WindowManager::ScreenOf(const RECT& rect) const
{
    // The rectangle lets the query choose the screen the window is on, so a window is maximised on
    // its own screen rather than the primary one.
    ScreenArea area {m_screen, m_workArea};
    if (m_screenQuery && !m_screenQuery(&rect, area))
        area = {m_screen, m_workArea};
    return area;
}

// ---------------------------------------------------------------- life cycle

HWND WindowManager::Create(CWnd& wnd, CREATESTRUCT& cs)
{
    const bool child = (cs.style & WS_CHILD) != 0;
    // Refuses a parent that does not exist, and a child style without a parent.
    if ((cs.hwndParent && !Find(cs.hwndParent)) || (child && !cs.hwndParent)) {
        wnd.PostNcDestroy();  // no window was made: the object hears so as after a destroy
        return nullptr;
    }

    // The counter only grows, so a stale handle does not come to mean a later window: 0x10010 is
    // followed by 0x10014.
    const HWND h = reinterpret_cast<HWND>(m_nextHandle);
    m_nextHandle += kHandleStep;

    auto owned = std::make_unique<WindowRecord>();
    WindowRecord& r = *owned;
    r.hwnd = h;
    r.wnd = &wnd;
    r.parent = cs.hwndParent;
    r.className = cs.lpszClass && *cs.lpszClass ? cs.lpszClass : kDefaultClassName;
    r.text = cs.lpszName ? cs.lpszName : "";
    // Visibility is held back because DoShow skips a window already marked visible; it sets the
    // bit itself at the end of creation.
    r.style = DWORD(cs.style) & ~WS_VISIBLE;
    r.exStyle = cs.dwExStyle;
    // For a child window the menu field of the creation data carries the control id.
    r.id = child ? UINT(reinterpret_cast<uintptr_t>(cs.hMenu)) : 0;
    // Negative sizes count as zero, so right and bottom never lie before left and top.
    r.rect = MakeRect(cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0));
    r.client = MakeRect(0, 0, r.rect.right - r.rect.left, r.rect.bottom - r.rect.top);
    r.normalRect = r.rect;
    // The record must be in the map before the first message, since Call finds its target there.
    // The reference r stays good, as only the owning pointer moves.
    m_windows.emplace(h, std::move(owned));
    Link(r);
    // Set before any message goes out, so that creation handlers can already use their handle.
    wnd.m_hWnd = h;

    if (m_factory)
        r.backend = m_factory(wnd, cs);

    if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        Destroy(h);
        return nullptr;
    }
    // Up to here the client area equals the whole window. It is worked out before WM_CREATE, so
    // that handler can lay out children in the real client size.
    if (WindowRecord* rec = Find(h)) {
        rec->client = CalcClient(h, rec->rect);
        if ((rec = Find(h)) && rec->backend)
            rec->backend->SetGeometry(rec->rect, rec->client);
    }
    // WM_CREATE refuses the window with -1, whereas WM_NCCREATE refuses it with 0. Destroy simply
    // returns false if a handler has already removed the window.
    if (!Find(h) || Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        Destroy(h);
        return nullptr;
    }
    WindowRecord* rec = Find(h);
    if (!rec)
        return nullptr;
    // Copied, because the WM_SIZE handler may destroy the window and the record with it.
    const RECT c = rec->client;
    Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    // WM_MOVE carries the client area's corner, not the window's: a window at (100, 50) with its
    // client area at (4, 20) reports (104, 70).
    if ((rec = Find(h)))
        Send(h, WM_MOVE, 0, MAKELPARAM(rec->rect.left + c.left, rec->rect.top + c.top));
    if (Find(h) && (cs.style & WS_VISIBLE))
        DoShow(h, SW_SHOW, false);
    // A handler may have destroyed the window during any step above; the caller then gets null.
    return Find(h) ? h : nullptr;
}

bool WindowManager::Destroy(HWND hwnd)
{
    WindowRecord* r = Find(hwnd);
    // The destroying flag stops a handler of this very destruction from starting it a second time.
    if (!r || r->destroying)
        return false;

    // Hidden first, without telling the dying tree.
    if (r->style & WS_VISIBLE) {
        r->style &= ~WS_VISIBLE;
        if (r->backend)
            r->backend->SetVisible(false);
    }
    // A modal loop on this window or below it must end, or it would go on waiting for a window
    // that is gone. This needs the parent links, so it comes before any record is freed.
    for (ModalFrame* f : m_modal) {
        if (f->running && InSubtree(hwnd, f->hwnd)) {
            f->running = false;
            f->result = -1;
        }
    }
    const bool hadFocus = m_focus && InSubtree(hwnd, m_focus);
    const bool wasActive = m_active && InSubtree(hwnd, m_active);
    // Cleared directly, so the dying window gets no WM_KILLFOCUS; hadFocus remembers that an heir
    // should get the keyboard.
    if (hadFocus)
        m_focus = nullptr;
    if (m_capture && InSubtree(hwnd, m_capture))
        m_capture = nullptr;
    // The active window may be a pop-up owned by this one. Naming hwnd instead lets
    // PassActivationOn recognise and clear it.
    if (wasActive)
        m_active = hwnd;  // until an owner takes it, below

    // Set before activation is passed on, because that sends messages whose handlers could ask to
    // destroy this window again.
    r->destroying = true;
    if (wasActive || hadFocus)
        PassActivationOn(hwnd, hadFocus);
    SendDestroy(hwnd);
    Free(hwnd);
    return true;
}

// WM_DESTROY goes to the window first, then down its tree.
void WindowManager::SendDestroy(HWND hwnd)
{
    Send(hwnd, WM_DESTROY);
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    // A copy, since handlers may change the list during the walk. Owned top-level windows are
    // added because they have this window as parent but are not among its children.
    std::vector<HWND> dependents = r->children;
    for (HWND top : m_topLevels)
        if (Find(top) && Find(top)->parent == hwnd)
            dependents.push_back(top);
    for (HWND c : dependents) {
        WindowRecord* cr = Find(c);
        if (!cr || cr->destroying)
            continue;
        // Marked before its WM_DESTROY, so a handler that destroys this child itself gets false
        // and the message is not sent twice.
        cr->destroying = true;
        SendDestroy(c);
    }
}

// WM_NCDESTROY goes up from the leaves; then the record goes.
void WindowManager::Free(HWND hwnd)
{
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    // Gathered afresh, as the WM_DESTROY handlers may have added or removed windows since
    // SendDestroy made its list.
    std::vector<HWND> dependents = r->children;
    for (HWND top : m_topLevels)
        if (Find(top) && Find(top)->parent == hwnd)
            dependents.push_back(top);
    for (HWND c : dependents)
        Free(c);

    // Timers and queued messages go before the last message, so none of those pending now can
    // reach the window after it.
    TimerTable::Instance().KillAll(hwnd);
    MessageQueue::Instance().RemoveMessagesFor(hwnd);
    Send(hwnd, WM_NCDESTROY);

    r = Find(hwnd);
    if (!r)
        return;
    if (r->wnd) {
        // An OnNcDestroy that did not call the base: detach here.
        r->wnd->m_hWnd = nullptr;
        r->wnd = nullptr;
    }
    // The parent's record still exists here, because a parent frees its dependents before itself.
    Unlink(*r);
    // Handlers may have given the window focus, capture or activation again while it was dying; no
    // dead handle may stay behind.
    if (m_focus == hwnd)
        m_focus = nullptr;
    if (m_capture == hwnd)
        m_capture = nullptr;
    if (m_active == hwnd)
        m_active = nullptr;
    if (r->backend)
        r->backend->Destroyed();
    m_windows.erase(hwnd);
}

// Takes the window out of its parent's children or the top-level list; both
// are searched, as a style change may have moved it between them.
void WindowManager::Unlink(WindowRecord& rec)
{
    if (WindowRecord* p = Find(rec.parent))
        Erase(p->children, rec.hwnd);
    Erase(m_topLevels, rec.hwnd);
}

void WindowManager::Link(WindowRecord& rec)
{
    // A window without WS_CHILD goes into the top-level list even when it has a parent, which is
    // then its owner. New windows join at the end, the bottom of the stacking order.
    WindowRecord* p = Find(rec.parent);
    if (rec.IsChild() && p)
        p->children.push_back(rec.hwnd);
    else
        m_topLevels.push_back(rec.hwnd);
}

LRESULT WindowManager::Call(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hwnd);
    if (!r || !r->wnd)
        return 0;
    // Taken out of the record first, as the procedure may destroy the window; after it returns,
    // neither the record nor the object is touched.
    CWnd* wnd = r->wnd;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // A stack, because a handler may send further messages: the innermost message being handled is
    // at the back, and the outer one is there again once the inner call returns.
    m_current.push_back(msg);
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    m_current.pop_back();
    return result;
}

LRESULT WindowManager::DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultProcessing::Run(*this, hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------- tree

HWND WindowManager::GetParent(HWND hwnd)
{
    WindowRecord* r = Find(hwnd);
    return r ? r->parent : nullptr;
}

// Follows owners as well as parents, since both are kept in the same field: a dialog owned by a
// frame counts as inside the frame. A window is also inside itself.
bool WindowManager::InSubtree(HWND root, HWND hwnd)
{
    for (HWND h = hwnd; h; h = GetParent(h))
        if (h == root)
            return true;
    return false;
}

// Stops at the first window without WS_CHILD and does not go on to its owner, so a button in an
// owned dialog gives the dialog, not the frame.
HWND WindowManager::TopLevelOf(HWND hwnd)
{
    HWND h = hwnd;
    for (WindowRecord* r = Find(h); r && r->IsChild() && r->parent; r = Find(h))
        h = r->parent;
    return h;
}

HWND WindowManager::SetParent(HWND hwnd, HWND newParent)
{
    WindowRecord* r = Find(hwnd);
    // A new parent from the window's own subtree would close the parent chain into a ring, and
    // walks such as InSubtree would not end.
    if (!r || (newParent && (!Find(newParent) || InSubtree(hwnd, newParent))))
        return nullptr;
    const HWND old = r->parent;
    if (old == newParent)
        return old;
    // Must come before the parent changes, because Unlink finds the list to clean through the old
    // parent.
    Unlink(*r);
    r->parent = newParent;
    Link(*r);
    if (r->backend) {
        r->backend->SetParent(newParent);
        // The numbers stay the same but now count from the new parent's client area, so the
        // back-end has to place the window again.
        r->backend->SetGeometry(r->rect, r->client);
    }
    // A move away from no parent reports the desktop, so that it does not look like a failure.
    return old ? old : Desktop();
}

HWND WindowManager::GetWindow(HWND hwnd, UINT relation)
{
    WindowRecord* r = Find(hwnd);
    if (!r)
        return nullptr;
    if (relation == GW_CHILD)
        return r->children.empty() ? nullptr : r->children.front();
    if (relation == GW_OWNER)
        return r->IsChild() ? nullptr : r->parent;

    // Lists run from the top of the stacking order to the bottom, so GW_HWNDNEXT gives the window
    // just below and GW_HWNDPREV the one just above, with null at either end.
    const std::vector<HWND>* siblings = &m_topLevels;
    if (r->IsChild()) {
        WindowRecord* p = Find(r->parent);
        if (!p)
            return nullptr;
        siblings = &p->children;
    }
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings->front();
    case GW_HWNDLAST:
        return siblings->back();
    case GW_HWNDNEXT:
        return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings->begin() || it == siblings->end()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND WindowManager::GetDlgItem(HWND parent, int id)
{
    WindowRecord* p = Find(parent);
    if (!p)
        return nullptr;
    // Looks at direct children only; if two share an id, the one higher in the stacking order is
    // found.
    for (HWND c : p->children)
        if (WindowRecord* cr = Find(c); cr && cr->id == UINT(id))
            return c;
    return nullptr;
}

bool WindowManager::IsChild(HWND parent, HWND hwnd)
{
    // Climbs through WS_CHILD links only, so an owned pop-up is not a child of its owner, though
    // InSubtree would count it.
    for (WindowRecord* r = Find(hwnd); r && r->IsChild(); r = Find(r->parent))
        if (r->parent == parent)
            return true;
    return false;
}

HWND WindowManager::FindWindow(const char* className, const char* windowName)
{
    // Searches from the top of the stacking order. A null name matches anything, the class is
    // compared without case, and the title must equal the text held in the record exactly.
    for (HWND h : m_topLevels) {
        WindowRecord* r = Find(h);
        if (!r || r->destroying)
            continue;
        if (className && strcasecmp(className, r->className.c_str()) != 0)
            continue;
        if (windowName && r->text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

// ---------------------------------------------------------------- state

void WindowManager::SetVisible(WindowRecord& rec, bool visible)
{
    const HWND h = rec.hwnd;
    if (visible)
        rec.style |= WS_VISIBLE;
    else
        rec.style &= ~WS_VISIBLE;
    // A newly shown window has nothing painted yet, so the next Update must send WM_PAINT if there
    // is no back-end.
    if (visible)
        rec.invalid = true;
    if (rec.backend)
        rec.backend->SetVisible(visible);
    // Done last, since passing activation on sends messages that may free rec.
    const bool hadFocus = m_focus && InSubtree(h, m_focus);
    if (!visible && (hadFocus || m_active == h))
        PassActivationOn(h, hadFocus);
}

void WindowManager::PassActivationOn(HWND hwnd, bool hadFocus)
{
    WindowRecord* r = Find(hwnd);
    HWND heir = nullptr;
    // Climbs from the owner to the first window that is visible, enabled and not dying. A disabled
    // owner is passed over, so it must be enabled again before its dialog closes if it is to get
    // the focus back. A child window gets no heir.
    for (WindowRecord* o = r && !r->IsChild() ? Find(r->parent) : nullptr; o && !heir; o = Find(o->parent))
        if (!o->destroying && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
            heir = TopLevelOf(o->hwnd);
    if (m_active == hwnd)
        m_active = nullptr;
    // ChangeFocus also makes the heir active, so one call is enough when the focus moves too;
    // otherwise only the activation is passed on.
    if (heir && hadFocus)
        ChangeFocus(heir, false);  // the owner's WM_SETFOCUS puts the keyboard where it belongs
    else if (heir)
        SetActiveWindow(heir);
    else if (hadFocus)
        ChangeFocus(nullptr, false);
}

bool WindowManager::ShowWindow(HWND hwnd, int command)
{
    return DoShow(hwnd, command, false);
}

void WindowManager::NativeShowState(HWND hwnd, int command)
{
    DoShow(hwnd, command, true);
}

bool WindowManager::DoShow(HWND hwnd, int command, bool fromNative)
{
    WindowRecord* r = Find(hwnd);
    if (!r || r->destroying)
        return false;
    const bool wasVisible = (r->style & WS_VISIBLE) != 0;

    // Does nothing when the window already has the wanted state. WM_SHOWWINDOW goes out before the
    // bit changes, so its handler still sees the old state, and the record is looked up again in
    // case that handler destroyed the window.
    auto show = [&](bool visible) {
        WindowRecord* rec = Find(hwnd);
        if (!rec || ((rec->style & WS_VISIBLE) != 0) == visible)
            return;
        Send(hwnd, WM_SHOWWINDOW, visible, 0);
        if ((rec = Find(hwnd)))
            SetVisible(*rec, visible);
    };

    switch (command) {
    case SW_HIDE:
        show(false);
        break;
    case SW_SHOWMAXIMIZED: {
        if (!(r->style & WS_MAXIMIZE)) {
            // The normal rectangle is saved only from the normal state; one maximised from
            // minimised keeps the rectangle saved earlier.
            if (!(r->style & WS_MINIMIZE))
                r->normalRect = r->rect;
            // The bit must be set before ApplyPos below, which then limits the size as for a
            // maximised window and leaves normalRect alone.
            r->style = (r->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            if (r->backend && !fromNative)
                r->backend->SetShowState(SW_SHOWMAXIMIZED);
            RECT target = ScreenOf(r->rect).work;
            // A child window fills its parent's client area instead of the screen's work area.
            if (r->IsChild() && r->parent)
                GetClientRect(r->parent, &target);
            show(true);
            // When the native side changed the state, the size is left for it to report through
            // NativeGeometry.
            if (!fromNative)
                ApplyPos(hwnd, nullptr, target.left, target.top, target.right - target.left,
                         target.bottom - target.top, SWP_NOZORDER | SWP_FRAMECHANGED, false);
        } else {
            show(true);
        }
        break;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (!(r->style & WS_MINIMIZE)) {
            if (!(r->style & WS_MAXIMIZE))
                r->normalRect = r->rect;
            r->style = (r->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            if (r->backend && !fromNative)
                r->backend->SetShowState(SW_SHOWMINIMIZED);
            show(true);
            // Minimising leaves the stored rectangle as it is and only tells the window its new
            // state.
            Send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        } else {
            show(true);
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (r->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
            // Minimising had already dropped the maximised bit, so a window that went from
            // maximised to minimised is restored to its normal rectangle.
            r->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
            if (r->backend && !fromNative)
                r->backend->SetShowState(SW_RESTORE);
            // Copied before show, whose handlers may free the record.
            const RECT n = r->normalRect;
            show(true);
            if (!fromNative)
                ApplyPos(hwnd, nullptr, n.left, n.top, n.right - n.left, n.bottom - n.top,
                         SWP_NOZORDER | SWP_FRAMECHANGED, false);
        } else {
            show(true);
        }
        break;
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE, SW_SHOWDEFAULT ...
        show(true);
        break;
    }
    return wasVisible;
}

bool WindowManager::IsWindowVisible(HWND hwnd)
{
    // Each parent up to the first window without WS_CHILD must be visible too; the owner of a
    // pop-up does not count.
    for (WindowRecord* r = Find(hwnd); r; r = Find(r->parent)) {
        if (!(r->style & WS_VISIBLE))
            return false;
        if (!r->IsChild())
            return true;
    }
    return false;
}

bool WindowManager::EnableWindow(HWND hwnd, bool enable)
{
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    const bool wasDisabled = (r->style & WS_DISABLED) != 0;
    // Nothing to do when the state already matches: a disabled window asked to be disabled returns
    // true here without a message.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable)
        r->style &= ~WS_DISABLED;
    else
        r->style |= WS_DISABLED;
    if (r->backend)
        r->backend->SetEnabled(enable);
    // A disabled window may not keep the keyboard, nor may anything inside it. The WM_KILLFOCUS
    // this sends may destroy the window, hence the lookup before WM_ENABLE.
    if (!enable && m_focus && InSubtree(hwnd, m_focus))
        ChangeFocus(nullptr, false);
    if (Find(hwnd))
        Send(hwnd, WM_ENABLE, enable, 0);
    return wasDisabled;
}

bool WindowManager::TakesInput(HWND hwnd)
{
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    // A disabled parent blocks its children, but a disabled owner does not block its pop-up, so a
    // dialog still takes input over a disabled frame.
    for (; r; r = r->IsChild() ? Find(r->parent) : nullptr)
        if (r->style & WS_DISABLED)
            return false;
    return true;
}

void WindowManager::SetStyle(HWND hwnd, DWORD style, DWORD exStyle)
{
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    // The exclusive or leaves the bits that differ. Unlinking comes before the new style is stored
    // and linking after it, as Link chooses the list by that style.
    const bool relink = ((r->style ^ style) & WS_CHILD) != 0;
    if (relink)
        Unlink(*r);
    r->style = style;
    r->exStyle = exStyle;
    if (relink)
        Link(*r);  // a child became a pop-up or back (a floating pane)
    // The client area is not worked out again here; a style that changes the frame needs a
    // SetWindowPos with SWP_FRAMECHANGED.
    if (r->backend)
        r->backend->SetStyle(style, exStyle);
}

void WindowManager::SetText(HWND hwnd, const std::string& text)
{
    Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string WindowManager::GetText(HWND hwnd)
{
    if (!Find(hwnd))
        return {};
    const LRESULT length = Send(hwnd, WM_GETTEXTLENGTH);
    if (length <= 0)
        return {};
    // One byte more than the length, for the terminator.
    std::string text(size_t(length) + 1, '\0');
    const LRESULT copied = Send(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // The window's answer is not taken at its word: with a length of 3, a count of 10 becomes 3
    // and a negative one becomes 0.
    text.resize(size_t(std::clamp<LRESULT>(copied, 0, length)));
    return text;
}

// ---------------------------------------------------------------- geometry

RECT WindowManager::CalcClient(HWND hwnd, const RECT& windowRect)
{
    // The window gets its own rectangle in rgrc[0] and turns it into the client area in the same
    // coordinates, which is then made relative to the corner. For (100, 50)-(300, 200), an answer
    // of (104, 70)-(296, 196) gives (4, 20)-(196, 146). The message may destroy the window, so
    // callers look it up again.
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = windowRect;
    params.rgrc[1] = windowRect;
    params.rgrc[2] = windowRect;
    Send(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    const RECT& c = params.rgrc[0];
    RECT rel = MakeRect(c.left - windowRect.left, c.top - windowRect.top, c.right - windowRect.left,
                        c.bottom - windowRect.top);
    // A frame larger than the window gives an empty client area, not a negative one.
    rel.right = std::max(rel.right, rel.left);
    rel.bottom = std::max(rel.bottom, rel.top);
    return rel;
}

void WindowManager::ApplyZOrder(WindowRecord& rec, HWND insertAfter)
{
    std::vector<HWND>* siblings = &m_topLevels;
    if (rec.IsChild()) {
        WindowRecord* p = Find(rec.parent);
        if (!p)
            return;
        siblings = &p->children;
    }
    // Placing a window after itself changes nothing; without this test it would be erased first,
    // not be found, and jump to the top.
    if (insertAfter == rec.hwnd)
        return;
    Erase(*siblings, rec.hwnd);
    if (insertAfter == HWND_BOTTOM) {
        siblings->push_back(rec.hwnd);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // There is no separate topmost layer: these three values all put the window at the front
        // of the list.
        siblings->insert(siblings->begin(), rec.hwnd);
    } else {
        auto it = std::find(siblings->begin(), siblings->end(), insertAfter);
        // In A, B, C, placing C after A gives A, C, B. A handle that is not a sibling puts the
        // window on top.
        siblings->insert(it == siblings->end() ? siblings->begin() : it + 1, rec.hwnd);
    }
    if (rec.backend)
        rec.backend->SetZOrder(insertAfter);
}

bool WindowManager::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ApplyPos(hwnd, insertAfter, x, y, cx, cy, flags, false);
}

void WindowManager::NativeGeometry(HWND hwnd, const RECT& windowRect)
{
    ApplyPos(hwnd, nullptr, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
             windowRect.bottom - windowRect.top, SWP_NOZORDER | SWP_NOACTIVATE, true);
}

bool WindowManager::ApplyPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                             bool fromNative)
{
    WindowRecord* r = Find(hwnd);
    if (!r || r->destroying)
        return false;
    WINDOWPOS wp;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = insertAfter;
    // Values the caller leaves alone are filled with the present ones, so the WM_WINDOWPOSCHANGING
    // handler sees a complete rectangle.
    wp.x = (flags & SWP_NOMOVE) ? r->rect.left : x;
    wp.y = (flags & SWP_NOMOVE) ? r->rect.top : y;
    wp.cx = (flags & SWP_NOSIZE) ? r->rect.right - r->rect.left : cx;
    wp.cy = (flags & SWP_NOSIZE) ? r->rect.bottom - r->rect.top : cy;
    // These two flags are results worked out near the end, so the caller's are dropped.
    wp.flags = flags & ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE);
    bool clamped = false;
    if (!(flags & SWP_NOSIZE) && !r->IsChild() && !(r->style & WS_MINIMIZE)) {
        if (!ApplyMinMax(hwnd, wp.cx, wp.cy, clamped) || !(r = Find(hwnd)))
            return false;
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(r = Find(hwnd)))
            return false;
    }

    const RECT oldRect = r->rect;
    const RECT oldClient = r->client;
    // Built from wp, not from the arguments, so that changes made by the WM_WINDOWPOSCHANGING
    // handler take effect.
    const RECT newRect = MakeRect(wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0));
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    const bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                       (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
    r->rect = newRect;
    // The client area is relative to the window's corner, so a mere move leaves it valid.
    if (sized || (wp.flags & SWP_FRAMECHANGED)) {
        const RECT client = CalcClient(hwnd, newRect);
        if (!(r = Find(hwnd)))
            return false;
        r->client = client;
    }
    if (!(r->style & (WS_MAXIMIZE | WS_MINIMIZE)))
        r->normalRect = r->rect;
    if (!(wp.flags & SWP_NOZORDER))
        ApplyZOrder(*r, wp.hwndInsertAfter);
    if (r->backend && (moved || sized || clamped || (wp.flags & SWP_FRAMECHANGED))) {
        // A native resize needs no geometry sent back unless the limits changed it: dragged to 100
        // with a minimum of 200, the back-end must be told 200.
        if (!fromNative || clamped)
            r->backend->SetGeometry(r->rect, r->client);
        else
            r->backend->SetClientArea(r->client);
    }
    // These flags show or hide directly, without the WM_SHOWWINDOW that DoShow sends.
    if ((wp.flags & SWP_SHOWWINDOW) && !(r->style & WS_VISIBLE))
        SetVisible(*r, true);
    else if ((wp.flags & SWP_HIDEWINDOW) && (r->style & WS_VISIBLE))
        SetVisible(*r, false);
    if (!(r = Find(hwnd)))
        return false;

    const RECT& c = r->client;
    // Compares the client corner, not the window's: a window going from 10 to 8 while its client
    // offset grows from 4 to 6 keeps the corner at 14, so the client area has not moved.
    if (newRect.left + c.left == oldRect.left + oldClient.left && newRect.top + c.top == oldRect.top + oldClient.top)
        wp.flags |= SWP_NOCLIENTMOVE;
    if (c.right - c.left == oldClient.right - oldClient.left && c.bottom - c.top == oldClient.bottom - oldClient.top)
        wp.flags |= SWP_NOCLIENTSIZE;
    if (!(wp.flags & SWP_NOREDRAW) && (moved || sized))
        Invalidate(hwnd, nullptr, true);
    wp.x = newRect.left;
    wp.y = newRect.top;
    wp.cx = newRect.right - newRect.left;
    wp.cy = newRect.bottom - newRect.top;
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return true;
}

bool WindowManager::GetMinMaxInfo(HWND hwnd, MINMAXINFO& info)
{
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    const RECT work = ScreenOf(r->rect).work;
    // These are defaults that the window may change in its WM_GETMINMAXINFO handler; false
    // afterwards means the handler destroyed it.
    info.ptMaxSize = {work.right - work.left, work.bottom - work.top};
    info.ptMaxPosition = {work.left, work.top};
    info.ptMinTrackSize = {0, 0};
    info.ptMaxTrackSize = {kMaxTrackSize, kMaxTrackSize};
    Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return Find(hwnd) != nullptr;
}

bool WindowManager::ApplyMinMax(HWND hwnd, int& cx, int& cy, bool& clamped)
{
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    const bool maximized = (r->style & WS_MAXIMIZE) != 0;
    MINMAXINFO info;
    if (!GetMinMaxInfo(hwnd, info))
        return false;
    const int oldCx = cx;
    const int oldCy = cy;
    if (maximized) {
        // A maximised window takes the maximised size at most.
        cx = std::min(cx, int(info.ptMaxSize.x));
        cy = std::min(cy, int(info.ptMaxSize.y));
    } else {
        // std::clamp needs a lower bound no greater than the upper, so the upper is raised if
        // needed: with minimum 300 and maximum 200, the size becomes 300.
        cx = std::clamp(cx, int(info.ptMinTrackSize.x), std::max(int(info.ptMinTrackSize.x), int(info.ptMaxTrackSize.x)));
        cy = std::clamp(cy, int(info.ptMinTrackSize.y), std::max(int(info.ptMinTrackSize.y), int(info.ptMaxTrackSize.y)));
    }
    clamped = cx != oldCx || cy != oldCy;
    return true;
}

POINT WindowManager::ClientOrigin(HWND hwnd)
{
    POINT p;
    WindowRecord* r = Find(hwnd);
    if (!r)
        return p;
    // Adds up the offsets of all child levels: a frame at (100, 50) with client offset (4, 20),
    // holding a child at (10, 10) without a border, gives (114, 80).
    if (r->IsChild() && r->parent)
        p = ClientOrigin(r->parent);
    p.x += r->rect.left + r->client.left;
    p.y += r->rect.top + r->client.top;
    return p;
}

bool WindowManager::GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return false;
    if (hwnd == Desktop()) {
        *rect = ScreenRect();
        return true;
    }
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    *rect = r->rect;
    // A child's rectangle is stored relative to its parent's client area and has to be shifted to
    // the screen.
    if (r->IsChild() && r->parent) {
        const POINT o = ClientOrigin(r->parent);
        rect->left += o.x;
        rect->right += o.x;
        rect->top += o.y;
        rect->bottom += o.y;
    }
    return true;
}

bool WindowManager::GetClientRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return false;
    if (hwnd == Desktop()) {
        const RECT screen = ScreenRect();
        *rect = MakeRect(0, 0, screen.right - screen.left, screen.bottom - screen.top);
        return true;
    }
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    *rect = MakeRect(0, 0, r->client.right - r->client.left, r->client.bottom - r->client.top);
    return true;
}

void WindowManager::Invalidate(HWND hwnd, const RECT* rect, bool erase)
{
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    r->invalid = true;
    if (r->backend)
        r->backend->Invalidate(rect, erase);
}

void WindowManager::Update(HWND hwnd)
{
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    // With a back-end, painting is its business; the flag and WM_PAINT below serve windows that
    // live only in memory.
    if (r->backend) {
        r->backend->Update();
        return;
    }
    if (r->invalid && IsWindowVisible(hwnd)) {
        // Cleared before the message, so that an Invalidate made while painting is kept for the
        // next Update.
        r->invalid = false;
        Send(hwnd, WM_PAINT);
    }
}

// ---------------------------------------------------------------- focus and capture

HWND WindowManager::SetFocus(HWND hwnd)
{
    return ChangeFocus(hwnd, false);
}

void WindowManager::NativeFocus(HWND hwnd)
{
    ChangeFocus(hwnd, true);
}

HWND WindowManager::ChangeFocus(HWND hwnd, bool fromNative)
{
    if (hwnd && !Find(hwnd))
        return nullptr;
    const HWND old = m_focus;
    if (old == hwnd)
        return old;
    // Set before WM_KILLFOCUS, so that its handler sees the new owner, and a SetFocus made there
    // shows up as a difference in the test below.
    m_focus = hwnd;
    if (old && Find(old))
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd));
    if (m_focus != hwnd || !hwnd)
        return old;  // the loser moved the focus elsewhere, or it just went
    // Activation follows the focus, but giving the focus to null returns above and leaves the
    // active window as it was.
    m_active = TopLevelOf(hwnd);
    if (WindowRecord* r = Find(hwnd); r && r->backend && !fromNative)
        r->backend->SetFocus();
    Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
    return old;
}

void WindowManager::NativeMouseLeave(HWND hwnd)
{
    WindowRecord* r = Find(hwnd);
    if (!r || !(r->trackMouse & TME_LEAVE))
        return;
    // The request is used up before the notice is posted; a window that wants another must ask
    // again.
    r->trackMouse = 0;
    MessageQueue::Instance().Post(hwnd, WM_MOUSELEAVE, 0, 0);
}

bool WindowManager::TrackMouse(TRACKMOUSEEVENT& request)
{
    // A query writes the flags back into the request and succeeds even for an unknown window, with
    // 0.
    if (request.dwFlags & TME_QUERY) {
        WindowRecord* r = Find(request.hwndTrack);
        request.dwFlags = r ? r->trackMouse : 0;
        return true;
    }
    WindowRecord* r = Find(request.hwndTrack);
    if (!r)
        return false;
    // Only these three kinds are recorded; a cancel takes off just the kinds named beside it.
    const DWORD asked = request.dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
    if (request.dwFlags & TME_CANCEL)
        r->trackMouse &= ~asked;
    else
        r->trackMouse |= asked;
    return true;
}

HWND WindowManager::SetActiveWindow(HWND hwnd)
{
    if (hwnd && !Find(hwnd))
        return nullptr;
    const HWND old = m_active;
    // The top-level window is the one made active, even when a child is named; the focus stays
    // where it is.
    m_active = hwnd ? TopLevelOf(hwnd) : nullptr;
    if (WindowRecord* r = Find(m_active); r && r->backend)
        r->backend->Activate();
    return old;
}

HWND WindowManager::SetCapture(HWND hwnd)
{
    if (hwnd && !Find(hwnd))
        return nullptr;
    const HWND old = m_capture;
    if (old == hwnd)
        return old;
    m_capture = hwnd;
    if (WindowRecord* o = Find(old)) {
        if (o->backend)
            o->backend->SetCapture(false);
        Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    // The loser's WM_CAPTURECHANGED handler may have moved the capture on, in which case the
    // back-end must not be given it.
    if (WindowRecord* r = Find(hwnd); r && r->backend && m_capture == hwnd)
        r->backend->SetCapture(true);
    return old;
}

bool WindowManager::ReleaseCapture()
{
    const HWND old = m_capture;
    // Cleared first, so that the WM_CAPTURECHANGED handler already finds no capture.
    m_capture = nullptr;
    if (WindowRecord* o = Find(old)) {
        if (o->backend)
            o->backend->SetCapture(false);
        Send(old, WM_CAPTURECHANGED, 0, 0);
    }
    return true;
}

// ---------------------------------------------------------------- modal loops

int WindowManager::RunModalLoop(HWND hwnd)
{
    if (!Find(hwnd))
        return -1;
    // The modal window takes the mouse: a window that held it (a bar that
    // captured it on hover) would keep every click from the dialog.
    if (m_capture)
        ReleaseCapture();
    ModalFrame frame;
    frame.hwnd = hwnd;
    // The list points at a frame on this function's stack, so the frame must be taken off again
    // before returning. A handler run by the pump may start a further loop, which has to finish
    // before this one goes on.
    m_modal.push_back(&frame);
    MessageQueue& queue = MessageQueue::Instance();
    while (frame.running) {
        if (queue.QuitPending()) {
            // The program is quitting: leave, the outer loop sees the quit.
            frame.running = false;
            break;
        }
        queue.PumpOnce(MessageQueue::kIdleWaitMs);
    }
    m_modal.erase(std::find(m_modal.begin(), m_modal.end(), &frame));
    // Comes after the erase, so that this loop no longer holds back the posts waiting for it.
    ModalLoopEnded();
    return frame.result;
}

bool WindowManager::EndModalLoop(HWND hwnd, int result)
{
    // Searches from the newest frame, so the innermost running loop of that window ends. It
    // returns only once loops nested inside it have returned too.
    for (auto it = m_modal.rbegin(); it != m_modal.rend(); ++it) {
        ModalFrame* f = *it;
        if (f->hwnd == hwnd && f->running) {
            f->running = false;
            f->result = result;
            // The loop may be waiting for events; waking it lets it notice the end at once.
            EventLoop::Current().Wakeup();
            return true;
        }
    }
    return false;
}

bool WindowManager::InModalLoop(HWND hwnd) const
{
    for (const ModalFrame* f : m_modal)
        if (f->hwnd == hwnd && f->running)
            return true;
    return false;
}

bool WindowManager::ModalLoopIn(HWND root)
{
    if (!root)
        return false;
    // A frame that has been told to stop no longer counts, even while it is still on the stack;
    // the owners registered by ModalScope count until their scope ends.
    for (const ModalFrame* f : m_modal)
        if (f->running && InSubtree(root, f->hwnd))
            return true;
    for (HWND owner : m_modalOwners)
        if (InSubtree(root, owner))
            return true;
    return false;
}

void WindowManager::PostAfterModalLoops(HWND root, HWND target, UINT message)
{
    if (ModalLoopIn(root))
        m_postAfterModal.push_back({root, target, message});
    else
        MessageQueue::Instance().Post(target, message, 0, 0);
}

void WindowManager::ModalLoopEnded()
{
    // Posted in the order asked; a post whose root still runs a loop waits.
    std::vector<PostAfterModal> due;
    // Posts that are due are moved out of the waiting list first and queued afterwards, so the
    // list is settled before the queue is touched.
    for (auto it = m_postAfterModal.begin(); it != m_postAfterModal.end();) {
        if (ModalLoopIn(it->root)) {
            ++it;
        } else {
            due.push_back(*it);
            it = m_postAfterModal.erase(it);
        }
    }
    for (const PostAfterModal& post : due)
        MessageQueue::Instance().Post(post.target, post.message, 0, 0);
}

WindowManager::ModalScope::ModalScope(HWND owner)
    : m_owner(owner)
{
    // Stands for a modal loop run outside RunModalLoop: while the scope lives, ModalLoopIn reports
    // the owner as busy.
    Instance().m_modalOwners.push_back(owner);
}

WindowManager::ModalScope::~ModalScope()
{
    std::vector<HWND>& owners = Instance().m_modalOwners;
    // Removes the latest entry for this owner, so nested scopes with the same owner each take off
    // one.
    auto it = std::find(owners.rbegin(), owners.rend(), m_owner);
    if (it != owners.rend())
        owners.erase(std::next(it).base());
    // Must follow the erase, or this scope would still hold back its own posts.
    Instance().ModalLoopEnded();
}

}  // namespace core
