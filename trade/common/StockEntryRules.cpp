/*
 * Answers the questions an order entry asks about its numbers and texts: which market or trade
 * code applies, whether a price is plausible and on a step, what a spin or quick button writes,
 * and how the confirmation reads. The methods keep no state; they work on their arguments, two
 * constant tables and the Hong Kong price steps that CJyDict supplies. Price tests first turn
 * prices into whole thousandths, so that steps are compared and divided as integers. Input that
 * cannot be used leads to a fallback value or false.
 */
#include "trade/common/StockEntryRules.h"

#include "engine/NumberText.h"
#include "outside/brennic/JyDict.h"
#include "trade/common/ListCells.h"
#include "trade/common/StockWireText.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace tradecommon {

namespace {

// Market ids of the quote database.
constexpr int kHongKongId = 'H';
constexpr int kShenzhenId = 1;
constexpr int kShanghaiId = 0;
constexpr int kUsaId = '9';

// The row number is the list index, so the Hong Kong row has to stay at kHongKong: Market and
// HoldMarketIndex fall back to it. Ids and rows are different numberings: id 1 is row 1, but id 0
// is row 2.
constexpr TEntryMarket kMarkets[CStockEntryRules::kMarketCount] = {
    {"港股", kHongKongId, 3, nullptr, "港元", nullptr},
    {"深股通", kShenzhenId, 2, "0.01", " 元", "100"},
    {"沪股通", kShanghaiId, 2, "0.01", " 元", "100"},
    {"美股", kUsaId, 2, "0.01", "美元", "1"},
};

struct TOrderType {
    const char* text;
    int buyCode;
    int sellCode;
};
// The row number is the index in the order-type list, and kAuctionOrder has to keep naming the 竞价盘
// row. The codes cannot be computed from the index: row 2 gives 8 and 9, row 3 gives 4 and 5.
constexpr TOrderType kOrderTypes[CStockEntryRules::kOrderTypeCount] = {
    {"增强限价盘", 0, 1}, {"竞价限价盘", 2, 3}, {"特别限价盘", 8, 9}, {"竞价盘", 4, 5}, {"限价盘", 6, 7},
};

// Steps a plausible buy may lie above the ask / a sell below the bid, and
// the wider band on the other side.
constexpr long long kNearSteps = 9;
constexpr long long kFarSteps = 24;
// Quote prices not above this are not known.
constexpr double kKnownQuote = 0.0001;
// Thousandths: the finest price an entry takes.
constexpr double kPriceScale = 1000.0;
// Scaled prices beyond this would not fit the integer arithmetic.
constexpr double kMaxScaled = 1e15;
// Prices below this have no step of their own.
constexpr double kLeastSteppedPrice = 0.001;
// A quote's price counts when above these.
constexpr double kUsableQuote = 0.001;
// The price edit takes this many characters.
constexpr size_t kPriceEditChars = 13;
// Room for a formatted number.
constexpr size_t kTextRoom = 64;

// snprintf returns the length it needed, so a number that does not fit gives "" instead of a text
// with digits cut off.
std::string Format(const char* format, double value)
{
    char text[kTextRoom];
    const int n = std::snprintf(text, sizeof text, format, value);
    return n > 0 && size_t(n) < sizeof text ? std::string(text, size_t(n)) : std::string();
}

std::string FormatWhole(long long value)
{
    char text[kTextRoom];
    const int n = std::snprintf(text, sizeof text, "%lld", value);
    return n > 0 && size_t(n) < sizeof text ? std::string(text, size_t(n)) : std::string();
}

// A price in thousandths, rounded; false when not finite or too large.
bool Thousandths(double price, long long& scaled)
{
    const double x = price * kPriceScale;
    // Tested before the rounding, because llround has no defined result for a NaN or a value
    // outside long long. The limit also leaves room for a price plus 24 steps in 64 bits.
    if (!std::isfinite(x) || std::fabs(x) > kMaxScaled)
        return false;
    // Rounded, not truncated: 1.005 * 1000 comes out just under 1005 in binary and would otherwise
    // lose a thousandth.
    scaled = std::llround(x);
    return true;
}

} // namespace

const TEntryMarket& CStockEntryRules::Market(int index)
{
    if (index < 0 || index >= kMarketCount)
        index = kHongKong;
    return kMarkets[index];
}

int CStockEntryRules::FollowMarketIndex(int marketId)
{
    for (int i = 0; i < kMarketCount; ++i)
        if (kMarkets[i].marketId == marketId)
            return i;
    return -1;
}

