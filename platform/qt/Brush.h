#pragma once

#include "platform/qt/GdiObject.h"

// A solid brush of one colour, or the null brush that paints nothing.
class CBrush : public CGdiObject {
public:
    CBrush() : CGdiObject(Kind::Brush) {}
    explicit CBrush(COLORREF colour) : CBrush() { CreateSolidBrush(colour); }

    BOOL CreateSolidBrush(COLORREF colour);
    // Makes this the null brush (what GetStockObject(NULL_BRUSH) gives).
    BOOL CreateNullBrush();
    BOOL DeleteObject() override;

    bool IsNull() const { return m_null; }
    COLORREF GetColor() const { return m_colour; }

    // What a colour handler returns; null for a brush not created.
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush) { return static_cast<CBrush*>(FromAnyHandle(brush)); }

private:
    bool m_null = false;
    COLORREF m_colour = 0;
};
