/*
 * Runs a dialog pane that can hand its area to a split tree. WindowProc picks off the view's two
 * private messages before the dialog sees them, and PreTranslateMessage turns Enter and the arrows
 * into Tab moves. A pop-up is queued in m_pops, posted by address and shown when its message comes
 * back. The size, paint, mouse and show handlers share m_split, which may be null, and m_visible,
 * which also decides whether a queued pop-up is shown or dropped.
 */
#include "engine/TradeView.h"

#include "engine/Command.h"
#include "engine/Split.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/PaintDC.h"

#include <algorithm>
#include <vector>

namespace {

// What a pop-up says before the caller's words are applied.
const char* const DEFAULT_POP_CAPTION = "提示";
constexpr UINT DEFAULT_POP_TYPE = MB_ICONEXCLAMATION;

// Button styles of a push button and a default push button (the low word).
constexpr DWORD BUTTON_TYPE_MASK = 0xFFFF;
constexpr DWORD PUSH_BUTTON = 0;
constexpr DWORD DEFAULT_PUSH_BUTTON = 1;
// EM_SETSEL at the end of any text, nothing selected.
constexpr WPARAM SELECT_END = 0xFFFF;

// Asks for the length first, so the buffer holds the text and its terminator. An empty item and an
// error, which is negative, both give an empty string.
std::string ComboItemText(CWnd* combo, int index)
{
    const LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length <= 0)
        return std::string();
    std::vector<char> buffer(size_t(length) + 1, '\0');
    combo->SendMessage(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

}

IMPLEMENT_DYNCREATE(CTradeView, CDialogEx)

CTradeView::CTradeView() = default;

CTradeView::CTradeView(UINT templateID)
    : CDialogEx(templateID, nullptr)
{
    m_started = false;
}

// Turns the token false before anything else, so that a caller still waiting in a modal loop over
// this view learns to touch no member.
CTradeView::~CTradeView()
{
    *m_alive = false;
    CancelAllRequest();
}

int CTradeView::OnCommandEx(void* sender, CCommand* command)
{
    if (!sender)
        return 0;
    return CCommand::PassToParent(this, sender, command);
}

void CTradeView::OnInitialUpdate()
{
}

BOOL CTradeView::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    OnInitialUpdate();
    // Measured after OnInitialUpdate, so a size set there by a derived view becomes the minimum
    // that OnGetMinMaxInfo reports.
    CRect made;
    GetWindowRect(&made);
    m_madeSize = CSize(made.Width(), made.Height());
    return TRUE;
}

void CTradeView::OnOK()
{
}

void CTradeView::OnCancel()
{
}

void CTradeView::DoDataExchange(CDataExchange*)
{
}

void CTradeView::PopMessage(const std::string& caption, const std::string& text, UINT type)
{
    auto record = std::make_unique<PopRecord>(PopRecord { DEFAULT_POP_CAPTION, std::string(), DEFAULT_POP_TYPE });
    record->caption = caption;
    record->text = text;
    record->type = type;
    // The address is taken before the move empties record; it travels as the message's LPARAM and
    // is how OnMessageBox finds the entry again.
    PopRecord* posted = record.get();
    m_pops.push_back(std::move(record));
    // When posting fails no message will ever claim the record, so the entry just added is taken
    // off again.
    if (!PostMessage(WM_POP_MESSAGE, 0, reinterpret_cast<LPARAM>(posted)))
        m_pops.pop_back();
}

LRESULT CTradeView::OnMessageBox(WPARAM, LPARAM record)
{
    // Only a record this view posted and has not shown yet is taken.
    auto it = std::find_if(m_pops.begin(), m_pops.end(),
                           [record](const std::unique_ptr<PopRecord>& p) { return LPARAM(p.get()) == record; });
    if (!record || it == m_pops.end())
        return 0;
    // Leaves the list before the box opens. The modal loop may handle another pop-up or destroy
    // the view, and this local owner keeps the strings valid through both.
    const std::unique_ptr<PopRecord> pop = std::move(*it);
    m_pops.erase(it);
    if (m_visible) {
        // A copy of the pointer, since the member itself goes with the view.
        const std::shared_ptr<bool> alive = m_alive;
        ::MessageBox(m_hWnd, pop->text.c_str(), pop->caption.c_str(), pop->type);
        if (*alive)
            CWnd::SetFocus();
    }
    return 0;
}

