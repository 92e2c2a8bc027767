// CStock: the trading-time axis of the security's market and the minute,
// detail and K-line series cached in the market folder.

#include "engine/Stock.h"

#include <algorithm>
#include <cmath>

#include "engine/Detail.h"
#include "engine/FileCache.h"
#include "engine/KLine.h"
#include "engine/KLinePeriodList.h"
#include "engine/LittleEndian.h"
#include "engine/MarketImpl.h"
#include "engine/Minute.h"
#include "engine/PeriodTime.h"
#include "engine/StockImpl.h"
#include "engine/System.h"
#include "engine/TimeEx.h"

namespace {

// Minute count of an unbound security: a mainland trading day and its open.
constexpr int kDefaultMinuteCount = 241;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kDaysPerWeek = 7;
// A week's bars end on its Saturday (day 6, Sunday being 0).
constexpr int kSaturday = 6;
// Calendar groups of bars end on "day 31" of their last month.
constexpr int kLastDay = 31;
// A calendar bar ends at the last second of its last day.
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;
constexpr int kMonthsPerQuarter = 3;
constexpr int kMonthsPerHalfYear = 6;
constexpr int kDecember = 12;
using stockvalue::IsPositive;
using stockvalue::IsZero;

// Record layouts of the cache files.
constexpr size_t kMinuteHeader = 8;
// A record starts with a 4-byte date and a 4-byte time, which leaves 24 bytes here, room for six
// floats. The readers loop over the classes' own value counts, so those counts and these sizes
// must change together.
constexpr size_t kMinuteRecord = 32;
// The 8-byte stamp and the closing flag byte leave 24 bytes for floats.
constexpr size_t kDetailRecord = 33;
// Stamp and six price and volume floats take 32 bytes; the last 12 hold the extra values.
constexpr size_t kKLineRecord = 44;
// The static record's marks that the series are stored locally.
constexpr uint8_t kDetailStored = 1;

// The span is 64-bit, so callers widen their factors before multiplying and a large offset cannot
// overflow an int.
CTimeEx AddSeconds(const CTimeEx& time, INT64 seconds)
{
    return time + CTimeSpan(seconds);
}

// The cached bytes of a security's file, or null when it has none.
const TCachedFile* CachedFile(const std::string& folder, const CStockImpl* entry, const char* suffix)
{
    // The entry is dereferenced unchecked, so callers pass one they have already tested. An empty
    // path means there is no file to ask the cache for.
    std::string path = CMarketImpl::GetStockFile(folder, entry->m_code, suffix);
    if (path.empty())
        return nullptr;
    return CFileCache::GetInstance().Get(path, false);
}

CDetail ReadDetail(const char* at)
{
    CDetail detail;
    detail.m_time = CTimeEx(ReadLE<LONG>(at), ReadLE<LONG>(at + 4));
    for (int i = 0; i < CDetail::kValues; ++i)
        detail.m_values[i] = ReadLE<float>(at + 8 + 4 * i);
    // The flag is a single byte right behind the floats, so its position follows from kValues.
    detail.m_flag = uint8_t(at[8 + 4 * CDetail::kValues]);
    return detail;
}

// A K-line file record, in the file's field order.
struct TBar {
    LONG date = 0;
    LONG time = 0;
    float open = 0, high = 0, low = 0, close = 0, volume = 0, amount = 0;
    uint32_t extra[CKLine::kExtraValues] = {};
};

TBar ReadBar(const char* at)
{
    TBar bar;
    bar.date = ReadLE<LONG>(at);
    bar.time = ReadLE<LONG>(at + 4);
    bar.open = ReadLE<float>(at + 8);
    bar.high = ReadLE<float>(at + 12);
    bar.low = ReadLE<float>(at + 16);
    bar.close = ReadLE<float>(at + 20);
    bar.volume = ReadLE<float>(at + 24);
    bar.amount = ReadLE<float>(at + 28);
    // The extra values are kept as raw 32-bit patterns, because a slot may hold the bits of a
    // float, as the tick bars do.
    for (int i = 0; i < CKLine::kExtraValues; ++i)
        bar.extra[i] = ReadLE<uint32_t>(at + 32 + 4 * i);
    return bar;
}

// Extends a group by a later bar: the group keeps its open, takes the newer stamp and close,
// widens its range and adds up the turnover. Bars must therefore arrive in time order.
void Merge(TBar& group, const TBar& bar)
{
    // A group without volume so far is replaced whole, so open, high and low come from the first
    // bar that traded and not from an idle one.
    if (group.volume == 0) {
        group = bar;
        return;
    }
    group.date = bar.date;
    group.time = bar.time;
    group.close = bar.close;
    group.high = std::max(group.high, bar.high);
    group.low = std::min(group.low, bar.low);
    group.volume += bar.volume;
    group.amount += bar.amount;
}

// The last day (yyyymmdd) of the calendar period holding the date; 0 for a
// period that is not a calendar period.
LONG CalendarEnd(int period, LONG date)
{
    int year = date / 10000;
    int month = date % 10000 / 100;
    switch (period) {
    case CKLinePeriodList::kWeek: {
        CTimeEx day(date, 0);
        return (day + CTimeSpan(kDaysPerWeek - day.GetDayOfWeek(), 0, 0, 0)).GetDatelong();
    }
    case CKLinePeriodList::kMonth:
        // Day 31 need not exist in the month: 20240415 gives 20240431. The result is only compared
        // as a number with bar dates, and no date of the month exceeds it.
        return year * 10000 + month * 100 + kLastDay;
    case CKLinePeriodList::kQuarter:
        // Integer division finds the quarter: month 5 gives (4 / 3 + 1) * 3 = 6, so 20240515 ends
        // at 20240631.
        return year * 10000 + ((month - 1) / kMonthsPerQuarter + 1) * kMonthsPerQuarter * 100 + kLastDay;
    case CKLinePeriodList::kHalfYear:
        return year * 10000 + (month <= kMonthsPerHalfYear ? kMonthsPerHalfYear : kDecember) * 100 + kLastDay;
    case CKLinePeriodList::kYear:
        return year * 10000 + kDecember * 100 + kLastDay;
    default:
        return 0;
    }
}

// Folds stored bars into the bars of a longer period in one pass, so the input must be in
// ascending time order. Calendar periods compare dates, minute periods compare full times. One
// minute, one day and periods beyond a day without a calendar meaning come back unchanged.
std::vector<TBar> MergeBars(int period, const std::vector<TBar>& bars)
{
    // The date is only a probe: CalendarEnd returns 0 for a period it does not know, whatever
    // valid date it is given.
    bool calendar = period > CKLinePeriodList::kDay && CalendarEnd(period, 20000101) != 0;
    bool minutes = period > 1 && period < CKLinePeriodList::kDay;
    if (!calendar && !minutes)
        return bars;
    std::vector<TBar> merged;
    LONG groupEndDate = 0;
    CTimeEx groupEnd;
    for (const TBar& bar : bars) {
        bool joins = false;
        if (!merged.empty()) {
            joins = calendar ? bar.date <= groupEndDate : CTimeEx(bar.date, bar.time) <= groupEnd;
        }
        if (joins) {
            Merge(merged.back(), bar);
            continue;
        }
        // The first bar of a group fixes where the group ends. Later bars do not move that end,
        // not even when Merge replaces an idle first bar.
        merged.push_back(bar);
        if (calendar)
            groupEndDate = CalendarEnd(period, bar.date);
        else
            groupEnd = AddSeconds(CTimeEx(bar.date, bar.time), INT64(period) * kSecondsPerMinute);
    }
    return merged;
}

} // namespace

