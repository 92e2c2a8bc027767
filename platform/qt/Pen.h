/*
 * Declares a pen that carries its attributes in the object itself, next to the handle inherited
 * from CGdiObject.
 */
#pragma once

#include "platform/qt/GdiObject.h"

// A pen: style (PS_SOLID, PS_DASH, PS_DOT, PS_NULL), width in pixels and colour.
class CPen : public CGdiObject {
public:
    CPen() : CGdiObject(Kind::Pen) {}
    CPen(int style, int width, COLORREF colour) : CPen() { CreatePen(style, width, colour); }

    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL DeleteObject() override;

    int GetStyle() const { return m_style; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_colour; }

    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
    // The cast does not check the kind of object, so the handle must be a pen's.
    static CPen* FromHandle(HPEN pen) { return static_cast<CPen*>(FromAnyHandle(pen)); }

private:
    int m_style = 0;
    int m_width = 1;
    COLORREF m_colour = 0;
};
