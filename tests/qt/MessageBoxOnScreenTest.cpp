// Message boxes that say little keep their caption whole on a desktop's
// title bar: off screen the box leaves room beside its caption for a title
// bar's buttons on both sides; on a real X server under a window manager
// (tests/on-x.sh) the caption drawn on the frame is as whole as on a wide
// box's frame.

#include "platform/qt/CaptionedMessageBox.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/MessageBox.h"

#include "platform/core/EventLoop.h"
#include "platform/core/WinApi.h"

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
#include <cstdlib>
#include <filesystem>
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
        if (const char* folder = std::getenv("ORVEL_SCREENS_DIR"); folder && *folder) {
            const char* tag = std::getenv("ORVEL_SCREENS_TAG");
            std::filesystem::create_directories(folder);
            const std::string name = std::string(tag && *tag ? tag : "on_x") + "-msgbox-"
                + std::to_string(&caption - kCaptions) + ".png";
            narrow.save(QString::fromStdString((std::filesystem::path(folder) / name).string()));
        }
        // The same caption and buttons: the same ink, give or take the
        // smoothing of glyphs at other places.
        const int narrowInk = TitleInk(narrow, narrowBar);
        const int wideInk = TitleInk(wide, wideBar);
        EXPECT_GE(narrowInk, wideInk * 9 / 10) << caption << ": " << narrowInk << " against " << wideInk;
    }
}

} // namespace
