#pragma once

#include "engine/TradeAccount.h"
#include "trade/futures/CacheRecords.h"

#include <string>
#include <vector>

namespace futures {

// What the conditional and stop-loss windows read of the plug-in's other
// parts: the account cache's conditional and stop-loss orders and the default
// order price of TradeConfig.xml. One place, so the windows do not depend on
// how those are kept.
class CCondOrderSource {
public:
    // Copies of the account's conditional / stop-loss orders; false (and
    // nothing) when the account has no cache.
    static bool GetConditions(const CTradeAccount& account, std::vector<TCondRecord>& out);
    static bool GetStopLosses(const CTradeAccount& account, std::vector<TCondRecord>& out);
    // What the cache says now of a held conditional / stop-loss order, read
    // again before an amend goes: one that fired or went is not sent again
    // (an amend would arm it anew). Unknown when the account has no cache.
    enum EHeldNow { eLive, eFired, eGone, eUnknown };
    static EHeldNow ConditionNow(const CTradeAccount& account, const std::string& id);
    static EHeldNow StopLossNow(const CTradeAccount& account, const std::string& id);
    // "已触发" or "已删除" for a fired or gone order, empty otherwise.
    static const char* HeldNowText(EHeldNow now);
    // "默认下单价格" of the trade settings: 0 对手价, 1 最新价, 2 超价, 3 市价
    // (any other value as the file holds it).
    static int DefaultPriceType();
};

} // namespace futures
