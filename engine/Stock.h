#pragma once

#include "platform/core/Types.h"

#include <string>
#include <vector>

class CStockImpl;
class CMarketImpl;
class CMarket;
class CCQRecordEx;
class CBlock;
class CDetail;
class CKLine;
class CMinute;
class CPeriodTime;
class CTimeEx;
enum TKLineCq : int;

// A column of the quote board: 0-144 quote fields, 1000-1059 finance fields.
using STKFIELD_TYPE = int;

// A security's key: market id byte plus code (zero-filled). Keys order by
// market id, then by code as C strings.
struct TStockKey {
    // Room for the code and its terminator.
    static constexpr size_t CODE_SIZE = 12;
    // Codes in the market database have at most 10 characters; a longer one
    // is cut so that the field always stays terminated.
    static constexpr size_t MAX_CODE = 10;

    TStockKey() = default;
    TStockKey(BYTE market, const char* code);

    std::string GetCode() const;
    void SetCode(const char* code);

    bool operator==(const TStockKey& other) const;
    bool operator<(const TStockKey& other) const;

    BYTE m_market = 0;
    char m_code[CODE_SIZE] = {};
};

// The handle of one security, passed around by value. It owns nothing: it
// names the security by key and remembers the market database entry it was
// bound to and the generation it was bound under. Every reader binds first
// and gives its default (0, an empty text, lot size 100, precision 3) when
// the security is not in the database.
class CStock : public TStockKey {
public:
    CStock() = default;
    explicit CStock(const TStockKey& key);
    // The market as a number (a char, a BYTE or an int literal alike).
    CStock(int market, const char* code);
    CStock(int market, const std::string& code);
    // Bound to the entry under the current generation; null gives the empty key.
    explicit CStock(CStockImpl* entry);
    CStock(const CStock&) = default;
    CStock& operator=(const CStock&) = default;
    virtual ~CStock();

    // Reads "market,code" (see ToString); a text without ',' changes nothing.
    CStock& operator=(const char* text);
    void SetCode(int market, const std::string& code);
    std::string ToString() const;

    CMarket GetMarket() const;
    BYTE GetExchange() const;
    int IsAvailable() const;
    CStockImpl* GetImpl() const { return Bind(); }
    CMarketImpl* GetMarketImpl() const;
    CStock GetHKStock() const { return CStock(); }
    std::string GetType() const { return {}; }
    int GetCategory() const { return 0; }
    int GetVolumeMultiple() const { return 1; }
    int GetCQData(std::vector<CCQRecordEx>& records, int kind) const { return 0; }

    // Static record.
    std::string GetName() const;
    std::string GetPyjc() const;
    int GetHand() const;
    double Get5DayVol() const;
    LONG GetPrecision() const;
    WORD GetStockType() const;
    WORD GetMainType() const;
    int IsIndex() const;
    int IsStock() const;
    int IsFund() const;
    int IsFutures() const;
    int IsGoods() const;
    int IsForex() const;
    int Is_Normal_Stock() const;

    // Live report.
    float OpenPrice() const;
    float NewPrice() const;
    float MaxPrice() const;
    float MinPrice() const;
    float PrevClose() const;
    float Money() const;
    float Total() const;
    float Current() const;
    float BuyTotal() const;
    float MinuteRise1() const;
    float MinuteRise3() const;
    float MinuteRise5() const;
    ULONG Stroke() const;
    double GetMindiff() const;
    LONG GetQHYear() const;
    ULONG GetDate() const;
    ULONG GetTime() const;
    CTimeEx GetCurTime() const;
    float BuyPrice(int level) const;
    float BuyCount(int level) const;
    float SellPrice(int level) const;
    float SellCount(int level) const;
    // Index only.
    ULONG StockTotal() const;
    ULONG RiseCount() const;
    ULONG FallCount() const;
    float Lead() const;
    float IndexBuyCount() const;
    float IndexSellCount() const;
    float Zzsz() const;
    float Zb() const;
    LONG Zsjpbs() const;
    // Futures only.
    float OpenInterest() const;
    float PreOpenInterest() const;
    float PreSettlePrice() const;
    float SettlePrice() const;

    // Finance record.
    float GetFinValue(int index) const;
    float Getzgb() const;
    float Getliutongga() const;
    float BG() const;
    LONG GetIssuedate() const;
    double GetCapital() const;