int CStockEntryRules::HoldMarketIndex(int marketId)
{
    const int index = FollowMarketIndex(marketId);
    return index < 0 ? kHongKong : index;
}

const char* CStockEntryRules::OrderTypeText(int index)
{
    return index >= 0 && index < kOrderTypeCount ? kOrderTypes[index].text : "";
}

int CStockEntryRules::OrderTypeIndex(const std::string& text)
{
    for (int i = 0; i < kOrderTypeCount; ++i)
        if (text == kOrderTypes[i].text)
            return i;
    return -1;
}

int CStockEntryRules::SideOfText(const std::string& sideText)
{
    if (sideText == kBuySideText)
        return kBuy;
    if (sideText == kSellSideText)
        return kSell;
    return -1;
}

int CStockEntryRules::TradeTypeCode(int orderTypeIndex, int side)
{
    if (orderTypeIndex < 0 || orderTypeIndex >= kOrderTypeCount)
        return -1;
    if (side == kBuy)
        return kOrderTypes[orderTypeIndex].buyCode;
    if (side == kSell)
        return kOrderTypes[orderTypeIndex].sellCode;
    return -1;
}

double CStockEntryRules::PriceStep(double price)
{
    // The 0 asks for the step downwards, the 1 used further below for the step upwards.
    return CJyDict::GetPriceUnit(price, 0);
}

std::string CStockEntryRules::PriceStepText(double price)
{
    // Written as a negated comparison so that a NaN gives "" too.
    if (!(price >= kLeastSteppedPrice))
        return {};
    return Format("%.3f", PriceStep(price));
}

bool CStockEntryRules::IsPriceReasonable(int side, double price, double step, double ask, double bid)
{
    if (side != kBuy && side != kSell)
        return true;
    long long p = 0, s = 0, a = 0, b = 0;
    if (!Thousandths(price, p) || !Thousandths(step, s))
        return false;
    // An ask or bid that cannot be scaled counts as unknown; its variable then stays 0 and is not
    // compared.
    const bool askKnown = ask > kKnownQuote && Thousandths(ask, a);
    const bool bidKnown = bid > kKnownQuote && Thousandths(bid, b);
    const long long above = side == kBuy ? kNearSteps : kFarSteps;
    const long long below = side == kBuy ? kFarSteps : kNearSteps;
    if (askKnown && p > a + above * s)
        return false;
    if (bidKnown && p < b - below * s)
        return false;
    return true;
}

bool CStockEntryRules::IsPriceOnTick(double price, double step)
{
    long long s = 0, p = 0;
    if (!Thousandths(step, s))
        return false;
    // This also keeps the remainder below from dividing by zero; a step of 0.0004 ends here.
    if (s == 0)
        return true;
    return Thousandths(price, p) && p % s == 0;
}

bool CStockEntryRules::NearestTicks(double price, TTickNeighbours& neighbours)
{
    long long p = 0, down = 0, up = 0;
    // The two directions are asked separately, since they differ for a price on a band's edge.
    // Steps of zero or less are refused before the divisions.
    if (!Thousandths(price, p) || !Thousandths(CJyDict::GetPriceUnit(price, 0), down)
        || !Thousandths(CJyDict::GetPriceUnit(price, 1), up) || down <= 0 || up <= 0)
        return false;
    // A band's edges lie on the steps of both bands beside them, so the
    // step below and the step above a price reach no further than its band.
    const long long below = p - p % down;
    // With a step of 0.200 both ways, 400.210 is 400210: below is 400210 - 10 = 400200, above is
    // 400210 + (200 - 10) = 400400.
    const long long above = p % up == 0 ? p : p + (up - p % up);
    neighbours.below = double(below) / kPriceScale;
    neighbours.above = double(above) / kPriceScale;
    return true;
}

std::string CStockEntryRules::OffTickText(double price)
{
    TTickNeighbours nearest;
    if (!NearestTicks(price, nearest))
        return kOffTickText;
    return std::string(kOffTickText) + "\r\n最近的有效价格：" + Format("%.3f", nearest.below) + " 或 "
        + Format("%.3f", nearest.above);
}

