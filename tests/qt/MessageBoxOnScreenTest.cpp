// Message boxes that say little keep their caption whole on a desktop's
// title bar: off screen the box leaves room beside its caption for a title
// bar's buttons on both sides; on a real X server under a window manager
// (tests/on-x.sh) the caption drawn on the frame is as whole as on a wide
// box's frame. A widened box keeps its whole frame on its screen.

#include "platform/qt/Button.h"
#include "platform/qt/CaptionedMessageBox.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Rect.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/Pump.h"
#include "tests/qt/KeyboardOwner.h"
#include "tests/support/RealInput.h"
#include "tests/support/ScreenPicture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using qtbridge::GbkText;

// The captions the trade views put on boxes of a line or a word.
const char* const kCaptions[] = {"平仓提示", "修改密码", "撤单提示"};
const char* const kShortText = "已成交";
// A text that makes a box wide.
const char* const kLongText = "该委托已全部成交，不能撤单。请刷新当日委托后再查看委托状态。";
// The smallest button a title bar usually has, and how many sit on its
// busier side (minimise, maximise, close).
constexpr int kSmallestButton = 16;
constexpr int kButtonsPerSide = 3;

// How often the open box is looked at, and how many looks it gets.
constexpr uint32_t kLookMs = 50;
constexpr int kMaxLooks = 100;

TEST(CaptionedMessageBox, LeavesRoomBesideItsCaptionForTheTitleBarsButtons)
{
    for (const char* caption : kCaptions) {
        qtbridge::CaptionedMessageBox box(QMessageBox::Warning, GbkText::ToQString(caption),
                                          GbkText::ToQString(kShortText), nullptr);
        box.addButton(QMessageBox::Ok);
        box.show();
        QApplication::processEvents();
        QFont title = QApplication::font("QMdiSubWindowTitleBar");
        title.setBold(true);
        const int words = QFontMetrics(title).horizontalAdvance(GbkText::ToQString(caption));
        EXPECT_GE(box.width(), words + 2 * kButtonsPerSide * kSmallestButton) << caption;
        box.hide();
    }
}

// The pixels of a frame's title bar that are not its background (each row's
// commonest colour): the caption's and the decorations' ink.
int TitleInk(const QImage& frame, int barHeight)
{
    int ink = 0;
    for (int y = 1; y < barHeight; ++y) {
        QHash<QRgb, int> colours;
        for (int x = 0; x < frame.width(); ++x)
            ++colours[frame.pixel(x, y) & 0xFFFFFF];
        int most = 0;
        for (int count : colours)
            most = std::max(most, count);
        ink += frame.width() - most;
    }
    return ink;
}

// Shows a box through MessageBox and grabs its frame from the screen once a
// window manager has framed it and the frame has settled (two grabs alike);
// an empty picture when no manager frames it.
QImage FramedBox(const char* caption, const char* text, int& barHeight)
{
    QImage picture;
    QImage previous;
    int looks = 0;
    core::EventLoop& loop = core::EventLoop::Current();
    core::EventLoop::TimerId timer = loop.StartTimer(kLookMs, true, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->text() != GbkText::ToQString(text))
            return;
        const QWindow* window = box->windowHandle();
        const int bar = window ? window->frameMargins().top() : 0;
        // Framed: the manager's margins are known and the frame stands above
        // the box (on a busy machine the margins come before the frame's
        // place does, and a grab then shows the box without its bar).
        const QRect frame = box->frameGeometry();
        const bool framed = window && window->isExposed() && bar > 0 && box->isActiveWindow()
            && box->geometry().top() - frame.top() >= bar;
        if (framed) {
            const QImage now = box->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
            // Settled: two grabs alike, with the bar drawn.
            if (!previous.isNull() && now == previous && TitleInk(now, bar) > 0) {
                picture = now;
                barHeight = bar;
            }
            previous = now;
        }
        if (!picture.isNull() || ++looks >= kMaxLooks)
            box->done(0);
    });
    MessageBox(nullptr, text, caption, MB_ICONEXCLAMATION);
    loop.StopTimer(timer);
    return picture;
}

TEST(MessageBoxOnScreen, ANarrowBoxShowsItsCaptionWholeOnTheFrame)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
    for (const char* const& caption : kCaptions) {
        int narrowBar = 0;
        int wideBar = 0;
        const QImage narrow = FramedBox(caption, kShortText, narrowBar);
        const QImage wide = FramedBox(caption, kLongText, wideBar);
        if (narrow.isNull() || wide.isNull())
            GTEST_SKIP() << "no window manager frames the boxes";
        ASSERT_EQ(narrowBar, wideBar);
        // For a person to look at: the frame as the desktop drew it.
        if (const std::string path = ScreenPicturePath("msgbox-" + std::to_string(&caption - kCaptions)); !path.empty())
            narrow.save(QString::fromStdString(path));
        // The same caption and buttons: the same ink, give or take the
        // smoothing of glyphs at other places.
        const int narrowInk = TitleInk(narrow, narrowBar);
        const int wideInk = TitleInk(wide, wideBar);
        EXPECT_GE(narrowInk, wideInk * 9 / 10) << caption << ": " << narrowInk << " against " << wideInk;
    }
}

