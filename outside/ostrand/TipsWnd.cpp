/*
 * Shows one shared tip in a popup that does not take the focus. ShowTips sizes the window to its
 * text, OnPaint draws that text, and RelayEvent hides the tip on a key, click or wheel message
 * passed to it. Once the window exists, destroying it also deletes the object, through
 * PostNcDestroy.
 */
#include "outside/ostrand/TipsWnd.h"

#include "engine/Style.h"
#include "platform/core/Rect.h"
#include "platform/core/WindowStyles.h"
#include "platform/qt/DC.h"
#include "platform/qt/PaintDC.h"

namespace {

const char* const kTipGroup = "分析";
const char* const kTipFontItem = "提示浮窗字体";
const char* const kTipBackItem = "提示浮窗背景";
const char* const kTipFrameItem = "图形框线";
// Room around the text inside the border.
constexpr int kPadding = 4;

CTipsWnd* g_instance = nullptr;

}

CTipsWnd* CTipsWnd::GetInstance()
{
    if (!g_instance)
        g_instance = new CTipsWnd;
    return g_instance;
}

void CTipsWnd::ReleaseInstance()
{
    CTipsWnd* tips = g_instance;
    g_instance = nullptr;
    if (!tips)
        return;
    // With a window, PostNcDestroy does the deleting, and a second delete here would free the
    // object twice. Without one that call never comes.
    if (tips->GetSafeHwnd())
        tips->DestroyWindow();   // deletes it
    else
        delete tips;
}

void CTipsWnd::PostNcDestroy()
{
    // Covers a window destroyed by other means than ReleaseInstance; the next GetInstance then
    // makes a new object.
    if (g_instance == this)
        g_instance = nullptr;
    delete this;
}

bool CTipsWnd::EnsureWindow()
{
    if (GetSafeHwnd())
        return true;
    // The size of 1 by 1 is provisional, as ShowTips sets the real one before showing the window.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, nullptr, "", WS_POPUP,
                    CRect(0, 0, 1, 1), nullptr, 0) != FALSE;
}

void CTipsWnd::RelayEvent(MSG* message)
{
    if (!message || !m_shown)
        return;
    // Mouse moves are not listed, so they leave the tip open.
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_MOUSEWHEEL:
        HideTips();
        break;
    default:
        break;
    }
}

void CTipsWnd::ShowTips(const std::string& text, POINT screen)
{
    // An empty text is also a way to hide the tip.
    if (text.empty() || !EnsureWindow()) {
        HideTips();
        return;
    }
    m_text = text;
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    // This must be the font OnPaint uses, or the measured size would not fit the drawn text.
    if (CFont* font = CStyle::GetFont(kTipGroup, kTipFontItem))
        measure.SelectObject(font);
    SIZE size = measure.GetTextExtent(text);
    const int padding = CStyle::_DpiAdj(kPadding);
    // The extra 2 is the border, one pixel per side: with a padding of 4, a text of 100 by 16 gets
    // a window of 110 by 26.
    SetWindowPos(nullptr, screen.x, screen.y, size.cx + 2 * padding + 2, size.cy + 2 * padding + 2,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    ShowWindow(SW_SHOWNOACTIVATE);
    Invalidate(FALSE);
    m_shown = true;
}

void CTipsWnd::HideTips()
{
    m_shown = false;
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

void CTipsWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, CStyle::GetColor(kTipGroup, kTipBackItem));
    CPen pen(PS_SOLID, 1, CStyle::GetColor(kTipGroup, kTipFrameItem));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(client.left, client.top);
    // The right and bottom edges lie just outside the client area, hence the -1.
    dc.LineTo(client.right - 1, client.top);
    dc.LineTo(client.right - 1, client.bottom - 1);
    dc.LineTo(client.left, client.bottom - 1);
    dc.LineTo(client.left, client.top);
    // The pen is destroyed before dc, so it must be deselected first.
    dc.SelectObject(oldPen);
    CFont* font = CStyle::GetFont(kTipGroup, kTipFontItem);
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(CStyle::GetColor(kTipGroup, kTipFontItem));
    dc.DrawText(m_text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont)
        dc.SelectObject(oldFont);
}
