#pragma once

// Builds the quote server's market initialisation answer (command 35) from a
// plain description of a market. Shared by the market database tests, the
// benchmarks and the test quote server; header-only and written from the wire
// layout, not from the client's records.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ByteBuilder.h"

struct MarketInitAnswer {
    static constexpr uint8_t kCommand = 35;
    static constexpr size_t kHeaderSize = 177;
    static constexpr size_t kStockSize = 56;
    static constexpr int kPeriodSlots = 8;

    struct Period {
        int32_t beginDate = 0;      // yyyymmdd
        int32_t beginTime = 0;      // hhmmss
        int32_t endDate = 0;
        int32_t endTime = 0;
    };
    struct Stock {
        std::string code;           // at most 10 bytes on the wire
        std::string name;           // GBK, at most 32 bytes
        uint16_t type = 0x0200;
        uint8_t precision = 2;
        uint8_t serverByte = 0;
        uint16_t hand = 100;
        float serverValue = 0;
        float avgVolume5 = 0;
    };

    uint8_t market = 0;
    int32_t version2 = 1;
    std::string name;
    int8_t timeZone = 8;
    int32_t tradeDate = 20240102;
    std::vector<Period> periods;
    std::vector<Stock> stocks;
    // When set, announced in place of the real number of periods or stocks
    // (to build answers that lie about their contents).
    int periodCountOverride = -1;
    int stockCountOverride = -1;

    std::string Build() const
    {
        ByteBuilder b;
        b.U8(kCommand).U16(market).U8(market).I32(version2).Text(name, 32).I8(timeZone).I32(tradeDate);
        b.U16(uint16_t(periodCountOverride >= 0 ? periodCountOverride : int(periods.size())));
        auto slots = [&](auto field) {
            for (int i = 0; i < kPeriodSlots; ++i)
                b.I32(i < int(periods.size()) ? periods[i].*field : 0);
        };
        slots(&Period::beginDate);
        slots(&Period::beginTime);
        slots(&Period::endDate);
        slots(&Period::endTime);
        b.U16(uint16_t(stockCountOverride >= 0 ? stockCountOverride : int(stocks.size())));
        for (const Stock& s : stocks) {
            b.Text(s.code, 10).Text(s.name, 32).U16(s.type).U8(s.precision).U8(s.serverByte).U16(s.hand);
            b.F32(s.serverValue).F32(s.avgVolume5);
        }
        return b.Take();
    }

    // The usual day of a mainland market: 09:30-11:30 and 13:00-15:00.
    void AddStockExchangeDay()
    {
        periods.push_back({tradeDate, 93000, tradeDate, 113000});
        periods.push_back({tradeDate, 130000, tradeDate, 150000});
    }
};
