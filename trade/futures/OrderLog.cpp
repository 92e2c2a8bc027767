/*
 * Keeps the requests sent and the answers received in two lists in memory, and can copy an entry
 * as one line to the account's log file. Both lists are shared by the whole module and grow for
 * the length of the run, since nothing here removes an entry. Requests are put in at the front and
 * answers at the back, so the two are read in opposite directions.
 */
#include "trade/futures/OrderLog.h"

#include "engine/TradeRequest.h"
#include "outside/brennic/ManageLog.h"

namespace futures {

namespace {

std::deque<TOrderLogRecord> g_requests;
std::deque<TOrderLogRecord> g_answers;
std::time_t (*g_clock)() = nullptr;

// "%X" spelled out: the time of day as the C locale writes it.
const char kTimeFormat[] = "%Y-%m-%d %H:%M:%S";
const char kDayFormat[] = "%Y%m%d";

} // namespace

std::time_t COrderLog::Now()
{
    return g_clock ? g_clock() : std::time(nullptr);
}

std::string COrderLog::Stamp(std::time_t t, const char* format)
{
    struct tm local {};
    if (!localtime_r(&t, &local))
        return std::string();
    char text[32] = {};
    // strftime returns 0 when the result does not fit the 32 bytes, which gives an empty text; the
    // 19 characters of kTimeFormat fit.
    size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

const std::deque<TOrderLogRecord>& COrderLog::Requests() { return g_requests; }
const std::deque<TOrderLogRecord>& COrderLog::Answers() { return g_answers; }

std::string COrderLog::ResultOf(int requestId)
{
    // Answers are appended, so walking from the back finds the latest one when a request was
    // answered more than once.
    for (auto it = g_answers.rbegin(); it != g_answers.rend(); ++it) {
        if (it->requestId == requestId)
            return it->detail;
    }
    return std::string();
}

void COrderLog::SetClock(std::time_t (*now)())
{
    g_clock = now;
}

void COrderLog::WriteLine(const CTradeRequest& request, std::time_t now, const char* prefix,
                          const std::string& text)
{
    CLogFile* file = CManageLog::GetInstance()->GetLogsFile(request.m_account.m_id);
    // Without a log file for the account the line is dropped; the entry in memory stays.
    if (!file)
        return;
    file->AddLog(tagCache {Stamp(now, kDayFormat), Stamp(now, kTimeFormat) + prefix + text + "\r\n"});
}

void COrderLog::AddRequest(const CTradeRequest& request, int kind, const std::string& detail,
                           const char* filePrefix)
{
    // Read once, so that the entry and its file line carry the same time.
    const std::time_t now = Now();
    g_requests.push_front(TOrderLogRecord {request.GetID(), Stamp(now, kTimeFormat), kind, detail, {}});
    if (filePrefix)
        WriteLine(request, now, filePrefix, detail);
}

void COrderLog::AddAnswer(const CTradeRequest& request, int kind, const std::string& message,
                          const char* filePrefix, const std::string& fileText, bool stamped)
{
    const std::time_t now = Now();
    // An unstamped entry has an empty time, but its file line, if one is written, still shows the
    // time.
    g_answers.push_back(
        TOrderLogRecord {request.GetID(), stamped ? Stamp(now, kTimeFormat) : std::string(), kind, message, {}});
    if (filePrefix)
        WriteLine(request, now, filePrefix, fileText);
}

} // namespace futures
