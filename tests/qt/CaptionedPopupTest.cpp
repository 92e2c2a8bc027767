/*
 * Checks that a captioned pop-up window and the Qt widget behind it stay in step. State changes
 * and closes that come from the Qt side must reach the window as system commands, which it can
 * pass on or swallow. A child moved between parents must keep its geometry, focus and visibility.
 * Popup records the commands, Plain supplies ordinary windows, and WidgetOf leads from a window to
 * its widget so that both sides can be compared.
 */
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/WinApi.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Pop-up, visible, caption, system menu, sizing border, minimise and
// maximise boxes: a window the trade area floats in.
constexpr DWORD kCaptionedPopup = 0x90CF0000;

// A captioned pop-up that records its system commands and passes them on
// only when told to.
class Popup : public CWnd {
public:
    explicit Popup(CWnd* owner = nullptr)
    {
        CreateEx(0, nullptr, "popup", kCaptionedPopup, RECT{100, 100, 500, 400}, owner, 0);
    }
    std::vector<UINT> commands;
    // While false, the command stops here and the default handling never runs, as when a program
    // refuses it.
    bool passOn = false;

protected:
    void OnSysCommand(UINT id, LPARAM lParam) override
    {
        // The system uses the low four bits of the id for itself, so they are masked off before
        // comparing: 0xF012 is recorded as 0xF010.
        commands.push_back(id & 0xFFF0);
        if (passOn)
            CWnd::OnSysCommand(id, lParam);
    }
    // The base class is not called, so the window outlives WM_CLOSE and the tests can go on using
    // it.
    void OnClose() override { ++closes; }

public:
    int closes = 0;
};

class Plain : public CWnd {
public:
    Plain(CWnd* parent, DWORD style, const RECT& rect)
    {
        // For a child this argument is its control id, here 5; for other windows it is a menu
        // handle and must be 0.
        CreateEx(0, nullptr, "plain", style, rect, parent, parent && (style & WS_CHILD) ? 5 : 0);
    }
};

// Null when the window has no widget backend, so tests that use the widget directly check it
// first.
QWidget* WidgetOf(CWnd& wnd)
{
    qtbridge::WidgetBackend* backend = qtbridge::WidgetBackend::Of(wnd.GetSafeHwnd());
    return backend ? backend->Widget() : nullptr;
}

} // namespace