std::string CStockEntryRules::SpinPriceText(double price, double step, bool up, int decimals, bool hongKong)
{
    const char* format = decimals == 3 || hongKong ? "%.3f" : "%.2f";
    // The caller's step is replaced, so a step box still showing another band's step does not
    // matter for Hong Kong.
    if (hongKong)
        step = CJyDict::GetPriceUnit(price, up ? 1 : 0);
    // Down from a price not above the step gives the step: 0.01 with step 0.01 stays 0.01 instead
    // of falling to 0.
    const double next = up ? price + step : (price > step ? price - step : step);
    std::string text = Format(format, next);
    if (text.size() > kPriceEditChars)
        text.resize(kPriceEditChars);
    return text;
}

long long CStockEntryRules::SpinQuantity(long long quantity, long long unit, bool up)
{
    // The limit is compared before adding, because signed overflow is undefined. The unit must not
    // be negative; a unit of 0 leaves the quantity as it is.
    if (up)
        return quantity > LLONG_MAX - unit ? LLONG_MAX : quantity + unit;
    return quantity > unit ? quantity - unit : 0;
}

std::string CStockEntryRules::QuickQuantityText(const std::string& maxText, const std::string& unitText, int parts)
{
    INT64 unit = 0;
    if (parts <= 1 || !ReadWhole(unitText, unit) || unit <= 0)
        return maxText;
    const INT64 maximum = WholeOr(maxText, 0); // no maximum shown: nothing to share out
    // Whole units are counted before they are shared out, so the result is a multiple of the unit:
    // 1000 with unit 100 and 3 parts is 10 units, then 3, so "300". A maximum of 300 in 4 parts
    // gives "0".
    return FormatWhole(unit * (maximum / unit / parts));
}

CStockEntryRules::TShownMaximum CStockEntryRules::ShownMaximum(INT64 maximum, const std::string& unitText,
                                                               INT64 takenBack)
{
    INT64 unit = 0;
    if (!ReadWhole(unitText, unit) || unit <= 0)
        return {unitText, maximum};
    // Only the answered maximum is rounded, and what is taken back is added afterwards: 1050 with
    // unit 100 and 300 taken back shows 1000 + 300 = 1300.
    INT64 shown = RoundToUnits(maximum, unit);
    AddQuantity(shown, takenBack);
    return {FormatWhole(shown), shown};
}

long long CStockEntryRules::RoundToUnits(long long quantity, long long unit)
{
    return unit > 0 ? unit * (quantity / unit) : quantity;
}

bool CStockEntryRules::ReadOrderQuantity(const std::string& text, int& quantity)
{
    // Read into a local first, so the caller's quantity is unchanged when the result is false.
    int value = 0;
    if (!ReadWhole(text, value) || value <= 0)
        return false;
    quantity = value;
    return true;
}

bool CStockEntryRules::IsBShare(int marketId, const std::string& code)
{
    // The market is tested first, because the leading digit means nothing elsewhere: a Hong Kong
    // code beginning with 9 is no B share.
    if (marketId != kShenzhenId && marketId != kShanghaiId)
        return false;
    return !code.empty() && (code[0] == '2' || code[0] == '9');
}

double CStockEntryRules::QuotePrice(int side, double p0, double p1, double p2, double p3)
{
    const double own = side == kSell ? p1 : p2;
    if (own > kUsableQuote)
        return own;
    if (p0 > 0)
        return p0;
    // The last resort is returned untested and may be 0, so the caller has to check the result.
    return p3;
}

std::string CStockEntryRules::OrderPriceText(double price, long precision)
{
    return CStockWireText::PriceText(price, precision);
}

std::vector<std::string> CStockEntryRules::ConfirmLines(const TEntryOrder& order)
{
    std::vector<std::string> lines;
    lines.push_back("证 券 代 码：" + order.codeText);
    std::string priceLine = "委 托 价 格：";
    // Without a price the label stands alone, so the 0 that goes on the wire is not shown as a
    // price.
    if (order.priced)
        priceLine += OrderPriceText(order.price, long(order.stock.GetPrecision()));
    lines.push_back(priceLine);
    lines.push_back("委 托 数 量：" + FormatWhole(order.quantity));
    lines.push_back(std::string("交 易 类 型：") + OrderTypeText(order.typeIndex));
    if (!order.orderId.empty())
        lines.push_back("委 托 单 号：" + order.orderId);
    lines.push_back("\r\n");
    return lines;
}

std::string CStockEntryRules::OrderResultText(const std::string& code, double price, int quantity,
                                              const std::string& orderId)
{
    return "证 券 代 码: " + code + "\r\n委 托 价 格: " + Format("%.3f", price) + "\r\n委 托 数 量: " +
           FormatWhole(quantity) + "\r\n委 托 单 号: " + orderId + " ";
}

} // namespace tradecommon
