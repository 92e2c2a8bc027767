#include "engine/KLineRequest.h"

#include "engine/DetailRequest.h"
#include "engine/PeriodTime.h"
#include "engine/QuoteRequestPacket.h"
#include "engine/QuoteServer.h"
#include "engine/RequestDelegate.h"
#include "engine/StockRecords.h"

#include <algorithm>

namespace QuoteRequest {

namespace {
constexpr uint8_t kKLineCommand = 81;
constexpr uint8_t kDetailCommand = 65;
constexpr unsigned kPacketSize = 25;
constexpr unsigned kKeyOffset = 3;
constexpr unsigned kPeriodOffset = 14;
constexpr unsigned kRange1Offset = 17;
constexpr unsigned kRange2Offset = 21;
// The answer: a count at 3, records of 44 bytes from 5.
constexpr unsigned kCountOffset = 3;
constexpr unsigned kRecordsOffset = 5;
constexpr unsigned kRecordSize = 44;
constexpr unsigned kExtraOffset = 32;

// Periods of 10000 and more are days and longer: their bars are dated by
// the trade date, not by the push's time of day.
constexpr int kDayPeriod = 10000;
// A tick bar ends with the minute that holds it.
constexpr int kMinutePeriod = 1;
} // namespace

CKLineRequest::CKLineRequest()
{
    m_name = "K线";
}

CKLineRequest::~CKLineRequest() = default;

void CKLineRequest::BuildPacket(uint16_t serial)
{
    if (m_period == 0) {
        CDetailRequest::BuildPacket(*this, m_stock, serial);
        return;
    }
    char* packet = NewPacket(*this, kKLineCommand, kPacketSize, serial);
    WriteStockKey(packet + kKeyOffset, m_stock);
    WriteLE<uint16_t>(packet + kPeriodOffset, uint16_t(m_period));
    WriteLE<uint16_t>(packet + kRange1Offset, uint16_t(m_range1));
    WriteLE<uint16_t>(packet + kRange2Offset, uint16_t(m_range2));
}

void CKLineRequest::OnRequest(CQuoteServer* server)
{
    m_answered = false;
    if (server) {
        BuildPacket(server->NextSerial());
        server->Send(GetLastPacket(), int(GetLastPacketLength()));
    }
    if (m_stock.GetImpl()) {
        m_stock.GetKLineDataALL(m_period, m_klines, KLINE_CQ_NONE);
        if (m_delegate)
            m_delegate->OnReply(this);
    }
}

void CKLineRequest::OnResult(CQuoteServer*, SRequest* answer, unsigned length)
{
    if (!answer)
        return;
    bool read = m_period == 0 ? answer->m_command == kDetailCommand && ReadTickBars(answer, length)
                              : answer->m_command == kKLineCommand && ReadBars(answer, length);
    if (!read)
        return;
    m_answered = true;
    if (m_delegate)
        m_delegate->OnReply(this);
}

// One bar per tick: its price, and the volume and amount traded since the
// tick before.
bool CKLineRequest::ReadTickBars(const SRequest* answer, unsigned length)
{
    std::vector<CDetail> ticks;
    if (!CDetailRequest::ReadAnswer(answer, length, ticks))
        return false;
    m_lastVolume = m_lastAmount = 0;
    m_klines.clear();
    m_klines.reserve(ticks.size());
    const CDetail* previous = nullptr;
    for (const CDetail& tick : ticks) {
        CKLine bar;
        bar.m_time = tick.m_time;
        bar.m_open = bar.m_high = bar.m_low = bar.m_close = tick.m_values[CDetailRequest::kPrice];
        bar.m_volume = CDetailRequest::Traded(m_stock.m_market, previous, tick, CDetailRequest::kVolume);
        bar.m_amount = CDetailRequest::Traded(m_stock.m_market, previous, tick, CDetailRequest::kAmount);
        m_klines.push_back(bar);
        previous = &tick;
    }
    if (previous) {
        m_lastTime = previous->m_time;
        m_lastVolume = previous->m_values[CDetailRequest::kVolume];
        m_lastAmount = previous->m_values[CDetailRequest::kAmount];
    }
    return true;
}

bool CKLineRequest::ReadBars(const SRequest* answer, unsigned length)
{
    if (length < kRecordsOffset)
        return false;
    size_t count =
        RecordsInAnswer(ReadLE<uint16_t>(AnswerBytes(answer) + kCountOffset), length, kRecordsOffset, kRecordSize);
    std::vector<CKLine> bars(count);
    for (size_t i = 0; i < count; ++i) {
        const char* at = AnswerRecord(answer, kRecordsOffset, kRecordSize, i);
        CKLine& bar = bars[i];
        bar.m_time = ReadPacketTime(at);
        bar.m_open = ReadLE<float>(at + 8);
        bar.m_high = ReadLE<float>(at + 12);
        bar.m_low = ReadLE<float>(at + 16);
        bar.m_close = ReadLE<float>(at + 20);
        bar.m_volume = ReadLE<float>(at + 24);
        bar.m_amount = ReadLE<float>(at + 28);
        for (int v = 0; v < CKLine::kExtraValues; ++v)
            bar.m_extra[v] = ReadLE<uint32_t>(at + kExtraOffset + 4 * v);
    }
    m_lastVolume = m_lastAmount = 0;
    if (bars.empty())
        return true;
    // The cached bars stay where the server's data has not begun yet; from
    // its first bar on the server's bars replace them.
    const CTimeEx& first = bars.front().m_time;
    auto keep = std::find_if(m_klines.begin(), m_klines.end(),
                             [&](const CKLine& bar) { return !(bar.m_time < first) || bar == bars.front(); });
    m_klines.erase(keep, m_klines.end());
    m_klines.insert(m_klines.end(), bars.begin(), bars.end());
    TakeDayTotals();
    return true;
}

// Pushes carry the day's totals, so the next push is measured against the
// day's totals as the answer leaves them. A bar shorter than a day holds
// only its own part of the day: the day's bars are added up. A day bar
// holds them (a longer bar holds the days before as well, and its totals
// are all there is to go by); a newest bar of an earlier period than the
// trade date's holds none of them.
void CKLineRequest::TakeDayTotals()
{
    const CKLine& last = m_klines.back();
    m_lastTime = last.m_time;
    if (m_period >= kDayPeriod) {
        if (!(m_stock.GetLastTime(m_period, last.m_time) < m_stock.GetLastTime(m_period, m_stock.GetTradeTime()))) {
            m_lastVolume = last.m_volume;
            m_lastAmount = last.m_amount;
        }
        return;
    }
    const CTimeEx start = DayStart(last.m_time);
    double volume = 0, amount = 0;
    for (auto bar = m_klines.rbegin(); bar != m_klines.rend() && !(bar->m_time < start); ++bar) {
        volume += bar->m_volume;
        amount += bar->m_amount;
    }
    m_lastVolume = float(volume);
    m_lastAmount = float(amount);
}

// Where the totals of the day that holds `time` count from: the first
// session of the market's trade day (without sessions, the calendar day of
// `time`), or the session open from which markets 100 and 107 count again.
// A bar is stamped with its end, so the bars after this time are the day's,
// and so is the bar stamped with it: the trades before the open (the
// auction) are put at the open itself.
CTimeEx CKLineRequest::DayStart(const CTimeEx& time) const
{
    std::vector<CPeriodTime> sessions;
    m_stock.GetPeriodTime(sessions);
    CTimeEx start(time.GetYear(), time.GetMonth(), time.GetDay(), 0, 0, 0);
    if (!sessions.empty())
        start = std::min_element(sessions.begin(), sessions.end(), [](const CPeriodTime& a, const CPeriodTime& b) {
                    return a.m_begin < b.m_begin;
                })->m_begin;
    CTimeEx open;
    if (CDetailRequest::SessionOpenOn(m_stock.m_market, time, open) && !(time < open) && start < open)
        start = open;
    return start;
}

void CKLineRequest::OnMarketInit(CQuoteServer* server, unsigned char market)
{
    if (m_stock.m_market == market)
        OnRequest(server);
}

void CKLineRequest::OnReport(CQuoteServer*, std::map<CStock, SStockReport*>& reports)
{
    if (!m_answered)
        return;
    const SStockReport* found = PushFor(reports, m_stock);
    if (!found)
        return;
    const SStockReport& push = *found;
    CTimeEx time = PacketTime(push.date, push.time);
    float price = push.last;
    float volume = push.volume - m_lastVolume;
    float amount = push.amount - m_lastAmount;
    if (CDetailRequest::TotalsRestart(m_stock.m_market, m_lastTime, time)) {
        volume = push.volume;
        amount = push.amount;
    }
    m_lastTime = time;
    m_lastVolume = push.volume;
    m_lastAmount = push.amount;
    if (!(volume > 0))
        return;

    if (m_period == 0) {
        AddBar(m_stock.GetLastTime(kMinutePeriod, time), price, volume, amount);
    } else if (m_period < kDayPeriod) {
        CTimeEx barTime = m_stock.GetLastTime(m_period, time);
        if (!m_klines.empty() && barTime <= m_klines.back().m_time)
            UpdateBar(barTime, price, volume, amount);
        else
            AddBar(barTime, price, volume, amount);
    } else {
        CTimeEx tradeDate = m_stock.GetTradeTime();
        if (!m_klines.empty()
            && m_stock.GetLastTime(m_period, tradeDate) <= m_stock.GetLastTime(m_period, m_klines.back().m_time))
            UpdateBar(tradeDate, price, volume, amount);
        else
            AddBar(tradeDate, price, volume, amount);
    }
    if (m_delegate)
        m_delegate->OnReply(this);
}

void CKLineRequest::UpdateBar(const CTimeEx& barTime, float price, float volume, float amount)
{
    CKLine& bar = m_klines.back();
    bar.m_time = barTime;
    bar.m_close = price;
    bar.m_high = std::max(bar.m_high, price);
    bar.m_low = std::min(bar.m_low, price);
    bar.m_volume += volume;
    bar.m_amount += amount;
}

void CKLineRequest::AddBar(const CTimeEx& barTime, float price, float volume, float amount)
{
    CKLine bar;
    bar.m_time = barTime;
    bar.m_open = bar.m_high = bar.m_low = bar.m_close = price;
    bar.m_volume = volume;
    bar.m_amount = amount;
    m_klines.push_back(bar);
}

void CKLineRequest::OnGetReportStock(std::vector<CStock>& stocks)
{
    stocks.push_back(m_stock);
}

} // namespace QuoteRequest
