/*
 * Keeps one shared image of the screen and mirrors it onto the visible top-level windows. Attach
 * makes that image the surface of a device context, and drawing through the context reports its
 * rectangle to Touched, which repaints the crossed windows' overlay children. Their paintEvent and
 * Pixel read the same image, so screen coordinates serve directly as image coordinates.
 */
#include "platform/qt/ScreenOverlay.h"

#include "platform/qt/DCAccess.h"

#include "platform/core/WindowManager.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

namespace qtbridge {

namespace {

std::shared_ptr<BitmapData>& Overlay()
{
    // Made on first use and kept at that size: a screen of 1920 by 1080 gives an image of 1920 by
    // 1080, an empty one 1 by 1.
    static std::shared_ptr<BitmapData> overlay;
    if (!overlay) {
        RECT screen = core::WindowManager::Instance().ScreenRect();
        overlay = std::make_shared<BitmapData>();
        overlay->image = QImage(std::max<LONG>(1, screen.right - screen.left),
                                std::max<LONG>(1, screen.bottom - screen.top), QImage::Format_RGB32);
        overlay->image.fill(Qt::white);
    }
    return overlay;
}

// Shows the drawn rectangle (screen coordinates) on every top-level window
// it crosses.
void Touched(const QRect& screenRect)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QRect onScreen(window->mapToGlobal(QPoint(0, 0)), window->size());
        if (!onScreen.intersects(screenRect))
            continue;
        // Reuses the window's overlay if it has one. The window owns a new one as its parent.
        OverlayWidget* overlay = window->findChild<OverlayWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!overlay)
            overlay = new OverlayWidget(window);
        // Repeated on each call, since the window may have been resized or have gained children
        // above the overlay.
        overlay->setGeometry(window->rect());
        overlay->raise();
        overlay->show();
        // Back to window coordinates: for a window at (100, 50), the screen point (130, 70) is
        // (30, 20).
        overlay->update(screenRect.translated(-onScreen.topLeft()));
    }
}

} // namespace

void ScreenOverlay::Attach(CDC& dc)
{
    std::shared_ptr<BitmapData> overlay = Overlay();
    DCAccess::AttachSurface(dc, overlay, QPoint(0, 0), QRegion(overlay->image.rect()), Touched);
}

QRgb ScreenOverlay::Pixel(QPoint screen)
{
    const QImage& image = Overlay()->image;
    return image.rect().contains(screen) ? image.pixel(screen) : qRgb(255, 255, 255);
}

OverlayWidget::OverlayWidget(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void OverlayWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Multiplying by white leaves the pixels below as they are, and black turns them black.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    QPoint origin = mapToGlobal(QPoint(0, 0));
    for (const QRect& r : event->region())
        painter.drawImage(r.topLeft(), Overlay()->image, r.translated(origin));
}

} // namespace qtbridge
