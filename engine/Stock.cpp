/*
 * Reads one security out of the shared market database and works out the quote board's figures
 * from it. A handle holds a key of market and code; Bind turns the key into a database entry and
 * keeps that pointer until the store's generation moves on, so a change of key has to drop it. The
 * record getters check that the static, live or finance record they need is there and fall back to
 * a default. The indicators further down build on those getters, so missing data reaches them as
 * 0, which they test before dividing.
 */
#include "engine/Stock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/CQRecordEx.h"
#include "engine/Market.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteStore.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"

namespace {

using stockvalue::IsPositive;
using stockvalue::IsZero;
using stockvalue::kNearZero;
// Order ratios need the two sides to differ by more than this.
constexpr double kOrderDifference = 0.00000001;
// Defaults of an unbound security.
constexpr int kDefaultHand = 100;
constexpr LONG kDefaultPrecision = 3;
// Limit prices when the report has none: 10% from the previous close.
constexpr float kLimitUpFactor = 1.1f;
constexpr float kLimitDownFactor = 0.9f;
// Net active buying is shown in units of 10000.
constexpr float kTenThousand = 10000.0f;
// A float has no more than this many meaningful decimals.
constexpr LONG kMaxShownDecimals = 20;
// Room for the largest float with those decimals.
constexpr size_t kPriceText = 80;
// Turnover rate is a percentage.
constexpr float kPercent = 100.0f;
// The type word of B shares, whose capital is counted in B shares.
constexpr WORD kTypeBShare = 0x0202;

// Finance values by their index.
enum EFinance {
    // Positions in the value array of the finance record. The quote board shows the same value in
    // column 1000 plus the index, so 45 here is column 1045.
    kFinIssueDate = 2,
    kFinBShares = 29,
    kFinTotalShares = 42,
    kFinTradableShares = 43,
    kFinNetAssetsPerShare = 45,
    // 54 to 59 run from the oldest earnings figure to the newest. GetShiyladjust and Jtsyl choose
    // among them.
    kFinEpsYearBefore = 54,
    kFinEpsLastQ3 = 55,
    kFinEpsLastYear = 56,
    kFinEpsQ1 = 57,
    kFinEpsHalfYear = 58,
    kFinEpsQ3 = 59,
};
// The first finance values are dates, kept as integers.
constexpr int kFinIntegerValues = 3;

} // namespace

// ---- key -------------------------------------------------------------------

TStockKey::TStockKey(BYTE market, const char* code)
    : m_market(market)
{
    SetCode(code);
}

std::string TStockKey::GetCode() const
{
    // The length is bounded by the field because m_code is public and could be filled to its last
    // byte without a terminator.
    return std::string(m_code, strnlen(m_code, CODE_SIZE));
}

// Clears the whole field, then copies at most 10 characters, so the last two bytes stay 0 and the
// code stays terminated. Null gives an empty code. Because the field is cleared first, `code` must
// not point into this key's own m_code.
void TStockKey::SetCode(const char* code)
{
    memset(m_code, 0, CODE_SIZE);
    if (code)
        memcpy(m_code, code, strnlen(code, MAX_CODE));
}

// Only the key counts: a handle that was never bound equals a bound one with the same market and
// code.
bool TStockKey::operator==(const TStockKey& other) const
{
    return m_market == other.m_market && strncmp(m_code, other.m_code, CODE_SIZE) == 0;
}

// Looks at the same two parts as operator==, so of two equal keys neither sorts before the other.
// Codes compare as text, so "10" comes before "9".
bool TStockKey::operator<(const TStockKey& other) const
{
    if (m_market != other.m_market)
        return m_market < other.m_market;
    return strncmp(m_code, other.m_code, CODE_SIZE) < 0;
}

// ---- identity ----------------------------------------------------------------

CStock::CStock(const TStockKey& key)
    : TStockKey(key)
{
}

// BYTE keeps the low eight bits, so a negative char names the same market as its unsigned byte: -1
// becomes 255.
CStock::CStock(int market, const char* code)
    : TStockKey(BYTE(market), code)
{
}