void CTradeView::OnSwitch(bool show)
{
    if (show && !m_started)
        StartUp();
}

void CTradeView::StartUp()
{
}

int CTradeView::CreateView(CWnd*)
{
    return 0;
}

LRESULT CTradeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VIEW_COMMAND)
        return OnCommandEx(reinterpret_cast<void*>(wParam), reinterpret_cast<CCommand*>(lParam));
    if (message == WM_POP_MESSAGE)
        return OnMessageBox(wParam, lParam);
    return CDialogEx::WindowProc(message, wParam, lParam);
}

// Takes the focus window's parent as the combo box. With two or more items the arrows belong to
// the list. With one item they may leave only once the edit already shows it, so an arrow can
// still pick it. An empty list, or an error count of -1, holds nothing back.
bool CTradeView::MayLeave(CWnd* focus)
{
    CWnd* combo = focus ? focus->GetParent() : nullptr;
    if (!combo || combo->GetClassName() != "ComboBox")
        return true;
    const LRESULT count = combo->SendMessage(CB_GETCOUNT);
    if (count > 1)
        return false;
    if (count == 1) {
        std::string text;
        focus->GetWindowText(text);
        return ComboItemText(combo, 0) == text;
    }
    return true;
}

// Rewrites the caller's message in place, so it stays a Tab even when the dialog does not take it.
BOOL CTradeView::PreTranslateAsTab(MSG* msg)
{
    msg->wParam = VK_TAB;
    return CDialogEx::PreTranslateMessage(msg);
}

BOOL CTradeView::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN)
        return CDialogEx::PreTranslateMessage(msg);
    const UINT key = UINT(msg->wParam);
    if (key >= VK_F1 && key <= VK_F12) {
        // Function keys are the main program's.
        CWnd* parent = GetParent();
        return parent ? parent->PreTranslateMessage(msg) : FALSE;
    }
    CWnd* focus = CWnd::GetFocus();
    if (key == VK_RETURN) {
        const bool pushButton = focus && focus->GetClassName() == "Button"
            && ((focus->GetStyle() & BUTTON_TYPE_MASK) == PUSH_BUTTON
                || (focus->GetStyle() & BUTTON_TYPE_MASK) == DEFAULT_PUSH_BUTTON);
        if (pushButton) {
            // With TRUE the message names the window to focus. Naming the focused button itself
            // makes it the default one, so the unchanged Enter passed on next presses this button
            // and not another.
            SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus->GetSafeHwnd()), TRUE);
            return CDialogEx::PreTranslateMessage(msg);
        }
        return PreTranslateAsTab(msg);
    }
    if (key == VK_DOWN && MayLeave(focus))
        return PreTranslateAsTab(msg);
    if (key == VK_UP && MayLeave(focus)) {
        // Up becomes Shift+Tab. The faked Shift must be down while the dialog reads the Tab and
        // let go afterwards, or this thread would go on seeing Shift held.
        ShiftChange(1);
        const BOOL result = PreTranslateAsTab(msg);
        if (m_fakedShift)
            ShiftChange(0);
        return result;
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void CTradeView::ShiftChange(int down)
{
    // A release without an earlier fake does nothing, so a Shift the user really holds is not
    // cleared.
    if (!down && !m_fakedShift)
        return;
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The high bit of a key's state byte means "down".
    constexpr BYTE KEY_DOWN = 0x80;
    // Only the high bit changes: 0x01 becomes 0x81 and then 0x01 again, so the toggle bit
    // survives.
    state[VK_SHIFT] = down ? BYTE(state[VK_SHIFT] | KEY_DOWN) : BYTE(state[VK_SHIFT] & ~KEY_DOWN);
    ::SetKeyboardState(state);
    m_fakedShift = down != 0;
}

void CTradeView::DoEvent(int milliseconds)
{
    if (milliseconds > 0)
        core::MessageQueue::Instance().PumpFor(uint32_t(milliseconds));
}

void CTradeView::SetCtrlFocus(CWnd& control)
{
    if (!control.GetSafeHwnd())
        return;
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control.GetSafeHwnd()), TRUE);
    if (control.GetClassName() == "Edit") {
        control.SendMessage(EM_SETSEL, SELECT_END, LPARAM(SELECT_END));
        control.SendMessage(EM_SCROLLCARET);
    }
}

