/*
 * Keeps six colours in one struct and passes the whole set to the window after each setter.
 */
#include "outside/brennic/ButtonEx.h"

void CButtonEx::SetFaceColor(COLORREF colour)
{
    m_colours.face = colour;
    ApplyColours();
}

void CButtonEx::SetTextColor(COLORREF colour)
{
    m_colours.text = colour;
    ApplyColours();
}

void CButtonEx::SetFrameColor(COLORREF colour)
{
    m_colours.frame = colour;
    ApplyColours();
}

void CButtonEx::SetHoverColor(COLORREF colour)
{
    m_colours.hoverFace = colour;
    ApplyColours();
}

void CButtonEx::SetHoverTextColor(COLORREF colour)
{
    m_colours.hoverText = colour;
    ApplyColours();
}

void CButtonEx::SetHoverFrameColor(COLORREF colour)
{
    m_colours.hoverFrame = colour;
    ApplyColours();
}

void CButtonEx::ApplyColours()
{
    // Before the window exists a colour is only stored, so a later ApplyColours has to send it.
    if (GetSafeHwnd())
        SetColours(&m_colours);
}
