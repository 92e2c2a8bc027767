#include "platform/qt/InputGate.h"

#include "platform/qt/WidgetBackend.h"

#include "platform/core/WindowManager.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace qtbridge {

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// A modal window of Qt's own (a message box, a file dialog) takes the input
// of every other window while it is shown.
bool BlockedByQtModal(const QWidget& widget)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && !modal->isAncestorOf(&widget) && modal != &widget;
}

} // namespace

InputGate::InputGate(QObject* parent) : QObject(parent) {}

bool InputGate::Blocks(QObject* watched, const QEvent& event)
{
    if (!watched || !watched->isWidgetType() || !IsInput(event.type()))
        return false;
    const HWND hwnd = WidgetBackend::HwndOf(watched);
    if (!hwnd)
        return false; // a window of Qt's own: Qt decides
    return !core::WindowManager::Instance().TakesInput(hwnd) || BlockedByQtModal(*static_cast<QWidget*>(watched));
}

bool InputGate::eventFilter(QObject* watched, QEvent* event)
{
    if (Blocks(watched, *event))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace qtbridge
