#pragma once

// Smooth drawing on a device context: anti-aliased outlines and fills and
// pictures scaled with high-quality filtering. Colours are COLORREF with an
// optional alpha.

#include "platform/core/Types.h"

class CDC;
class CPicture;

// Smoothing and interpolation choices (values kept from the original API).
constexpr int SmoothingModeDefault = 0;
constexpr int SmoothingModeAntiAlias = 4;
constexpr int InterpolationModeDefault = 0;
constexpr int InterpolationModeHighQualityBicubic = 7;

class CGraphics {
public:
    explicit CGraphics(CDC* dc);

    void SetSmoothingMode(int mode) { m_smooth = mode == SmoothingModeAntiAlias; }
    void SetInterpolationMode(int mode) { m_interpolate = mode != InterpolationModeDefault; }

    BOOL DrawLine(COLORREF colour, float width, int x1, int y1, int x2, int y2, BYTE alpha = 255);
    BOOL DrawPolygon(COLORREF colour, float width, const POINT* points, int count, BYTE alpha = 255);
    BOOL FillPolygon(COLORREF colour, const POINT* points, int count, BYTE alpha = 255);
    BOOL DrawImage(const CPicture& picture, int x, int y, int width, int height);

private:
    CDC* m_dc;
    bool m_smooth = false;
    bool m_interpolate = true;
};