// Where a box over `owner` (as MessageBox makes it) stands once it has
// settled: framed by the window manager where there is one (else after a
// while), and in the same place at a few looks in a row. Its frame and the
// room of its screen.
struct Placed {
    QRect frame;
    QRect room;
};

Placed PlacedBox(CWnd& owner, const std::string& caption, const char* text, const std::string& picture)
{
    // How long the frame must stay where it is, and how long a box still
    // without a frame waits for one (no window manager frames it).
    constexpr std::chrono::milliseconds kStill {250};
    constexpr std::chrono::milliseconds kUnframed {500};
    qtbridge::WidgetBackend* backend = qtbridge::WidgetBackend::Of(owner.GetSafeHwnd());
    qtbridge::CaptionedMessageBox box(QMessageBox::Warning, GbkText::ToQString(caption.c_str()),
                                      GbkText::ToQString(text), backend ? backend->Widget()->window() : nullptr);
    box.addButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.open();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point shown = Clock::now();
    Clock::time_point since = shown;
    QRect previous;
    PumpUntil([&] {
        const QWindow* window = box.windowHandle();
        const bool framed = window && window->frameMargins().top() > 0 && box.isActiveWindow();
        const QRect frame = box.frameGeometry();
        const Clock::time_point now = Clock::now();
        if (!box.isVisible() || frame != previous)
            since = now;
        previous = frame;
        return now - since >= kStill && (framed || now - shown >= kUnframed);
    });
    const Placed placed {box.frameGeometry(), box.screen()->availableGeometry()};
    // For a person to look at: the screen around the box (under a window
    // manager, the frame too), or the box alone off screen.
    if (const std::string path = picture.empty() ? std::string() : ScreenPicturePath("msgbox-" + picture, "offscreen");
        !path.empty()) {
        const QPixmap shot = QGuiApplication::platformName() == "xcb"
            ? box.screen()->grabWindow(0, placed.room.x(), placed.frame.y(), placed.room.width(), placed.frame.height())
            : box.grab();
        shot.save(QString::fromStdString(path));
    }
    box.done(0);
    return placed;
}

std::string Shown(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

// A box widened for its caption stands whole on its screen, frame and all:
// over a window at the screen's left or right edge (the box is centred on
// it, then grows), and with a caption longer than the screen is wide.
TEST(MessageBoxOnScreen, AWidenedBoxKeepsItsWholeFrameOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    constexpr int kOwnerWidth = 120;
    constexpr int kOwnerHeight = 100;
    std::string longCaption;
    for (int i = 0; i < 60; ++i)
        longCaption += "撤单提示";   // 240 characters
    const struct {
        const char* where;
        int ownerLeft;
        std::string caption;
        const char* picture;
    } cases[] = {
        {"at the left edge", screen.left(), "撤单提示", "left-edge"},
        {"at the right edge", screen.right() + 1 - kOwnerWidth, "撤单提示", "right-edge"},
        {"a long caption", screen.center().x() - kOwnerWidth / 2, longCaption, "long-caption"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        CWnd owner;
        const int top = screen.center().y() - kOwnerHeight / 2;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE,
                                   CRect(c.ownerLeft, top, c.ownerLeft + kOwnerWidth, top + kOwnerHeight), nullptr, 0));
        const Placed placed = PlacedBox(owner, c.caption, kShortText, c.picture);
        owner.DestroyWindow();
        ASSERT_FALSE(placed.frame.isNull());
        EXPECT_TRUE(placed.room.contains(placed.frame)) << Shown(placed.frame) << " on " << Shown(placed.room);
    }
}

// Return and Esc reach a message box as soon as it opens over an active
// window, without a click on it first.
TEST(MessageBoxOnScreen, ABoxTakesTheKeyboardWhenItOpens)
{
    if (QGuiApplication::platformName() != "xcb" || !realinput::Available())
        GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb) and xdotool";
    KeyboardOwner owner;
    ASSERT_TRUE(owner.Ready());
    for (const BoxKey& c : kBoxKeys) {
        SCOPED_TRACE(c.key);
        auto box = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
        KeyWhenShown key(c.key, [&] { return box() && box()->windowHandle() && box()->windowHandle()->isExposed(); },
                         [&] {
                             if (box())
                                 box()->done(0);
                         });
        const int answer = MessageBox(owner.m_wnd.GetSafeHwnd(), kShortText, "撤单提示", MB_OKCANCEL | MB_ICONQUESTION);
        EXPECT_TRUE(key.typed);
        EXPECT_FALSE(key.gaveUp) << "the key never reached the box";
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(owner.Active()) << "the owner has the keyboard back";
    }
}

