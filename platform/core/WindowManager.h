#pragma once

// The window tree behind the handles: one record per live window, with its
// object, parent, children, geometry, text and state, plus the thread-wide
// focus, capture, active window and modal loops. CWnd and the Win32-style
// functions are thin faces over it. User-interface thread only.

#include "platform/core/Messages.h"
#include "platform/core/WindowBackend.h"
#include "platform/core/WindowStyles.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CWnd;

namespace core {

struct WindowRecord {
    HWND hwnd = nullptr;
    CWnd* wnd = nullptr;  // null once detached (after WM_NCDESTROY)
    HWND parent = nullptr;  // for a pop-up or top-level window: its owner
    std::vector<HWND> children;  // z-order, top first; creation order by default
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    RECT rect;        // parent client coordinates for WS_CHILD, else screen
    RECT client;      // client area relative to the window's top-left corner
    RECT normalRect;  // where SW_RESTORE puts a maximised window
    bool destroying = false;
    bool invalid = false;  // needs WM_PAINT (without a back-end)
    DWORD trackMouse = 0;  // TME_ flags asked with TrackMouseEvent, until told
    HFONT font = nullptr;
    HICON icons[2] = {nullptr, nullptr};
    LONG_PTR userData = 0;
    std::unique_ptr<WindowBackend> backend;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

// Makes the native side of a new window; asked after PreCreateWindow and
// before WM_NCCREATE. May return null (the window stays in memory only).
using WindowBackendFactory =
    std::function<std::unique_ptr<WindowBackend>(CWnd& wnd, const CREATESTRUCT& cs)>;

class WindowManager {
public:
    static WindowManager& Instance();

    void SetBackendFactory(WindowBackendFactory factory) { m_factory = std::move(factory); }
    const WindowBackendFactory& GetBackendFactory() const { return m_factory; }

    WindowRecord* Find(HWND hwnd);
    CWnd* FromHandle(HWND hwnd);
    bool IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }
    size_t WindowCount() const { return m_windows.size(); }

    // Life cycle (CWnd::CreateEx, DestroyWindow). A failed creation always
    // ends with the object's PostNcDestroy, directly or through a destroy.
    HWND Create(CWnd& wnd, CREATESTRUCT& cs);
    bool Destroy(HWND hwnd);

    // Calls the window's WindowProc with the message recorded as current
    // (for CWnd::Default). 0 for a dead handle. Never touches the object
    // after the call, so the window may delete itself inside.
    LRESULT Call(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    const MSG* CurrentMessage() const { return m_current.empty() ? nullptr : &m_current.back(); }
    LRESULT DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Tree.
    HWND GetParent(HWND hwnd);
    HWND SetParent(HWND hwnd, HWND newParent);
    HWND GetWindow(HWND hwnd, UINT relation);
    HWND GetDlgItem(HWND parent, int id);
    bool IsChild(HWND parent, HWND hwnd);
    HWND FindWindow(const char* className, const char* windowName);
    // Window classes registered with a class style (CS_DBLCLKS decides
    // whether the native side reports double-clicks). Names are compared
    // without case; an unknown class has style 0.
    void RegisterClassStyle(const std::string& className, UINT classStyle);
    UINT ClassStyle(const std::string& className) const;

    const std::vector<HWND>& TopLevelWindows() const { return m_topLevels; }
    // Stands for the whole screen in GetWindowRect and GetClientRect.
    static HWND Desktop();

    // State.
    bool ShowWindow(HWND hwnd, int command);
    bool IsWindowVisible(HWND hwnd);  // it and every parent visible
    bool EnableWindow(HWND hwnd, bool enable);
    // Whether the user's mouse and keys may reach the window: it lives and
    // neither it nor a window it sits in is disabled (as a modal loop
    // disables its owner). Input for a window that takes none is dropped,
    // also input that was already queued when the window was disabled.
    bool TakesInput(HWND hwnd);
    void SetStyle(HWND hwnd, DWORD style, DWORD exStyle);
    void SetText(HWND hwnd, const std::string& text);
    std::string GetText(HWND hwnd);

    // Geometry.
    bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    // The sizes the window allows (WM_GETMINMAXINFO); false when it went.
    bool GetMinMaxInfo(HWND hwnd, MINMAXINFO& info);
    bool GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
    bool GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height)
    // The screen position of the client area's top-left corner.
    POINT ClientOrigin(HWND hwnd);
    void Invalidate(HWND hwnd, const RECT* rect, bool erase);
    void Update(HWND hwnd);
    // The screens the windows live on, asked of the desktop each time a
    // window is placed (screens come and go, panels change a work area).
    // A maximised window fills the work area of its own screen; a window
    // that centres itself stays on the screen of what it centres on.
    struct ScreenArea {
        RECT screen;
        RECT work;  // the screen less the desktop's panels
    };
    // The screen most of a rectangle lies on, else the one nearest to it;
    // with null, the primary screen. False when the desktop cannot tell.
    using ScreenQuery = std::function<bool(const RECT* near, ScreenArea& area)>;
    void SetScreenQuery(ScreenQuery query);
    // One fixed screen in place of the desktop's (tests, tools); it ends a
    // query set before.
    void SetScreen(const RECT& screen, const RECT& workArea);
    // The primary screen.
    RECT ScreenRect() const { return PrimaryScreen().screen; }
    RECT WorkArea() const { return PrimaryScreen().work; }
    // The screen a rectangle (in screen coordinates) is on.
    ScreenArea ScreenOf(const RECT& rect) const;

