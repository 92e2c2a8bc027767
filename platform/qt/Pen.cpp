/*
 * A live pen refuses CreatePen until DeleteObject, which also puts style, width and colour back to
 * their defaults.
 */
#include "platform/qt/Pen.h"

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    if (m_hObject)
        return FALSE;
    m_style = style;
    m_width = width;
    m_colour = colour & 0x00FFFFFF;
    MarkCreated();
    return TRUE;
}

BOOL CPen::DeleteObject()
{
    m_style = 0;
    m_width = 1;
    m_colour = 0;
    return CGdiObject::DeleteObject();
}
