#pragma once

// The window object: a C++ object attached to one window handle. Messages
// reach WindowProc, which cracks the standard ones into the virtual On...
// handlers (OnWndMsg) and passes the rest to DefWindowProc. A handler that is
// not overridden runs the default processing of its message (Default()), so
// overriding a handler is the message map: list what you handle.
//
// Ownership: by default whoever created the object deletes it (after or
// instead of DestroyWindow; deleting a live window destroys it first). A
// class that overrides PostNcDestroy with "delete this" deletes itself when
// its window goes, and must then only be destroyed, never deleted.

#include "platform/core/Messages.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/core/WindowStyles.h"

#include <string>

// RunModalLoop flags.
constexpr DWORD MLF_NOIDLEMSG = 0x0001;
constexpr DWORD MLF_NOKICKIDLE = 0x0002;
constexpr DWORD MLF_SHOWONIDLE = 0x0004;

// Drawing and menu objects of the Qt layer; the core only passes pointers.
class CDC;
class CMenu;

namespace core {
class WindowBackend;
class WindowManager;
}

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    // The object attached to a handle; null for none.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd) { return FromHandle(hwnd); }

    // Creation and destruction.
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* createParam = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                          const RECT& rect, CWnd* parent, UINT id, void* createParam = nullptr);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, UINT id, void* createParam = nullptr);
    // Any failure of Create/CreateEx (PreCreateWindow refusing, a bad
    // parent, OnCreate returning -1) ends with PostNcDestroy, so a
    // self-deleting object is gone after a failed creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    // Called last, after WM_NCDESTROY, when the object is already detached.
    virtual void PostNcDestroy();

    // Messages.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Cracks a standard message into its handler; FALSE when there is none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Offered every posted message (and every input message) for this
    // window or a descendant before it is dispatched; TRUE eats it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Runs the default processing of the message being handled.
    LRESULT Default();
    static const MSG* GetCurrentMessage();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE) const;

    // Tree.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const { return GetParent(); }
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT relation) const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    BOOL IsChild(const CWnd* wnd) const;

    // State.
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsZoomed() const;
    BOOL IsIconic() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    void SetWindowText(const char* text);
    void SetWindowText(const std::string& text) { SetWindowText(text.c_str()); }
    int GetWindowText(char* buffer, int size) const;
    void GetWindowText(std::string& text) const;
    int GetWindowTextLength() const;
    // The class name given at creation ("Button", "Edit", "#32770" ...).
    std::string GetClassName() const;
    void SetFont(HFONT font, BOOL redraw = TRUE);
    HFONT GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);

    // Geometry.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void ValidateRect(const RECT* rect);
    void UpdateWindow();
    void RedrawWindow() { Invalidate(); UpdateWindow(); }

    // Focus and capture.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Timers: WM_TIMER to this window (or the callback) every elapse ms.
    // Any id works, 0 included; the same id again resets the timer.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Modal loop: pumps messages until EndModalLoop (or until the window is
    // destroyed, which ends it with -1, or the program quits) and returns
    // the result. MLF_SHOWONIDLE shows the window as the loop starts.
    virtual int RunModalLoop(DWORD flags = 0);
    virtual void EndModalLoop(int result);
    BOOL ContinueModal() const;

    core::WindowBackend* GetBackend() const;

protected:
    // Handlers of the standard messages. Each default runs Default().
    virtual int OnCreate(CREATESTRUCT* cs);
    virtual void OnDestroy();
    // Detaches the object from its handle, then calls PostNcDestroy.
    virtual void OnNcDestroy();
    virtual void OnClose();
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual void OnEnable(BOOL enable);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);
    virtual void OnWindowPosChanging(WINDOWPOS* pos);
    virtual void OnWindowPosChanged(WINDOWPOS* pos);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnSysKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual void OnMouseLeave();
    virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    virtual int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    virtual void OnCaptureChanged(CWnd* wnd);
    virtual void OnContextMenu(CWnd* wnd, CPoint point);
    virtual LRESULT OnNcHitTest(CPoint point);
    virtual void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    virtual void OnNcPaint();
    virtual void OnNcLButtonDown(UINT hitTest, CPoint point);
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    virtual void OnHotKey(UINT id, UINT modifiers, UINT vk);
    virtual void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
    virtual void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);
    // WM_COMMAND: TRUE when taken (result 0), FALSE for the default.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: TRUE with *result set when taken.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

public:
    // What a control tells its parent (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*)
    // is first offered to the control's own object, so a control class can
    // act on its own notifications and choose its own colours. TRUE keeps
    // the message from the parent, with *result its answer; the default
    // takes nothing.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Offers the message to the object of `child` (when it has one and is
    // not `self`); TRUE when that object took it.
    static BOOL ReflectChildNotify(const CWnd* self, HWND child, UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT* result);

private:
    friend class core::WindowManager;
};

namespace core {
// The Qt layer turns the handles of WM_ERASEBKGND and WM_INITMENUPOPUP
// into its objects; without these the handlers get null.
using DcFromHandleFn = CDC* (*)(HDC);
using MenuFromHandleFn = CMenu* (*)(HMENU);
void SetHandleMappers(DcFromHandleFn dc, MenuFromHandleFn menu);
}  // namespace core