CStock::CStock(int market, const std::string& code)
    : TStockKey(BYTE(market), code.c_str())
{
}

// Marks the entry as bound right now, which spares the first Bind its lookup. The entry therefore
// has to belong to the store's current generation.
CStock::CStock(CStockImpl* entry)
{
    if (!entry)
        return;
    m_market = entry->m_market;
    TStockKey::SetCode(entry->m_code);
    m_entry = entry;
    m_generation = CQuoteStore::GetInstance().GetGeneration();
}

CStock::~CStock() = default;

// "1, ABC" and a line end give market 1 and code "ABC": atoi stops at the comma, and blanks after
// it are skipped. Null or a text without a comma leaves the handle as it was, still bound.
CStock& CStock::operator=(const char* text)
{
    if (!text)
        return *this;
    const char* comma = strchr(text, ',');
    if (!comma)
        return *this;
    m_market = BYTE(atoi(text));
    const char* code = comma + 1;
    while (*code == ' ')
        ++code;
    // The code ends at the first blank or line end, so the rest of a line read from a file does
    // not become part of it.
    size_t length = strcspn(code, "\r\n ");
    std::string cut(code, length < MAX_CODE ? length : MAX_CODE);
    TStockKey::SetCode(cut.c_str());
    // The old entry belongs to the old key; with null here the next Bind looks up the new one.
    m_entry = nullptr;
    return *this;
}

// Dropping m_entry is part of changing the key: Bind checks only the generation, not the key, and
// would go on returning the old security.
void CStock::SetCode(int market, const std::string& code)
{
    m_market = BYTE(market);
    TStockKey::SetCode(code.c_str());
    m_entry = nullptr;
}

// Writes the form that operator=(const char*) reads back: market 1 with code "ABC" gives "1,ABC".
std::string CStock::ToString() const
{
    return std::to_string(int(m_market)) + "," + GetCode();
}

// Returns the remembered entry while the generation is unchanged and looks the key up again
// otherwise. A pointer from an older generation is dropped without being followed. The method is
// const, so it updates the mutable members of the handle.
CStockImpl* CStock::Bind() const
{
    CQuoteStore& store = CQuoteStore::GetInstance();
    if (m_entry && m_generation == store.GetGeneration())
        return m_entry;
    // The generation is stored on a miss too, but a null entry fails the test above, so an unknown
    // security is searched for on every call and is found once the store has it.
    m_generation = store.GetGeneration();
    CMarketImpl* market = store.FindMarket(m_market);
    m_entry = market ? market->FindStock(m_code) : nullptr;
    return m_entry;
}

// Works from the key alone, so it gives a market even for a security that is not in the database;
// GetExchange needs the entry.
CMarket CStock::GetMarket() const
{
    return CMarket(char(m_market));
}

BYTE CStock::GetExchange() const
{
    CStockImpl* entry = Bind();
    return entry ? entry->m_market : 0;
}

int CStock::IsAvailable() const
{
    return Bind() ? 1 : 0;
}

CMarketImpl* CStock::GetMarketImpl() const
{
    CStockImpl* entry = Bind();
    return entry ? entry->m_marketImpl : nullptr;
}

// ---- static record -----------------------------------------------------------

std::string CStock::GetName() const
{
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_static)
        return {};
    // The name may fill its field with no terminator, so the length is limited to the field size.
    return std::string(entry->m_static->name, strnlen(entry->m_static->name, kStockNameField));
}

std::string CStock::GetPyjc() const
{
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_static)
        return {};
    return std::string(entry->m_static->pinyin, strnlen(entry->m_static->pinyin, kPinyinField));
}

int CStock::GetHand() const
{
    CStockImpl* entry = Bind();
    // A lot size of 0 would divide volumes by zero: the default stands in.
    if (!entry || !entry->m_static || entry->m_static->hand.Get() == 0)
        return kDefaultHand;
    return entry->m_static->hand.Get();
}

double CStock::Get5DayVol() const
{
    CStockImpl* entry = Bind();
    return entry && entry->m_static ? double(entry->m_static->avgVolume5.Get()) : 0.0;
}

