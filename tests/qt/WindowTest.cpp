#include "platform/qt/ClientDC.h"
#include "platform/qt/Ime.h"
#include "platform/qt/InputMethod.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/ScreenOverlay.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WindowDC.h"
#include "platform/qt/WidgetBackend.h"

#include "tests/support/Pump.h"
#include "tests/support/TempFolder.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Long enough for a window that keeps asking for paints to be seen doing so.
constexpr uint32_t kQuietMs = 200;

// A pane the system paints itself, recording its input.
class Pane : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> input;
    std::vector<CPoint> clicks;
    std::string composed;

    explicit Pane(CWnd* parent = nullptr)
    {
        DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        CreateEx(0, nullptr, "pane", style, RECT{0, 0, 120, 80}, parent, parent ? 7 : 0);
    }

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        RECT rc;
        GetClientRect(&rc);
        dc.FillSolidRect(rc, kRed);
    }
    void OnKeyDown(UINT key, UINT, UINT) override { input.emplace_back(WM_KEYDOWN, key); }
    void OnSysKeyDown(UINT key, UINT, UINT) override { input.emplace_back(WM_SYSKEYDOWN, key); }
    void OnChar(UINT ch, UINT, UINT) override { input.emplace_back(WM_CHAR, ch); }
    void OnLButtonDown(UINT, CPoint point) override { clicks.push_back(point); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_IME_COMPOSITION && (lParam & GCS_RESULTSTR)) {
            HIMC context = ImmGetContext(m_hWnd);
            LONG length = ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
            composed.assign(size_t(length), '\0');
            ImmGetCompositionStringA(context, GCS_RESULTSTR, composed.data(), DWORD(length));
            ImmReleaseContext(m_hWnd, context);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A frame that eats F5 on its way down, as the main frame takes the keys
// its panes leave.
class Frame : public CWnd {
public:
    Frame() { CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0); }
    int eaten = 0;

protected:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_F5) {
            ++eaten;
            return TRUE;
        }
        return CWnd::PreTranslateMessage(msg);
    }
};

QImage GrabOf(CWnd& wnd, const TempFolder& folder)
{
    std::string path = folder.File("grab.png");
    if (!CTestHooks::Grab(&wnd, path))
        return QImage();
    return QImage(QString::fromStdString(path));
}

} // namespace

TEST(Window, PaintAndClientContextsShowOnTheWidget)
{
    TempFolder folder;
    Pane pane;
    QImage shot = GrabOf(pane, folder);
    ASSERT_EQ(shot.size(), QSize(120, 80));
    EXPECT_EQ(shot.pixelColor(60, 40), QColor(255, 0, 0));

    {
        CClientDC dc(&pane);
        dc.FillSolidRect(10, 10, 20, 20, kBlue);
        EXPECT_EQ(dc.GetPixel(15, 15), kBlue);
    }
    CTestHooks::Pump();
    // A repaint paints over what was drawn outside it.
    pane.Invalidate();
    pane.UpdateWindow();
    shot = GrabOf(pane, folder);
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(255, 0, 0));
}

TEST(Window, KeysBecomeKeyAndCharacterMessagesAfterTheWalk)
{
    Frame frame;
    Pane pane(&frame);
    pane.SetFocus();
    CTestHooks::TypeKey('A');
    CTestHooks::TypeKey('Q', false, false, true);
    CTestHooks::TypeKey(VK_F10);
    CTestHooks::TypeKey(VK_F5);
    CTestHooks::TypeText("中");
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_SYSKEYDOWN, 'Q'}, {WM_SYSKEYDOWN, VK_F10},
        {WM_CHAR, 0xD6},   {WM_CHAR, 0xD0},  // one message per GBK byte
    };
    EXPECT_EQ(pane.input, expected);
    EXPECT_EQ(frame.eaten, 1);
    EXPECT_GE(::GetKeyState(VK_MENU), 0);  // Alt is up again
}

TEST(Window, ClicksArriveInClientCoordinates)
{
    Frame frame;
    Pane pane(&frame);
    pane.MoveWindow(50, 40, 100, 60);
    CTestHooks::Click(&pane);
    ASSERT_EQ(pane.clicks.size(), 1u);
    EXPECT_EQ(pane.clicks[0].x, 50);
    EXPECT_EQ(pane.clicks[0].y, 30);
}

TEST(Window, InputMethodTextArrivesAsAFinishedComposition)
{
    Pane pane;
    pane.SetFocus();
    qtbridge::InputMethod::Commit(pane.GetSafeHwnd(), QStringLiteral("股票"));
    EXPECT_EQ(pane.composed, "股票");
}

TEST(Window, ScreenLinesDrawnTwiceVanish)
{
    CWindowDC screen(nullptr);
    CPen grey(PS_SOLID, 2, RGB(200, 200, 200));
    screen.SelectObject(&grey);
    screen.SetROP2(R2_NOTXORPEN);
    screen.MoveTo(100, 0);
    screen.LineTo(100, 300);
    EXPECT_NE(qtbridge::ScreenOverlay::Pixel(QPoint(100, 150)), qRgb(255, 255, 255));
    screen.MoveTo(100, 0);
    screen.LineTo(100, 300);
    EXPECT_EQ(qtbridge::ScreenOverlay::Pixel(QPoint(100, 150)), qRgb(255, 255, 255));
}

