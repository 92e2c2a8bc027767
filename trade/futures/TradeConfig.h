#pragma once

#include <string>

namespace futures {

// The trade interface settings of TradeConfig.xml in the configuration
// folder, shared by the futures and CFD builds: the tickets, the condition
// dialog, the view and the settings tab read them here. Every value missing
// from the file (or the whole file) takes its default; an int that is no
// number reads as 0. The file stays the GB2312 XML of CXMLFile.
struct CTradeConfig {
    // Price types of "默认下单价格", in the order the price box lists them.
    static constexpr int kPriceTypeCount = 4;
    static const char* const kPriceTypes[kPriceTypeCount]; // 对手价 最新价 超价 市价
    static const char* const kDefaultPointValue;           // "50"
    static const char* const kDefaultPercentValue;         // "1"

    int priceType = 0;        // 交易界面/默认下单价格 PriceType
    bool twiceConfirm = true; // 交易界面/交易二次确认 TwiceConfirm
    bool showHold = true;     // 交易界面/持仓线是否显示 ShowHold
    bool pointConfirm = true; // 交易安全/手动偏离点位确认 PointConfirm
    std::string pointValue = kDefaultPointValue;     // ... Value
    bool percentConfirm = true;                      // 交易安全/手动偏离百分比确认 PercentConfirm
    std::string percentValue = kDefaultPercentValue; // ... Value

    // CSystem's configuration folder followed by "TradeConfig.xml".
    static std::string DefaultPath();
    // Reads all seven values; a missing file is not created.
    static CTradeConfig Load(const std::string& path = DefaultPath());
    // Writes all seven values in their order; false when the file could not
    // be written.
    bool Save(const std::string& path = DefaultPath()) const;
};

} // namespace futures
