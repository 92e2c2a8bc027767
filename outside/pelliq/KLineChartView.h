#pragma once

#include "engine/CQRecordEx.h"
#include "engine/TimeEx.h"
#include "outside/pelliq/ChartPane.h"

#include <string>
#include <vector>

struct TFormula;

// The K-line chart of one security in one period of the K-line period list:
// candles with the moving averages of the formula MA over them, the volume
// bars with VOL's averages below, price scale and date axis. Up and down
// zoom (wider or narrower candles), the left and right keys move a
// crosshair from bar to bar and scroll the chart at its edges, F8 goes to
// the next period (with Shift the one before); Esc hides the crosshair.
// The bars come from the K-line request (the market folder's cached bars at
// once, then the server's, then the pushes); the ex-rights request brings
// the security's ex-rights days, and the bars before each are adjusted
// forward (dividend off, bonus shares divided in), so that the days before
// and after join. The series and its averages are prepared when data comes,
// never while painting; each answer of the one-minute and day periods is
// written into the cache for the next time.
class CKLineChartView : public CChartPane {
    DECLARE_DYNCREATE(CKLineChartView)
public:
    // One bar as drawn.
    struct TBar {
        CTimeEx time;
        double open = 0, high = 0, low = 0, close = 0;
        double volume = 0, amount = 0;
    };
    // Where the chart draws, from the last layout.
    struct TLayout : CChartPainter::TPanes {
        CRect volumeHeader, scale;
    };

    CKLineChartView();

    void OnReply(CRequest* request) override;

    // The events of an ex-rights answer the chart applies: dated, with a
    // split or a dividend, one per day, oldest first.
    static std::vector<CCQRecordEx> UsableExRights(const std::vector<CCQRecordEx>& answer);
    // Adjusts bars (oldest first) for usable events, one per day: each event
    // the bars before its day, unless its day is after the newest bar (an
    // event announced for later changes nothing yet). One pass from the
    // newest bar back, however many events.
    static void Adjust(const std::vector<CCQRecordEx>& events, std::vector<TBar>& bars);

    // A period of the K-line period list; others are refused.
    bool SetPeriod(int period);
    int GetPeriod() const { return m_period; }
    // The period `steps` places further in the list (negative: back), round.
    void NextPeriod(int steps);

    const std::vector<TBar>& GetBars() const { return m_bars; }
    // The ex-rights days the bars were adjusted for.
    const std::vector<CCQRecordEx>& GetExRights() const { return m_exRights; }
    bool IsAdjusted() const { return m_adjusted; }
    // The lines of a formula (MA over the closes, VOL over the volumes):
    // line i, bar k; 0 where a line has no value yet.
    const std::vector<std::vector<double>>& GetPriceLines() const { return m_priceLines; }
    const std::vector<std::vector<double>>& GetVolumeLines() const { return m_volumeLines; }
    static const TFormula& PriceFormula();
    static const TFormula& VolumeFormula();
    static COLORREF LineColour(size_t line);
    static COLORREF RiseColour();
    static COLORREF FallColour();

    // The bars in view: the first one's index and how many; the width each
    // bar takes (candle and gap).
    int GetFirstVisible() const;
    int GetVisibleCount() const;
    int GetBarWidth() const;
    // Wider candles (positive steps) or narrower ones.
    void Zoom(int steps);
    // Moves the view by bars (negative: back in time); the newest bar stays
    // in view once the view reaches it again.
    void Scroll(int bars);
    // The body of a bar's candle as drawn; empty when out of view.
    CRect CandleRect(int index) const;

    // The crosshair's bar: time, open, high, low, close, change, volume.
    std::vector<CChartPainter::TReadout> GetReadout() const override;
    const TLayout& GetLayout() const { return m_layout; }

protected:
    // The ex-rights request, then the K-line request.
    void AskData() override;
    void ClearData() override;
    void Layout(const RECT& area) override;
    const CChartPainter::TPanes& GetPanes() const override { return m_layout; }
    void DrawPicture(CDC& dc) override;
    int GetPointCount() const override { return int(m_bars.size()); }
    int GetLastInView() const override { return GetFirstVisible() + GetVisibleCount() - 1; }
    // The bar under the place; the last in view right of them.
    int PointAt(CPoint place) const override;
    // The view scrolls to the crosshair's bar.
    void ShowCross() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;

private:
    void Prepare();
    void KeepInView();
    int XOf(int index) const;
    void DrawCandles(CDC& dc);
    void DrawVolumes(CDC& dc);
    void DrawLines(CDC& dc);
    void DrawAxis(CDC& dc);
    void DrawLegend(CDC& dc, const CRect& row, const TFormula& formula,
                    const std::vector<std::vector<double>>& lines, bool price);
    std::string DateText(const CTimeEx& time) const;

    int m_period;
    bool m_stored = false;   // the answer in the request went to the cache
    std::vector<CCQRecordEx> m_exRights;
    bool m_adjusted = false;
    std::vector<TBar> m_bars;
    std::vector<std::vector<double>> m_priceLines, m_volumeLines;
    int m_zoom;              // index into the bar widths
    int m_last = -1;         // the newest bar in view; -1 follows the newest
    CChartPainter::TScale m_priceScale;
    double m_maxVolume = 0;
    TLayout m_layout;
};
