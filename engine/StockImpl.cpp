/*
 * Copies a pushed live report into the security's stored report, which has the byte layout of
 * Report.dat, and blanks implausible limit prices on the way. The static record, when there is
 * one, supplies the price precision and decides whether the depth area takes five bid and ask
 * levels or the breadth figures of an index. The price-change mark comes from comparing with the
 * stored last price, so that test must run before the overwrite.
 */
#include "engine/StockImpl.h"

namespace {

using stockvalue::kNearZero;
// Limit prices at or above this are a server's placeholder, not a price.
constexpr float kLimitPriceCeiling = 1000000.0f;

// 10^p by repeated squaring; a precision of 0 or less gives 1.
double PowerOfTen(int p)
{
    // For p = 5, binary 101, the set bits pick 10 and 10^4, which multiply to 100000.
    double result = 1.0;
    double base = 10.0;
    while (p > 0) {
        if (p & 1)
            result *= base;
        base *= base;
        p >>= 1;
    }
    return result;
}

float LimitPrice(float value, double step)
{
    return (value >= step && value < kLimitPriceCeiling) ? value : 0.0f;
}

} // namespace

void CStockImpl::ApplyReport(const SStockReport& pushed)
{
    if (!m_report)
        return;
    TLiveReport& report = *m_report;
    report.pushNumber = pushed.pushNumber;
    report.date = pushed.date;
    report.time = pushed.time;

    float last = pushed.last;
    // A last price of zero is still stored below, but it does not count as a change.
    if (last != report.last.Get() && last > kNearZero)
        m_priceChanged = 1;

    // Precision 2 gives a step of 0.01. Without a static record the step is 1, so limits below 1
    // become 0.
    double step = 1.0 / PowerOfTen(m_static ? m_static->precision.Get() : 0);
    report.limitUp = LimitPrice(pushed.limitUp, step);
    report.limitDown = LimitPrice(pushed.limitDown, step);

    report.prevClose = pushed.prevClose;
    report.open = pushed.open;
    report.high = pushed.high;
    report.low = pushed.low;
    report.last = last;
    report.volume = pushed.volume;
    report.amount = pushed.amount;
    report.trades = pushed.trades;

    bool isIndex = m_static && (m_static->type.Get() & kMainTypeMask) == kMainTypeIndex;
    if (isIndex) {
        auto& index = reinterpret_cast<TIndexReport&>(report);
        // For an index these float fields carry integers, so their bytes are reinterpreted; a
        // numeric conversion would give wrong counts.
        index.constituents = ReadLE<uint32_t>(pushed.openInterest.bytes);
        index.rising = ReadLE<uint32_t>(pushed.prevOpenInterest.bytes);
        index.falling = ReadLE<uint32_t>(pushed.prevSettle.bytes);
        index.lead = pushed.settle;
    } else {
        for (int i = 0; i < kPushLevels; ++i) {
            // Levels beyond the fifth keep whatever the stored report held.
            report.bidPrice[i] = pushed.bidPrice[i];
            report.bidVolume[i] = pushed.bidVolume[i];
            report.askPrice[i] = pushed.askPrice[i];
            report.askVolume[i] = pushed.askVolume[i];
        }
    }

    report.openInterest = pushed.openInterest;
    report.prevOpenInterest = pushed.prevOpenInterest;
    report.prevSettle = pushed.prevSettle;
    report.settle = pushed.settle;
    report.minStep = pushed.minStep;
    report.futuresYearMonth = pushed.futuresYearMonth;
    report.activeBuyVolume = pushed.activeBuyVolume;
    report.lastTradeVolume = pushed.lastTradeVolume;
    report.rise1 = pushed.rise1;
    report.rise3 = pushed.rise3;
    report.rise5 = pushed.rise5;
}
