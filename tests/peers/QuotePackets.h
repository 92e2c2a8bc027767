#pragma once

#include "tests/peers/QuoteMarket.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Builders of the quote protocol's packet bodies (without the 4-byte length
// prefix), written from the protocol's layouts. The test quote server uses
// them, and tests use them to craft packets of their own.
namespace peers::quote {

// Commands of the quote protocol.
enum : uint8_t {
    kLogin = 1,
    kHeartbeatAnswer = 2,
    kHeartbeat = 3,
    kCancel = 4,
    kEnvelope = 17,
    kFile = 18,
    kMarketList = 33,
    kMarketInit = 35,
    kReport = 49,
    kNowFieldBlock = 50,
    kNowFieldList = 51,
    kDetail = 65,
    kMinute = 66,
    kKLine = 81,
    kExRights = 86,
};

constexpr size_t kLoginRequestSize = 71;
constexpr size_t kLoginAnswerSize = 160;    // the least a client accepts
constexpr size_t kMarketListRecordSize = 14;
constexpr size_t kMarketInitHeaderSize = 177;
constexpr size_t kMarketInitRecordSize = 56;
constexpr size_t kMaxPeriods = 8;           // room in the initialisation answer
constexpr size_t kSubscriptionEntrySize = 13;
constexpr size_t kReportRecordSize = 176;
constexpr size_t kCodeSize = 10;

// Command byte and serial: the first three bytes of every body.
std::string Header(uint8_t command, uint16_t serial);

// The client's login request, as a client would send it.
std::string LoginRequest(const std::string& user, const std::string& password, uint32_t version = 101);
std::string LoginAnswer();

std::string MarketListAnswer(uint16_t serial, const std::vector<PeerMarket>& markets);
// Through the shared builder of tests/support.
std::string InitAnswer(const PeerMarket& market);

// One pushed live report: index into the subscription list, then the
// security's push number, date, time and quote.
std::string ReportRecord(uint16_t index, const PeerSecurity& security, int32_t date, int32_t time);
// A push packet: subscription serial, record count, then the records.
std::string ReportPush(uint16_t serial, const std::vector<std::string>& records);

// The compressed envelope around a body. statedRawLength overrides the raw
// length written in the envelope (0: the true length), to build bad ones.
std::string Envelope(const std::string& inner, uint32_t statedRawLength = 0);

// A subscription entry as the client sends it, for tests that speak as one.
struct SubscriptionEntry {
    uint16_t pushNumber = 0;
    uint8_t market = 0;
    std::string code;
};
std::string Subscription(uint16_t serial, const std::vector<SubscriptionEntry>& entries);
bool ParseSubscription(const std::string& body, std::vector<SubscriptionEntry>& entries);

} // namespace peers::quote
