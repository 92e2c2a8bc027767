#pragma once

#include "outside/pelliq/ChartPainter.h"
#include "outside/pelliq/StockPane.h"

#include <vector>

// A chart of one security over the painter's panes (the price pane over the
// volume pane) with a crosshair on one of its points (a minute, a bar): the
// mouse over the panes puts it on the point under it, the left and right
// keys walk it from point to point (starting at the newest in view), Esc
// hides it. The chart lays itself out for every picture, in the charts'
// font.
class CChartPane : public CStockPane {
public:
    void OnDraw(CDC& dc) override;
    void DrawChart(CDC& dc, const RECT& area);

    // The crosshair: a point's index, -1 when hidden.
    int GetCross() const { return m_cross; }
    void SetCross(int index);
    // What the readout shows of the crosshair's point.
    virtual std::vector<CChartPainter::TReadout> GetReadout() const = 0;

protected:
    virtual const CChartPainter::TPanes& GetPanes() const = 0;
    // Draws the chart, laid out and with the font selected.
    virtual void DrawPicture(CDC& dc) = 0;
    // The points the crosshair can stand on, the newest in view, and the
    // one under a place in the panes.
    virtual int GetPointCount() const = 0;
    virtual int GetLastInView() const = 0;
    virtual int PointAt(CPoint place) const = 0;
    // Brings the crosshair's point into view after it moved.
    virtual void ShowCross() {}
    // After new data: the crosshair goes to the newest point where its own
    // has gone.
    void KeepCross();
    // The crosshair at the point, and the readout.
    void DrawCross(CDC& dc, CPoint at);

    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    int m_cross = -1;
};
