/*
 * Implements a Win32-style device context with QPainter on an in-memory image. The surface comes
 * from DCAccess for a window, or from a bitmap selected into a memory context. Selecting a pen,
 * brush or font copies its attributes into DCState, and drawing reads those copies. Apart from
 * SetPixel, drawing follows one path: Begin opens a clipped and shifted painter, the method paints
 * and ends it, and Touch reports the changed rectangle. Callers use logical coordinates; adding
 * the origin gives the device coordinates in which the clip regions are kept.
 */
#include "platform/qt/DC.h"

#include "platform/qt/DCAccess.h"
#include "platform/qt/FontFaces.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/WidgetBackend.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstring>

using qtbridge::DCAccess;
using qtbridge::DCState;

// Wraps a whole DCState so that the state's own save stack can hold snapshots by shared pointer; a
// struct cannot contain itself by value.
struct DCState::Saved {
    DCState state;
};

namespace {

// The logical resolution the system's pixel sizes are written for.
constexpr int kLogicalDpi = 96;
// Screen size reported when no screen is known (headless without one).
constexpr int kFallbackScreenWidth = 1920;
constexpr int kFallbackScreenHeight = 1080;
// Cell height of the font a fresh context draws with ("System").
constexpr int kSystemFontHeight = 16;

// The distance from the top of one line of text to the next as Qt lays
// lines out: a little more than the font's cell (a pixel here and there),
// and more where Chinese characters come from a taller fallback face. A
// line of Latin and Chinese characters is measured once and twice, once
// per font.
int LinePitch(const QFont& font)
{
    // Measuring lays text out twice, so the result is kept for the life of the process, one per
    // font key.
    static QHash<QString, int> pitches;
    const QString key = font.key();
    auto known = pitches.constFind(key);
    if (known != pitches.constEnd())
        return *known;
    static const QString line = QStringLiteral("Xg") + QChar(0x4E2D);
    constexpr int kUnbounded = 1 << 20;
    const QRect room(0, 0, kUnbounded, kUnbounded);
    const QFontMetrics metrics(font);
    const int one = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignTop, line).height();
    const int two = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignTop, line + QLatin1Char('\n') + line).height();
    // Two lines less one leaves the step between them: heights of 17 and 35 give 18. The lower
    // bound keeps the external leading in GetTextMetrics from going negative.
    const int pitch = std::max(metrics.height(), two - one);
    pitches.insert(key, pitch);
    return pitch;
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQRgb(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Used by Rectangle, Polygon and LineTo; solid fills, text and blits ignore the raster operation.
// R2_BLACK and R2_WHITE take the default, since PenColourFor already gives them their fixed
// colour.
QPainter::CompositionMode CompositionFor(int rop)
{
    switch (rop) {
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The colour a pen draws with under the raster operations that ignore it.
QColor PenColourFor(const DCState& s)
{
    switch (s.rop) {
    case R2_BLACK: return Qt::black;
    case R2_WHITE: return Qt::white;
    default: return ToQColor(s.penColour);
    }
}

bool PenIsNull(const DCState& s)
{
    return s.penStyle == PS_NULL;
}

QPen MakePen(const DCState& s)
{
    QPen pen(PenColourFor(s));
    // Width 0 is the Win32 way to ask for a one-pixel pen.
    pen.setWidth(std::max(1, s.penWidth));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (s.penStyle) {
    case PS_DASH: pen.setStyle(Qt::DashLine); break;
    case PS_DOT: pen.setStyle(Qt::DotLine); break;
    case PS_NULL: pen.setStyle(Qt::NoPen); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}

// Win32 leaves out the right and bottom edges, while a QRect made from two points includes both,
// hence the minus one: left 10 and right 20 give columns 10 to 19. Equal edges give width 0.
QRect ToQRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

LOGFONT SystemFont()
{
    LOGFONT lf;
    lf.lfHeight = kSystemFontHeight;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.SetFaceName("System");
    return lf;
}

// Sets the object pointers and the copied attributes together, so that what SelectObject reports
// matches what is drawn. Clip, surface and text colours are untouched; callers that want those
// cleared assign a new DCState first.
void ResetObjects(DCState& s)
{
    s.pen = CGdiObject::FromStock(BLACK_PEN);
    s.brush = CGdiObject::FromStock(WHITE_BRUSH);
    s.font = nullptr;
    s.bitmap = nullptr;
    s.penStyle = PS_SOLID;
    s.penWidth = 1;
    s.penColour = RGB(0, 0, 0);
    s.brushNull = false;
    s.brushColour = RGB(255, 255, 255);
    s.logFont = SystemFont();
}

// Placeholder returned for "the bitmap selected before", which for a fresh
// memory context is none.
CBitmap& EmptyBitmap()
{
    static CBitmap* bitmap = new CBitmap;  // never destroyed: handed out until exit
    return *bitmap;
}

// The clip in device coordinates: the context's area and the code's clip.
QRegion EffectiveClip(const DCState& s)
{
    // Starts empty, so a context without a surface has nothing visible. With one, each further
    // step can only shrink the image's area.
    QRegion region;
    if (s.target)
        region = QRegion(s.target->image.rect());
    if (s.hasBaseClip)
        region &= s.baseClip;
    if (s.hasClip)
        region &= s.clip;
    return region;
}

int RegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QFont CurrentFont(const DCState& s)
{
    return qtbridge::FontFaces::ToQFont(s.logFont);
}

int ToQtTextFlags(UINT format)
{
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical alignment counts only together with DT_SINGLELINE, as in Win32; other text starts
    // at the top.
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    // Win32 reads & as a mnemonic prefix by default, so it is the missing flag that turns the Qt
    // option on.
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    return flags;
}

// Where a block of `size` lands in `area` under the alignment `flags`.
QRect AlignedRect(int flags, QSize size, const QRect& area)
{
    int x = area.left();
    if (flags & Qt::AlignHCenter)
        x += (area.width() - size.width()) / 2;
    else if (flags & Qt::AlignRight)
        x += area.width() - size.width();
    int y = area.top();
    if (flags & Qt::AlignVCenter)
        y += (area.height() - size.height()) / 2;
    else if (flags & Qt::AlignBottom)
        y += area.height() - size.height();
    return QRect(QPoint(x, y), size);
}

} // namespace

namespace qtbridge {

// Makes this a window context: with `memory` false, SelectObject refuses bitmaps. An empty
// `touched` means that changes are not reported. Selected objects, colours and a clip set earlier
// stay as they are.
void DCAccess::AttachSurface(CDC& dc, std::shared_ptr<BitmapData> surface, QPoint origin,
                             const QRegion& area, std::function<void(const QRect&)> touched)
{
    DCState& s = *dc.m_state;
    s.valid = true;
    s.memory = false;
    s.target = std::move(surface);
    s.origin = origin;
    s.baseClip = area;
    s.hasBaseClip = true;
    s.touched = std::move(touched);
}

// During a paint the area is cut to the region being painted and no callback is installed, because
// update() from there would schedule another paint. Otherwise drawing asks the widget to repaint
// what changed. Returns the area really in force.
QRegion DCAccess::AttachWindow(CDC& dc, WidgetBackend& backend, QPoint origin, QRegion area)
{
    std::function<void(const QRect&)> touched;
    if (backend.IsPainting()) {
        area &= backend.PaintRegion();
    } else {
        // The context may outlive the widget; QPointer then turns null and the callback does
        // nothing.
        QPointer<QWidget> widget = backend.Widget();
        touched = [widget](const QRect& r) {
            if (widget)
                widget->update(r);
        };
    }
    AttachSurface(dc, backend.Surface(), origin, area, std::move(touched));
    return area;
}

// Returns false when there is no surface to draw on, and the painter must not be used then. After
// success the caller ends the painter before calling Touch.
bool DCAccess::Begin(const CDC& dc, QPainter& painter)
{
    const DCState& s = *dc.m_state;
    if (!s.valid || !s.target || s.target->image.isNull())
        return false;
    if (!painter.begin(&s.target->image))
        return false;
    // The region is in device coordinates, so it has to be set before the painter is shifted;
    // afterwards the origin would be added to it a second time.
    if (s.hasBaseClip || s.hasClip)
        painter.setClipRegion(EffectiveClip(s));
    painter.translate(s.origin);
    return true;
}

// Takes a logical rectangle and passes it on in device coordinates. The clip is not applied, so
// more may be reported than was painted.
void DCAccess::Touch(const CDC& dc, const QRect& logical)
{
    const DCState& s = *dc.m_state;
    if (s.touched && !logical.isEmpty())
        s.touched(logical.translated(s.origin));
}

} // namespace qtbridge

CDC::CDC() : m_state(std::make_unique<DCState>())
{
    ResetObjects(*m_state);
}

CDC::~CDC() = default;

bool CDC::IsValid() const
{
    return m_state->valid;
}

// The argument is not used. A context already in use is refused until DeleteDC. The new DCState
// drops any old clip and saved levels, and drawing fails in Begin until a bitmap is selected.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    if (m_state->valid)
        return FALSE;
    *m_state = DCState();
    ResetObjects(*m_state);
    m_state->valid = true;
    m_state->memory = true;
    return TRUE;
}

// Drops the surface, the selected objects and the saved levels in one step, after which
// CreateCompatibleDC can be called again.
BOOL CDC::DeleteDC()
{
    if (!m_state->valid)
        return FALSE;
    *m_state = DCState();
    ResetObjects(*m_state);
    return TRUE;
}

// Passes the object to the overload for its kind, which copies the attributes. The casts rely on
// GetKind matching the real class.
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    switch (object->GetKind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
    }
    return nullptr;
}

// Drawing uses the three copied values and does not go back to the pen object. The pointer is
// kept, without ownership, just to be returned by the next selection.
CPen* CDC::SelectObject(CPen* pen)
{
    if (!pen)
        return nullptr;
    DCState& s = *m_state;
    auto* old = static_cast<CPen*>(s.pen);
    s.pen = pen;
    s.penStyle = pen->GetStyle();
    s.penWidth = pen->GetWidth();
    s.penColour = pen->GetColor();
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush)
        return nullptr;
    DCState& s = *m_state;
    auto* old = static_cast<CBrush*>(s.brush);
    s.brush = brush;
    // A brush without a handle counts as a null brush, so Rectangle and Polygon leave the interior
    // unpainted.
    s.brushNull = brush->IsNull() || !brush->GetSafeHandle();
    s.brushColour = brush->GetColor();
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font)
        return nullptr;
    DCState& s = *m_state;
    auto* old = static_cast<CFont*>(s.font);
    s.font = font;
    s.logFont = font->GetSafeHandle() ? font->GetLogFont() : SystemFont();
    // ResetObjects leaves no font object, so the first selection returns a stock font; null would
    // look like a failure.
    return old ? old : static_cast<CFont*>(CGdiObject::FromStock(DEFAULT_GUI_FONT));
}