// The time of the last live report, not the clock of this machine; a default time when the
// security is unbound or has no report.
CTimeEx CStock::GetCurTime() const
{
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_report)
        return CTimeEx();
    return CTimeEx(LONG(entry->m_report->date.Get()), LONG(entry->m_report->time.Get()));
}

int CStock::GetPeriodTime(std::vector<CPeriodTime>& periods) const
{
    // Without a market the caller's list stays as it was.
    if (CMarketImpl* market = GetMarketImpl())
        periods = market->m_periodTimes;
    return 0;
}

// Counts the points of the minute axis: the minutes of all sessions plus one for the open. Two
// sessions of 120 minutes give 241.
int CStock::GetMinuteCount() const
{
    CMarketImpl* market = GetMarketImpl();
    if (!market)
        return kDefaultMinuteCount;
    int count = 1;
    for (const CPeriodTime& period : market->m_periodTimes)
        count += period.Minutes();
    return count;
}

// Maps a time to its place on the trading axis, with the breaks between sessions cut out. A time
// before the first session gives 0, one in a break gives the minutes traded so far, and one after
// the close gives the full sum. The sessions must be in ascending order, because the first one
// that begins later ends the search.
int CStock::GetOffsetByTime(const CTimeEx& time) const
{
    CMarketImpl* market = GetMarketImpl();
    if (!market)
        return 0;
    int sum = 0;
    for (const CPeriodTime& period : market->m_periodTimes) {
        if (period.m_begin > time)
            return sum;
        if (period.m_end < time) {
            sum += period.Minutes();
            continue;
        }
        int inside = int((time - period.m_begin).GetTotalSeconds() / kSecondsPerMinute);
        // A started minute counts as a whole one, except at the exact end, where no further minute
        // starts. In a session from 9:30 to 11:30, 9:30:00 gives 1, 9:31:00 gives 2, and both
        // 11:29:59 and 11:30:00 give 120.
        return sum + inside + (time == period.m_end ? 0 : 1);
    }
    return sum;
}

