#pragma once

// The screen as a drawing target. Lines drawn on the screen (the splitter's
// drag line, with R2_NOTXORPEN) land in one screen-sized image that starts
// white; every top-level window shows the part over it through a
// transparent top-most child, multiplied in, so white shows nothing and a
// line drawn twice is gone again.

#include <QImage>
#include <QWidget>

class CDC;

namespace qtbridge {

class ScreenOverlay {
public:
    static void Attach(CDC& dc);
    // The overlay's colour at a screen point (white where nothing is drawn).
    static QRgb Pixel(QPoint screen);
};

// The child of a top-level window that shows the overlay. It has its own
// meta-object, so that looking it up among the window's children finds it and
// not a window's widget.
class OverlayWidget : public QWidget {
    Q_OBJECT

public:
    explicit OverlayWidget(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qtbridge
