#include "engine/AnsweredQuote.h"

#include "engine/NowFieldRequest.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// Now-fields of the depth: bid price, bid volume of levels 1-5 in turn,
// then the same of the asks.
constexpr int kDepthFirst = 8;
constexpr int kDepthLast = 27;
constexpr int kDepthLevels = 5;
// The first depth level's prices: an opening auction's match.
constexpr int kNowBid1 = 8;
constexpr int kNowAsk1 = 18;
// Now-fields of the catalogue's derived figures and of the values they read.
constexpr int kNowTrades = 28;
constexpr int kNowActiveBuy = 34;
constexpr int kNowPrevSettle = 50;

// Where a now-field's value lies in a live report, and whether it is kept
// as a whole number. An index keeps its breadth figures where any other
// security keeps its depth: each has its own places there.
enum EWhose { kAny, kIndexOnly, kOthersOnly };
struct TPlace {
    int nowField;
    size_t offset;
    bool whole;
    EWhose whose = kAny;
};
constexpr TPlace kPlaces[] = {
    {NOWFIELD_PREVCLOSE, offsetof(TLiveReport, prevClose), false},
    {NOWFIELD_OPEN, offsetof(TLiveReport, open), false},
    {NOWFIELD_HIGH, offsetof(TLiveReport, high), false},
    {NOWFIELD_LOW, offsetof(TLiveReport, low), false},
    {NOWFIELD_NEWPRICE, offsetof(TLiveReport, last), false},
    {NOWFIELD_VOLUME, offsetof(TLiveReport, volume), false},
    {NOWFIELD_AMOUNT, offsetof(TLiveReport, amount), false},
    {kNowTrades, offsetof(TLiveReport, trades), true},
    {29, offsetof(TIndexReport, constituents), true, kIndexOnly},
    {30, offsetof(TIndexReport, totalBid), false, kIndexOnly},
    {31, offsetof(TIndexReport, totalAsk), false, kIndexOnly},
    {32, offsetof(TIndexReport, rising), true, kIndexOnly},
    {33, offsetof(TIndexReport, falling), true, kIndexOnly},
    {kNowActiveBuy, offsetof(TLiveReport, activeBuyVolume), false},
    {36, offsetof(TLiveReport, lastTradeVolume), false},
    {48, offsetof(TLiveReport, openInterest), false},
    {49, offsetof(TLiveReport, prevOpenInterest), false},
    {kNowPrevSettle, offsetof(TLiveReport, prevSettle), false},
    {51, offsetof(TLiveReport, settle), false},
    {57, offsetof(TIndexReport, totalValue), false, kIndexOnly},
    {58, offsetof(TIndexReport, marketShare), false, kIndexOnly},
    {60, offsetof(TIndexReport, grade), true, kIndexOnly},
    {61, offsetof(TLiveReport, rise1), false},
    {62, offsetof(TLiveReport, rise3), false},
    {63, offsetof(TLiveReport, rise5), false},
};

// A count answered as a float, kept whole; one that is no count is none.
uint32_t WholeOf(uint32_t raw)
{
    constexpr float kMostWhole = 4294967040.0f;   // the largest float below 2^32
    const float value = std::bit_cast<float>(raw);
    return value >= 0 && value <= kMostWhole ? uint32_t(value) : 0;
}

bool FindPlace(int nowField, TPlace& place)
{
    if (nowField >= kDepthFirst && nowField <= kDepthLast) {
        const int i = nowField - kDepthFirst;
        const int level = i % (2 * kDepthLevels) / 2;
        const bool volume = i % 2 == 1;
        const bool bid = i < 2 * kDepthLevels;
        const size_t side = bid ? (volume ? offsetof(TLiveReport, bidVolume) : offsetof(TLiveReport, bidPrice))
                                : (volume ? offsetof(TLiveReport, askVolume) : offsetof(TLiveReport, askPrice));
        place = {nowField, side + sizeof(float) * size_t(level), false, kOthersOnly};
        return true;
    }
    for (const TPlace& p : kPlaces)
        if (p.nowField == nowField) {
            place = p;
            return true;
        }
    return false;
}

