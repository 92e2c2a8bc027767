/*
 * Keeps a side and a chosen flag and sets all the colours from both after either changes, so the
 * setters work in any order.
 */
#include "outside/brennic/SButtonEx.h"

void CSButtonEx::SetType(int side)
{
    // Any value other than kSell counts as a buy.
    m_side = side == kSell ? kSell : kBuy;
    Paint();
}

void CSButtonEx::EnableButton(int chosen)
{
    m_chosen = chosen ? 1 : 0;
    Paint();
}

void CSButtonEx::Paint()
{
    const COLORREF side = m_side == kSell ? kSellColour : kBuyColour;
    const COLORREF face = m_chosen ? side : kIdleFace;
    const COLORREF text = m_chosen ? kChosenText : side;
    SetFaceColor(face);
    SetHoverColor(face);
    SetTextColor(text);
    SetHoverTextColor(text);
    SetFrameColor(side);
    SetHoverFrameColor(side);
}
