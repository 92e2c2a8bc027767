#pragma once

#include "tests/peers/PricePath.h"
#include "tests/peers/QuoteMarket.h"

#include <cstdint>
#include <string>
#include <vector>

// Answers of the test quote server to the data requests (minute, K-line,
// detail, ex-rights, now fields, files). Today's minutes, ticks and bars come
// from the security's trades of the day, so they agree with one another and
// with the pushes; the days before come from the security's price path.
namespace peers::quote {

// The day's minutes so far, each with its last price and the day's totals.
std::string MinuteAnswer(uint16_t serial, const PeerMarket& market, const PeerSecurity& security);
// The bars of a period: minutes (below 10000) over the path's last days and
// today, days, and weeks, months, quarters, half years and years of days.
std::string KLineAnswer(uint16_t serial, int period, const PeerMarket& market, const PeerSecurity& security,
                        const PricePath& path);
std::vector<PeerBar> Bars(int period, const PeerMarket& market, const PeerSecurity& security, const PricePath& path);
// The day's trades, oldest first.
std::string DetailAnswer(uint16_t serial, const PeerSecurity& security);
std::string ExRightsAnswer(uint16_t serial, const PricePath& path);
// The value of a now field of a security (1 previous close ... 7 amount,
// the depth, trades, an index's breadth, buy and sell volumes, open
// interest, settlement, minute rises); 0 for a field the server does not
// keep.
float NowFieldValue(int field, const PeerSecurity& security);
// A file answer: status 3 with the data, or status 0 without.
std::string FileAnswer(uint16_t serial, bool found, const std::string& data, bool compressed, uint64_t fileTime);

constexpr uint8_t kFileFollows = 3;

} // namespace peers::quote