// For memory contexts only, as a window context gets its surface from its widget. The bitmap's
// data becomes the target that later drawing writes to.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    DCState& s = *m_state;
    if (!bitmap || !s.memory)
        return nullptr;
    auto* old = static_cast<CBitmap*>(s.bitmap);
    s.bitmap = bitmap;
    s.target = bitmap->Data();
    // The old clip was cut to the previous bitmap's bounds and would limit drawing on a larger
    // one.
    s.clip = QRegion();
    s.hasClip = false;
    return old ? old : &EmptyBitmap();
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return SelectObject(CGdiObject::FromStock(index));
}

CFont* CDC::GetCurrentFont() const
{
    return static_cast<CFont*>(m_state->font);
}

// The swap stores the new value and leaves the previous one in the parameter, which is returned so
// that the caller can restore it. The setters below work the same way.
COLORREF CDC::SetTextColor(COLORREF colour)
{
    std::swap(m_state->textColour, colour);
    return colour;
}

COLORREF CDC::GetTextColor() const { return m_state->textColour; }

COLORREF CDC::SetBkColor(COLORREF colour)
{
    std::swap(m_state->bkColour, colour);
    return colour;
}

COLORREF CDC::GetBkColor() const { return m_state->bkColour; }

int CDC::SetBkMode(int mode)
{
    // An unknown mode changes nothing and yields 0, which is neither of the two valid modes.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    std::swap(m_state->bkMode, mode);
    return mode;
}

