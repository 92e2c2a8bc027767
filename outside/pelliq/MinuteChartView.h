#pragma once

#include "engine/TimeEx.h"
#include "outside/pelliq/ChartPane.h"

#include <string>
#include <utility>
#include <vector>

namespace QuoteRequest {
struct TMinuteData;
}

// The minute chart of one security: a header (code, name and the quote's
// fields in the field catalogue's texts and colours), the day's price line
// and average-price line over the reference price (a contract's previous
// settlement, else the previous close), price and percent scales,
// the volume of each minute in a pane below, and the market's trading-time
// axis (the breaks between its periods left out, a night session after the
// day). A crosshair follows the mouse or the left and right keys, with a
// readout of the minute's time, price, average and volume; Esc hides it.
// The minute request keeps the line current through the live reports; it
// runs only while the chart is shown. The series is prepared when an
// answer or a push comes, never while painting.
class CMinuteChartView : public CChartPane {
    DECLARE_DYNCREATE(CMinuteChartView)
public:
    // One minute as drawn: its slot on the trading-time axis (0 the open),
    // price, average price and the volume traded in it (shares).
    struct TPoint {
        int slot = 0;
        CTimeEx time;
        double price = 0;
        double average = 0;
        double volume = 0;
    };
    // A label of the time axis at a slot; a break between two periods is
    // drawn as a solid line.
    struct TAxisLabel {
        int slot = 0;
        std::string text;
        bool periodStart = false;
    };
    // Where the chart draws, from the last layout.
    struct TLayout : CChartPainter::TPanes {
        CRect leftScale, rightScale;
    };

    void OnReply(CRequest* request) override;

    // The minutes of the current answer; 0 before the first.
    size_t GetMinuteCount() const;
    const std::vector<TPoint>& GetPoints() const { return m_points; }
    // The price every change is measured against: the catalogue's
    // reference (a contract's previous settlement, else the previous close).
    double GetReference() const { return m_reference; }
    // The price scale: the reference in the middle, the furthest minute's
    // price (or its average) at an edge.
    const CChartPainter::TScale& GetPriceScale() const { return m_priceScale; }
    // Slots of the axis: the trading minutes of the day plus the open.
    int GetSlotCount() const;
    std::vector<TAxisLabel> GetAxisLabels() const;
    const TLayout& GetLayout() const { return m_layout; }
    // Where the price line passes at a minute, and the top of its volume bar.
    CPoint PricePoint(size_t index) const;
    int VolumeTop(size_t index) const;
    // The lowest row of the volume bars, inside the pane's frame.
    int VolumeBottom() const { return m_layout.volume.bottom - 2; }

    // The crosshair's minute: time, price, average, change, volume.
    std::vector<CChartPainter::TReadout> GetReadout() const override;

    // The colours of the price line, of its average and of the volume bars.
    static COLORREF PriceLineColour();
    static COLORREF AverageLineColour();
    static COLORREF VolumeColour();

protected:
    // 分时图 as well as 设置品种.
    bool IsOwnCommand(const std::string& name) const override;
    void AskData() override;
    void ClearData() override;
    void Layout(const RECT& area) override;
    const CChartPainter::TPanes& GetPanes() const override { return m_layout; }
    void DrawPicture(CDC& dc) override;
    int GetPointCount() const override { return int(m_points.size()); }
    int GetLastInView() const override { return int(m_points.size()) - 1; }
    // The last minute at or before the slot under the place.
    int PointAt(CPoint place) const override;

private:
    void Prepare();
    // The lowest and highest price the day's trades can have had.
    std::pair<double, double> TradedRange(const std::vector<QuoteRequest::TMinuteData>& minutes) const;
    int XOf(int slot) const;
    void DrawPanes(CDC& dc);
    void DrawAxis(CDC& dc);
    void DrawLines(CDC& dc);
    void DrawVolumes(CDC& dc);

    std::vector<TPoint> m_points;
    double m_reference = 0;
    CChartPainter::TScale m_priceScale;
    double m_maxVolume = 0;
    TLayout m_layout;
};
