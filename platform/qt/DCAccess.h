#pragma once

// The inside of a device context, for the Qt half of the platform layer:
// where a context draws (a bitmap's image, a window's surface) and the state
// it draws with.

#include "platform/qt/BitmapData.h"
#include "platform/qt/DC.h"

#include <QPoint>
#include <QRegion>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace qtbridge {

class WidgetBackend;

struct DCState {
    bool valid = false;
    bool memory = false;
    // Where drawing lands: the selected bitmap of a memory context, or the
    // surface of a window.
    std::shared_ptr<BitmapData> target;
    // Device position of this context's (0, 0).
    QPoint origin;
    // What the context may touch at all (device coordinates; empty = all).
    QRegion baseClip;
    bool hasBaseClip = false;
    // The clip the code set (device coordinates).
    QRegion clip;
    bool hasClip = false;
    // Told of every device rectangle drawn on (windows repaint it).
    std::function<void(const QRect&)> touched;

    CGdiObject* pen = nullptr;
    CGdiObject* brush = nullptr;
    CGdiObject* font = nullptr;
    CGdiObject* bitmap = nullptr;
    int penStyle = PS_SOLID;
    int penWidth = 1;
    COLORREF penColour = 0;
    bool brushNull = false;
    COLORREF brushColour = RGB(255, 255, 255);
    LOGFONT logFont;

    COLORREF textColour = 0;
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    QPoint position;

    struct Saved;
    std::vector<std::shared_ptr<Saved>> saved;
};

class DCAccess {
public:
    static DCState& State(CDC& dc) { return *dc.m_state; }
    static const DCState& State(const CDC& dc) { return *dc.m_state; }

    // Points `dc` at a window surface: `origin` is the device position of the
    // context's (0, 0), `area` the device region it may draw on.
    static void AttachSurface(CDC& dc, std::shared_ptr<BitmapData> surface, QPoint origin,
                              const QRegion& area, std::function<void(const QRect&)> touched);

    // Points `dc` at the surface of the window `backend` draws, `area` (device
    // coordinates) at the most. Inside the window's own paint only what the
    // paint covers is drawn and it reaches the screen when the paint ends
    // (asking for another paint from there would paint again without end);
    // outside it, every drawn rectangle is shown at once. Returns the area
    // the context may draw on.
    static QRegion AttachWindow(CDC& dc, WidgetBackend& backend, QPoint origin, QRegion area);

    // Opens a painter on the context's target with its clip and raster
    // operation; false when there is nothing to draw on.
    static bool Begin(const CDC& dc, QPainter& painter);
    // Reports a drawn rectangle (in context coordinates) to the surface owner.
    static void Touch(const CDC& dc, const QRect& logical);
};

} // namespace qtbridge
