#pragma once

// The records of a market as Market.Dat and the market initialisation answer
// lay them out: little-endian, packed, checked against their sizes.

#include <cstddef>
#include <cstdint>

#include "engine/LittleEndian.h"
#include "engine/StockRecords.h"

// Market.Dat has room for ten periods, an initialisation answer carries eight.
constexpr int kMarketFilePeriods = 10;
constexpr int kInitAnswerPeriods = 8;
constexpr size_t kMarketNameField = 32;

struct TFilePeriod {
    LE<int32_t> beginDate;          // yyyymmdd
    LE<int32_t> beginTime;          // hhmmss
    LE<int32_t> endDate;
    LE<int32_t> endTime;
};
static_assert(sizeof(TFilePeriod) == 16);

// The record of Market.Dat (after the data-file header).
struct TMarketFileRecord {
    LE<int32_t> version2;           // second version value of the market list
    uint8_t market;
    char name[kMarketNameField];
    LE<int32_t> tradeDate;          // first version value
    LE<int16_t> timeZone;           // hours
    LE<int16_t> periodCount;
    TFilePeriod periods[kMarketFilePeriods];
    char indexCode[kStockCodeField];
    LE<uint16_t> stockCount;        // unsigned: a market may hold up to 65535 securities
};
static_assert(sizeof(TMarketFileRecord) == 217);
static_assert(offsetof(TMarketFileRecord, periods) == 45 && offsetof(TMarketFileRecord, indexCode) == 205);

// The fixed part of a market initialisation answer (command 35).
struct TMarketInitHeader {
    uint8_t command;
    LE<uint16_t> market;            // the packet serial carries the market id
    uint8_t reserved;
    LE<int32_t> version2;
    char name[kMarketNameField];
    int8_t timeZone;
    LE<int32_t> tradeDate;
    LE<uint16_t> periodCount;
    LE<int32_t> beginDate[kInitAnswerPeriods];
    LE<int32_t> beginTime[kInitAnswerPeriods];
    LE<int32_t> endDate[kInitAnswerPeriods];
    LE<int32_t> endTime[kInitAnswerPeriods];
    LE<uint16_t> stockCount;
};
static_assert(sizeof(TMarketInitHeader) == 177);
static_assert(offsetof(TMarketInitHeader, version2) == 4 && offsetof(TMarketInitHeader, timeZone) == 40);
static_assert(offsetof(TMarketInitHeader, beginDate) == 47 && offsetof(TMarketInitHeader, endTime) == 143);
static_assert(offsetof(TMarketInitHeader, stockCount) == 175);

// One security of the initialisation answer.
struct TMarketInitStock {
    char code[kStockCodeField];
    char name[kStockNameField];
    LE<uint16_t> type;
    uint8_t precision;
    uint8_t serverByte;
    LE<uint16_t> hand;
    LE<float> serverValue;
    LE<float> avgVolume5;
};
static_assert(sizeof(TMarketInitStock) == 56);
static_assert(offsetof(TMarketInitStock, type) == 42 && offsetof(TMarketInitStock, avgVolume5) == 52);
