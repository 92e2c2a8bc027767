#include "trade/futures/condition/CondOrderSource.h"

#include "trade/futures/TradeConfig.h"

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
    return CTradeConfig::Load().priceType;
}

} // namespace futures