    // Derived indicators of the quote board.
    float Rise() const;
    float RiseMargin() const;
    float ZF() const;
    float AvgPrice() const;
    float HuanShou() const;
    float GetHuanshoulv() const;
    float SellTotal() const;
    float Nwb() const;
    float Wb() const;
    float Wc() const;
    float GetBuyCount() const;
    float GetSellCount() const;
    float EntrustMargin() const;
    float GetZtj() const;
    float GetDtj() const;
    float GetShiyl() const;
    float GetShiyladjust() const;
    float Jtsyl() const;
    float Getshijinglv() const;
    float LtSz() const;
    float Zsz() const;
    float Abgzsz() const;

    // Trading-time axis of the security's market (minutes of the trading
    // periods) and the series cached in the market folder.
    int GetPeriodTime(std::vector<CPeriodTime>& periods) const;
    int GetMinuteCount() const;
    int GetOffsetByTime(const CTimeEx& time) const;
    CTimeEx GetTimeByOffset(int offset) const;
    // The end of the bar of the period that holds the time.
    CTimeEx GetLastTime(int period, const CTimeEx& time) const;
    CTimeEx GetTradeTime() const;
    CTimeEx GetViewTime(const CTimeEx& time) const;
    float GetVolRate() const;
    int GetMinute(CMinute& minute, LONG date, int flag) const;
    int GetDetail(std::vector<CDetail>& details) const;
    int GetDetailTailData(short count, std::vector<CDetail>& details) const;
    int GetKLineData(int period, std::vector<CKLine>& bars, unsigned short skip, unsigned short count,
        TKLineCq mode) const;
    int GetKLineDataALL(int period, std::vector<CKLine>& bars, TKLineCq mode) const;

    // The field catalogue: every column of a quote board by number, with its
    // name, value, display text (precision, 万/亿 units) and colour.
    static std::string GetFieldName(STKFIELD_TYPE field);
    static int GetFieldType(const char* name);
    int GetFieldValue(STKFIELD_TYPE field, double& value) const;
    int GetFieldStrValue(STKFIELD_TYPE field, std::string& text, COLORREF& colour) const;
    int GetFieldStrValueOnly(STKFIELD_TYPE field, std::string& text) const;
    // The figure the column shows, as a number: the value, a volume in lots;
    // 0 where the column shows none ("-"). 0 when the field has no value.
    // What a list ranked by the column is ordered by.
    int GetFieldShownValue(STKFIELD_TYPE field, double& value) const;
    // Whether the column shows a figure for this (nonzero) value: what its
    // text asks of the security (a trade, an index, a contract) and of the
    // value (above zero). `plain`: the export variant's conditions.
    bool ShowsFigure(STKFIELD_TYPE field, double value, bool plain) const;
    // Columns that show a figure only once the security has traded today
    // (its last price above zero).
    static bool ShownOnceTraded(STKFIELD_TYPE field);
    // The now-field number of the quote protocol; 0 when the column has none.
    static int ConvertNowField(STKFIELD_TYPE field);
    static std::string FormatBigVal(double value);
    // A signed value (a change, a rate) as every view shows it: `decimals`
    // places, and one that shows as zero there without a sign ("0.00", never
    // "-0.00"); `plus` puts "+" before a value that shows above zero.
    static std::string SignedText(double value, int decimals, bool plus = false);
    // -1, 0 or 1: the sign the value shows with at `decimals` places, which
    // picks its colour (rising, falling, unchanged).
    static int ShownSign(double value, int decimals);
    // Hong Kong dollars to yuan: the rate's last price, or a fixed fallback.
    static float GetHKDCNY();

    // Relations to the block tree: the industry block ("行业"), the sector
    // blocks ("板块") holding this security.
    int GetHangyeClass(CBlock& block) const;
    int GetClass(std::vector<CBlock>& blocks) const;
    int GetAffiliatedBlock(std::vector<CBlock>& blocks) const;
    int GetAffiliatedHangye(std::vector<CStock>& stocks) const;

    // The price a change is measured against: a contract's previous
    // settlement, any other security's previous close.
    float ReferencePrice() const;

    std::string FormatPrice(float price) const;
    // 1 once after a push changed the last price, then 0 until the next change.
    int IsPriceChanged() const;

    mutable CStockImpl* m_entry = nullptr; // bound entry of the market database; not owned
    mutable int m_generation = 0;          // store generation the entry was bound under

protected:
    // The entry under the store's current generation, or null.
    CStockImpl* Bind() const;

private:
    int FieldText(STKFIELD_TYPE field, std::string& text, COLORREF* colour) const;
    float PriceForEarnings() const;
};
