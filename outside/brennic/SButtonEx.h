#pragma once

#include "outside/brennic/ButtonEx.h"

// A side button of the stock order entry ("买入交易", "卖出交易"): SetType
// gives its side, EnableButton shows it as the chosen side (filled in the
// side's colour, white text) or not (light face, the side's colour as text).
// It stays clickable either way.
class CSButtonEx : public CButtonEx {
public:
    enum { kBuy = 1, kSell = 2 };
    void SetType(int side);
    int GetType() const { return m_side; }
    void EnableButton(int chosen);
    int IsChosen() const { return m_chosen; }

    // The sides' colours (COLORREF): red for a buy, blue for a sell.
    static constexpr COLORREF kBuyColour = 0x4242E7;
    static constexpr COLORREF kSellColour = 0xD57800;
    static constexpr COLORREF kChosenText = 0xFFFFFF;
    static constexpr COLORREF kIdleFace = 0xF5F5F5;

private:
    void Paint();

    int m_side = kBuy;
    int m_chosen = 0;
};
