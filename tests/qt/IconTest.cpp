/*
 * Checks that icons registered for a module under a numeric id are found again as handles, and
 * that a dialog and an icon static in it show them. The pictures are one-colour PNGs made in
 * memory, so the right icon can be told from a pixel. Icons and dialog templates are registered
 * through static calls, which have to come before the lookup or the dialog that uses them.
 */
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Icon.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "tests/support/TempFolder.h"

#include "platform/core/WinApi.h"

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A 32 x 32 PNG of one colour.
QByteArray SolidPng(QRgb colour)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

constexpr int kIcon = 128;
constexpr UINT kIconDialog = 31990;

} // namespace

TEST(Icon, ModulesIconsAreFoundByIdWithTheProgramsAsFallback)
{
    const HINSTANCE main = CDialogTemplates::MainModule();
    const HINSTANCE plugin = CDialogTemplates::RegisterModule("IconPlugin.dll");
    EXPECT_EQ(LoadIcon(plugin, 4321), nullptr);
    EXPECT_FALSE(CIconResources::Register(main, kIcon, "not a picture", 13));

    const QByteArray red = SolidPng(qRgb(200, 0, 0));
    ASSERT_TRUE(CIconResources::Register(main, kIcon, red.constData(), size_t(red.size())));
    const HICON programs = LoadIcon(nullptr, kIcon);
    ASSERT_NE(programs, nullptr);
    EXPECT_EQ(LoadIcon(plugin, kIcon), programs) << "the program's icon, found from any module";
    EXPECT_EQ(LoadIcon(main, kIcon), programs) << "one shared handle";

    const QByteArray blue = SolidPng(qRgb(0, 0, 200));
    ASSERT_TRUE(CIconResources::Register(plugin, kIcon, blue.constData(), size_t(blue.size())));
    EXPECT_NE(LoadIcon(plugin, kIcon), programs) << "a module's own icon first";
}

// The icon a window is given shows as its window icon, and an icon static
// draws the icon its text names.
TEST(Icon, WindowsAndIconStaticsShowTheirIcon)
{
    CTestHooks::Reset();
    const QByteArray red = SolidPng(qRgb(200, 0, 0));
    // Registered here again so that this test does not depend on the one above having run.
    ASSERT_TRUE(CIconResources::Register(CDialogTemplates::MainModule(), kIcon, red.constData(), size_t(red.size())));
    const HICON icon = LoadIcon(nullptr, kIcon);

    CDialogTemplate about(kIconDialog, 100, 60, "微软雅黑", 10, WS_POPUP | WS_CAPTION, "图标");
    // The text "#128" is the id in kIcon written out as a string, so the two have to change
    // together.
    about.Add(TDialogItem::Control(0xFFFF, "#128", "Static", SS_ICON, 4, 4, 20, 20));
    CDialogTemplates::Register(CDialogTemplates::MainModule(), about);

    TempFolder pictures;
    const std::string path = pictures.File("icon.png");
    bool iconShown = false;
    // Queued before DoModal, because the answer needs the dialog to be up: only then is there a
    // widget to ask and a window to grab.
    CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& dialog) {
        dialog.SetIcon(icon, TRUE);
        QWidget* widget = qtbridge::WidgetBackend::Of(dialog.GetSafeHwnd())->Widget();
        iconShown = !widget->windowIcon().isNull();
        CTestHooks::Grab(&dialog, path);
    });
    CDialog dialog(kIconDialog);
    dialog.DoModal();
    EXPECT_TRUE(iconShown);
    QImage grabbed(QString::fromStdString(path));
    // Adding 16 reaches the middle of the 32 pixel icon, at (24, 25), well away from rounding at
    // its edge. The mask drops alpha, so only the colour is compared.
    ASSERT_FALSE(grabbed.isNull());
    // The static starts 4 units in: 8 pixels across, 8.5 down.
    EXPECT_EQ(grabbed.pixel(8 + 16, 9 + 16) & 0xFFFFFF, qRgb(200, 0, 0) & 0xFFFFFF);
}