void CTradeView::SetCtrlNext(CWnd& control)
{
    if (!control.GetSafeHwnd())
        return;
    // The next control is counted from the one that has the focus, so the focus has to arrive here
    // first.
    SetCtrlFocus(control);
    SendMessage(WM_NEXTDLGCTL, 0, FALSE);
}

int CTradeView::SendCommand(CWnd* window, CCommand* command)
{
    return CCommand::SendTo(window, this, command);
}

void CTradeView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Packs the key's details back into one LPARAM, repeat count low and flags high: repeat 1 with
    // flags 0x50 gives 0x00500001.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_KEYDOWN, key, LPARAM(MAKELONG(WORD(repeat), WORD(flags))));
}

// Swaps the tree without deleting the old one. The old tree is hidden before the new one is
// placed, so the two never show together; null just takes the tree away.
void CTradeView::SetSplit(CSplit* tree)
{
    if (m_split && m_visible)
        m_split->ShowWindow(SW_HIDE);
    m_split = tree;
    if (m_split)
        m_split->PlaceIn(this, m_visible);
}

void CTradeView::OnShowWindow(BOOL show, UINT status)
{
    CDialogEx::OnShowWindow(show, status);
    m_visible = show ? 1 : 0;
    if (m_split)
        m_split->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTradeView::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (m_split) {
        m_split->OnGetMinMaxInfo(info);
        return;
    }
    // Without a tree a pane asks for the size its template made it. Not the
    // size it has now: a layout over no room (a view not yet sized, a trade
    // area being floated) squeezes it to nothing, and a pane that asked for
    // its current size would then never get its room back.
    if (m_madeSize.cx > 0 || m_madeSize.cy > 0) {
        info->ptMinTrackSize.x = m_madeSize.cx;
        info->ptMinTrackSize.y = m_madeSize.cy;
        return;
    }
    // Reached only while no made size is recorded, so the current rectangle is all there is to
    // report.
    CRect rect;
    GetWindowRect(&rect);
    info->ptMinTrackSize.x = rect.Width();
    info->ptMinTrackSize.y = rect.Height();
}

void CTradeView::OnSize(UINT type, int cx, int cy)
{
    CDialogEx::OnSize(type, cx, cy);
    if (m_split) {
        CRect area(0, 0, cx, cy);
        m_split->RecalcLayout(area);
    }
}

void CTradeView::OnPaint()
{
    // The two ways of painting exclude each other: CPaintDC validates the update region, so a base
    // handler run after it would find nothing left to paint.
    if (!m_split) {
        CDialogEx::OnPaint();
        return;
    }
    CPaintDC dc(this);
    m_split->OnPaint(&dc);
}

void CTradeView::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_split)
        m_split->OnLButtonDown(flags, point);
    CDialogEx::OnLButtonDown(flags, point);
}

void CTradeView::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_split)
        m_split->OnLButtonUp(flags, point);
    CDialogEx::OnLButtonUp(flags, point);
}

void CTradeView::OnMouseMove(UINT flags, CPoint point)
{
    if (m_split)
        m_split->OnMouseMove(flags, point);
    CDialogEx::OnMouseMove(flags, point);
}

void CTradeView::OnMouseLeave()
{
    if (m_split)
        m_split->OnMouseLeave();
    CDialogEx::OnMouseLeave();
}

BOOL CTradeView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The mouse handlers pass their events on to the base as well, but a cursor the tree has set
    // ends here, or the base could replace it.
    if (m_split && m_split->OnSetCursor(wnd, hitTest, message))
        return TRUE;
    return CDialogEx::OnSetCursor(wnd, hitTest, message);
}