// Turns an axis offset back into a time, namely the end of that minute. 9:30:20 has offset 1 and
// comes back as 9:31, so the pair rounds up and is not an exact inverse.
CTimeEx CStock::GetTimeByOffset(int offset) const
{
    CMarketImpl* market = GetMarketImpl();
    if (!market || market->m_periodTimes.empty())
        return CTimeEx();
    for (const CPeriodTime& period : market->m_periodTimes) {
        int length = period.Minutes();
        // An offset equal to the length stays in this session. With sessions from 9:30 to 11:30
        // and from 13:00, offset 120 gives 11:30 and 121 gives 13:01.
        if (length >= offset)
            return AddSeconds(period.m_begin, INT64(offset) * kSecondsPerMinute);
        offset -= length;
    }
    // Offsets past the last session stop at its end.
    return market->m_periodTimes.back().m_end;
}

// Gives the end time of the bar that holds the given time. Minute periods are counted along the
// trading axis, so a bar can span a break; longer ones follow the calendar. The time comes back
// unchanged for a day, for a period of 0 or less, and without a market.
CTimeEx CStock::GetLastTime(int period, const CTimeEx& time) const
{
    if (!GetMarketImpl() || period <= 0 || period == CKLinePeriodList::kDay)
        return time;
    if (period < CKLinePeriodList::kDay) {
        int offset = GetOffsetByTime(time);
        // Rounds up to whole bars. With period 5 and an open at 9:30, 9:33:20 has offset 4, which
        // makes one bar ending at 9:35. Offset 0 stays at the open.
        int bars = offset > 0 ? (offset + period - 1) / period : 0;
        return GetTimeByOffset(period * bars);
    }
    int year = time.GetYear();
    int month = time.GetMonth();
    // Unlike CalendarEnd, this builds a real date, so it needs the true length of the month, leap
    // years included.
    auto monthEnd = [&](int lastMonth) {
        return CTimeEx(year, lastMonth, CTimeEx::GetMonthDays(year, lastMonth), kLastHour, kLastMinute, kLastSecond);
    };
    switch (period) {
    case CKLinePeriodList::kWeek:
        return time + CTimeSpan(LONG(kSaturday - time.GetDayOfWeek()), 0, 0, 0);
    case CKLinePeriodList::kMonth:
        return monthEnd(month);
    case CKLinePeriodList::kQuarter:
        // Rounds the month up to a multiple of three: month 5 gives 7 / 3 * 3 = 6, and month 6
        // stays 6.
        return monthEnd((month + kMonthsPerQuarter - 1) / kMonthsPerQuarter * kMonthsPerQuarter);
    case CKLinePeriodList::kHalfYear:
        // The same rounding with six: month 7 gives 12 / 6 * 6 = 12.
        return monthEnd((month + kMonthsPerHalfYear - 1) / kMonthsPerHalfYear * kMonthsPerHalfYear);
    case CKLinePeriodList::kYear:
        return monthEnd(kDecember);
    default:
        // A period of n days that has no calendar meaning.
        return time + CTimeSpan(LONG(period - CKLinePeriodList::kDay), 0, 0, 0);
    }
}

