// The main frame on a real X server (tests/on-x.sh: bare, and under
// openbox; skipped elsewhere), worked with the real pointer: it opens
// maximised, and its own title bar and edge restore, maximise, move and
// size it, with a window manager and without one.

#include "app/FloatView.h"
#include "app/MainFrame.h"
#include "app/TitleView.h"
#include "app/TradeMainView.h"

#include "engine/EmbeddedResources.h"
#include "engine/System.h"
#include "platform/core/SystemFrame.h"
#include "platform/core/WinApi.h"
#include "platform/qt/WidgetBackend.h"
#include "tests/app-screens/ScreenChecks.h"
#include "tests/quotemods/QuoteModsEnvironment.h"
#include "tests/support/Pump.h"
#include "tests/support/RealInput.h"
#include "tests/support/ResourceRecord.h"
#include "tests/support/ScreenPicture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The start-up's frame: its style and restored size.
constexpr DWORD kFrameStyle = WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
const CRect kRestored(0, 0, 1024, 720);
// How long the desktop may take to show a change, and the moment a window
// manager takes to answer one after it shows.
constexpr int kSettleMs = 2000;
constexpr int kAnswerMs = 300;

// Counts the presses on its frame and caption (the title bar passes a
// press on its caption on as one).
class CountingFrame : public CMainFrame {
public:
    int presses = 0;

protected:
    void OnNcLButtonDown(UINT hitTest, CPoint point) override
    {
        ++presses;
        CMainFrame::OnNcLButtonDown(hitTest, point);
    }
};

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + ")";
}

class MainFrameOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb" || !realinput::Available())
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb) and xdotool";
        ASSERT_TRUE(QuoteModsEnvironment::Get().Start());
        CSystem::TOutRes program[] = {
            ResourceRecord("FILE", 105, "MainMenu.xml", CSystem::GetConfigDir()),
            ResourceRecord("PNG", 108, "LOGO.png", CSystem::GetResDir()),
        };
        ASSERT_TRUE(CSystem::ReleaseRes(program, 2, FindEmbeddedModule("Orvel")));
        // As the start-up makes it.
        frame = std::make_unique<CountingFrame>();
        ASSERT_TRUE(frame->CreateEx(WS_EX_WINDOWEDGE, nullptr, "Qelvar交易端", kFrameStyle, kRestored, nullptr, 0));
        frame->CenterWindow();
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        title = dynamic_cast<CTitleView*>(frame->GetTitleView());
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return Widget()->windowHandle() && Widget()->windowHandle()->isExposed(); }, kSettleMs));
    }
    void TearDown() override { frame.reset(); }

    QWidget* Widget() const { return qtbridge::WidgetBackend::Of(frame->GetSafeHwnd())->Widget(); }
    CRect Native() const
    {
        const QRect g = Widget()->geometry();
        return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
    bool Agreed() const
    {
        CRect known;
        frame->GetWindowRect(&known);
        return known == Native();
    }
    CRect WorkArea() const
    {
        const QRect g = Widget()->screen()->availableGeometry();
        return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
    bool Maximised() const { return frame->IsZoomed() && Agreed() && screens::Inside(Native(), WorkArea()); }
    bool Restored() const { return !frame->IsZoomed() && Agreed() && Native().Size() == kRestored.Size(); }
    // Waits for the state, then a moment for a window manager's answer.
    bool Settles(const std::function<bool()>& state)
    {
        const bool reached = PumpUntil(state, kSettleMs);
        PumpUntil([] { return false; }, kAnswerMs);
        return reached && state();
    }
    // The middle of one of the title bar's items, on the screen.
    CPoint OnScreen(int item) const
    {
        CRect r(title->FindItem(item)->m_rect);
        title->ClientToScreen(&r);
        return r.CenterPoint();
    }
    // A place on the caption, clear of the logo and the menus.
    CPoint OnCaption() const
    {
        CRect r(title->FindItem(CTitleView::ID_CAPTION)->m_rect);
        title->ClientToScreen(&r);
        return CPoint(r.left + r.Width() / 2, r.CenterPoint().y);
    }
    bool Click(CPoint at) { return realinput::MoveTo(at.x, at.y) && realinput::ClickLeft(); }
    bool DoubleClick(CPoint at) { return realinput::MoveTo(at.x, at.y) && realinput::DoubleClickLeft(); }
    // The screen around the frame, for a person to look at.
    void Picture(const std::string& name)
    {
        if (const std::string path = ScreenPicturePath("frame-" + name); !path.empty())
            Widget()->screen()->grabWindow(0).save(QString::fromStdString(path));
    }

    // The trade area, shown and floating: its window once it is on the
    // screen, else null.
    CFloatView* FloatTradeArea(CTradeMainView*& area)
    {
        area = dynamic_cast<CTradeMainView*>(frame->GetTradeView());
        if (!area)
            return nullptr;
        area->SetVisible(true);
        area->SetFloating(true);
        CFloatView* floating = area->GetFloatView();
        QWidget* widget = floating ? qtbridge::WidgetBackend::Of(floating->GetSafeHwnd())->Widget() : nullptr;
        const bool shown = widget
            && PumpUntil([&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); }, kSettleMs);
        return shown ? floating : nullptr;
    }

    std::unique_ptr<CountingFrame> frame;
    CTitleView* title = nullptr;
};

