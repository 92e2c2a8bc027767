/*
 * Checks which top-level window is active and which control has the focus when tips and tool
 * windows appear over a frame. The fixture shows a frame and gives it the focus; each test then
 * opens a second window and compares Qt's view, activeWindow and focusWidget, with CWnd::GetFocus.
 * Activation reaches Qt through events, so the tests call processEvents after a change and before
 * looking at its effect.
 */
#include "platform/qt/ControlWnd.h"
#include "platform/qt/Edit.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/WinApi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Null when the window has no backend, for instance before it is created.
QWidget* WidgetOf(CWnd& wnd)
{
    qtbridge::WidgetBackend* backend = qtbridge::WidgetBackend::Of(wnd.GetSafeHwnd());
    return backend ? backend->Widget() : nullptr;
}

// A key as the window system hands it to the active window's focus widget.
void Press(QWidget* target, int key, const QString& text)
{
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The frame is active and focused when a test body starts, which both tests take as their starting
// point.
class FocusWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
        frame.SetFocus();
        QApplication::processEvents();
    }

    CWnd frame;
};

TEST_F(FocusWindowTest, ATipIsShownWithoutTakingTheFocus)
{
    // If the frame were not active to begin with, the later checks that it stays active would
    // prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), WidgetOf(frame));
    CWnd tip;
    ASSERT_TRUE(tip.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, nullptr, "", WS_POPUP,
                             RECT{50, 50, 150, 70}, nullptr, 0));
    tip.ShowWindow(SW_SHOWNOACTIVATE);
    QApplication::processEvents();
    QWidget* widget = WidgetOf(tip);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    // The attribute keeps showing the tip from activating it; the flag below also tells the window
    // system to refuse it the focus later on.
    EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(widget->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(QApplication::activeWindow(), WidgetOf(frame));
    EXPECT_EQ(CWnd::GetFocus(), &frame);
    // Even asked for the focus, it does not become the active window.
    tip.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), WidgetOf(frame));
    tip.DestroyWindow();
}

TEST_F(FocusWindowTest, AnOwnedToolWindowKeepsTheFocusWhileTypedInto)
{
    CWnd tool;
    ASSERT_TRUE(tool.CreateEx(WS_EX_TOOLWINDOW, nullptr, "tool", WS_POPUP | WS_CAPTION, RECT{200, 150, 380, 280},
                              &frame, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{4, 4, 150, 24}, &tool, 1));
    tool.ShowWindow(SW_SHOW);
    // The user has gone back to the frame since the window was shown.
    WidgetOf(frame)->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), WidgetOf(frame));
    // The edit sits in a window that is not active, so giving it the focus has to activate the
    // tool window too; otherwise keys would still go to the frame.
    edit.SetFocus();
    QApplication::processEvents();

    QWidget* toolWidget = WidgetOf(tool);
    ASSERT_NE(toolWidget, nullptr);
    EXPECT_EQ(toolWidget->windowType(), Qt::Tool);
    EXPECT_EQ(toolWidget->parentWidget(), WidgetOf(frame));   // owned: stays over the frame
    EXPECT_EQ(QApplication::activeWindow(), toolWidget);
    // Keys are sent to the widget that Qt itself calls focused, not to the edit's own, so a focus
    // kept in the wrong place shows up as missing text.
    QWidget* typedInto = QApplication::focusWidget();
    ASSERT_NE(typedInto, nullptr);
    // For digits the Qt key code equals the character code, so one value serves for both.
    for (QChar c : QString("60"))
        Press(typedInto, c.unicode(), QString(c));
    QApplication::processEvents();
    std::string text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "60");
    // Checked again after typing, as handling a key must not pass the focus back to the frame.
    EXPECT_EQ(CWnd::GetFocus(), &edit);
    EXPECT_EQ(QApplication::activeWindow(), toolWidget);
    tool.DestroyWindow();
}

}
