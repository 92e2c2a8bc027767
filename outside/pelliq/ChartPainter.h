#pragma once

#include "engine/Stock.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/core/Size.h"

#include <string>
#include <vector>

class CDC;
class CFont;

// What the charts draw alike: the scheme's colours of the 分析 group (a line
// whose colour would vanish into the frame gets one that stands out), value
// scales, frames, scale labels, the header of a security in the field
// catalogue's texts and colours, the crosshair and its readout.
class CChartPainter {
public:
    // A value scale over a pane: low at the bottom, high at the top.
    struct TScale {
        double low = 0, high = 1;
        int top = 0, bottom = 1;
        int YOf(double value) const;
        double ValueAt(int y) const;
    };
    // Where a chart draws: a header line, the price pane over the volume
    // pane, the time axis under them.
    struct TPanes {
        CRect header, price, volume, axis;
        // The two panes together: where the crosshair goes.
        CRect Both() const { return CRect(price.left, price.top, price.right, volume.bottom); }
    };
    // One line of a readout: a label, a text and the text's colour.
    struct TReadout {
        std::string label;
        std::string text;
        COLORREF colour = 0;
    };

    static COLORREF Colour(const char* item);
    static COLORREF FrameColour();
    // The price levels across a pane, and the scales' texts.
    static COLORREF GridColour();
    static COLORREF ScaleTextColour();
    // The item's colour, or `fallback` where it equals the frame's.
    static COLORREF LineColour(const char* item, COLORREF fallback);
    // Rise, fall or flat text colour of a value against a reference.
    static COLORREF ChangeColour(double value, double reference);
    static CFont* Font();
    // Selects the charts' font and draws texts over what is there.
    static void Begin(CDC& dc);
    static int LineHeight(CDC& dc);
    // The height of a line in the charts' font, measured off screen.
    static int FontLineHeight();
    // The extent of a text in the charts' font, measured off screen.
    static CSize TextExtent(const std::string& text);
    // The room around the panes and between a pane and its scale.
    static int PanePadding();
    // The panes of a chart in the area: a header line at the top, the time
    // axis's line at the bottom, between them the price pane over the volume
    // pane (`gap` apart), scales of the given widths left and right of both.
    static TPanes Panes(const RECT& area, int leftWidth, int rightWidth, int gap);

    // Lines from point to point in one pen (the last point left out, as
    // every line); nothing for no points.
    static void Polyline(CDC& dc, const std::vector<CPoint>& points, COLORREF colour, int style);
    // The border of the area, inside it.
    static void Outline(CDC& dc, const RECT& area, COLORREF colour);
    static void Frame(CDC& dc, const RECT& area);
    static void HorizontalLine(CDC& dc, int left, int right, int y, COLORREF colour, int style);
    static void VerticalLine(CDC& dc, int x, int top, int bottom, COLORREF colour, int style);
    // Labels of the scale at `count` + 1 even steps, right-aligned into the
    // column left of the pane; with a reference, the percent against it
    // left-aligned into the column right of it.
    static void ScaleLabels(CDC& dc, const TScale& scale, const RECT& left, const RECT& right, int count,
                            int precision, double reference);
    // The security's code and name, then the fields' texts in their
    // colours, from `x` along the line `row`; returns where it ended.
    static int Header(CDC& dc, const RECT& row, const CStock& stock, const std::vector<STKFIELD_TYPE>& fields);
    static void Crosshair(CDC& dc, const RECT& area, CPoint at);
    // A box of labelled lines in the corner of the area away from `x`.
    static void Readout(CDC& dc, const RECT& area, int x, const std::vector<TReadout>& lines);

    // A value with the security's precision (0 to 6 decimals).
    static std::string Price(double value, int precision);
    static int Precision(const CStock& stock);
    // Shares as lots ("%.0f"), and large numbers with 万 and 亿.
    static std::string Lots(double shares, int lot);
    static std::string Percent(double share);
};