TEST_F(MainFrameOnX, OpensMaximisedAndItsTitleBarAndEdgeRestoreMaximiseMoveAndSizeIt)
{
    EXPECT_TRUE(Settles([&] { return Maximised(); })) << "at start: " << Text(Native()) << " on " << Text(WorkArea());
    Picture("maximised");

    // The maximise button, twice.
    ASSERT_TRUE(Click(OnScreen(CTitleView::ID_RESTORE)));
    EXPECT_TRUE(Settles([&] { return Restored(); })) << "the button: " << Text(Native());
    Picture("restored");
    ASSERT_TRUE(Click(OnScreen(CTitleView::ID_RESTORE)));
    EXPECT_TRUE(Settles([&] { return Maximised(); })) << "the button again: " << Text(Native());

    // A double click on the caption, twice.
    ASSERT_TRUE(DoubleClick(OnCaption()));
    EXPECT_TRUE(Settles([&] { return Restored(); })) << "a double click: " << Text(Native());
    ASSERT_TRUE(DoubleClick(OnCaption()));
    EXPECT_TRUE(Settles([&] { return Maximised(); })) << "a double click again: " << Text(Native());
    ASSERT_TRUE(DoubleClick(OnCaption()));
    ASSERT_TRUE(Settles([&] { return Restored(); }));

    // The caption, dragged: the frame moves with the pointer (up and to the
    // left, leaving room on the screen to grow it).
    const CRect before = Native();
    const CPoint move(-100, -80);
    int pressed = frame->presses;
    auto hadPress = [&] { return frame->presses > pressed; };
    ASSERT_TRUE(realinput::Drag(OnCaption(), move, hadPress,
                                [&](CPoint step) { return Native().TopLeft() == before.TopLeft() + step; }));
    const CRect moved(before.TopLeft() + move, before.Size());
    EXPECT_TRUE(PumpUntil([&] { return Agreed() && Native() == moved; }, kSettleMs))
        << Text(Native()) << " from " << Text(before);

    // Its bottom right corner: it grows with the pointer, laid out anew.
    const CPoint grow(90, 60);
    auto grown = [&](CPoint by) { return CRect(moved.TopLeft(), moved.BottomRight() + by); };
    pressed = frame->presses;
    ASSERT_TRUE(realinput::Drag(CPoint(moved.right - 2, moved.bottom - 2), grow, hadPress,
                                [&](CPoint step) { return Native() == grown(step); }));
    EXPECT_TRUE(PumpUntil([&] { return Agreed() && Native() == grown(grow); }, kSettleMs))
        << Text(Native()) << " from " << Text(moved);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_TRUE(screens::Inside(client, screens::RectIn(frame->GetStatusView(), frame.get())));
    EXPECT_EQ(screens::RectIn(frame->GetStatusView(), frame.get()).bottom, client.bottom)
        << "the status bar follows the bottom edge";
    Picture("moved-and-sized");
}

