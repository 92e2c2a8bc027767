#pragma once

#include "engine/RequestDelegate.h"
#include "engine/ViewFactory.h"
#include "platform/core/Point.h"
#include "platform/core/Size.h"
#include "platform/core/Wnd.h"

#include <string>

class CCommand;
class CDC;
class CFont;
class CSplit;

// The base pane of the main program and of the quote views: a child window
// that is also a request delegate and a command receiver. Input the pane does
// not use climbs to the parent; a pane that takes the focus tells its parent,
// which remembers it as its active child; a layout-edit mode can be switched
// for a whole tree; a hover timer tells the pane when the mouse has rested.
// A pane deletes itself when its window is destroyed: owners destroy the
// window, never delete the object.
class CQuoteView : public CWnd, public CRequestDelegate, public CViewFactory {
    DECLARE_DYNCREATE(CQuoteView)
public:
    // The hover timer: its id and period.
    static constexpr UINT_PTR TIPS_TIMER_ID = 9958;
    static constexpr UINT TIPS_TIMER_MS = 150;

    CQuoteView();
    ~CQuoteView() override;

    using CWnd::Create;
    // A child (or other) window with no class name or title, an empty
    // rectangle and id 0.
    virtual BOOL Create(DWORD style, CWnd* parent);
    virtual void OnDraw(CDC& dc);
    // Called once per rest of the mouse, on the third hover tick.
    virtual void OnTipsTimer();
    // Default: a command with a route goes up to the parent, unless the
    // parent sent it.
    virtual int OnCommandEx(void* sender, CCommand* command);
    // Panes (re)commit their quote requests here.
    virtual void RequestData();

    // A quote view sees notices and quote answers only where it overrides
    // this itself.
    void OnReply(CRequest* request) override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // The splitter tree laid out in this pane's client area; not owned.
    // Hides the old tree's panes (when visible), adopts the new tree and,
    // when visible, lays it out and shows it.
    void SetSplit(CSplit* tree);
    CSplit* GetSplit() const { return m_split; }

    // The last show state given by WM_SHOWWINDOW or SetWindowPos.
    int IsWindowVisible() const { return m_visible; }
    bool IsKeyDownProced() const { return m_keyDownProced; }
    bool IsEditMode() const { return m_editMode; }
    // The child that last announced itself with "激活窗口"; null when none
    // or when it has gone since.
    CWnd* GetActiveChild() const;

    // Tells the parent (command "激活窗口") before taking the focus.
    CWnd* SetFocus();
    // Records the show state from the flags, then places the window.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void SetTipsTimer();
    // The extent of the text in the font; an empty text measures "字".
    CSize GetFontSize(CFont* font, const std::string& text);
    // A five-pointed star in the square of side `size` at `corner`, first
    // point straight up, outlined (and filled when fill is nonzero).
    void DrawPentacleInSquare(CDC* dc, int size, COLORREF colour, CPoint& corner, int fill);

    // The pane's look without a split tree: the scheme's background, border
    // pen and text font around OnDraw, drawn off screen and copied to the
    // target in one piece.
    void DrawBuffered(CDC* target, const RECT& client);

protected:
    int SendCommand(CWnd* window, CCommand* command);

    int OnCreate(CREATESTRUCT* cs) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseLeave() override;
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
    void OnTimer(UINT_PTR id) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

private:
    // Sends the message being handled on to the parent unchanged; 0 without one.
    LRESULT PassToParent(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs a message through the message map with a re-entry guard set; a
    // message that arrives while the guard is set goes to the parent.
    LRESULT Guarded(bool& guard, UINT message, WPARAM wParam, LPARAM lParam);
    // Shows or hides the tree's panes with the pane.
    void ShowSplit(bool show);
    // A press within the hit margin of an edge, moved just outside it, where
    // the parent's separator lies; false for a point inside.
    bool PointOnEdge(CPoint& point) const;

    CSplit* m_split = nullptr;
    bool m_keyDownProced = false;
    bool m_keyUpProced = false;
    bool m_wheelProced = false;
    int m_visible = 0;
    bool m_editMode = false;
    int m_tipsCounter = TIPS_IDLE;
    // Kept by handle: a child may be destroyed long before the parent asks.
    HWND m_activeChild = nullptr;
    CPoint m_lastMouse;

    // The tips counter while the mouse is not resting.
    static constexpr int TIPS_IDLE = 100;
    // Hover ticks after the last move before OnTipsTimer runs.
    static constexpr int TIPS_TICKS = 3;
    // The smallest a pane without a split tree may be made, before scaling.
    static constexpr int MIN_TRACK_SIZE = 20;
};
