/*
 * Gives each test UTC as local time, a fixed log clock and a cache timer, and puts the zone and
 * clock back afterwards. Members are built before the constructor body runs, so the timer is armed
 * while the virtual loop in scope already exists. MakeCache sets both account and cache, and the
 * log readers open the file of that account, so a test calls it before it ticks or reads the log.
 */
#include "tests/futures/CacheFixture.h"

#include "outside/brennic/LogFile.h"
#include "platform/core/WinApi.h"
#include "trade/futures/OrderLog.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace futures;

namespace {
// Must be the UTC date of CacheFixedClock, or LogText looks for the wrong day's file.
const char kDay[] = "20190608";
}

CacheFixture::CacheFixture()
{
    // Copied into a string before setenv, which may invalidate the pointer. m_hadTz keeps an unset
    // TZ apart from one set to empty.
    const char* tz = std::getenv("TZ");
    m_oldTz = tz ? tz : "";
    m_hadTz = tz != nullptr;
    setenv("TZ", "UTC0", 1);
    tzset();
    COrderLog::SetClock(&CacheFixedClock);
    SetTimer(nullptr, CHalvaneCache::kTimerId, CHalvaneCache::kTickMs, &CHalvaneCache::CacheTimerProc);
}

CacheFixture::~CacheFixture()
{
    COrderLog::SetClock(nullptr);
    if (m_hadTz)
        setenv("TZ", m_oldTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

CHalvaneCache* CacheFixture::MakeCache(const TFlavour& flavour)
{
    static int serial = 0;
    // The serial is static, so each call in the process gets a new id and with it a cache and log
    // file of its own.
    account = CTradeAccount(CTradeAccount::EType(flavour.accountType), CTradeAccount::ECashType(1),
                            "CACHE" + std::to_string(++serial));
    cache = CHalvaneCache::GetCache(CHalvaneCache::GetCacheList(), account, &owner, flavour);
    return cache;
}

std::string CacheFixture::LogText() const
{
    std::ifstream in(CLogFile(account.m_id).PathFor(kDay), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> CacheFixture::LogLines() const
{
    std::vector<std::string> lines;
    const std::string text = LogText();
    size_t start = 0;
    // Text after the last line break is not returned, so an unfinished line does not count.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string CacheFixture::ListAnswer(const std::string& rows)
{
    return "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[" + rows + "]}}";
}
