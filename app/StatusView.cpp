/*
 * Hosts three child bars and gives them the full height of the status bar. The outer two are asked
 * for their minimum width and the middle one takes what is left. The bar reports its own minimum
 * height from the measured status font, so a parent that asks for it can size the bar to the text.
 */
#include "app/StatusView.h"

#include "app/ConnectBar.h"
#include "app/IndexBar.h"
#include "app/NoticeBar.h"

#include "engine/Command.h"
#include "engine/Style.h"
#include "platform/core/Rect.h"
#include "platform/qt/DC.h"

namespace {

const char* const STYLE_GROUP = "状态栏";
const char* const FONT_ITEM = "文本";
const char* const BACKGROUND_ITEM = "背景";
const char* const RELAYOUT_COMMAND = "重排";

// The bar is this many text heights tall, plus a margin.
constexpr double HEIGHT_PER_TEXT = 1.2;
constexpr int HEIGHT_MARGIN = 4;

// Asks the child through the same message a window manager would use; a child that leaves the
// zeroed structure alone yields width 0.
int MinWidth(CWnd* child)
{
    MINMAXINFO info {};
    child->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info.ptMinTrackSize.x;
}

template <class View>
View* MakeChild(CWnd* parent)
{
    auto* view = new View;
    if (!view->Create(WS_CHILD, parent))
        return nullptr;  // a failed creation deletes the view
    return view;
}

} // namespace

int CStatusView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    // A child that could not be made stays null, and the bar still starts; the later uses test
    // each pointer.
    m_index = MakeChild<CIndexBar>(this);
    m_clock = MakeChild<CNoticeBar>(this);
    m_connect = MakeChild<CConnectBar>(this);
    return 0;
}

void CStatusView::MeasureText()
{
    m_textSize = GetFontSize(CStyle::GetFont(STYLE_GROUP, FONT_ITEM), "字");
}

// The outer bars go first because the middle one needs both widths. With a client 1000 wide, w1 =
// 120 and w2 = 80, the middle bar starts at 120 and is 800 wide.
void CStatusView::Layout(int cx, int cy)
{
    const CRect client(0, 0, cx, cy);
    const int h = client.Height();
    int w1 = 0;
    int w2 = 0;
    if (m_connect) {
        w1 = MinWidth(m_connect);
        m_connect->MoveWindow(client.left, client.top, w1, h, TRUE);
    }
    if (m_clock) {
        w2 = MinWidth(m_clock);
        m_clock->MoveWindow(client.right - w2, client.top, w2, h, TRUE);
    }
    if (m_index)
        m_index->MoveWindow(client.left + w1, client.top, client.right - w2 - (client.left + w1), h, TRUE);
}

void CStatusView::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    MeasureText();
    Layout(cx, cy);
}

int CStatusView::OnCommandEx(void* sender, CCommand* command)
{
    if (!sender || !command)
        return 0;
    if (command->m_name == RELAYOUT_COMMAND) {
        CRect client;
        GetClientRect(&client);
        Layout(client.Width(), client.Height());
        return 1;
    }
    return CQuoteView::OnCommandEx(sender, command);
}

void CStatusView::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    // The children are created without WS_VISIBLE, so they appear when the bar itself is shown.
    for (CWnd* child : {static_cast<CWnd*>(m_index), static_cast<CWnd*>(m_clock), static_cast<CWnd*>(m_connect)})
        if (child)
            child->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CStatusView::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CQuoteView::OnGetMinMaxInfo(info);
    MeasureText();
    if (!info)
        return;
    info->ptMinTrackSize.x = 0;
    // The fraction is cut off: a text height of 16 gives 19.2 + 4, hence 23 pixels.
    info->ptMinTrackSize.y = int(m_textSize.cy * HEIGHT_PER_TEXT + HEIGHT_MARGIN);
}

void CStatusView::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, CStyle::GetColor(STYLE_GROUP, BACKGROUND_ITEM));
}
