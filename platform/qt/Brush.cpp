/*
 * Makes a brush solid or null; an existing one must be deleted before it is created again.
 */
#include "platform/qt/Brush.h"

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    if (m_hObject)
        return FALSE;
    m_null = false;
    // Only the three colour bytes are kept: 0x02112233 becomes 0x00112233.
    m_colour = colour & 0x00FFFFFF;
    MarkCreated();
    return TRUE;
}

BOOL CBrush::CreateNullBrush()
{
    if (m_hObject)
        return FALSE;
    m_null = true;
    m_colour = 0;
    MarkCreated();
    return TRUE;
}

BOOL CBrush::DeleteObject()
{
    m_null = false;
    m_colour = 0;
    return CGdiObject::DeleteObject();
}
