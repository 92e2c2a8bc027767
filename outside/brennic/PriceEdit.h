#pragma once

#include "platform/qt/Edit.h"

#include <string>

// A price field: digits and one decimal point, at most the decimals set.
// The arrow keys of the tickets step it (AddData): by the step set, or by
// one unit of its last decimal; with three decimals (Hong Kong prices) by
// the exchange's price steps.
class CPriceEdit : public CEdit {
public:
    double GetValue() const;
    // The value written with the decimals set.
    void SetValue(double value);
    void SetDecimalBits(int bits);
    int GetDecimalBits() const { return m_bits; }
    // A fixed step for AddData; 0 goes back to the default rule.
    void SetStep(double step) { m_step = step; }
    // One step down (0) or up (1), onto the step's grid, never below 0.
    void AddData(int up);
    // The decimals a value needs (at most 6): 0.01 has 2, 0.005 has 3.
    static int GetXsCount(double value);

    // The most decimals a price has.
    static constexpr int kMaxDecimals = 6;
    // Decimals of a Hong Kong price, whose steps follow the exchange's table.
    static constexpr int kHKDecimals = 3;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Accepts(char ch) const;

    int m_bits = 2;
    double m_step = 0;
};
