#include "platform/qt/Button.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Gbk.h"
#include "platform/core/WinApi.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "tests/qt/KeyboardOwner.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

enum : UINT {
    kLogin = 12400,
    kAccount = 12401,
};

// How often the running dialog is looked at, and how many looks it gets
// before the test gives up and closes it.
constexpr uint32_t kLookMs = 50;
constexpr int kMaxLooks = 100;

// A dialog on a real X server (run by ctest through tests/on-x.sh, else
// skipped): what the user sees while the modal loop runs is the template's
// caption, the dialog face and its controls, not an empty black window.
class DialogOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
        CDialogTemplate login(kLogin, 160, 70, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU, "交易登入");
        login.Add({kAccount, "Edit", "F80001", 10, 10, 100, 12, WS_BORDER | WS_TABSTOP})
            .Add({UINT(IDOK), "Button", "登入", 10, 40, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP})
            .Add({UINT(IDCANCEL), "Button", "取消", 70, 40, 50, 14, BS_PUSHBUTTON | WS_TABSTOP});
        CDialogTemplates::Register(AfxGetResourceHandle(), login);
    }
};

// What the X server holds for the window: its pixels as drawn there.
QImage OnScreen(QWidget* window)
{
    QScreen* screen = window->screen();
    return screen ? screen->grabWindow(window->winId()).toImage() : QImage();
}

bool Shows(const QImage& image)
{
    if (image.isNull())
        return false;
    int black = 0;
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            black += p == 0;
            white += p == 0xFFFFFF;
        }
    // Mostly the face colour, with the white of the edit field in it.
    return black < image.width() * image.height() / 4 && white > 0;
}

TEST_F(DialogOnScreen, AModalDialogIsDrawnWhileItsLoopRuns)
{
    CDialog dialog(kLogin);
    int looks = 0;
    bool drawn = false;
    QString title;
    QMargins frame;
    core::EventLoop& loop = core::EventLoop::Current();
    core::EventLoop::TimerId timer = loop.StartTimer(kLookMs, true, [&] {
        if (!dialog.GetSafeHwnd())
            return;
        QWidget* window = qtbridge::WidgetBackend::Of(dialog.GetSafeHwnd())->Widget();
        title = window->windowTitle();
        drawn = window->windowHandle() && window->windowHandle()->isExposed() && Shows(OnScreen(window));
        if (drawn)
            frame = window->windowHandle()->frameMargins();
        if (drawn || ++looks >= kMaxLooks)
            dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    loop.StopTimer(timer);
    EXPECT_TRUE(drawn) << "looked " << looks << " times";
    // Whatever frame a window manager draws, nothing more under the bottom
    // edge than beside it: no handle or grips for a dialog nobody sizes.
    EXPECT_LE(frame.bottom(), frame.left()) << "frame " << frame.left() << "," << frame.top() << ","
                                            << frame.right() << "," << frame.bottom();
    EXPECT_EQ(title, QString::fromUtf8("\xe4\xba\xa4\xe6\x98\x93\xe7\x99\xbb\xe5\x85\xa5"));
}

// Return and Esc reach a modal dialog as soon as it opens, without a click
// on it first.
TEST_F(DialogOnScreen, AModalDialogTakesTheKeyboardWhenItOpens)
{
    if (!realinput::Available())
        GTEST_SKIP() << "needs xdotool";
    KeyboardOwner owner;
    ASSERT_TRUE(owner.Ready());
    for (const BoxKey& c : kBoxKeys) {
        SCOPED_TRACE(c.key);
        CDialog dialog(kLogin, &owner.m_wnd);
        auto shown = [&] {
            const QWindow* window = dialog.GetSafeHwnd()
                ? qtbridge::WidgetBackend::Of(dialog.GetSafeHwnd())->Widget()->windowHandle()
                : nullptr;
            return window && window->isExposed();
        };
        KeyWhenShown key(c.key, shown, [&] { dialog.EndDialog(IDABORT); });
        EXPECT_EQ(dialog.DoModal(), c.answer);
        EXPECT_TRUE(key.typed);
        EXPECT_FALSE(key.gaveUp) << "the key never reached the dialog";
        EXPECT_TRUE(owner.Active()) << "the owner has the keyboard back";
    }
}

// The export's save dialog in its detail view, over a folder with a folder
// and a workbook in it: the type column speaks the program's language
// ("文件夹", "XLS 文件", not "Folder"), and the dates show whole, not
// "17 Dec…:03:06". A picture of it for the screens label.
TEST_F(DialogOnScreen, TheSaveDialogNamesTypesAndShowsDatesWhole)
{
    TempFolder folder;
    // Names on the disk are UTF-8.
    std::filesystem::create_directory(folder.File(core::gbk::ToUtf8("记录")));
    std::ofstream(folder.File(core::gbk::ToUtf8("持仓记录.xls"))) << "x";
    QStringList types;
    QStringList dates;
    int dateRoom = 0;
    int dateNeeds = 0;
    int looks = 0;
    // The dialog runs a loop of Qt's own: a Qt timer looks at it.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->setViewMode(QFileDialog::Detail);
        auto* tree = dialog->findChild<QTreeView*>();
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (!tree || !model || !tree->isVisible())
            return;
        const QModelIndex root = tree->rootIndex();
        const bool loaded = model->rowCount(root) == 2;
        if (!loaded && ++looks < kMaxLooks)
            return;
        // The model's columns: name, size, type, date.
        constexpr int kTypeColumn = 2;
        constexpr int kDateColumn = 3;
        for (int row = 0; row < model->rowCount(root); ++row) {
            types << model->index(row, kTypeColumn, root).data().toString();
            const QString date = model->index(row, kDateColumn, root).data().toString();
            dates << date;
            dateNeeds = std::max(dateNeeds, tree->fontMetrics().horizontalAdvance(date));
        }
        // What shows of the column in the view.
        const int left = tree->header()->sectionViewportPosition(kDateColumn);
        dateRoom = std::min(left + tree->header()->sectionSize(kDateColumn), tree->viewport()->width()) - left;
        if (const std::string path = ScreenPicturePath("save-dialog"); !path.empty())
            dialog->grab().save(QString::fromStdString(path));
        dialog->reject();
    });
    timer.start(int(kLookMs));
    CFileDialog save(FALSE, "xls", folder.File("持仓记录.xls").c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Excel 文件(*.xls)|*.xls|所有文件(*.*)|*.*||", nullptr);
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    timer.stop();
    using qtbridge::GbkText;
    types.sort();
    QStringList named {GbkText::ToQString("文件夹"), GbkText::ToQString("XLS 文件")};
    named.sort();
    EXPECT_EQ(types.join(QLatin1String(", ")).toStdString(), named.join(QLatin1String(", ")).toStdString());
    // A section's text has a little margin on both sides.
    EXPECT_GT(dateRoom, dateNeeds) << dates.join(QLatin1String(", ")).toStdString();
}

} // namespace