// Saves the whole screen where a person looks at the tests' screens.
void ScreenPicture(QScreen* screen, const std::string& picture)
{
    if (!screen || !OnX())
        return;
    if (const std::string path = ScreenPicturePath(picture); !path.empty())
        screen->grabWindow(0).save(QString::fromStdString(path));
}

// A result box that opens over a window still waiting for the trader (the
// next order's confirmation box, or a dialog), from that window's loop as
// an order's answer does, and owned by the window the order came from:
// it takes Return as it opens, and once it closes the keyboard is the
// waiting window's again, so Return and Esc answer it without a click.
// Off screen too, with the boxes and dialogs really shown.
TEST(MessageBoxOnScreen, ABoxOverABoxOrADialogTakesTheKeyboardAndGivesItBack)
{
    if (OnX() && !realinput::Available())
        GTEST_SKIP() << "needs xdotool on an X server";
    struct ShownModals {
        ShownModals() { CTestHooks::ShowModalsOffScreen(true); }
        ~ShownModals() { CTestHooks::ShowModalsOffScreen(false); }
    } shownModals;
    constexpr UINT kConfirm = 12410;
    CDialogTemplate confirm(kConfirm, 160, 70, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU, "下单确认");
    confirm.Add({UINT(IDOK), "Button", "确定", 10, 40, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP})
        .Add({UINT(IDCANCEL), "Button", "取消", 70, 40, 50, 14, BS_PUSHBUTTON | WS_TABSTOP});
    CDialogTemplates::Register(AfxGetResourceHandle(), confirm);
    const char* const kQuestion = "确定买入 CL 1 手？";
    const char* const kResult = "委托已提交";
    const QString question = GbkText::ToQString(kQuestion);
    const QString result = GbkText::ToQString(kResult);
    // The box saying the text, once it shows and has the keyboard.
    auto boxSaying = [](const QString& text) -> QMessageBox* {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const bool shown = box && box->text() == text && box->windowHandle() && box->windowHandle()->isExposed()
            && box->isActiveWindow();
        return shown ? box : nullptr;
    };
    KeyboardOwner owner;
    ASSERT_TRUE(owner.Ready());
    const HWND from = owner.m_wnd.GetSafeHwnd();
    for (const bool underDialog : {false, true}) {
        for (const BoxKey& c : kBoxKeys) {
            SCOPED_TRACE(std::string(underDialog ? "over a dialog, " : "over a box, ") + c.key);
            CDialog dialog(kConfirm, &owner.m_wnd);
            auto waitingShown = [&] {
                if (!underDialog)
                    return boxSaying(question) != nullptr;
                QWidget* window = dialog.GetSafeHwnd() ? qtbridge::WidgetBackend::Of(dialog.GetSafeHwnd())->Widget() : nullptr;
                return window && window->windowHandle() && window->windowHandle()->isExposed()
                    && window->isActiveWindow() && !QApplication::activeModalWidget();
            };
            // The result box opens once the waiting window shows. A box or
            // dialog still open after a while is closed by the test.
            bool opened = false;
            bool closed = false;
            bool resultClosedByTest = false;
            bool waitingClosedByTest = false;
            auto closeModal = [](bool& flag) {
                flag = true;
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->done(0);
            };
            int resultAnswer = 0;
            core::EventLoop& loop = core::EventLoop::Current();
            const core::EventLoop::TimerId opener = loop.StartTimer(kLookMs, true, [&] {
                if (opened || !waitingShown())
                    return;
                opened = true;
                resultAnswer = MessageBox(from, kResult, "委托提示", MB_OK | MB_ICONINFORMATION);
                closed = true;
            });
            // For a person to look at: the screen with both, before Return.
            auto resultShown = [&, picture = std::string(underDialog ? "over-dialog" : "over-box")]() mutable {
                QMessageBox* box = boxSaying(result);
                if (box && !picture.empty()) {
                    ScreenPicture(box->screen(), "msgbox-" + picture);
                    picture.clear();
                }
                return box != nullptr;
            };
            KeyWhenShown resultKey("Return", resultShown, [&] {
                if (!closed)
                    closeModal(resultClosedByTest);
            });
            KeyWhenShown waitingKey(c.key, [&] { return closed && waitingShown(); }, [&] {
                closeModal(waitingClosedByTest);
                if (dialog.GetSafeHwnd())
                    dialog.EndDialog(IDABORT);
            });
            const int answer = underDialog
                ? int(dialog.DoModal())
                : MessageBox(from, kQuestion, "下单确认", MB_OKCANCEL | MB_ICONQUESTION);
            loop.StopTimer(opener);
            EXPECT_TRUE(closed) << "the result box never opened";
            EXPECT_FALSE(resultClosedByTest) << "Return never reached the result box";
            EXPECT_EQ(resultAnswer, IDOK);
            EXPECT_FALSE(waitingClosedByTest) << "the key never reached the window under the result box";
            EXPECT_EQ(answer, c.answer);
            EXPECT_TRUE(owner.Active()) << "the owner has the keyboard back";
        }
    }
}

} // namespace
