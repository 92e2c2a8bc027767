/*
 * Draws lines, polygons and pictures on a device context through a QPainter that lives for one
 * call. Each drawing method has DCAccess::Begin prepare the painter, draws, ends the painter and
 * then gives DCAccess::Touch the rectangle it covered. The smoothing and interpolation flags are
 * read at each call, so a change affects later drawing. FALSE is returned before anything is
 * painted.
 */
#include "platform/qt/Graphics.h"

#include "platform/qt/DCAccess.h"
#include "platform/qt/Picture.h"

#include <QPainter>
#include <QPolygonF>

using qtbridge::DCAccess;

namespace {

QColor ToQColor(COLORREF c, BYTE alpha)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c), alpha);
}

QPolygonF ToPolygon(const POINT* points, int count)
{
    QPolygonF polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points[i].x, points[i].y);
    return polygon;
}

} // namespace

// The context is borrowed, so it must outlive this object; with a null one the drawing methods
// return FALSE.
CGraphics::CGraphics(CDC* dc) : m_dc(dc) {}

BOOL CGraphics::DrawLine(COLORREF colour, float width, int x1, int y1, int x2, int y2, BYTE alpha)
{
    QPainter painter;
    if (!m_dc || !DCAccess::Begin(*m_dc, painter))
        return FALSE;
    painter.setRenderHint(QPainter::Antialiasing, m_smooth);
    painter.setPen(QPen(ToQColor(colour, alpha), qreal(width)));
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    painter.end();
    // The pen spreads to both sides of the line, so the rectangle grows by more than its width. A
    // line from (10, 20) to (30, 20) of width 3 gives w = 4 and touches x 6 to 34, y 16 to 24.
    int w = int(width) + 1;
    DCAccess::Touch(*m_dc, QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(-w, -w, w, w));
    return TRUE;
}

BOOL CGraphics::DrawPolygon(COLORREF colour, float width, const POINT* points, int count, BYTE alpha)
{
    if (!points || count < 2)
        return FALSE;
    QPainter painter;
    if (!m_dc || !DCAccess::Begin(*m_dc, painter))
        return FALSE;
    painter.setRenderHint(QPainter::Antialiasing, m_smooth);
    painter.setPen(QPen(ToQColor(colour, alpha), qreal(width)));
    painter.setBrush(Qt::NoBrush);
    QPolygonF polygon = ToPolygon(points, count);
    // drawPolygon joins the last point to the first, so callers need not repeat the starting
    // point.
    painter.drawPolygon(polygon);
    painter.end();
    int w = int(width) + 1;
    DCAccess::Touch(*m_dc, polygon.boundingRect().toAlignedRect().adjusted(-w, -w, w, w));
    return TRUE;
}

BOOL CGraphics::FillPolygon(COLORREF colour, const POINT* points, int count, BYTE alpha)
{
    // Fewer than three points enclose no area.
    if (!points || count < 3)
        return FALSE;
    QPainter painter;
    if (!m_dc || !DCAccess::Begin(*m_dc, painter))
        return FALSE;
    painter.setRenderHint(QPainter::Antialiasing, m_smooth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(colour, alpha));
    QPolygonF polygon = ToPolygon(points, count);
    // With the winding rule the centre of a five-pointed star drawn in one stroke is filled; Qt's
    // default odd-even rule would leave it empty.
    painter.drawPolygon(polygon, Qt::WindingFill);
    painter.end();
    DCAccess::Touch(*m_dc, polygon.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1));
    return TRUE;
}

BOOL CGraphics::DrawImage(const CPicture& picture, int x, int y, int width, int height)
{
    if (!picture.IsLoaded() || width <= 0 || height <= 0)
        return FALSE;
    QPainter painter;
    if (!m_dc || !DCAccess::Begin(*m_dc, painter))
        return FALSE;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_interpolate);
    QRect to(x, y, width, height);
    painter.drawImage(to, picture.Data()->image);
    painter.end();
    DCAccess::Touch(*m_dc, to);
    return TRUE;
}
