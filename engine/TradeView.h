#pragma once

#include "engine/RequestDelegate.h"
#include "engine/TradeAccount.h"
#include "platform/core/RuntimeClass.h"
#include "platform/qt/DialogEx.h"

#include <list>
#include <memory>
#include <string>

class CCommand;
class CSplit;

// The base of every trade view and trade pane: a dialog from a plug-in's
// template that is also a request delegate and a command receiver, serving
// one trade account. Message boxes are posted (WM_POP_MESSAGE) rather than
// shown at once, so an answer that arrives inside a socket notice never
// opens a modal loop there; Enter and the arrow keys move between fields.
// The owner destroys and deletes a trade view.
class CTradeView : public CDialogEx, public CRequestDelegate {
    DECLARE_DYNCREATE(CTradeView)
public:
    CTradeView();
    explicit CTradeView(UINT templateID);
    ~CTradeView() override;

    // Default: a command with a route goes up to the parent, unless the
    // sender or the command is missing or the parent sent it.
    virtual int OnCommandEx(void* sender, CCommand* command);
    virtual void OnInitialUpdate();
    // Shows a posted message box (when the view is visible) and frees it.
    virtual LRESULT OnMessageBox(WPARAM wParam, LPARAM record);
    // Posts a message box to the view itself; it is shown from the message
    // loop, and only while the view is visible.
    virtual void PopMessage(const std::string& caption, const std::string& text, UINT type);
    // Calls StartUp the first time the view is shown.
    virtual void OnSwitch(bool show);
    virtual void StartUp();
    // Derived views create their dialog window here; 0 when not made.
    virtual int CreateView(CWnd* parent);

    BOOL OnInitDialog() override;
    // Enter and Esc never close a trade pane.
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void SetSplit(CSplit* tree);
    CSplit* GetSplit() const { return m_split; }
    int IsWindowVisible() const { return m_visible; }
    // Handles every message of the thread for that many milliseconds.
    void DoEvent(int milliseconds);
    // Moves the dialog focus to the control; an edit gets the caret at its end.
    void SetCtrlFocus(CWnd& control);
    // Focuses the control, then moves on to the next one.
    void SetCtrlNext(CWnd& control);
    // Message boxes posted and not yet handled.
    size_t GetPendingPopCount() const { return m_pops.size(); }
    // False once the view is destroyed. A modal loop dispatches posted
    // messages, and one of them may retire this view: copy the token before
    // DoModal or MessageBox and touch no member after it unless it is true.
    //     const std::shared_ptr<const bool> alive = AliveToken();
    //     const INT_PTR answer = box.DoModal();
    //     if (!*alive || answer != IDOK) return;
    std::shared_ptr<const bool> AliveToken() const { return m_alive; }

    CTradeAccount m_account;

protected:
    int SendCommand(CWnd* window, CCommand* command);
    // Sets or clears a Shift that the view itself holds down.
    void ShiftChange(int down);

    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    struct PopRecord {
        std::string caption;
        std::string text;
        UINT type;
    };

    // The focus control may hand the arrows on to the next field: not the
    // edit of a combo box that still offers a choice.
    static bool MayLeave(CWnd* focus);
    BOOL PreTranslateAsTab(MSG* msg);

    int m_visible = 0;
    bool m_started = false;
    bool m_fakedShift = false;
    CSplit* m_split = nullptr;
    // The window's size when its dialog was made (zero before).
    CSize m_madeSize {0, 0};
    // Owned here until handled, so a view destroyed first frees them.
    std::list<std::unique_ptr<PopRecord>> m_pops;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