namespace {

// A borderless frame that draws its own 3-pixel edge, as the main frame does.
class Framed : public CWnd {
public:
    Framed() { CreateEx(0, nullptr, "framed", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 60}, nullptr, 0); }
    int ncPaints = 0;
    int paints = 0;

protected:
    void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) override
    {
        RECT& r = params->rgrc[0];
        r.left += 3;
        r.top += 3;
        r.right -= 3;
        r.bottom -= 3;
    }
    void OnNcPaint() override
    {
        ++ncPaints;
        CWindowDC dc(this);
        RECT window;
        GetWindowRect(&window);
        RECT client;
        GetClientRect(&client);
        dc.ExcludeClipRect(3, 3, 3 + client.right, 3 + client.bottom);
        dc.FillSolidRect(0, 0, window.right - window.left, window.bottom - window.top, kBlue);
    }
    void OnPaint() override
    {
        ++paints;
        CPaintDC dc(this);
        RECT rc;
        GetClientRect(&rc);
        CClientDC client(this);   // as panes that draw through a client context do
        client.FillSolidRect(rc, kRed);
    }
};

} // namespace

// A frame drawn through window and client contexts in its own paint is
// painted once, not again and again: such a loop keeps the program busy and
// leaves other windows (a dialog just opened) waiting for their paint.
TEST(Window, ContextsUsedWhilePaintingAskForNoFurtherPaint)
{
    Framed frame;
    frame.Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return frame.ncPaints > 0 && frame.paints > 0; }));
    core::MessageQueue::Instance().PumpFor(kQuietMs);
    const int ncPaints = frame.ncPaints;
    const int paints = frame.paints;
    core::MessageQueue::Instance().PumpFor(kQuietMs);
    EXPECT_EQ(frame.ncPaints, ncPaints);
    EXPECT_EQ(frame.paints, paints);
}

TEST(Window, ABorderlessFramePaintsItsEdgeAroundTheClientArea)
{
    TempFolder folder;
    Framed frame;
    RECT client;
    frame.GetClientRect(&client);
    EXPECT_EQ(client.right, 94);
    Pane child(&frame);
    child.MoveWindow(0, 0, 10, 10);
    child.ShowWindow(SW_HIDE);
    QImage shot = GrabOf(frame, folder);
    ASSERT_EQ(shot.size(), QSize(100, 60));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(2, 30), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(96, 56), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(97, 57), QColor(0, 0, 255));

    // A child at client (0, 0) sits inside the edge.
    QWidget* widget = qtbridge::WidgetBackend::Of(child.GetSafeHwnd())->Widget();
    EXPECT_EQ(widget->pos(), QPoint(3, 3));
}

TEST(Window, QtsOwnWindowsBelongToNoWindowOfTheSystem)
{
    Pane pane;
    QWidget* widget = qtbridge::WidgetBackend::Of(pane.GetSafeHwnd())->Widget();
    QWidget inside(widget);
    QWidget box(widget, Qt::Dialog);  // as a message box owned by the pane
    EXPECT_EQ(qtbridge::WidgetBackend::HwndOf(&inside), pane.GetSafeHwnd());
    EXPECT_EQ(qtbridge::WidgetBackend::HwndOf(&box), nullptr);
}

// A frame the desktop makes larger (a window manager's resize, the user
// dragging its edge) paints all of its new size: the client area grows with
// the window, so nothing of it stays in the colour a new surface starts with.
TEST(Window, AFrameTheDesktopResizesPaintsAllOfItsNewSize)
{
    TempFolder folder;
    Framed frame;
    ASSERT_TRUE(PumpUntil([&] { return frame.paints > 0; }));
    QWidget* widget = qtbridge::WidgetBackend::Of(frame.GetSafeHwnd())->Widget();
    widget->resize(160, 90);  // as the window manager would
    ASSERT_TRUE(PumpUntil([&] {
        RECT window;
        frame.GetWindowRect(&window);
        return window.right - window.left == 160;
    }));
    RECT client;
    frame.GetClientRect(&client);
    EXPECT_EQ(client.right, 154);
    EXPECT_EQ(client.bottom, 84);
    QImage shot = GrabOf(frame, folder);
    ASSERT_EQ(shot.size(), QSize(160, 90));
    struct Probe {
        QPoint at;
        QColor colour;
        const char* what;
    };
    const Probe probes[] = {
        {{3, 3}, QColor(255, 0, 0), "client area, where it always was"},
        {{150, 30}, QColor(255, 0, 0), "client area the window gained to the right"},
        {{50, 80}, QColor(255, 0, 0), "client area the window gained below"},
        {{156, 86}, QColor(255, 0, 0), "the new client area's far corner"},
        {{157, 87}, QColor(0, 0, 255), "the edge at the new corner"},
        {{130, 1}, QColor(0, 0, 255), "the top edge over the gained width"},
        {{158, 40}, QColor(0, 0, 255), "the right edge where the window ends now"},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(shot.pixelColor(probe.at), probe.colour) << probe.what;
}