LONG CStock::GetPrecision() const
{
    CStockImpl* entry = Bind();
    return entry && entry->m_static ? entry->m_static->precision.Get() : kDefaultPrecision;
}

WORD CStock::GetStockType() const
{
    CStockImpl* entry = Bind();
    return entry && entry->m_static ? entry->m_static->type.Get() : 0;
}

// Keeps only the bits under kMainTypeMask. GetCapital compares the whole type word instead,
// because it looks for one exact type.
WORD CStock::GetMainType() const
{
    return GetStockType() & kMainTypeMask;
}

int CStock::IsIndex() const { return GetMainType() == kMainTypeIndex; }
int CStock::IsStock() const { return GetMainType() == kMainTypeStock; }
int CStock::IsFund() const { return GetMainType() == kMainTypeFund; }
int CStock::IsFutures() const { return GetMainType() == kMainTypeFutures; }
int CStock::IsGoods() const { return GetMainType() == kMainTypeGoods; }
int CStock::IsForex() const { return GetMainType() == kMainTypeForex; }
int CStock::Is_Normal_Stock() const { return GetMainType() == kMainTypeStock; }

// ---- live report ---------------------------------------------------------------

#define ORVEL_REPORT_READER(T, name, field)                         \
    T CStock::name() const                                             \
    {                                                                  \
        CStockImpl* entry = Bind();                                    \
        return entry && entry->m_report ? T(entry->m_report->field.Get()) : T(0); \
    }

// Each use defines a getter that binds, reads the field through Get() and casts it to T, or gives
// T(0) without an entry or a report. A caller cannot tell a missing report from a real 0, so the
// indicators treat a last price of 0 as no trade yet.
ORVEL_REPORT_READER(float, OpenPrice, open)
ORVEL_REPORT_READER(float, NewPrice, last)
ORVEL_REPORT_READER(float, MaxPrice, high)
ORVEL_REPORT_READER(float, MinPrice, low)
ORVEL_REPORT_READER(float, PrevClose, prevClose)
ORVEL_REPORT_READER(float, Money, amount)
ORVEL_REPORT_READER(float, Total, volume)
ORVEL_REPORT_READER(float, Current, lastTradeVolume)
ORVEL_REPORT_READER(float, BuyTotal, activeBuyVolume)
ORVEL_REPORT_READER(float, MinuteRise1, rise1)
ORVEL_REPORT_READER(float, MinuteRise3, rise3)
ORVEL_REPORT_READER(float, MinuteRise5, rise5)
ORVEL_REPORT_READER(ULONG, Stroke, trades)
ORVEL_REPORT_READER(double, GetMindiff, minStep)
ORVEL_REPORT_READER(LONG, GetQHYear, futuresYearMonth)
ORVEL_REPORT_READER(ULONG, GetDate, date)
ORVEL_REPORT_READER(ULONG, GetTime, time)
#undef ORVEL_REPORT_READER

namespace {

// `side` selects one of the four arrays of the order book, so they share a single range check.
// Valid levels run from 0, the best price, to kReportLevels - 1; any other level gives 0.
float Level(const CStockImpl* entry, LE<float> const (TLiveReport::*side)[kReportLevels], int level)
{
    if (!entry || !entry->m_report || level < 0 || level >= kReportLevels)
        return 0.0f;
    return (entry->m_report->*side)[level].Get();
}

} // namespace

float CStock::BuyPrice(int level) const { return Level(Bind(), &TLiveReport::bidPrice, level); }
float CStock::BuyCount(int level) const { return Level(Bind(), &TLiveReport::bidVolume, level); }
float CStock::SellPrice(int level) const { return Level(Bind(), &TLiveReport::askPrice, level); }
float CStock::SellCount(int level) const { return Level(Bind(), &TLiveReport::askVolume, level); }

