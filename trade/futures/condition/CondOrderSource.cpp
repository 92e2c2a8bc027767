#include "trade/futures/condition/CondOrderSource.h"

#include "engine/System.h"
#include "engine/XMLFile.h"

namespace futures {

bool CCondOrderSource::GetConditions(const CTradeAccount&, std::vector<TCondRecord>& out)
{
    out.clear();
    return false;
}

bool CCondOrderSource::GetStopLosses(const CTradeAccount&, std::vector<TCondRecord>& out)
{
    out.clear();
    return false;
}

int CCondOrderSource::DefaultPriceType()
{
    CXMLFile file(CSystem::GetConfigDir() + "TradeConfig.xml", 1);
    return file.GetKeyValue("默认下单价格", "交易界面", "PriceType", 0);
}

} // namespace futures
