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
// After the box is shown, its frame is looked at again this often and this
// many times: a window manager frames a new window within a moment, and
// tells the window nothing when its frame's borders push it off the screen.
constexpr int kFrameLookMs = 50;
constexpr int kFrameLooks = 40;

} // namespace

CaptionedMessageBox::CaptionedMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* parent)
    : QMessageBox(icon, caption, text, QMessageBox::NoButton, parent)
{
    m_frameLook.setInterval(kFrameLookMs);
    QObject::connect(&m_frameLook, &QTimer::timeout, this, [this] {
        if (--m_frameLooksLeft <= 0 || !isVisible())
            m_frameLook.stop();
        // A move made before the frame was known can leave its border off
        // the screen, with the same margins: keep it on either way.
        Widen(false);
        KeepOnScreen();
    });
}

namespace {

// Title bars draw their caption in a font of their own, often bold.
QFontMetrics TitleMetrics()
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font);
}

} // namespace

QMargins CaptionedMessageBox::SettledFrame() const
{
    const QWindow* window = windowHandle();
    if (!window)
        return QMargins();
    const QMargins frame = window->frameMargins();
    const int most = kMostBarLines * TitleMetrics().height();
    const bool settled = frame.top() <= most && frame.left() <= most && frame.right() <= most
        && frame.bottom() <= most;
    return settled ? frame : QMargins();
}

int CaptionedMessageBox::CaptionRoom() const
{
    const QFontMetrics metrics = TitleMetrics();
    const QMargins frame = SettledFrame();
    const int bar = std::max(metrics.height() + 2 * kBarMargin, frame.top() - frame.bottom());
    const int room = metrics.horizontalAdvance(windowTitle()) + kCaptionPadding + 2 * kButtonsPerSide * bar;
    return std::min(room, Widest());
}

int CaptionedMessageBox::Widest() const
{
    // The whole frame, borders too, on the screen the box is on.
    const QScreen* on = screen();
    const QMargins frame = SettledFrame();
    return on ? on->availableGeometry().width() - frame.left() - frame.right() : QWIDGETSIZE_MAX;
}

bool CaptionedMessageBox::event(QEvent* event)
{
    // The box fixes its own size when it is shown and whenever its layout
    // changes; a window manager's frame is known once the box is active.
    const bool result = QMessageBox::event(event);
    switch (event->type()) {
    case QEvent::Show:
        Widen(true);
        m_frameLooksLeft = kFrameLooks;
        m_frameLook.start();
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
    // As wide as the caption needs, and no wider than the screen once the
    // frame's borders are known.
    const int wanted = std::min(std::max(width(), CaptionRoom()), Widest());
    const int grow = wanted - width();
    // A frame known now (or another one) may stand off the screen too.
    const QMargins frame = SettledFrame();
    if (grow == 0 && frame == m_keptFrame)
        return;
    if (grow != 0) {
        const QPoint at = pos();
        setFixedSize(wanted, height());
        // Placed for its former self: the same centre.
        if (keepCentre)
            move(at.x() - grow / 2, at.y());
    }
    m_keptFrame = frame;
    KeepOnScreen();
}

void CaptionedMessageBox::KeepOnScreen()
{
    const QScreen* on = screen();
    if (!on)
        return;
    const QRect room = on->availableGeometry();
    const QRect frame = geometry().marginsAdded(SettledFrame());
    // Back inside from the right and the bottom first: a frame larger than
    // the screen keeps its left and top edges (its caption) on it.
    int dx = std::min(0, room.right() - frame.right());
    int dy = std::min(0, room.bottom() - frame.bottom());
    dx = std::max(dx, room.left() - frame.left());
    dy = std::max(dy, room.top() - frame.top());
    if (dx != 0 || dy != 0)
        move(pos() + QPoint(dx, dy));
}

} // namespace qtbridge