// `view` reads the same report bytes under another layout, which has a meaning only for the
// matching main type. The type comes from the static record, so a security without one gives 0
// even if it has a report.
#define ORVEL_TYPED_READER(T, name, mainType, view, field)                                  \
    T CStock::name() const                                                                  \
    {                                                                                          \
        CStockImpl* entry = Bind();                                                            \
        if (!entry || !entry->m_report || !entry->m_static                                     \
            || (entry->m_static->type.Get() & kMainTypeMask) != mainType)                      \
            return T(0);                                                                    \
        return T(reinterpret_cast<const view*>(entry->m_report)->field.Get());              \
    }

// The index getters need the TIndexReport layout. The futures getters name TLiveReport itself, so
// for them the cast changes nothing and only the type check matters.
ORVEL_TYPED_READER(ULONG, StockTotal, kMainTypeIndex, TIndexReport, constituents)
ORVEL_TYPED_READER(ULONG, RiseCount, kMainTypeIndex, TIndexReport, rising)
ORVEL_TYPED_READER(ULONG, FallCount, kMainTypeIndex, TIndexReport, falling)
ORVEL_TYPED_READER(float, Lead, kMainTypeIndex, TIndexReport, lead)
ORVEL_TYPED_READER(float, IndexBuyCount, kMainTypeIndex, TIndexReport, totalBid)
ORVEL_TYPED_READER(float, IndexSellCount, kMainTypeIndex, TIndexReport, totalAsk)
ORVEL_TYPED_READER(float, Zzsz, kMainTypeIndex, TIndexReport, totalValue)
ORVEL_TYPED_READER(float, Zb, kMainTypeIndex, TIndexReport, marketShare)
ORVEL_TYPED_READER(LONG, Zsjpbs, kMainTypeIndex, TIndexReport, grade)
ORVEL_TYPED_READER(float, OpenInterest, kMainTypeFutures, TLiveReport, openInterest)
ORVEL_TYPED_READER(float, PreOpenInterest, kMainTypeFutures, TLiveReport, prevOpenInterest)
ORVEL_TYPED_READER(float, PreSettlePrice, kMainTypeFutures, TLiveReport, prevSettle)
ORVEL_TYPED_READER(float, SettlePrice, kMainTypeFutures, TLiveReport, settle)
#undef ORVEL_TYPED_READER

// ---- finance record ------------------------------------------------------------

float CStock::GetFinValue(int index) const
{
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_finance || index < 0 || index >= kFinanceValues)
        return 0.0f;
    const auto& value = entry->m_finance->values[index];
    // The slots have the same size but not the same content: the first three hold integers, and
    // reading their bytes as a float would give a meaningless number.
    if (index < kFinIntegerValues)
        return float(ReadLE<int32_t>(value.bytes));
    return ReadLE<float>(value.bytes);
}

float CStock::Getzgb() const { return GetFinValue(kFinTotalShares); }
float CStock::Getliutongga() const { return GetFinValue(kFinTradableShares); }
float CStock::BG() const { return GetFinValue(kFinBShares); }
LONG CStock::GetIssuedate() const
{
    // A date as yyyymmdd has more digits than a float keeps: read it whole.
    CStockImpl* entry = Bind();
    // A float holds whole numbers exactly only up to 16777216; 16777217 would already come back as
    // 16777216, and eight-digit dates lie above that.
    return entry && entry->m_finance ? ReadLE<int32_t>(entry->m_finance->values[kFinIssueDate].bytes) : 0;
}

// The base for HuanShou: B shares are measured against the B share count, every other type against
// the tradable shares.
double CStock::GetCapital() const
{
    return GetStockType() == kTypeBShare ? GetFinValue(kFinBShares) : GetFinValue(kFinTradableShares);
}

// ---- derived indicators ----------------------------------------------------------

float CStock::ReferencePrice() const
{
    return IsFutures() ? PreSettlePrice() : PrevClose();
}

// Before the first trade the last price is 0. The previous close then stands in, so the
// price-earnings ratios still have a figure.
float CStock::PriceForEarnings() const
{
    float last = NewPrice();
    return IsZero(last) ? PrevClose() : last;
}

float CStock::Rise() const
{
    float last = NewPrice();
    return IsPositive(last) ? last - ReferencePrice() : 0.0f;
}