// The market's trade date with a time of zero, taken from the market and not from the security's
// own report.
CTimeEx CStock::GetTradeTime() const
{
    CMarketImpl* market = GetMarketImpl();
    return market ? CTimeEx(LONG(market->m_tradeDate), 0) : CTimeEx();
}

CTimeEx CStock::GetViewTime(const CTimeEx& time) const
{
    int system = CSystem::GetTimeZone();
    CMarketImpl* market = GetMarketImpl();
    if (system <= 0 || !market)
        return time;
    return AddSeconds(time, INT64(market->m_timeZone - system) * kSecondsPerHour);
}

// Compares today's volume per elapsed minute with that of the five-day average. With 241 axis
// points, an average of 2400, a total of 1210 and offset 120, it is 240 * 1210 / (2400 * 121) = 1.
float CStock::GetVolRate() const
{
    double average = Get5DayVol();
    int minutes = GetMinuteCount();
    // A zero average would end up as the divisor below.
    if (IsZero(average) || minutes <= 0)
        return 0.0f;
    int elapsed = GetOffsetByTime(GetCurTime());
    if (elapsed < 0)
        return 0.0f;
    // The added one keeps the divisor from being zero before the open, when the offset is 0.
    return float((minutes - 1) * double(Total()) / (average * (elapsed + 1)));
}

int CStock::GetMinute(CMinute& minute, LONG date, int flag) const
{
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_report || !entry->m_static)
        return 0;
    // Going through CTimeEx carries over month and year ends: 20240131 becomes 20240201, where
    // adding 1 to the number would not. This is the next calendar day, not the next trading day.
    LONG nextDay = (CTimeEx(LONG(entry->m_report->date.Get()), 0) + CTimeSpan(1, 0, 0, 0)).GetDatelong();
    if (flag != 0 || (date != 0 && date != nextDay))
        return 1;
    if (entry->m_static->localMinute == 0)
        return 0;
    const TCachedFile* file = CachedFile(entry->m_marketImpl->GetMinuteDir(), entry, ".dat");
    if (!file)
        return 0;
    // Old records are dropped only once a file was found; the earlier returns leave the caller's
    // object untouched.
    minute.m_records.clear();
    size_t length = size_t(file->length);
    // The lengths are unsigned, so without this test a shorter file would wrap the subtraction
    // below into a huge record count.
    if (length < kMinuteHeader)
        return 1;
    minute.m_time = ReadLE<INT64>(file->buffer.get());
    // Records follow the 8-byte stamp; only whole ones inside the file are read.
    size_t count = (length - kMinuteHeader) / kMinuteRecord;
    for (size_t i = 0; i < count; ++i) {
        const char* at = file->buffer.get() + kMinuteHeader + i * kMinuteRecord;
        TMinuteRecord record;
        record.m_time = CTimeEx(ReadLE<LONG>(at), ReadLE<LONG>(at + 4));
        for (int v = 0; v < TMinuteRecord::kValues; ++v)
            record.m_values[v] = ReadLE<float>(at + 8 + 4 * v);
        minute.m_records.push_back(record);
    }
    return 1;
}

// Reads all stored ticks in file order. The list is emptied first, so after a result of 0 it holds
// nothing.
int CStock::GetDetail(std::vector<CDetail>& details) const
{
    details.clear();
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_static || entry->m_static->localDetail == 0)
        return 0;
    const TCachedFile* file = CachedFile(entry->m_marketImpl->GetDetailDir(), entry, ".dat");
    if (!file)
        return 0;
    // The division drops an incomplete record at the end of the file.
    size_t count = size_t(file->length) / kDetailRecord;
    for (size_t i = 0; i < count; ++i)
        details.push_back(ReadDetail(file->buffer.get() + i * kDetailRecord));
    return 1;
}