// Where a window stands on the screen, as the X server has it.
CRect NativeOf(HWND hwnd)
{
    const QRect g = qtbridge::WidgetBackend::Of(hwnd)->Widget()->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

// The floating trade area moves by its caption and sizes by its corner with
// the real pointer: the window manager's caption and frame where there is
// one, and with none the caption and border the system gives it.
TEST_F(MainFrameOnX, TheFloatingTradeAreaMovesByItsCaptionAndSizesByItsCorner)
{
    CTradeMainView* area = nullptr;
    CFloatView* floating = FloatTradeArea(area);
    ASSERT_NE(floating, nullptr);
    const HWND hwnd = floating->GetSafeHwnd();
    QWidget* widget = qtbridge::WidgetBackend::Of(hwnd)->Widget();
    auto agreed = [&] {
        CRect known;
        floating->GetWindowRect(&known);
        return known == NativeOf(hwnd);
    };
    ASSERT_TRUE(Settles(agreed));
    // A window manager's frame stands around the window, the system's inside.
    const QRect outer = widget->frameGeometry();
    const bool framed = outer.top() < widget->geometry().top();
    const CRect before = NativeOf(hwnd);
    const CPoint caption = framed
        ? CPoint(outer.left() + 100, (outer.top() + widget->geometry().top()) / 2)
        : CPoint(before.left + 100, before.top + core::SystemFrame::kBorder + core::SystemFrame::kCaption / 2);
    Picture("floating");

    // The caption, dragged up and to the left.
    const CPoint move(-100, -80);
    auto pressed = [&] { return framed || (QGuiApplication::mouseButtons() & Qt::LeftButton); };
    ASSERT_TRUE(realinput::Drag(caption, move, pressed,
                                [&](CPoint step) { return NativeOf(hwnd).TopLeft() == before.TopLeft() + step; }));
    const CRect moved(before.TopLeft() + move, before.Size());
    EXPECT_TRUE(PumpUntil([&] { return agreed() && NativeOf(hwnd) == moved; }, kSettleMs))
        << Text(NativeOf(hwnd)) << " from " << Text(before);

    // Its bottom right corner: it grows with the pointer, and the trade
    // area fills it anew.
    const CRect movedOuter(outer.left() + move.x, outer.top() + move.y, outer.right() + 1 + move.x,
                           outer.bottom() + 1 + move.y);
    const CPoint corner = framed ? movedOuter.BottomRight() - CPoint(2, 2) : moved.BottomRight() - CPoint(2, 2);
    const CPoint grow(90, 60);
    auto grown = [&](CPoint by) { return CRect(moved.TopLeft(), moved.BottomRight() + by); };
    ASSERT_TRUE(realinput::Drag(corner, grow, pressed, [&](CPoint step) { return NativeOf(hwnd) == grown(step); }));
    EXPECT_TRUE(PumpUntil([&] { return agreed() && NativeOf(hwnd) == grown(grow); }, kSettleMs))
        << Text(NativeOf(hwnd)) << " from " << Text(moved);
    CRect client;
    floating->GetClientRect(&client);
    EXPECT_EQ(screens::RectIn(area, floating), client) << "the trade area fills the floating window";
    Picture("floating-moved-and-sized");
}

// F12 in the floating trade area hides it (once an account is logged in;
// the test hides it as F12 does then), and the keyboard is the frame's
// again (its quote area's), not the root window's: what the trader types
// next reaches the terminal.
TEST_F(MainFrameOnX, HidingTheFloatingTradeAreaGivesTheFrameTheKeyboard)
{
    CTradeMainView* area = nullptr;
    CFloatView* floating = FloatTradeArea(area);
    ASSERT_NE(floating, nullptr);
    QWidget* widget = qtbridge::WidgetBackend::Of(floating->GetSafeHwnd())->Widget();
    floating->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return widget->isActiveWindow(); }, kSettleMs)) << "the floating area has the keyboard";

    area->SetVisible(false);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_TRUE(PumpUntil([&] { return Widget()->isActiveWindow(); }, kSettleMs)) << "the frame has the keyboard";
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == frame->GetSafeHwnd() || ::IsChild(frame->GetSafeHwnd(), focus));
}

} // namespace
