/*
 * Runs a plain top-level status window that redraws itself from live data. A timer invalidates it,
 * and each paint reads the connection state and the market list afresh, so no copy of either is
 * kept here. Destroying the window stops the timer, posts the quit message and finally deletes the
 * object.
 */
#include "app/StartWindow.h"

#include "engine/QuoteComm.h"
#include "engine/QuoteStore.h"
#include "platform/core/Str.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowStyles.h"
#include "platform/qt/Font.h"
#include "platform/qt/PaintDC.h"

namespace {

// The refresh timer's id and period: a second is what a status line needs.
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 1000;
// Text layout in pixels.
constexpr int kMargin = 16;
constexpr int kLineHeight = 22;
constexpr COLORREF kBackground = RGB(0, 0, 0);
constexpr COLORREF kText = RGB(220, 220, 220);
constexpr COLORREF kTitle = RGB(255, 200, 0);

} // namespace

BOOL CStartWindow::CreateWindowOnScreen()
{
    RECT rect { 100, 100, 740, 580 };
    if (!CreateEx(0, nullptr, "Orvel", WS_OVERLAPPEDWINDOW, rect, nullptr, 0))
        return FALSE;
    // The timer needs the window's handle, so it starts only after creation has succeeded.
    SetTimer(kRefreshTimer, kRefreshMs);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CStartWindow::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(client, kBackground);

    CFont font;
    font.CreatePointFont(120, "宋体", &dc);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);

    int y = kMargin;
    auto line = [&](COLORREF colour, const std::string& text) {
        dc.SetTextColor(colour);
        dc.TextOut(kMargin, y, text);
        y += kLineHeight;
    };

    std::string state = CQuoteComm::GetInstance()->GetConnectedStateMsg();
    line(kTitle, "行情连接：" + (state.empty() ? std::string("未连接") : state));
    for (const auto& market : CQuoteStore::GetInstance().GetMarkets()) {
        line(kText, core::str::Format("%3d  %-16s %6d 只证券", int(market->m_id), market->m_name.c_str(),
                                      int(market->StockCount())));
    }
    // The local font must leave the device context before its destructor runs.
    dc.SelectObject(old);
}

void CStartWindow::OnTimer(UINT_PTR id)
{
    // FALSE skips erasing the background: OnPaint fills the whole client area itself, which avoids
    // flicker.
    if (id == kRefreshTimer)
        Invalidate(FALSE);
}

void CStartWindow::OnClose()
{
    DestroyWindow();
}

void CStartWindow::OnDestroy()
{
    KillTimer(kRefreshTimer);
    PostQuitMessage(0);
    CWnd::OnDestroy();
}

void CStartWindow::PostNcDestroy()
{
    // The window owns itself, so it must be allocated with new, and nothing may touch it after
    // this.
    delete this;
}