int CDC::GetBkMode() const { return m_state->bkMode; }

// Takes any value; one that CompositionFor does not list paints normally.
int CDC::SetROP2(int mode)
{
    std::swap(m_state->rop, mode);
    return mode;
}

int CDC::GetROP2() const { return m_state->rop; }

UINT CDC::SetTextAlign(UINT flags)
{
    std::swap(m_state->textAlign, flags);
    return flags;
}

void CDC::FillSolidRect(const RECT& rect, COLORREF colour)
{
    // Like the original, this leaves the colour as the background colour.
    SetBkColor(colour);
    // The background colour has changed by now even if Begin fails and nothing is painted.
    QPainter painter;
    if (!DCAccess::Begin(*this, painter))
        return;
    QRect r = ToQRect(rect.left, rect.top, rect.right, rect.bottom);
    painter.fillRect(r, ToQColor(colour));
    painter.end();
    DCAccess::Touch(*this, r);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    FillSolidRect(RECT{x, y, x + cx, y + cy}, colour);
}

// Paints with the brush passed in, not the selected one, and leaves the selection unchanged.
void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    if (!rect || !brush || brush->IsNull() || !brush->GetSafeHandle())
        return;
    QPainter painter;
    if (!DCAccess::Begin(*this, painter))
        return;
    QRect r = ToQRect(rect->left, rect->top, rect->right, rect->bottom);
    painter.fillRect(r, ToQColor(brush->GetColor()));
    painter.end();
    DCAccess::Touch(*this, r);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    const DCState& s = *m_state;
    QPainter painter;
    if (!DCAccess::Begin(*this, painter))
        return FALSE;
    painter.setCompositionMode(CompositionFor(s.rop));
    QRect outer = ToQRect(left, top, right, bottom).normalized();
    if (!s.brushNull) {
        // Without a pen the filled area is one pixel smaller each way.
        QRect fill = PenIsNull(s) ? outer.adjusted(0, 0, -1, -1) : outer;
        painter.fillRect(fill, ToQColor(s.brushColour));
    }
    if (!PenIsNull(s)) {
        painter.setPen(MakePen(s));
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen covers one pixel more than its size, so the size
        // is cut by one: Rectangle(10, 10, 20, 20) covers pixels 10 to 19, drawn as a size of 9.
        painter.drawRect(outer.adjusted(0, 0, -1, -1));
    }
    painter.end();
    DCAccess::Touch(*this, outer);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    const DCState& s = *m_state;
    QPainter painter;
    if (!DCAccess::Begin(*this, painter))
        return FALSE;
    painter.setCompositionMode(CompositionFor(s.rop));
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    painter.setPen(PenIsNull(s) ? QPen(Qt::NoPen) : MakePen(s));
    painter.setBrush(s.brushNull ? QBrush(Qt::NoBrush) : QBrush(ToQColor(s.brushColour)));
    // drawPolygon joins the last point to the first, so callers need not repeat it. Odd-even
    // filling matches the default ALTERNATE mode of Win32.
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.end();
    // The pen is centred on the outline and paints outside the points' bounding box; the margin
    // allows for that.
    DCAccess::Touch(*this, polygon.boundingRect().adjusted(-s.penWidth, -s.penWidth, s.penWidth, s.penWidth));
    return TRUE;
}

