/*
 * Turns the Qt events of a plain window's widget into window messages, or into calls on its
 * backend and the window manager. Button and move events meet in one routine, which confines the
 * point, then picks the capture window, the frame or the client area as the target. Painting,
 * geometry and show state go to the backend, which filters out changes it made itself. Handlers
 * test the backend pointer first, because the widget outlives its backend until Qt's deferred
 * delete runs.
 */
#include "platform/qt/WindowWidget.h"

#include "platform/qt/InputMethod.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/Cursor.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QCloseEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include <algorithm>

namespace qtbridge {

namespace {

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// The message of a button: (down, up, double click) per button.
struct ButtonMessages {
    UINT down, up, dbl, ncDown, ncUp, ncDbl;
};

ButtonMessages MessagesFor(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDOWN};
    case Qt::MiddleButton:
        // With no frame messages, Mouse skips the hit test, and a middle press on the frame goes
        // out as the client message.
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, 0, 0, 0};
    default:
        return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK};
    }
}

// Each coordinate keeps its low 16 bits, so a negative one survives if the receiver reads it as
// signed: x = -5 is packed as 0xFFFB.
LPARAM PackPoint(QPoint p)
{
    return MAKELPARAM(p.x(), p.y());
}

} // namespace

WindowWidget::WindowWidget(WidgetBackend* backend, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_backend(backend)
{
    // Without tracking, Qt reports moves only while a button is held, and hovering would send no
    // WM_MOUSEMOVE or cursor request.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);  // a click gives focus only where the window takes it
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // The backend draws its surface over the whole exposed region, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void WindowWidget::paintEvent(QPaintEvent* event)
{
    if (m_backend)
        m_backend->PaintEvent(event->region());
}

void WindowWidget::Mouse(QMouseEvent* event, UINT clientMessage, UINT ncMessage)
{
    if (!m_backend)
        return;
    HWND hwnd = m_backend->Hwnd();
    QPoint local = event->position().toPoint();
    QPoint screen = event->globalPosition().toPoint();
    // While the pointer is confined (a splitter drag), it never leaves the
    // rectangle.
    RECT clip;
    if (::GetClipCursor(&clip)) {
        // The right and bottom edges are exclusive: with a clip from 100 to 300, a pointer at x =
        // 350 becomes 299, and the local point moves by the same -51 so both still name one spot.
        QPoint inside(std::clamp<int>(screen.x(), clip.left, clip.right - 1),
                      std::clamp<int>(screen.y(), clip.top, clip.bottom - 1));
        if (inside != screen) {
            local += inside - screen;
            screen = inside;
            if (!CTestHooks::Headless())
                QCursor::setPos(screen);
        }
    }
    QPoint client = local - m_backend->ClientOffset();
    WPARAM keys = MouseKeys(event->buttons(), event->modifiers());

    HWND capture = ::GetCapture();
    // Another window's capture takes the event before any hit test, cursor request or activation.
    // It gets the client message in its own client coordinates, even when the pointer is over this
    // window's frame.
    if (capture && capture != hwnd) {
        POINT p{client.x(), client.y()};
        ::MapWindowPoints(hwnd, capture, &p, 1);
        ::SendMessage(capture, clientMessage, keys, MAKELPARAM(p.x, p.y));
        return;
    }
    // Frame messages carry the hit code and screen coordinates, unlike client ones. A window
    // holding the capture itself skips this branch, so a drag that leaves its client area still
    // arrives as client messages, possibly with negative coordinates.
    if (!capture && !m_backend->ClientRect().contains(local) && ncMessage) {
        LRESULT hit = ::SendMessage(hwnd, WM_NCHITTEST, 0, PackPoint(screen));
        if (ncMessage == WM_NCMOUSEMOVE)
            ShowCursorFor(::SendMessage(hwnd, WM_SETCURSOR, WPARAM(hwnd), MAKELPARAM(int(hit), WM_MOUSEMOVE)));
        ::SendMessage(hwnd, ncMessage, WPARAM(hit), PackPoint(screen));
        return;
    }
    if (clientMessage == WM_MOUSEMOVE) {
        core::cursor::NativeMoved(POINT{screen.x(), screen.y()});
        // The cursor is not asked for during a capture, so the shape chosen when the drag began
        // stays.
        if (!capture)
            ShowCursorFor(::SendMessage(hwnd, WM_SETCURSOR, WPARAM(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    } else if (clientMessage == WM_LBUTTONDOWN || clientMessage == WM_RBUTTONDOWN) {
        // WM_MOUSEACTIVATE names the top-level window above the one clicked, hence the climb
        // through the child windows.
        HWND top = hwnd;
        while ((::GetWindowLong(top, GWL_STYLE) & WS_CHILD) && ::GetParent(top))
            top = ::GetParent(top);
        LRESULT activate = ::SendMessage(hwnd, WM_MOUSEACTIVATE, WPARAM(top), MAKELPARAM(HTCLIENT, int(clientMessage)));
        // Either "eat" answer drops the press. The handler may also have destroyed the window, so
        // the backend is tested again before the message goes out.
        if (activate == MA_ACTIVATEANDEAT || activate == MA_NOACTIVATEANDEAT || !m_backend)
            return;
    }
    ::SendMessage(hwnd, clientMessage, keys, PackPoint(client));
}

void WindowWidget::ShowCursorFor(LRESULT chosen)
{
    // A window that answered WM_SETCURSOR chose the shape with SetCursor.
    if (!chosen) {
        // Zero means nobody chose a shape; the widget goes back to the cursor it inherits from its
        // parent.
        unsetCursor();
        return;
    }
    switch (core::cursor::CursorId(::GetCursor())) {
    case IDC_SIZEWE: setCursor(Qt::SizeHorCursor); break;
    case IDC_SIZENS: setCursor(Qt::SizeVerCursor); break;
    case IDC_SIZENWSE: setCursor(Qt::SizeFDiagCursor); break;
    case IDC_SIZENESW: setCursor(Qt::SizeBDiagCursor); break;
    case IDC_SIZEALL: setCursor(Qt::SizeAllCursor); break;
    case IDC_WAIT: setCursor(Qt::WaitCursor); break;
    case IDC_HAND: setCursor(Qt::PointingHandCursor); break;
    case IDC_IBEAM: setCursor(Qt::IBeamCursor); break;
    case IDC_CROSS: setCursor(Qt::CrossCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void WindowWidget::mousePressEvent(QMouseEvent* event)
{
    ButtonMessages m = MessagesFor(event->button());
    Mouse(event, m.down, m.ncDown);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    ButtonMessages m = MessagesFor(event->button());
    Mouse(event, m.up, m.ncUp);
}

// Qt sends this in place of the second press, so the window sees down, up, double click, up.
void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    ButtonMessages m = MessagesFor(event->button());
    Mouse(event, m.dbl, m.ncDbl);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event)
{
    Mouse(event, WM_MOUSEMOVE, WM_NCMOUSEMOVE);
}

// The delta sits in the high word beside the keys, so a notch towards the user, -120, travels as
// 0xFF88. The point is in screen coordinates, not client ones.
void WindowWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_backend)
        return;
    // Qt counts a notch as 120, as the original does.
    int delta = event->angleDelta().y();
    WPARAM keys = MouseKeys(event->buttons(), event->modifiers());
    ::SendMessage(m_backend->Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(int(keys), delta),
                  PackPoint(event->globalPosition().toPoint()));
}

void WindowWidget::leaveEvent(QEvent*)
{
    if (m_backend)
        core::WindowManager::Instance().NativeMouseLeave(m_backend->Hwnd());
}

// Focus that the core already records for this window is not reported again, which keeps a focus
// change begun by the core from echoing back.
void WindowWidget::focusInEvent(QFocusEvent*)
{
    if (m_backend && ::GetFocus() != m_backend->Hwnd())
        core::WindowManager::Instance().NativeFocus(m_backend->Hwnd());
}

// Moves and sizes share one report: NativeResized compares the full rectangle with the one the
// core knows, so a second event for the same change does nothing.
void WindowWidget::resizeEvent(QResizeEvent*)
{
    if (m_backend)
        m_backend->NativeResized();
}

void WindowWidget::moveEvent(QMoveEvent*)
{
    if (m_backend)
        m_backend->NativeResized();
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    // Closing is the window's own decision.
    event->ignore();
    // The ignored event leaves the widget open; it goes away only if the handling of SC_CLOSE
    // hides or destroys the window.
    if (m_backend)
        ::SendMessage(m_backend->Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WindowWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_backend || !isWindow())
        return;
    // Minimised is tested first because Qt can set both bits for a maximised window that is
    // minimised.
    int command = SW_RESTORE;
    if (windowState() & Qt::WindowMinimized)
        command = SW_SHOWMINIMIZED;
    else if (windowState() & Qt::WindowMaximized)
        command = SW_SHOWMAXIMIZED;
    m_backend->NativeShowState(command);
}

void WindowWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text reaches the window; an event with nothing but a composition in progress
    // is accepted and sends nothing.
    if (m_backend && !event->commitString().isEmpty())
        InputMethod::Commit(m_backend->Hwnd(), event->commitString());
    event->accept();
}

QVariant WindowWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return true;
    return QWidget::inputMethodQuery(query);
}

} // namespace qtbridge
