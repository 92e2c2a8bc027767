/*
 * Converts between wire codes, display texts and quote market ids by scanning small constant
 * tables from the front, with no state kept between calls. Plain code-to-text tables share one
 * template, while markets and order types have their own loops because they are read in several
 * directions or by position. A numeric trade type is split by arithmetic into a side and an order
 * type. The number formatter stands apart: it checks the whole text before it builds any output.
 */
#include "outside/brennic/StockDict.h"

#include "outside/brennic/HKPriceUnit.h"
#include "outside/brennic/WireCodes.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace {

struct Text {
    const char* code;
    const char* text;
};

// One row serves the conversions in all directions, so codes, names and ids must each stay unique;
// with a duplicate the first row wins.
struct Market {
    const char* code;
    const char* name;
    char id; // the quote market id
};

constexpr Market kMarkets[] = {
    {wire::stock_market::kHongKong, "港股", 'H'},
    {wire::stock_market::kShenzhen, "深股通", 1},
    {wire::stock_market::kShanghai, "沪股通", 0},
    {wire::stock_market::kUsa, "美国股", '9'},
};

constexpr const char* kOrderTypeNames[] = {"增强限价盘", "竞价限价盘", "竞价盘", "限价盘", "特别限价盘"};
// A name is found by the position of its code in kByCode, so both arrays must keep the same order.
// The assert catches a difference in length, not a swapped pair.
static_assert(std::size(kOrderTypeNames) == std::size(wire::stock_trade_type::kByCode));

constexpr Text kSides[] = {{wire::stock_side::kBuy, "证券买入"}, {wire::stock_side::kSell, "证券卖出"}};

// CNY and RMB share one text, so a currency text does not lead back to a single code.
constexpr Text kCurrencies[] = {
    {"HKD", "港币"}, {"CNY", "人民币"}, {"RMB", "人民币"}, {"USD", "美元"},
};

constexpr Text kOrderStatus[] = {
    {wire::stock_order_status::kUnsent, "未报"},
    {wire::stock_order_status::kWaiting, "待报"},
    {wire::stock_order_status::kSent, "已报"},
    {wire::stock_order_status::kCancelSent, "已报待撤"},
    {wire::stock_order_status::kPartCancelSent, "部成待撤"},
    {wire::stock_order_status::kPartCancelled, "部撤"},
    {wire::stock_order_status::kCancelled, "已撤"},
    {wire::stock_order_status::kPartFilled, "部成"},
    {wire::stock_order_status::kFilled, "已成"},
    {wire::stock_order_status::kRejected, "废单"},
};

constexpr Text kPurchaseTypes[] = {{wire::ipo::kCash, "现金申购"}, {wire::ipo::kMargin, "融资申购"}};

constexpr Text kPurchaseStatus[] = {
    {wire::ipo::kSubmitted, "已提交"}, {wire::ipo::kAccepted, "已受理"}, {wire::ipo::kAllotted, "已中签"},
    {wire::ipo::kNotAllotted, "未中签"}, {wire::ipo::kWithdrawn, "已撤销"},
};

// Trade-type codes run 0-9: two per order type.
constexpr int kTradeTypeCodes = 2 * int(std::size(kOrderTypeNames));

// The table size is deduced from the argument, so a row can be added without touching a count. An
// unmatched code is returned as it came, which also makes empty input give empty output, as no
// table holds an empty code.
template <size_t N>
std::string Lookup(const Text (&table)[N], const std::string& code)
{
    for (const Text& t : table)
        if (code == t.code)
            return t.text;
    return code;
}

} // namespace

std::string CStockDict::GetOrderSide(const std::string& side) { return Lookup(kSides, side); }

std::string CStockDict::GetOrderType(const std::string& type)
{
    for (size_t i = 0; i < std::size(kOrderTypeNames); ++i)
        if (type == wire::stock_trade_type::kByCode[i])
            return kOrderTypeNames[i];
    return type;
}

std::string CStockDict::GetTradeSide(int tradeType)
{
    // The range is checked before the arithmetic: -1 % 2 is -1, which is nonzero and would pass
    // for a sell.
    if (tradeType < 0 || tradeType >= kTradeTypeCodes)
        return {};
    return tradeType % 2 ? wire::stock_side::kSell : wire::stock_side::kBuy;
}

std::string CStockDict::GetTradeType(int tradeType)
{
    if (tradeType < 0 || tradeType >= kTradeTypeCodes)
        return {};
    // Code 7 gives index 7 / 2 = 3, "LO", while GetTradeSide reads the same 7 as odd, a sell. The
    // check above keeps the index within 0-4.
    return wire::stock_trade_type::kByCode[tradeType / 2];
}

std::string CStockDict::GetMarketCode(int marketId)
{
    for (const Market& m : kMarkets)
        if (marketId == m.id)
            return m.code;
    return {};
}

std::string CStockDict::GetMarketName(const std::string& market)
{
    for (const Market& m : kMarkets)
        if (market == m.code)
            return m.name;
    return market;
}

std::string CStockDict::GetMarketNameEx(const std::string& name)
{
    for (const Market& m : kMarkets)
        if (name == m.name)
            return m.code;
    return {};
}

char CStockDict::GetMarketId(const std::string& market)
{
    for (const Market& m : kMarkets)
        if (market == m.code)
            return m.id;
    return kUnknownMarket;
}

std::string CStockDict::GetCcyName(const std::string& currency) { return Lookup(kCurrencies, currency); }

std::string CStockDict::GetOrderStatus(const std::string& status) { return Lookup(kOrderStatus, status); }

std::string CStockDict::GetPurchaseType(const std::string& type) { return Lookup(kPurchaseTypes, type); }

std::string CStockDict::GetPurchaseStatus(const std::string& status) { return Lookup(kPurchaseStatus, status); }

double CStockDict::GetPriceUnit(double price, int up) { return CHKPriceUnit::GetPriceUnit(price, up); }

std::string CStockDict::ToFormat(const std::string& number, char separator)
{
    size_t pos = 0;
    // The sign is stepped over so that it is not counted as a digit: "-123" must not become
    // "-,123".
    if (pos < number.size() && (number[pos] == '-' || number[pos] == '+'))
        ++pos;
    const size_t digitsStart = pos;
    // The cast matters because isdigit is undefined for negative values, which bytes of Chinese
    // text have where char is signed.
    while (pos < number.size() && std::isdigit(static_cast<unsigned char>(number[pos])))
        ++pos;
    const size_t digitsEnd = pos;
    // Catches empty text, a lone sign and ".5", none of which has a whole part to group.
    if (digitsEnd == digitsStart)
        return number;
    if (pos < number.size() && number[pos] == '.') {
        ++pos;
        while (pos < number.size() && std::isdigit(static_cast<unsigned char>(number[pos])))
            ++pos;
    }
    // Anything left over, such as an exponent, a second point or separators already present, means
    // this is not a plain number.
    if (pos != number.size())
        return number;
    std::string out = number.substr(0, digitsStart);
    const size_t count = digitsEnd - digitsStart;
    for (size_t i = 0; i < count; ++i) {
        // A separator goes in where the digits still to come are a multiple of three. For
        // "1234567" count is 7, so it falls before i = 1 (6 left) and i = 4 (3 left), giving
        // "1,234,567"; i > 0 keeps it off the front of "123".
        if (i > 0 && (count - i) % 3 == 0)
            out += separator;
        out += number[digitsStart + i];
    }
    out += number.substr(digitsEnd);
    return out;
}