POINT CDC::MoveTo(int x, int y)
{
    POINT old{m_state->position.x(), m_state->position.y()};
    m_state->position = QPoint(x, y);
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    DCState& s = *m_state;
    QPoint from = s.position;
    QPoint to(x, y);
    // The position moves before the early returns, so a chain of LineTo calls stays connected even
    // when a null pen or a missing surface draws nothing.
    s.position = to;
    if (PenIsNull(s) || from == to)
        return TRUE;
    QPainter painter;
    if (!DCAccess::Begin(*this, painter))
        return FALSE;
    painter.setCompositionMode(CompositionFor(s.rop));
    painter.setPen(MakePen(s));
    // A flat-capped line leaves out its end point, as the system expects.
    painter.drawLine(from, to);
    painter.end();
    int w = s.penWidth;
    DCAccess::Touch(*this, QRect(from, to).normalized().adjusted(-w, -w, w, w));
    return TRUE;
}

// Writes to the image without a painter, so the origin and clip that Begin would set up are
// applied by hand. With origin (5, 5), the point (2, 3) is stored at (7, 8).
COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    const DCState& s = *m_state;
    if (!s.valid || !s.target)
        return CLR_INVALID;
    QPoint p = QPoint(x, y) + s.origin;
    if (!EffectiveClip(s).contains(p))
        return CLR_INVALID;
    s.target->image.setPixel(p, ToQColor(colour).rgb());
    DCAccess::Touch(*this, QRect(x, y, 1, 1));
    return colour & 0x00FFFFFF;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const DCState& s = *m_state;
    if (!s.valid || !s.target)
        return CLR_INVALID;
    QPoint p = QPoint(x, y) + s.origin;
    // Reading is bounded by the image alone, so a pixel outside the clip can be read although
    // SetPixel would refuse it.
    if (!s.target->image.rect().contains(p))
        return CLR_INVALID;
    return FromQRgb(s.target->image.pixel(p));
}

