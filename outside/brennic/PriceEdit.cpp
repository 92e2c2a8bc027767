/*
 * Filters what is typed into the field and converts between its text and a double. WindowProc
 * drops a WM_CHAR that Accepts refuses; AddData reads the value, picks a unit and writes the
 * stepped result back through SetValue with m_bits decimals.
 */
#include "outside/brennic/PriceEdit.h"

#include "outside/brennic/HKPriceUnit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double CPriceEdit::GetValue() const
{
    std::string text;
    GetWindowText(text);
    return std::atof(text.c_str());
}

void CPriceEdit::SetValue(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", m_bits, value);
    SetWindowText(text);
}

void CPriceEdit::SetDecimalBits(int bits)
{
    m_bits = bits < 0 ? 0 : bits > kMaxDecimals ? kMaxDecimals : bits;
}

int CPriceEdit::GetXsCount(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", kMaxDecimals, std::fabs(value));
    std::string s(text);
    const size_t dot = s.find('.');
    if (dot == std::string::npos)
        return 0;
    size_t end = s.size();
    // 0.005 prints as 0.005000 and is cut back to three decimals; 2.000000 is cut back to the
    // point and gives 0.
    while (end > dot + 1 && s[end - 1] == '0')
        --end;
    return int(end - dot - 1);
}

void CPriceEdit::AddData(int up)
{
    const double value = GetValue();
    double unit = m_step;
    // Without a fixed step, m_bits of 2 gives 10^-2 = 0.01, while three decimals take the unit
    // from the price table for this value and direction.
    if (unit <= 0)
        unit = m_bits == kHKDecimals ? CHKPriceUnit::GetPriceUnit(value, up) : std::pow(10.0, -m_bits);
    SetValue(CHKPriceUnit::Step(value, unit, up));
}

bool CPriceEdit::Accepts(char ch) const
{
    if (static_cast<unsigned char>(ch) < 0x20)
        return true; // backspace and the editing keys
    std::string text;
    GetWindowText(text);
    int start = 0, end = 0;
    GetSel(start, end);
    // The text as it would be with the character typed over the selection.
    const std::string after = text.substr(0, size_t(start)) + ch + text.substr(size_t(end));
    if (ch == '.')
        return m_bits > 0 && after.find('.') == after.rfind('.');
    if (ch < '0' || ch > '9')
        return false;
    const size_t dot = after.find('.');
    // With two decimals set, typing 5 after 1.23 would make 1.235 and is refused; with the 3
    // selected it makes 1.25 and passes.
    return dot == std::string::npos || int(after.size() - dot - 1) <= m_bits;
}

LRESULT CPriceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && !Accepts(char(wParam)))
        return 0;
    return CEdit::WindowProc(message, wParam, lParam);
}
