#include "platform/qt/CaptionedMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace qtbridge {

namespace {

// What a title bar holds beside the caption: the window's icon on one side,
// the minimise, maximise and close buttons on the other, each about as wide
// as the bar is high. A caption centred on the whole bar (openbox does so)
// keeps clear of the busier side on both sides.
constexpr int kButtonsPerSide = 3;
// Blank room at both ends of the caption.
constexpr int kCaptionPadding = 8;
// Above and below the caption's line in a title bar not yet known.
constexpr int kBarMargin = 4;
// No title bar is taller than this many caption lines: margins beyond it
// are a frame the window manager has not settled yet (while it reparents a
// window, a busy X server can report its place on the screen as the top
// margin), and taking them would make a box wider than the screen.
constexpr int kMostBarLines = 3;

} // namespace

CaptionedMessageBox::CaptionedMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* parent)
    : QMessageBox(icon, caption, text, QMessageBox::NoButton, parent)
{
}

int CaptionedMessageBox::CaptionRoom() const
{
    // Title bars draw their caption in a font of their own, often bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    int bar = metrics.height() + 2 * kBarMargin;
    if (const QWindow* window = windowHandle()) {
        const QMargins frame = window->frameMargins();
        const int framed = frame.top() - frame.bottom();
        if (framed <= kMostBarLines * metrics.height())
            bar = std::max(bar, framed);
    }
    const int room = metrics.horizontalAdvance(windowTitle()) + kCaptionPadding + 2 * kButtonsPerSide * bar;
    // Never wider than the screen it is on.
    const QScreen* on = screen();
    return on ? std::min(room, on->availableGeometry().width()) : room;
}

bool CaptionedMessageBox::event(QEvent* event)
{
    // The box fixes its own size when it is shown and whenever its layout
    // changes; a window manager's frame is known once the box is active.
    const bool result = QMessageBox::event(event);
    switch (event->type()) {
    case QEvent::Show:
        Widen(true);
        break;
    case QEvent::LayoutRequest:
    case QEvent::WindowActivate:
        Widen(false);
        break;
    default:
        break;
    }
    return result;
}

void CaptionedMessageBox::Widen(bool keepCentre)
{
    const int grow = CaptionRoom() - width();
    if (grow <= 0)
        return;
    const QPoint at = pos();
    setFixedSize(width() + grow, height());
    // Placed for its narrower self: the same centre.
    if (keepCentre)
        move(at.x() - grow / 2, at.y());
}

} // namespace qtbridge