BOOL CDC::TextOut(int x, int y, const std::string& text)
{
    return TextOut(x, y, text.data(), int(text.size()));
}

BOOL CDC::TextOut(int x, int y, const char* text, int length)
{
    if (!text || length < 0)
        return FALSE;
    const DCState& s = *m_state;
    if (!qtbridge::FontFaces::CanRender())
        return s.valid && s.target ? TRUE : FALSE;  // nothing can draw text yet
    QString str = qtbridge::GbkText::ToQString(text, size_t(length));
    QFont font = CurrentFont(s);
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(str);
    int height = metrics.height();
    UINT align = s.textAlign;
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so it is compared whole and tested first;
    // TA_BASELINE (24) contains TA_BOTTOM (8) in the same way. Centred text 41 wide at x = 100
    // starts at 80.
    if ((align & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (align & TA_RIGHT)
        x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        y -= metrics.ascent();
    else if (align & TA_BOTTOM)
        y -= height;
    QPainter painter;
    if (!DCAccess::Begin(*this, painter))
        return FALSE;
    QRect cell(x, y, width, height);
    if (s.bkMode == OPAQUE)
        painter.fillRect(cell, ToQColor(s.bkColour));
    painter.setFont(font);
    painter.setPen(ToQColor(s.textColour));
    // This drawText takes a baseline point, while y is now the top of the cell, so the ascent is
    // added.
    painter.drawText(QPoint(x, y + metrics.ascent()), str);
    painter.end();
    DCAccess::Touch(*this, cell);
    return TRUE;
}

int CDC::DrawText(const std::string& text, RECT* rect, UINT format)
{
    return DrawText(text.data(), int(text.size()), rect, format);
}

// Normalises line breaks, shortens, measures, and then either draws or, with DT_CALCRECT, resizes
// `rect` and stops. A negative length means zero-terminated text. The result is a height, and 0
// for empty top-aligned text or when drawing is impossible.
int CDC::DrawText(const char* text, int length, RECT* rect, UINT format)
{
    if (!text || !rect)
        return 0;
    if (length < 0)
        length = int(std::strlen(text));
    const DCState& s = *m_state;
    if (!qtbridge::FontFaces::CanRender()) {
        // While no font can be rendered, FixedExtent supplies the size so that layout code still
        // gets figures; nothing is drawn.
        QSize size = qtbridge::FontFaces::FixedExtent(s.logFont, std::string(text, size_t(length)));
        if (format & DT_CALCRECT) {
            rect->right = rect->left + size.width();
            rect->bottom = rect->top + size.height();
        }
        return length ? size.height() : 0;
    }
    QString str = qtbridge::GbkText::ToQString(text, size_t(length));
    // The pair \r\n is replaced before a lone \n, so it becomes one space; the other order would
    // leave the carriage return behind.
    if (format & DT_SINGLELINE)
        str.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    else
        str.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QFont font = CurrentFont(s);
    QFontMetrics metrics(font);
    int flags = ToQtTextFlags(format);
    QRect area = ToQRect(rect->left, rect->top, rect->right, rect->bottom);
    // Shortened before measuring, so the calculated size and the opaque background fit the text as
    // shown.
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE))
        str = metrics.elidedText(str, Qt::ElideRight, std::max(0, area.width()), flags);

    // Measured as laid out from the top left: only the width a word-wrapped
    // text may use matters.
    constexpr int kUnbounded = 1 << 20;
    int measureFlags = flags & (Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextExpandTabs | Qt::TextWordWrap);
    int measureWidth = (format & DT_WORDBREAK) ? std::max(1, area.width()) : kUnbounded;
    QRect bounds = metrics.boundingRect(QRect(0, 0, measureWidth, kUnbounded),
                                        Qt::AlignLeft | Qt::AlignTop | measureFlags, str);
    // Lines follow each other at the pitch they are drawn at; the last one
    // is as high as the font's cell.
    const int pitch = (format & DT_SINGLELINE) ? metrics.height() : LinePitch(font);
    // Half a pitch is added to round to the nearest line count. With a cell of 16, a pitch of 18
    // and bounds 53 high, (53 - 16 + 9) / 18 + 1 = 3 lines, and the height is 2 * 18 + 16 = 52.
    int lineCount = std::max(1, (bounds.height() - metrics.height() + pitch / 2) / pitch + 1);
    int textHeight = str.isEmpty() ? 0 : (lineCount - 1) * pitch + metrics.height();
    int textWidth = str.isEmpty() ? 0 : bounds.width();

    if (format & DT_CALCRECT) {
        // Wrapped text that fits keeps the caller's width, which grows only when a piece that
        // cannot be broken is wider. Unwrapped text sets the width either way.
        if (!(format & DT_WORDBREAK) || textWidth > area.width())
            rect->right = rect->left + textWidth;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int result = textHeight;
    // Here the result is the distance from the top of the area to the bottom of the text: 16 high
    // text centred in 30 has 7 above it, and 7 + 16 = (30 + 16) / 2 = 23.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        result = (area.height() + textHeight) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        result = area.height();

    QPainter painter;
    if (!DCAccess::Begin(*this, painter))
        return 0;
    if (!(format & DT_NOCLIP))
        painter.setClipRect(area, Qt::IntersectClip);
    // Fills just the block behind the text, not the whole area.
    if (s.bkMode == OPAQUE)
        painter.fillRect(AlignedRect(flags, QSize(textWidth, textHeight), area), ToQColor(s.bkColour));
    painter.setFont(font);
    painter.setPen(ToQColor(s.textColour));
    painter.drawText(area, flags, str);
    painter.end();
    DCAccess::Touch(*this, area);
    return result;
}

SIZE CDC::GetTextExtent(const std::string& text) const
{
    return GetTextExtent(text.data(), int(text.size()));
}

// Measures one run of text without handling line breaks, tabs or & prefixes, so the result can
// differ from DrawText with DT_CALCRECT.
SIZE CDC::GetTextExtent(const char* text, int length) const
{
    if (!text || length < 0)
        return SIZE();
    if (!qtbridge::FontFaces::CanRender()) {
        QSize size = qtbridge::FontFaces::FixedExtent(m_state->logFont, std::string(text, size_t(length)));
        return SIZE{size.width(), size.height()};
    }
    QFontMetrics metrics(CurrentFont(*m_state));
    QString str = qtbridge::GbkText::ToQString(text, size_t(length));
    return SIZE{metrics.horizontalAdvance(str), metrics.height()};
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (!tm)
        return FALSE;
    if (!qtbridge::FontFaces::CanRender()) {
        // Without a font that can be rendered, the extent of one W serves as the average width,
        // and its full height counts as ascent.
        QSize size = qtbridge::FontFaces::FixedExtent(m_state->logFont, "W");
        *tm = TEXTMETRIC();
        tm->tmHeight = tm->tmAscent = size.height();
        tm->tmAveCharWidth = size.width();
        tm->tmMaxCharWidth = 2 * size.width();
        return TRUE;
    }
    QFont font = CurrentFont(*m_state);
    QFontMetrics metrics(font);
    tm->tmHeight = metrics.height();
    tm->tmAscent = metrics.ascent();
    tm->tmDescent = metrics.descent();
    tm->tmInternalLeading = std::max(0, metrics.height() - font.pixelSize());
    // What lies between the cells of two lines as they are drawn: a line's
    // real height is tmHeight + tmExternalLeading.
    tm->tmExternalLeading = LinePitch(font) - metrics.height();
    tm->tmAveCharWidth = metrics.averageCharWidth();
    tm->tmMaxCharWidth = metrics.maxWidth();
    return TRUE;
}

// Equal source and target sizes make the stretch a one-to-one copy.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop)
{
    // SRCCOPY is the one raster operation handled; others fail before anything is drawn.
    if (!source || rop != SRCCOPY)
        return FALSE;
    const DCState& src = *source->m_state;
    if (!src.valid || !src.target || width <= 0 || height <= 0)
        return FALSE;
    QRect from(QPoint(xSource, ySource) + src.origin, QSize(sourceWidth, sourceHeight));
    // A copy within one surface reads a copy of its source first.
    const bool sameSurface = src.target == m_state->target;
    QImage copy = sameSurface ? src.target->image.copy(from) : QImage();
    QPainter painter;
    if (!DCAccess::Begin(*this, painter))
        return FALSE;
    // Replaces the target pixels, alpha included, where the default mode would blend.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QRect to(x, y, width, height);
    if (sameSurface)
        painter.drawImage(to, copy);
    else
        painter.drawImage(to, src.target->image, from);
    painter.end();
    DCAccess::Touch(*this, to);
    return TRUE;
}

// Without a clip of its own the context starts from what is visible now. The result is kept in
// device coordinates: with origin (10, 10), the rectangle 0, 0, 20, 20 covers device pixels 10 to
// 29.
int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    DCState& s = *m_state;
    QRegion current = s.hasClip ? s.clip : EffectiveClip(s);
    s.clip = current & ToQRect(left, top, right, bottom).translated(s.origin);
    s.hasClip = true;
    return RegionKind(EffectiveClip(s));
}

