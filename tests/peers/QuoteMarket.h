#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace peers {

// The live values of one security as the test quote server pushes them.
struct PeerQuote {
    float limitUp = 0, limitDown = 0;
    float prevClose = 0, open = 0, high = 0, low = 0, last = 0;
    float volume = 0, amount = 0;
    uint32_t trades = 0;
    std::array<float, 5> bidPrice{}, bidVolume{}, askPrice{}, askVolume{};
    float openInterest = 0, prevOpenInterest = 0, prevSettle = 0, settle = 0;
    float priceStep = 0.01f;
    int32_t yearMonth = 0;
    float activeBuy = 0, lastVolume = 0;
    float rise1 = 0, rise3 = 0, rise5 = 0;
    // An index's breadth, pushed where other securities have their open
    // interest and settlement (an index has neither, nor any depth).
    uint32_t constituents = 0, rising = 0, falling = 0;
    float lead = 0;
};

// One trade of the day as the detail answer gives it: the day's totals up to
// and with this trade.
struct PeerTick {
    int32_t date = 0, time = 0;     // yyyymmdd, hhmmss
    float price = 0;
    float volume = 0, amount = 0;   // day totals
    uint32_t trades = 0;            // day total
    float activeBuy = 0;            // day total of the volume bought at the ask
};

// One security of a market: what the initialisation answer lists, plus its
// live quote, push number and the day's trades so far.
struct PeerSecurity {
    std::string code;          // at most 10 bytes on the wire
    std::string name;          // GBK, at most 32 bytes on the wire
    uint16_t typeWord = 0x0200;
    uint8_t precision = 2;
    uint8_t serverByte = 0;    // stored by the client as it comes
    uint16_t lotSize = 100;
    float serverValue = 0;     // stored by the client as it comes
    float fiveDayVolume = 0;
    PeerQuote quote;
    uint16_t pushNumber = 0;   // raised with every push of this security
    std::vector<PeerTick> ticks;   // the day's trades, oldest first

    // The high byte of the type word is the main type; 1: an index.
    bool IsIndex() const { return typeWord >> 8 == 1; }
};

struct PeerPeriod {
    int32_t beginDate = 0, beginTime = 0, endDate = 0, endTime = 0;
};

struct PeerMarket {
    uint8_t id = 0;
    std::string name;          // GBK
    int8_t timeZone = 8;
    int32_t tradeDate = 0;     // first version value
    uint32_t version = 1;      // second version value
    bool present = true;       // the market list names it as present
    // A trade before the open (the auction) is stamped with the open: a bar
    // of its own at 09:30 in every minute period. Otherwise it counts in the
    // first minute.
    bool auctionAtOpen = false;
    std::vector<PeerPeriod> periods;        // at most 8 go on the wire
    std::vector<PeerSecurity> securities;   // kept in ascending code order
};

} // namespace peers