// Reads the last ticks from a separate tail file, so the full detail file need not be loaded.
int CStock::GetDetailTailData(short count, std::vector<CDetail>& details) const
{
    details.clear();
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_static || entry->m_static->localDetail == 0)
        return 0;
    const TCachedFile* file = CachedFile(entry->m_marketImpl->GetDetailDir(), entry, "Tail.dat");
    if (!file)
        return 0;
    size_t records = size_t(file->length) / kDetailRecord;
    // The count is capped at what the file holds, so the start index below cannot go under zero.
    // Of 500 records a count of 20 reads 480 to 499; a count of 0 or less reads none and still
    // returns 1.
    size_t wanted = count > 0 ? std::min(size_t(count), records) : 0;
    for (size_t i = records - wanted; i < records; ++i)
        details.push_back(ReadDetail(file->buffer.get() + i * kDetailRecord));
    return 1;
}

// Builds the whole series of a period in two stages: raw bars come from the ticks for period 0 or
// from the K-line file otherwise, then one filter turns them into CKLine entries.
int CStock::GetKLineDataALL(int period, std::vector<CKLine>& bars, TKLineCq mode) const
{
    bars.clear();
    CStockImpl* entry = Bind();
    if (!entry || !entry->m_static)
        return 0;
    std::vector<TBar> raw;
    if (period == 0) {
        // Bars built from the ticks: cumulative volume and amount become
        // differences between consecutive ticks.
        if (entry->m_static->localDetail != kDetailStored)
            return 0;
        std::vector<CDetail> ticks;
        if (!GetDetail(ticks))
            return 0;
        const CDetail* previous = nullptr;
        for (const CDetail& tick : ticks) {
            TBar bar;
            bar.date = tick.m_time.GetDatelong();
            bar.time = tick.m_time.GetTimelong();
            bar.open = bar.high = bar.low = bar.close = tick.m_values[0];
            // The first tick has no predecessor and keeps its full cumulative value. Cumulative
            // volumes of 500 and 800 give bars of 500 and 300.
            bar.volume = tick.m_values[1] - (previous ? previous->m_values[1] : 0.0f);
            bar.amount = tick.m_values[2] - (previous ? previous->m_values[2] : 0.0f);
            float extra = tick.m_values[3] - (previous ? previous->m_values[3] : 0.0f);
            // Stores the float's bytes in the integer slot without converting the value, matching
            // the raw extras of a file record.
            WriteLE<float>(&bar.extra[0], extra);
            raw.push_back(bar);
            // The pointer stays valid because the tick list is not changed during the loop.
            previous = &tick;
        }
    } else {
        const TCachedFile* file = CachedFile(entry->m_marketImpl->GetPeriodDir(period), entry, ".dat");
        if (!file)
            return 0;
        size_t count = size_t(file->length) / kKLineRecord;
        raw.reserve(count);
        for (size_t i = 0; i < count; ++i)
            raw.push_back(ReadBar(file->buffer.get() + i * kKLineRecord));
        // Merging comes before the filter, so idle bars still take part in the grouping.
        raw = MergeBars(period, raw);
    }
    for (const TBar& bar : raw) {
        // Drops bars without a price or a trade, such as a tick that left the cumulative volume
        // unchanged.
        if (!IsPositive(bar.open) || !IsPositive(bar.volume))
            continue;
        CKLine line;
        line.m_time = CTimeEx(bar.date, bar.time);
        line.m_open = bar.open;
        line.m_high = bar.high;
        line.m_low = bar.low;
        line.m_close = bar.close;
        line.m_amount = bar.amount;
        line.m_volume = bar.volume;
        std::copy(std::begin(bar.extra), std::end(bar.extra), line.m_extra);
        bars.push_back(line);
    }
    return 1;
}

// Cuts a window from the end of the series: skip leaves out the newest bars and count limits how
// many older ones follow. The whole series is built on each call, and the window is appended in
// time order.
int CStock::GetKLineData(int period, std::vector<CKLine>& bars, unsigned short skip, unsigned short count,
    TKLineCq mode) const
{
    std::vector<CKLine> all;
    GetKLineDataALL(period, all, mode);
    int total = int(all.size());
    int end = total - int(skip);
    // With 100 bars, skip 10 and count 20, the window is 70 to 89. If skip exceeds the total, end
    // is negative, begin is 0 and the loop does not run.
    int begin = std::max(0, end - int(count));
    for (int i = begin; i < end; ++i)
        bars.push_back(all[size_t(i)]);
    return bars.empty() ? 0 : 1;
}
