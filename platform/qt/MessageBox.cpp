#include "platform/qt/MessageBox.h"

#include "platform/qt/CaptionedMessageBox.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/KeyboardReturn.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

using qtbridge::GbkText;

namespace {

// How long one pass of a box's wait may block before it looks again.
constexpr int kBoxPollMs = 50;

struct ButtonDef {
    QMessageBox::StandardButton button;
    int answer;
    const char* text;
};

std::vector<ButtonDef> ButtonsOf(UINT type)
{
    const ButtonDef ok{QMessageBox::Ok, IDOK, "确定"};
    const ButtonDef cancel{QMessageBox::Cancel, IDCANCEL, "取消"};
    const ButtonDef yes{QMessageBox::Yes, IDYES, "是"};
    const ButtonDef no{QMessageBox::No, IDNO, "否"};
    const ButtonDef abort{QMessageBox::Abort, IDABORT, "中止"};
    const ButtonDef retry{QMessageBox::Retry, IDRETRY, "重试"};
    const ButtonDef ignore{QMessageBox::Ignore, IDIGNORE, "忽略"};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {ok};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    std::string shownCaption = caption ? caption : "错误";
    std::string shownText = text ? text : "";
    int answer = IDCANCEL;
    const core::WindowManager::ModalScope loop(owner);
    if (CTestHooks::AnswerMessageBox(owner, shownCaption, shownText, type, answer))
        return answer;

    qtbridge::WidgetBackend* backend = owner ? qtbridge::WidgetBackend::Of(owner) : nullptr;
    QWidget* parent = backend && backend->Widget() ? backend->Widget()->window() : nullptr;
    QPointer<QMessageBox> box = new qtbridge::CaptionedMessageBox(IconOf(type), GbkText::ToQString(shownCaption),
                                                                   GbkText::ToQString(shownText), parent);
    std::vector<ButtonDef> buttons = ButtonsOf(type);
    std::vector<QAbstractButton*> made;
    for (const ButtonDef& def : buttons) {
        QAbstractButton* b = box->addButton(def.button);
        b->setText(GbkText::ToQString(def.text));
        made.push_back(b);
    }
    size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, made.size() - 1);
    box->setDefaultButton(static_cast<QPushButton*>(made[defaultIndex]));
    box->setWindowModality(Qt::ApplicationModal);
    const qtbridge::KeyboardReturn keyboard(owner);
    // The box takes the mouse, as every modal loop does, and the keyboard,
    // whoever owns it and whether or not a window manager activates it.
    // While it is the uppermost box, a window of the program that it blocks
    // never keeps the keyboard: with no window manager, Qt hands the
    // keyboard a box under it loses to the box's owner, where no key can go.
    ::ReleaseCapture();
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, box, [box](QWindow* now) {
        if (now && box->isVisible() && now != box->windowHandle() && QApplication::activeModalWidget() == box)
            box->activateWindow();
    });
    box->open();
    box->activateWindow();
    while (box && box->isVisible())
        core::MessageQueue::Instance().PumpOnce(kBoxPollMs);
    keyboard.GiveBack();
    if (!box)
        return IDCANCEL;
    QAbstractButton* clicked = box->clickedButton();
    answer = buttons.size() == 1 ? buttons[0].answer : IDCANCEL;
    for (size_t i = 0; i < made.size(); ++i)
        if (made[i] == clicked)
            answer = buttons[i].answer;
    box->deleteLater();
    return answer;
}

int AfxMessageBox(const char* text, UINT type)
{
    return MessageBox(::GetActiveWindow(), text, CQtPlatform::AppName().c_str(), type);
}
