/*
 * Builds the fixed-width text pieces for tables of account funds, together with the font they are
 * shown in and helpers for dates as numbers. A funds line starts with a label padded to 17 bytes
 * and continues with columns in the order of kCurrencyNo, so the widths in one method have to
 * match those in the others.
 */
#include "trade/futures/QueryText.h"

#include "engine/NumberText.h"
#include "platform/core/Str.h"
#include "platform/core/Time.h"
#include "platform/qt/Font.h"

#include <algorithm>

namespace futures {

namespace {

// Bytes of the dashed separator, without its line feed.
constexpr int kSeparatorWidth = 162;
// 9 points at 96 DPI.
constexpr int kTextFontPixels = -12;
const char* const kTextFace = "宋体";
// Bytes a label and its padding take together.
constexpr int kLabelWidth = 17;

} // namespace

// FundsHeader spells out the same order, so a change here needs one there.
const char* const CQueryText::kCurrencyNo[kCurrencies] = {"Base", "USD", "HKD", "EUR", "JPY", "GBP", "CNY"};

std::string CQueryText::SeparatorLine()
{
    std::string line;
    line.reserve(kSeparatorWidth + 1);
    for (int i = 0; i < kSeparatorWidth; ++i)
        line += (i % 2 == 0) ? '-' : ' ';
    line += '\n';
    return line;
}

std::string CQueryText::FundsHeader()
{
    return core::str::Format("\t\t%- 10s%- 10s%- 10s%- 10s%- 10s%- 10s%- 10s%- 10s%- 10s%- 10s%- 10s%- 10s%- 10s%- 10s\n",
                             "|", "基币", "|", "美元", "|", "港元", "|", "欧元", "|", "日元", "|", "英镑", "|",
                             "人民币");
}

std::string CQueryText::LabelPadding(const std::string& label)
{
    // At least the "|" itself, however long the label.
    const int width = std::max(1, kLabelWidth - int(label.size()));
    // The inner Format builds the width: an 8-byte label gives "%9c", which is 8 blanks and the
    // "|".
    return core::str::Format(core::str::Format("%%%dc", width).c_str(), '|');
}

std::string CQueryText::FundsLine(const std::string& label, int decimals, const double (&values)[kCurrencies])
{
    const std::string format = core::str::Format("%%.%df", decimals);
    std::string v[kCurrencies];
    for (int i = 0; i < kCurrencies; ++i)
        v[i] = core::str::Format(format.c_str(), values[i]);
    return core::str::Format("%s%s%18s%2c%18s%2c%18s%2c%18s%2c%18s%2c%18s%2c%18s\n", label, LabelPadding(label), v[0],
                             '|', v[1], '|', v[2], '|', v[3], '|', v[4], '|', v[5], '|', v[6]);
}

std::string CQueryText::RiskLine(const std::string& label, double base)
{
    // 17 characters and the percent sign fill the 18 of a FundsLine value, so the "|" lines up.
    return core::str::Format("%s%s%17s%%%2c\n", label, LabelPadding(label), core::str::Format("%.2f", base), '|');
}

void CQueryText::MakeTextFont(CFont& font)
{
    // An existing font is kept, so repeated calls create it once.
    if (!font.GetSafeHandle())
        font.CreateFont(kTextFontPixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, 0, 0,
                        FIXED_PITCH | FF_MODERN, kTextFace);
}

std::tm CQueryText::LocalNow(long secondsBack)
{
    std::tm local {};
    CTime(CTime::GetCurrentTime().GetTime() - secondsBack).GetLocalTm(&local);
    return local;
}

int CQueryText::DateOf(const std::tm& local)
{
    // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 5 give 20240305.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool CQueryText::ReadDate(const std::string& text, int digits, int& date)
{
    // A whole number from 10^(digits-1) to 10^digits - 1 written in `digits`
    // characters has no sign, blank, point or leading zero.
    constexpr int kMostDigits = 9; // within int
    if (digits < 1 || digits > kMostDigits || text.size() != size_t(digits))
        return false;
    // For 8 digits the range is 10000000 to 99999999. Month and day are not checked against a
    // calendar.
    INT64 lowest = 1;
    for (int i = 1; i < digits; ++i)
        lowest *= 10;
    INT64 value = 0;
    if (!ReadWhole(text, value, lowest, lowest * 10 - 1))
        return false;
    date = int(value);
    return true;
}

} // namespace futures