    // Focus and capture.
    HWND GetFocus() const { return m_focus; }
    HWND SetFocus(HWND hwnd);
    HWND GetCapture() const { return m_capture; }
    HWND SetCapture(HWND hwnd);
    bool ReleaseCapture();
    HWND GetActiveWindow() const { return m_active; }
    HWND SetActiveWindow(HWND hwnd);

    // Modal loops (CWnd::RunModalLoop / EndModalLoop).
    int RunModalLoop(HWND hwnd);
    bool EndModalLoop(HWND hwnd, int result);
    bool InModalLoop(HWND hwnd) const;

    // A modal loop dispatches posted messages, so a window may be asked to
    // go while a loop started from it runs. Whether one runs for the window
    // or a window inside it: a dialog it owns (RunModalLoop), or a nested
    // loop marked with a ModalScope.
    bool ModalLoopIn(HWND root);
    // Posts the message to `target` once no modal loop runs in `root`: at
    // once when none runs, else when the last of them has ended.
    void PostAfterModalLoops(HWND root, HWND target, UINT message);
    // Marks a nested loop that RunModalLoop does not run (a message box, a
    // file dialog, a pop-up menu, a scripted answer) as running for `owner`
    // while it lives.
    class ModalScope {
    public:
        explicit ModalScope(HWND owner);
        ~ModalScope();
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        HWND m_owner;
    };

    // The native side reports what the user did.
    void NativeGeometry(HWND hwnd, const RECT& windowRect);
    void NativeShowState(HWND hwnd, int command);
    void NativeFocus(HWND hwnd);
    // The pointer left the window: WM_MOUSELEAVE is posted once when the
    // window asked for it with TrackMouseEvent, and the request ends.
    void NativeMouseLeave(HWND hwnd);
    bool TrackMouse(TRACKMOUSEEVENT& request);

private:
    struct ModalFrame {
        HWND hwnd = nullptr;
        bool running = true;
        int result = -1;
    };

    WindowManager();
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return Call(hwnd, message, wParam, lParam);
    }
    void SendDestroy(HWND hwnd);
    void Free(HWND hwnd);
    void Unlink(WindowRecord& rec);
    void Link(WindowRecord& rec);
    RECT CalcClient(HWND hwnd, const RECT& windowRect);
    bool ApplyPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags, bool fromNative);
    // Asks a top-level window for its limits (WM_GETMINMAXINFO) and keeps
    // the size within them: the maximised size while maximised, else the
    // tracking sizes. False when the window went meanwhile.
    bool ApplyMinMax(HWND hwnd, int& cx, int& cy, bool& clamped);
    // The largest tracking size offered when the window states none.
    static constexpr int kMaxTrackSize = 32767;
    bool DoShow(HWND hwnd, int command, bool fromNative);
    HWND ChangeFocus(HWND hwnd, bool fromNative);
    HWND TopLevelOf(HWND hwnd);
    void ApplyZOrder(WindowRecord& rec, HWND insertAfter);
    void SetVisible(WindowRecord& rec, bool visible);
    bool InSubtree(HWND root, HWND hwnd);
    // A top-level window going away (hidden or destroyed) while it is the
    // active one or holds the focus hands both to its nearest shown and
    // enabled owner, as on the system's desktop: with no window manager to
    // pick another window, the keys would go to nobody.
    void PassActivationOn(HWND hwnd, bool hadFocus);

    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> m_windows;
    std::vector<HWND> m_topLevels;
    std::unordered_map<std::string, UINT> m_classStyles;  // by lower-case name  // windows without a WS_CHILD parent, in creation order
    uintptr_t m_nextHandle;
    WindowBackendFactory m_factory;
    std::deque<MSG> m_current;  // a deque: CurrentMessage() stays valid across nested sends
    std::vector<ModalFrame*> m_modal;
    // Owners of the nested loops of ModalScopes, and the posts that wait for
    // loops to end.
    struct PostAfterModal {
        HWND root;
        HWND target;
        UINT message;
    };
    void ModalLoopEnded();
    std::vector<HWND> m_modalOwners;
    std::vector<PostAfterModal> m_postAfterModal;
    HWND m_focus = nullptr;
    HWND m_capture = nullptr;
    HWND m_active = nullptr;
    ScreenArea PrimaryScreen() const;
    RECT m_screen;
    RECT m_workArea;
    ScreenQuery m_screenQuery;
};

}  // namespace core
