/*
 * Wraps the floating trade area in a window and turns caption buttons and function keys into calls
 * on the host. SetHost supplies the trade area, and until then resizing, keys and caption commands
 * pass it by. Commands that reach this window go on to its parent.
 */
#include "app/FloatView.h"

#include "app/ProgramIcon.h"
#include "app/TradeMainView.h"
#include "engine/Command.h"
#include "platform/core/Rect.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WindowStyles.h"

namespace {

const char* const kCaption = "交易";

// What the caption buttons tell the trade area.
const char* const kMinimize = "最小化";
const char* const kRestore = "还原";
const char* const kClose = "关闭";

// The command part of WM_SYSCOMMAND's wParam.
constexpr UINT kSysCommandMask = 0xFFF0;

}

IMPLEMENT_DYNCREATE(CFloatView, CQuoteView)

CFloatView::CFloatView() = default;

BOOL CFloatView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Replaces the requested style before the base class sees it.
    cs.style = LONG(kStyle);
    return CQuoteView::PreCreateWindow(cs);
}

int CFloatView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    if (HICON icon = LoadProgramIcon())
        SetIcon(icon, TRUE);
    SetWindowText(kCaption);
    return 0;
}

void CFloatView::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    // A size message can come during creation, before a host is set or has a window.
    if (m_host && m_host->GetSafeHwnd())
        m_host->MoveWindow(0, 0, cx, cy);
}

int CFloatView::OnCommandEx(void* sender, CCommand* command)
{
    // The original sender is passed on, since the frame compares it with its own panes; this
    // window in its place would not be recognised.
    return CCommand::SendTo(GetParent(), static_cast<CWnd*>(sender), command);
}

BOOL CFloatView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam >= VK_F1 && msg->wParam <= VK_F12) {
        if (m_host)
            m_host->PreTranslateMessage(msg);
        // The key ends here whatever the host answers.
        return TRUE;
    }
    return CQuoteView::PreTranslateMessage(msg);
}

BOOL CFloatView::OnMouseWheel(UINT, short, CPoint)
{
    return TRUE;
}

void CFloatView::SendToHost(const char* name)
{
    if (!m_host)
        return;
    CCommand command(name, CCmdVal(), "");
    SendCommand(m_host, &command);
}

void CFloatView::OnSysCommand(UINT id, LPARAM lParam)
{
    // The system uses the low four bits itself: 0xF032 masks to 0xF030, SC_MAXIMIZE.
    switch (id & kSysCommandMask) {
    case SC_MINIMIZE:
        // The area hides instead; the window keeps its state.
        SendToHost(kMinimize);
        return;
    case SC_MAXIMIZE:
    case SC_RESTORE:
        SendToHost(kRestore);
        // Goes on to the base class, so the window itself also maximises or restores.
        break;
    case SC_CLOSE:
        SendToHost(kClose);
        // Returning here keeps the base class from closing the window.
        return;
    case SC_KEYMENU:
        return;
    default:
        break;
    }
    CQuoteView::OnSysCommand(id, lParam);
}
