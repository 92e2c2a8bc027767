/*
 * Turns wire codes into display text, formats wire times and sorts screen sizes into shape
 * classes. The futures lookups share one linear search over constant tables, while the stock and
 * Hong Kong lookups pass straight through to CStockDict. This code keeps no state of its own
 * between calls, so its methods need no set-up and no particular order.
 */
#include "outside/brennic/JyDict.h"

#include "outside/brennic/StockDict.h"
#include "outside/brennic/WireCodes.h"
#include "platform/core/WinApi.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

struct TEntry {
    const char* code;
    const char* text;
};

// CNY and RMB are separate codes with the same text, so the text cannot be mapped back to one
// code.
const TEntry kCurrencies[] = {
    {"Base", "基币"},   {"CNY", "人民币"},  {"RMB", "人民币"}, {"USD", "美元"},       {"HKD", "港币"},
    {"EUR", "欧元"},    {"JPY", "日元"},    {"GBP", "英镑"},   {"AUD", "澳元"},       {"CAD", "加元"},
    {"SGD", "新加坡元"}, {"CHF", "瑞士法郎"}, {"NZD", "新西兰元"}, {"MYR", "马来西亚林吉特"}, {"KRW", "韩元"},
};

namespace state = wire::futures_order_state;
const TEntry kOrderStates[] = {
    {state::kSubmitted, "已提交"},     {state::kAccepted, "已受理"},  {state::kQueued, "排队中"},
    {state::kPartFilled, "部分成交"},  {state::kSuspended, "已挂起"}, {state::kCancelling, "撤单中"},
    {state::kPartCancelled, "部分撤单"}, {state::kExpired, "已失效"},  {state::kCancelled, "完全撤单"},
    {state::kFailed, "指令失败"},      {state::kFilled, "完全成交"},
};

const TEntry kSides[] = {{"B", "买"}, {"S", "卖"}};
const TEntry kEffects[] = {{"O", "开"}, {"C", "平"}};

// N is deduced from the array, so a table can grow without a count to update. The match is exact
// and case-sensitive: "B" in kSides gives "买", but "b" comes back as "b".
template <size_t N>
std::string Look(const TEntry (&table)[N], const std::string& code)
{
    for (const TEntry& entry : table)
        if (code == entry.code)
            return entry.text;
    return code;
}

// Years of a two-digit wire year: this century.
constexpr int kCentury = 2000;

// The caller must make sure that pos lies within the text, as substr throws beyond its end. atoi
// reads decimal even with leading zeros, so "08" gives 8.
int Number(const std::string& digits, size_t pos, size_t count)
{
    return std::atoi(digits.substr(pos, count).c_str());
}

// Keeps the last two decimal digits of a non-negative value: 7 gives "07". The trailing zeros end
// the string.
std::string Two(int value)
{
    char text[4] = {char('0' + value / 10 % 10), char('0' + value % 10), 0, 0};
    return text;
}

} // namespace

std::string CJyDict::GetFCcyName(const std::string& code)
{
    return Look(kCurrencies, code);
}

std::string CJyDict::GetFOrderStatus(const std::string& code)
{
    return Look(kOrderStates, code);
}

std::string CJyDict::GetFOrderSide(const std::string& code)
{
    return Look(kSides, code);
}

std::string CJyDict::GetFPositionEffect(const std::string& code)
{
    return Look(kEffects, code);
}