// The places by now-field number, found once: a ranking puts a few values
// into a report for every security of a market. The highest now-field a
// column of the catalogue asks for is 66 (做市商数量).
constexpr int kLastNowField = 66;
struct TPlaces {
    TPlace place[kLastNowField + 1];
    bool known[kLastNowField + 1];
};

bool PlaceOf(int nowField, TPlace& place)
{
    static const TPlaces places = [] {
        TPlaces table{};
        for (int nowField = 0; nowField <= kLastNowField; ++nowField)
            table.known[nowField] = FindPlace(nowField, table.place[nowField]);
        return table;
    }();
    if (nowField < 0 || nowField > kLastNowField || !places.known[nowField])
        return false;
    place = places.place[nowField];
    return true;
}

} // namespace

std::vector<int> CAnsweredQuote::NowFieldsOf(STKFIELD_TYPE field)
{
    std::vector<int> fields;
    switch (field) {
    case 3:   // 涨幅: the last price against a contract's previous settlement,
              // any other security's previous close; before the first trade
              // the opening auction's match (bid 1 = ask 1)
        fields = {NOWFIELD_NEWPRICE, NOWFIELD_PREVCLOSE, kNowPrevSettle, kNowBid1, kNowAsk1};
        break;
    case 5:   // 涨跌: the last price against its reference
        fields = {NOWFIELD_NEWPRICE, NOWFIELD_PREVCLOSE, kNowPrevSettle};
        break;
    case 13:  // 市盈(动), 静态市盈率: the last price, the previous close
    case 104: // before the first trade
        fields = {NOWFIELD_NEWPRICE, NOWFIELD_PREVCLOSE};
        break;
    case 16:  // 振幅: the day's range over the previous close
        fields = {NOWFIELD_HIGH, NOWFIELD_LOW, NOWFIELD_PREVCLOSE};
        break;
    case 18:  // 内盘, 内外比: the volume less the outer volume
    case 20:
        fields = {NOWFIELD_VOLUME, kNowActiveBuy};
        break;
    case 85:  // 委比, 委差: the depth's volumes
    case 86:
        for (int nowField = kDepthFirst + 1; nowField <= kDepthLast; nowField += 2)
            fields.push_back(nowField);
        break;
    default:
        fields = {CStock::ConvertNowField(field)};
        break;
    }
    // A figure the column shows only once the security has traded reads
    // the last price too.
    if (CStock::ShownOnceTraded(field) && std::find(fields.begin(), fields.end(), NOWFIELD_NEWPRICE) == fields.end())
        fields.push_back(NOWFIELD_NEWPRICE);
    TPlace place;
    std::erase_if(fields, [&](int nowField) { return !PlaceOf(nowField, place); });
    return fields;
}

CAnsweredQuote::CAnsweredQuote(const CStock& stock, const CTimeEx& at)
{
    if (const CStockImpl* own = stock.GetImpl()) {
        m_entry = *own;
    } else {
        m_entry.m_market = stock.m_market;
        std::memcpy(m_entry.m_code, stock.m_code, kStockCodeField);
    }
    m_entry.m_report = &m_report;
    m_report.date.Set(int32_t(at.GetDatelong()));
    m_report.time.Set(int32_t(at.GetTimelong()));
}

bool CAnsweredQuote::Put(int nowField, uint32_t raw)
{
    TPlace place;
    if (!PlaceOf(nowField, place))
        return false;
    const bool index = m_entry.m_static && (m_entry.m_static->type.Get() & kMainTypeMask) == kMainTypeIndex;
    if ((place.whose == kIndexOnly && !index) || (place.whose == kOthersOnly && index))
        return false;
    // Values come as floats; counts are kept whole in a report.
    auto* at = reinterpret_cast<unsigned char*>(&m_report) + place.offset;
    WriteLE<uint32_t>(at, place.whole ? WholeOf(raw) : raw);
    return true;
}

bool CAnsweredQuote::ShownValue(STKFIELD_TYPE field, double& value)
{
    return CStock(&m_entry).GetFieldShownValue(field, value) != 0;
}
