/*
 * Moves seven trade settings between a CTradeConfig and an XML file. Load looks up each value with
 * its default as the fallback, and Save writes them under the same names. Both directions share
 * the name constants below, which is what keeps a saved file readable.
 */
#include "trade/futures/TradeConfig.h"

#include "engine/System.h"
#include "engine/XMLFile.h"
#include "platform/core/File.h"

namespace futures {

namespace {

const char* const kFileName = "TradeConfig.xml";

// These names are the file format: if one is changed, values saved under the old name are no
// longer found and their defaults apply.
const char* const kTradeSection = "交易界面";
const char* const kSafetySection = "交易安全";
const char* const kPriceKey = "默认下单价格";
const char* const kConfirmKey = "交易二次确认";
const char* const kHoldKey = "持仓线是否显示";
const char* const kPointKey = "手动偏离点位确认";
const char* const kPercentKey = "手动偏离百分比确认";

const char* const kPriceType = "PriceType";
const char* const kTwiceConfirm = "TwiceConfirm";
const char* const kShowHold = "ShowHold";
const char* const kPointConfirm = "PointConfirm";
const char* const kPercentConfirm = "PercentConfirm";
// Used under both the point and the percent key; the key alone tells the two values apart.
const char* const kValue = "Value";

} // namespace

// The saved priceType is an index into this list, 0 for the first and 3 for the last, so
// reordering it changes the meaning of existing files.
const char* const CTradeConfig::kPriceTypes[kPriceTypeCount] = {"对手价", "最新价", "超价", "市价"};
const char* const CTradeConfig::kDefaultPointValue = "50";
const char* const CTradeConfig::kDefaultPercentValue = "1";

std::string CTradeConfig::DefaultPath()
{
    // No separator is added, so the folder text has to end with one.
    return CSystem::GetConfigDir() + kFileName;
}

CTradeConfig CTradeConfig::Load(const std::string& path)
{
    CTradeConfig config;
    // The bytes only prove that the file can be read; CXMLFile opens the path again itself.
    std::string bytes;
    // CXMLFile creates a file it does not find; a reader leaves the folder alone.
    if (!core::file::ReadFile(path, bytes))
        return config;
    CXMLFile file(path, 1);
    config.priceType = file.GetKeyValue(kPriceKey, kTradeSection, kPriceType, config.priceType);
    // A flag is true for any number but 0.
    config.twiceConfirm = file.GetKeyValue(kConfirmKey, kTradeSection, kTwiceConfirm, 1) != 0;
    config.showHold = file.GetKeyValue(kHoldKey, kTradeSection, kShowHold, 1) != 0;
    config.pointConfirm = file.GetKeyValue(kPointKey, kSafetySection, kPointConfirm, 1) != 0;
    config.pointValue = file.GetKeyValue(kPointKey, kSafetySection, kValue, std::string(kDefaultPointValue));
    config.percentConfirm = file.GetKeyValue(kPercentKey, kSafetySection, kPercentConfirm, 1) != 0;
    config.percentValue = file.GetKeyValue(kPercentKey, kSafetySection, kValue, std::string(kDefaultPercentValue));
    return config;
}

bool CTradeConfig::Save(const std::string& path) const
{
    CXMLFile file(path, 0);
    // A failed SetKey does not stop the later ones; a single 0 result clears ok for good.
    int ok = 1;
    ok &= file.SetKey(priceType, kPriceKey, kTradeSection, kPriceType);
    ok &= file.SetKey(twiceConfirm ? 1 : 0, kConfirmKey, kTradeSection, kTwiceConfirm);
    ok &= file.SetKey(showHold ? 1 : 0, kHoldKey, kTradeSection, kShowHold);
    ok &= file.SetKey(pointConfirm ? 1 : 0, kPointKey, kSafetySection, kPointConfirm);
    ok &= file.SetKey(pointValue, kPointKey, kSafetySection, kValue);
    ok &= file.SetKey(percentConfirm ? 1 : 0, kPercentKey, kSafetySection, kPercentConfirm);
    ok &= file.SetKey(percentValue, kPercentKey, kSafetySection, kValue);
    return ok != 0;
}

} // namespace futures
