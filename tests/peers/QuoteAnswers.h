#pragma once

#include "tests/peers/QuoteMarket.h"

#include <cstdint>
#include <string>

// Answers of the test quote server to the data requests (minute, K-line,
// detail, ex-rights, now fields, files). The series are made up from the
// security's quote so that they look plausible and are the same every time.
namespace peers::quote {

std::string MinuteAnswer(uint16_t serial, const PeerMarket& market, const PeerSecurity& security);
std::string KLineAnswer(uint16_t serial, int period, const PeerMarket& market, const PeerSecurity& security);
std::string DetailAnswer(uint16_t serial, const PeerMarket& market, const PeerSecurity& security);
std::string ExRightsAnswer(uint16_t serial, const PeerMarket& market);
// The value of a now field (1 previous close ... 7 amount) of a security.
float NowFieldValue(int field, const PeerSecurity& security);
// A file answer: status 3 with the data, or status 0 without.
std::string FileAnswer(uint16_t serial, bool found, const std::string& data, bool compressed, uint64_t fileTime);

constexpr int kMinuteRecords = 30;
constexpr int kKLineRecords = 20;
constexpr int kDetailRecords = 10;
constexpr uint8_t kFileFollows = 3;

} // namespace peers::quote