// A fraction, not a percentage: 10.2 against a reference of 10 gives 0.02. The reference is
// checked first because both results divide by it.
float CStock::RiseMargin() const
{
    float reference = ReferencePrice();
    if (!IsPositive(reference))
        return 0.0f;
    float last = NewPrice();
    if (IsPositive(last))
        return (last - reference) / reference;
    // A clearly negative last price is not a missing one, so the auction estimate below is left to
    // a last price near 0.
    if (last < -kNearZero)
        return 0.0f;
    // Before the first trade an auction match shows as equal best prices.
    float bid = BuyPrice(0);
    // The bid must be above 0, or an empty order book, with 0 on both sides, would pass for a
    // match. With bid and ask both 10.2 and a reference of 10 the result is 0.02.
    if (IsPositive(bid) && std::fabs(bid - SellPrice(0)) <= kNearZero)
        return (bid - reference) / reference;
    return 0.0f;
}

// The day's range as a fraction of the previous close: high 10.8, low 10.2 and close 10 give 0.06.
float CStock::ZF() const
{
    float close = PrevClose();
    return IsPositive(close) ? (MaxPrice() - MinPrice()) / close : 0.0f;
}

float CStock::AvgPrice() const
{
    float volume = Total();
    return IsPositive(volume) ? Money() / volume : 0.0f;
}

// A fraction based on GetCapital: 5 million traded of 100 million shares give 0.05. GetHuanshoulv
// gives 5 for the same figures and uses the tradable shares for every type.
float CStock::HuanShou() const
{
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_finance)
        return 0.0f;
    double capital = GetCapital();
    return IsPositive(capital) ? float(Total() / capital) : 0.0f;
}

float CStock::GetHuanshoulv() const
{
    float shares = Getliutongga();
    return IsPositive(shares) ? Total() / shares * kPercent : 0.0f;
}

// Whatever was not an active buy counts as a sell, so the two sides add up to Total.
float CStock::SellTotal() const
{
    return Total() - BuyTotal();
}

// Sells divided by buys: 600 against 400 gives 1.5. Without active buys there is nothing to divide
// by and the result is 0.
float CStock::Nwb() const
{
    float active = BuyTotal();
    return IsPositive(active) ? SellTotal() / active : 0.0f;
}

namespace {

// The member pointer lets the bid and the ask side share one loop over all report levels.
float SideTotal(const CStock& stock, float (CStock::*volume)(int) const)
{
    float sum = 0.0f;
    for (int level = 0; level < kReportLevels; ++level)
        sum += (stock.*volume)(level);
    return sum;
}

} // namespace

// Orders waiting before the first trade are not counted: without a last price the sum is 0.
float CStock::GetBuyCount() const
{
    return IsPositive(NewPrice()) ? SideTotal(*this, &CStock::BuyCount) : 0.0f;
}

float CStock::GetSellCount() const
{
    return IsPositive(NewPrice()) ? SideTotal(*this, &CStock::SellCount) : 0.0f;
}

// Bids of 600 and asks of 400 give 200 / 1000 = 0.2. With volumes of 0 or more the result lies
// between -1 and 1.
float CStock::Wb() const
{
    if (!IsPositive(NewPrice()))
        return 0.0f;
    float bids = SideTotal(*this, &CStock::BuyCount);
    float asks = SideTotal(*this, &CStock::SellCount);
    // Equal sides give 0 anyway; the test also catches two empty sides, where the division would
    // be 0 by 0.
    if (std::fabs(bids - asks) <= kOrderDifference)
        return 0.0f;
    return (bids - asks) / (bids + asks);
}

float CStock::Wc() const
{
    if (!IsPositive(NewPrice()))
        return 0.0f;
    return SideTotal(*this, &CStock::BuyCount) - SideTotal(*this, &CStock::SellCount);
}

// Net active volume times the average price, in units of 10000. Volume 10000, active buys 6000 and
// amount 100000 give (6000 - 4000) * 10 / 10000 = 2.
float CStock::EntrustMargin() const
{
    float volume = Total();
    if (IsZero(volume))
        return 0.0f;
    return (BuyTotal() - SellTotal()) * (Money() / volume) / kTenThousand;
}

