#pragma once

// The fixed records of a security, exactly as they lie in Stock.Dat,
// Report.dat and the live-report pushes. Every multi-byte field is a
// little-endian LE<T>, so the structs have alignment 1, no padding, and can be
// laid over file and packet bytes; the static checks pin each layout.

#include <cstddef>
#include <cstdint>

#include "engine/LittleEndian.h"

// Main types of the type word (its high byte).
constexpr uint16_t kMainTypeIndex = 0x0100;
constexpr uint16_t kMainTypeStock = 0x0200;
constexpr uint16_t kMainTypeFund = 0x0500;
constexpr uint16_t kMainTypeFutures = 0x0600;
constexpr uint16_t kMainTypeGoods = 0x0700;
constexpr uint16_t kMainTypeForex = 0x0800;
constexpr uint16_t kMainTypeMask = 0xFF00;

// Codes are stored in 10-byte fields; the longest code that still leaves a
// terminating zero in the entry is 10 characters.
constexpr size_t kStockCodeField = 10;
constexpr size_t kStockNameField = 32;
constexpr size_t kPinyinField = 16;

// One record of Stock.Dat: what the market initialisation says of a security.
struct TStaticRecord {
    uint8_t localMinute;            // minute data stored locally (never set here)
    uint8_t market;
    char code[kStockCodeField];
    char name[kStockNameField];     // GBK
    uint8_t reserved1[96];
    char pinyin[kPinyinField];      // initials of the name, not terminated when full
    LE<uint16_t> type;              // high byte main type, low byte sub-type
    LE<int32_t> precision;          // decimals of a price
    uint8_t serverByte;
    LE<uint16_t> hand;              // shares per lot
    LE<float> serverValue;
    LE<float> avgVolume5;           // average daily volume of the last five days
    uint8_t reserved2[8];
    uint8_t localDetail;            // 1 = tick detail stored locally (never set here)
};
static_assert(sizeof(TStaticRecord) == 182);
static_assert(offsetof(TStaticRecord, pinyin) == 140 && offsetof(TStaticRecord, type) == 156);
static_assert(offsetof(TStaticRecord, hand) == 163 && offsetof(TStaticRecord, avgVolume5) == 169);
static_assert(offsetof(TStaticRecord, localDetail) == 181);

// Depth levels kept per side in a live report; a push carries the first five.
constexpr int kReportLevels = 10;
constexpr int kPushLevels = 5;

// One record of Report.dat: the last live report of a security.
struct TLiveReport {
    LE<float> limitUp;
    LE<float> limitDown;
    LE<float> prevClose;
    LE<float> open;
    LE<float> high;
    LE<float> low;
    LE<float> last;
    LE<float> volume;               // in shares
    LE<float> amount;
    LE<uint32_t> trades;
    LE<float> bidPrice[kReportLevels];
    LE<float> bidVolume[kReportLevels];
    LE<float> askPrice[kReportLevels];
    LE<float> askVolume[kReportLevels];
    LE<float> openInterest;
    LE<float> prevOpenInterest;
    LE<float> prevSettle;
    LE<float> settle;
    LE<float> minStep;
    LE<int32_t> futuresYearMonth;
    LE<float> activeBuyVolume;      // outer volume
    LE<float> lastTradeVolume;
    LE<float> rise1;                // 1-, 3- and 5-minute change rates
    LE<float> rise3;
    LE<float> rise5;
    LE<uint16_t> pushNumber;
    LE<int32_t> date;               // yyyymmdd
    LE<int32_t> time;               // hhmmss
};
static_assert(sizeof(TLiveReport) == 254);
static_assert(offsetof(TLiveReport, bidPrice) == 40 && offsetof(TLiveReport, askVolume) == 160);
static_assert(offsetof(TLiveReport, openInterest) == 200 && offsetof(TLiveReport, activeBuyVolume) == 224);
static_assert(offsetof(TLiveReport, pushNumber) == 244 && offsetof(TLiveReport, time) == 250);

// An index keeps its breadth figures in the depth area of its live report.
struct TIndexReport {
    uint8_t head[40];
    LE<uint32_t> constituents;
    LE<uint32_t> rising;
    LE<uint32_t> falling;
    LE<float> lead;
    LE<float> totalBid;
    LE<float> totalAsk;
    uint8_t gap1[20];
    LE<float> totalValue;
    LE<float> marketShare;
    uint8_t gap2[4];
    LE<int32_t> grade;
    uint8_t tail[154];
};
static_assert(sizeof(TIndexReport) == sizeof(TLiveReport));
static_assert(offsetof(TIndexReport, lead) == 52 && offsetof(TIndexReport, totalValue) == 84);
static_assert(offsetof(TIndexReport, grade) == 96);

// A live report as a push of the quote connection carries it.
struct SStockReport {
    LE<uint16_t> index;             // into the subscription list
    LE<uint16_t> pushNumber;
    LE<int32_t> date;
    LE<int32_t> time;
    LE<float> limitUp;
    LE<float> limitDown;
    LE<float> prevClose;
    LE<float> open;
    LE<float> high;
    LE<float> low;
    LE<float> last;
    LE<float> volume;
    LE<float> amount;
    LE<uint32_t> trades;
    LE<float> bidPrice[kPushLevels];
    LE<float> bidVolume[kPushLevels];
    LE<float> askPrice[kPushLevels];
    LE<float> askVolume[kPushLevels];
    // From here on the fields map one to one onto the live report from its
    // open interest (for an index: constituents, rising, falling, lead).
    LE<float> openInterest;
    LE<float> prevOpenInterest;
    LE<float> prevSettle;
    LE<float> settle;
    LE<float> minStep;
    LE<int32_t> futuresYearMonth;
    LE<float> activeBuyVolume;
    LE<float> lastTradeVolume;
    LE<float> rise1;
    LE<float> rise3;
    LE<float> rise5;
};
static_assert(sizeof(SStockReport) == 176);
static_assert(offsetof(SStockReport, bidPrice) == 52 && offsetof(SStockReport, openInterest) == 132);
static_assert(offsetof(SStockReport, activeBuyVolume) == 156 && offsetof(SStockReport, rise5) == 172);

// Finance values of a security; values 0-2 are dates (integers), the rest
// floats. Nothing in this system fills one.
constexpr int kFinanceValues = 60;
struct TFinanceRecord {
    uint8_t head[10];
    LE<uint32_t> values[kFinanceValues];
};
static_assert(sizeof(TFinanceRecord) == 250);