// Cutting a hole in the middle of a plain rectangle leaves four rectangles, reported as
// COMPLEXREGION.
int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    DCState& s = *m_state;
    QRegion current = s.hasClip ? s.clip : EffectiveClip(s);
    s.clip = current - QRegion(ToQRect(left, top, right, bottom).translated(s.origin));
    s.hasClip = true;
    return RegionKind(EffectiveClip(s));
}

// Removes the clip set by the two methods above; the base clip from AttachSurface stays, so a
// window context remains inside its area.
int CDC::SelectClipRgn(std::nullptr_t)
{
    m_state->clip = QRegion();
    m_state->hasClip = false;
    return RegionKind(EffectiveClip(*m_state));
}

int CDC::GetClipBox(RECT* rect) const
{
    if (!rect)
        return ERROR;
    QRegion region = EffectiveClip(*m_state);
    // Back to logical coordinates, undoing the origin. The edges below use left plus width because
    // QRect::right() is the last column inside, not the one after it.
    QRect box = region.boundingRect().translated(-m_state->origin);
    *rect = RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    return RegionKind(region);
}

BOOL CDC::RectVisible(const RECT& rect) const
{
    const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return !area.isEmpty() && EffectiveClip(*m_state).intersects(area.translated(m_state->origin));
}

// Returns the new depth, which is the level to give to RestoreDC. The surface's pixels are not
// part of the snapshot.
int CDC::SaveDC()
{
    auto saved = std::make_shared<DCState::Saved>();
    saved->state = *m_state;
    // The snapshot needs no stack of its own, because RestoreDC rebuilds it from the live one.
    saved->state.saved.clear();
    m_state->saved.push_back(saved);
    return int(m_state->saved.size());
}

BOOL CDC::RestoreDC(int level)
{
    DCState& s = *m_state;
    int count = int(s.saved.size());
    // Negative levels count back from the newest: with three saved, -1 becomes 3 and -3 becomes 1.
    if (level < 0)
        level = count + 1 + level;
    if (level < 1 || level > count)
        return FALSE;
    auto saved = s.saved[size_t(level - 1)];
    // Keeps the levels below the restored one: restoring level 2 of 3 leaves one. It is copied
    // first because the next assignment overwrites the stack with the snapshot's empty one.
    std::vector<std::shared_ptr<DCState::Saved>> rest(s.saved.begin(), s.saved.begin() + (level - 1));
    s = saved->state;
    s.saved = std::move(rest);
    return TRUE;
}

int CDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kLogicalDpi;
    case HORZRES:
    case VERTRES: {
        QSize size(kFallbackScreenWidth, kFallbackScreenHeight);
        // Both sizes describe the primary screen, whichever screen the context's window is on.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            size = screen->geometry().size();
        return index == HORZRES ? size.width() : size.height();
    }
    default:
        return 0;
    }
}

std::vector<std::string> CDC::GetFontFaceNames() const
{
    return qtbridge::FontFaces::Names();
}