std::string CJyDict::GetFFormatTime(const std::string& text, int format)
{
    if (format != 0 && format != 1)
        return "";
    // Digits only; the usual separators are skipped, fractions of a second
    // dropped, anything else makes the text unreadable.
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '.')
            break;
        else if (c != '-' && c != '/' && c != ':' && c != ' ' && c != 'T')
            return "";
    }
    // Month and day start at 1 so that a bare time, which sets neither, still passes the range
    // check below.
    int year = 0, month = 1, day = 1;
    size_t timeAt = 0;
    // Only the digit count picks the layout, since the separators are gone by now; the fields must
    // therefore arrive zero-padded. "2019-06-04 10:20:30" leaves 14 digits, with the time starting
    // at digit 8.
    switch (digits.size()) {
    case 14:
        year = Number(digits, 0, 4);
        month = Number(digits, 4, 2);
        day = Number(digits, 6, 2);
        timeAt = 8;
        break;
    // "190604102030" gives year 2000 + 19, month 6, day 4, and the time from digit 6.
    case 12:
        year = kCentury + Number(digits, 0, 2);
        month = Number(digits, 2, 2);
        day = Number(digits, 4, 2);
        timeAt = 6;
        break;
    case 6:
        if (format == 1)
            return ""; // no date to show
        break;
    default:
        return "";
    }
    const int hour = Number(digits, timeAt, 2), minute = Number(digits, timeAt + 2, 2),
              second = Number(digits, timeAt + 4, 2);
    // Hour, minute and second need no lower bound, because text made of digits alone cannot yield
    // a negative number.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return "";
    std::string time = Two(hour) + ":" + Two(minute) + ":" + Two(second);
    if (format == 0)
        return time;
    return std::to_string(year) + "-" + Two(month) + "-" + Two(day) + " " + time;
}

// These two metrics describe the primary monitor, so a window on another monitor does not change
// the result.
int CJyDict::GetSystemMetricsEx()
{
    return ScreenClass(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

int CJyDict::ScreenClass(int cx, int cy)
{
    // Also keeps the division below from meeting a zero height.
    if (cx <= 0 || cy <= 0)
        return 0;
    if (cy > cx)
        return 8;
    struct TShape {
        double ratio;
        double slack; // how far a real panel's ratio strays from the nominal
        int screenClass;
    };
    static const TShape kShapes[] = {
        {4.0 / 3, 0.02, 1},  {5.0 / 4, 0.02, 2}, {16.0 / 9, 0.02, 3}, {16.0 / 10, 0.02, 4},
        {3.0 / 2, 0.02, 5},  {2.37, 0.06, 6},    {32.0 / 9, 0.04, 7},
    };
    // The cast forces a floating-point division; in integers 1920 / 1080 would be 1.
    const double ratio = double(cx) / cy;
    // The ranges of ratio plus or minus slack do not overlap, so the table's order does not
    // matter; a new shape should keep it that way. 1366x768 gives about 1.779, within 0.02 of
    // 16:9, hence class 3. 3440x1440 gives about 2.389, within 0.06 of 2.37, hence class 6. A
    // square screen matches nothing and gets 0.
    for (const TShape& shape : kShapes)
        if (std::fabs(ratio - shape.ratio) <= shape.slack)
            return shape.screenClass;
    return 0;
}

// From here on each method only forwards, so a change to these texts or rules belongs in
// CStockDict.
std::string CJyDict::GetOrderSide(const std::string& side) { return CStockDict::GetOrderSide(side); }
std::string CJyDict::GetOrderType(const std::string& type) { return CStockDict::GetOrderType(type); }
std::string CJyDict::GetTradeSide(int tradeType) { return CStockDict::GetTradeSide(tradeType); }
std::string CJyDict::GetTradeType(int tradeType) { return CStockDict::GetTradeType(tradeType); }
std::string CJyDict::GetMarketCode(int marketId) { return CStockDict::GetMarketCode(marketId); }
std::string CJyDict::GetMarketName(const std::string& market) { return CStockDict::GetMarketName(market); }
std::string CJyDict::GetMarketNameEx(const std::string& name) { return CStockDict::GetMarketNameEx(name); }
char CJyDict::GetMarketId(const std::string& market) { return CStockDict::GetMarketId(market); }
std::string CJyDict::GetCcyName(const std::string& currency) { return CStockDict::GetCcyName(currency); }
std::string CJyDict::GetOrderStatus(const std::string& status) { return CStockDict::GetOrderStatus(status); }
std::string CJyDict::GetPurchaseType(const std::string& type) { return CStockDict::GetPurchaseType(type); }
std::string CJyDict::GetPurchaseStatus(const std::string& status) { return CStockDict::GetPurchaseStatus(status); }
double CJyDict::GetPriceUnit(double price, int up) { return CStockDict::GetPriceUnit(price, up); }
std::string CJyDict::ToFormat(const std::string& number, char separator) { return CStockDict::ToFormat(number, separator); }