TEST(CaptionedPopup, CaptionButtonsArriveAsSystemCommandsBeforeTheStateChanges)
{
    struct Case {
        Qt::WindowState from;   // where the window starts (through the window's own ShowWindow)
        Qt::WindowState asked;  // what the window manager does
        UINT command;
    };
    const Case cases[] = {
        {Qt::WindowNoState, Qt::WindowMinimized, SC_MINIMIZE},
        {Qt::WindowNoState, Qt::WindowMaximized, SC_MAXIMIZE},
        {Qt::WindowMaximized, Qt::WindowNoState, SC_RESTORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        for (bool passOn : {false, true}) {
            Popup popup;
            QWidget* widget = WidgetOf(popup);
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(widget->windowFlags() & Qt::WindowMinimizeButtonHint);
            EXPECT_TRUE(widget->windowFlags() & Qt::WindowMaximizeButtonHint);
            // Maximised through ShowWindow and not by a command, so the list of commands is still
            // empty when the window manager acts.
            if (c.from == Qt::WindowMaximized)
                popup.ShowWindow(SW_SHOWMAXIMIZED);
            const bool wasZoomed = popup.IsZoomed();

            popup.passOn = passOn;
            // What the window manager does: the native window changes and
            // the widget hears of it from the platform.
            widget->windowHandle()->setWindowStates(c.asked);
            CTestHooks::Pump(20);
            // Exactly one command, also when it is passed on: the state change made by the default
            // handling must not come back as a second one.
            ASSERT_EQ(popup.commands, std::vector<UINT>{c.command});
            if (!passOn) {
                // Kept as it was, on both sides.
                EXPECT_EQ(bool(popup.IsZoomed()), wasZoomed);
                EXPECT_FALSE(popup.IsIconic());
                EXPECT_EQ(widget->windowState(), c.from);
                continue;
            }
            EXPECT_EQ(bool(popup.IsIconic()), c.asked == Qt::WindowMinimized);
            // Restoring from maximised asks for Qt::WindowNoState, so both flags are expected to
            // be false there.
            EXPECT_EQ(bool(popup.IsZoomed()), c.asked == Qt::WindowMaximized);
            EXPECT_EQ(widget->windowState(), c.asked);
        }
    }
}

TEST(CaptionedPopup, CloseAsksTheWindowAndAKeyMenuNeedsNoHandling)
{
    Popup popup;
    QWidget* widget = WidgetOf(popup);
    ASSERT_NE(widget, nullptr);
    // The Qt close arrives as SC_CLOSE. It is swallowed this time, so the window stays and OnClose
    // is not reached.
    widget->close();
    EXPECT_EQ(popup.commands, std::vector<UINT>{SC_CLOSE});
    EXPECT_TRUE(::IsWindow(popup.GetSafeHwnd()));
    EXPECT_EQ(popup.closes, 0);

    popup.passOn = true;
    widget->close();
    EXPECT_EQ(popup.closes, 1); // the default turns it into WM_CLOSE
    // passOn is still set, so this goes to the default handling, which must neither close nor
    // minimise the window.
    popup.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_TRUE(::IsWindow(popup.GetSafeHwnd()));
    EXPECT_FALSE(popup.IsIconic());
}

TEST(CaptionedPopup, AChildMovesIntoAPopupAndBackWithItsGeometryFocusAndVisibility)
{
    Plain frame(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 400});
    Plain area(&frame, WS_CHILD | WS_VISIBLE, RECT{0, 200, 600, 400});
    Plain field(&area, WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 30});
    // Created without WS_VISIBLE; the moves must not show it along with its visible sibling.
    Plain hidden(&area, WS_CHILD, RECT{10, 40, 110, 60});
    field.SetFocus();
    Popup popup(&frame);

    // There and back: first into the pop-up, then home to the frame, with the same expectations
    // after each move.
    for (CWnd* target : {static_cast<CWnd*>(&popup), static_cast<CWnd*>(&frame)}) {
        area.SetParent(target);
        EXPECT_EQ(area.GetParent(), target);
        EXPECT_EQ(WidgetOf(area)->parentWidget(), WidgetOf(*target));
        CRect rect;
        area.GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates. In the new parent's client coordinates the
        // rectangle must be the one the child was created with, even though the pop-up is only 400
        // wide and the child 600.
        target->ScreenToClient(&rect);
        EXPECT_EQ(rect, CRect(0, 200, 600, 400));
        // QRect takes width and height where RECT takes right and bottom, so a bottom of 400 with
        // a top of 200 becomes a height of 200.
        EXPECT_EQ(WidgetOf(area)->geometry(), QRect(0, 200, 600, 200));
        EXPECT_EQ(::GetFocus(), field.GetSafeHwnd());
        // Qt keeps a focus widget for each top-level window, so the new one has to learn of the
        // field as well.
        EXPECT_EQ(WidgetOf(*target)->window()->focusWidget(), WidgetOf(field));
        EXPECT_TRUE(WidgetOf(area)->isVisible());
        EXPECT_TRUE(WidgetOf(field)->isVisible());
        EXPECT_FALSE(WidgetOf(hidden)->isVisible());
    }
}

TEST(CaptionedPopup, AShownChildOfAHiddenWindowShowsWithItsNewParent)
{
    Plain frame(nullptr, WS_POPUP, RECT{0, 0, 600, 400});
    // Has the visible style but cannot be seen yet, as the frame is hidden.
    Plain area(&frame, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200});
    Popup popup(&frame);
    area.SetParent(&popup);
    EXPECT_TRUE(WidgetOf(area)->isVisible());
    // Back under the hidden frame the child disappears but keeps its own visible style, so showing
    // the frame alone brings it back.
    area.SetParent(&frame);
    EXPECT_FALSE(WidgetOf(area)->isVisible());
    frame.ShowWindow(SW_SHOW);
    EXPECT_TRUE(WidgetOf(area)->isVisible());
}