float CStock::GetZtj() const
{
    CStockImpl* entry = Bind();
    float limit = entry && entry->m_report ? entry->m_report->limitUp.Get() : 0.0f;
    return IsZero(limit) ? PrevClose() * kLimitUpFactor : limit;
}

// The reported lower limit counts only if the upper one is there too; otherwise both methods fall
// back to the previous close, and a close of 10 gives 11 and 9.
float CStock::GetDtj() const
{
    CStockImpl* entry = Bind();
    float up = entry && entry->m_report ? entry->m_report->limitUp.Get() : 0.0f;
    float down = entry && entry->m_report ? entry->m_report->limitDown.Get() : 0.0f;
    return IsZero(down) || IsZero(up) ? PrevClose() * kLimitDownFactor : down;
}

// Only earnings of 0 are ruled out, so a loss gives a negative ratio here, while GetShiyladjust
// and Jtsyl give 0.
float CStock::GetShiyl() const
{
    float eps = GetFinValue(kFinEpsLastYear);
    return IsZero(eps) ? 0.0f : PriceForEarnings() / eps;
}

// Scales part-year earnings to a full year: 0.9 after three quarters becomes 0.9 * 4 / 3 = 1.2,
// and a price of 24 then gives a ratio of 20.
float CStock::GetShiyladjust() const
{
    // Earnings of a year, from the latest report that has them.
    const struct {
        int value;
        float toYear;
    } reports[] = {
        {kFinEpsQ3, 4.0f / 3.0f}, {kFinEpsHalfYear, 2.0f}, {kFinEpsQ1, 4.0f}, {kFinEpsLastYear, 1.0f},
        {kFinEpsLastQ3, 4.0f / 3.0f},
    };
    float earnings = 0.0f;
    for (const auto& report : reports) {
        float value = GetFinValue(report.value);
        // The first nonzero figure decides, even if it is a loss. The search does not go on to an
        // older profit; the result is then 0.
        if (!IsZero(value)) {
            earnings = value * report.toYear;
            break;
        }
    }
    return IsPositive(earnings) ? PriceForEarnings() / earnings : 0.0f;
}

// Last year's earnings, or those of the year before while last year's are still 0. A loss last
// year is not replaced and gives 0.
float CStock::Jtsyl() const
{
    float earnings = GetFinValue(kFinEpsLastYear);
    if (IsZero(earnings))
        earnings = GetFinValue(kFinEpsYearBefore);
    if (IsZero(earnings) || !IsPositive(earnings))
        return 0.0f;
    return PriceForEarnings() / earnings;
}

float CStock::Getshijinglv() const
{
    float assets = GetFinValue(kFinNetAssetsPerShare);
    return IsPositive(assets) ? NewPrice() / assets : 0.0f;
}

float CStock::LtSz() const { return NewPrice() * Getliutongga(); }
float CStock::Zsz() const { return NewPrice() * Getzgb(); }
// Values the tradable and the B shares at this security's own last price, whereas Zsz takes the
// total share count. All three are 0 before the first trade.
float CStock::Abgzsz() const { return NewPrice() * (Getliutongga() + BG()); }

// ---- formatting ------------------------------------------------------------------

std::string CStock::FormatPrice(float price) const
{
    LONG precision = GetPrecision();
    if (precision < 0)
        precision = kDefaultPrecision;
    // A precision from a damaged file must not ask for megabytes of zeros.
    precision = std::min<LONG>(precision, kMaxShownDecimals);
    // The largest float has 39 digits before the point; with sign, point, 20 decimals and
    // terminator that makes 62 characters.
    char text[kPriceText];
    snprintf(text, sizeof text, "%.*f", int(precision), double(price));
    return text;
}

// The flag sits in the shared entry, not in the handle. Reading it clears it for every handle of
// the same security, so only the first caller sees a change.
int CStock::IsPriceChanged() const
{
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_priceChanged)
        return 0;
    entry->m_priceChanged = 0;
    return 1;
}
