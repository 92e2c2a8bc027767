/*
 * Runs the drawing order and the crosshair for a chart whose layout, picture and points come from
 * other methods. DrawChart lays out before it draws, and m_cross holds the marked point's index,
 * or -1 for none. Keys and mouse change it through SetCross, which limits it and redraws.
 */
#include "outside/pelliq/ChartPane.h"

#include "platform/core/VirtualKeys.h"
#include "platform/qt/DC.h"

#include <algorithm>

void CChartPane::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    DrawChart(dc, client);
}

void CChartPane::DrawChart(CDC& dc, const RECT& area)
{
    Layout(area);
    CChartPainter::Begin(dc);
    DrawPicture(dc);
}

void CChartPane::SetCross(int index)
{
    const int count = GetPointCount();
    m_cross = count == 0 ? -1 : std::clamp(index, -1, count - 1);
    if (m_cross >= 0)
        ShowCross();
    Redraw();
}

void CChartPane::KeepCross()
{
    // Without points this gives -1, which removes the crosshair.
    m_cross = std::min(m_cross, GetPointCount() - 1);
}

void CChartPane::DrawCross(CDC& dc, CPoint at)
{
    CChartPainter::Crosshair(dc, GetPanes().Both(), at);
    CChartPainter::Readout(dc, GetPanes().price, at.x, GetReadout());
}

void CChartPane::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        if (GetPointCount() > 0) {
            // The first press starts at the last point in view. Left stops at 0 here, and SetCross
            // stops right at the last point.
            SetCross(m_cross < 0 ? GetLastInView() : std::max(0, m_cross + (key == VK_LEFT ? -1 : 1)));
            return;
        }
        break;
    case VK_ESCAPE:
        if (m_cross >= 0) {
            SetCross(-1);
            return;
        }
        break;
    default:
        break;
    }
    CStockPane::OnKeyDown(key, repeat, flags);
}

void CChartPane::OnMouseMove(UINT flags, CPoint point)
{
    CStockPane::OnMouseMove(flags, point);
    if (GetPointCount() == 0 || !GetPanes().Both().PtInRect(point))
        return;
    const int index = PointAt(point);
    if (index != m_cross)
        SetCross(index);
}
