#pragma once

#include <ctime>
#include <string>

class CFont;

namespace futures {

// The fixed-width pieces the funds window and the settlement statement share:
// the dashed separator, the currency header and the funds lines with their
// "|" columns. Widths count bytes of the GBK text, two per Chinese character.
class CQueryText {
public:
    // The currency columns, in order: the account's base currency, then six.
    static constexpr int kCurrencies = 7;
    static const char* const kCurrencyNo[kCurrencies];

    // 162 characters alternating "-" and blank, then a line feed.
    static std::string SeparatorLine();
    // The currency header line (without the separator).
    static std::string FundsHeader();
    // One funds line: the label, "|" closing its 17 bytes, then the seven
    // values with `decimals` digits, "|" between them.
    static std::string FundsLine(const std::string& label, int decimals, const double (&values)[kCurrencies]);
    // The last funds line: the base value only, as a percentage.
    static std::string RiskLine(const std::string& label, double base);

    // The font the tables are shown in: 宋体 of 9 points with a fixed pitch,
    // so that the columns line up.
    static void MakeTextFont(CFont& font);

    // The local time `secondsBack` before the clock's wall time.
    static std::tm LocalNow(long secondsBack = 0);
    // yyyymmdd of a local time.
    static int DateOf(const std::tm& local);
    // A typed date of exactly `digits` digits (yyyymmdd, yyyymm) and nothing
    // else, as a number; false, `date` untouched, for any other text.
    static bool ReadDate(const std::string& text, int digits, int& date);

private:
    // What follows the label so that both take 17 bytes, "|" last.
    static std::string LabelPadding(const std::string& label);
};

} // namespace futures
