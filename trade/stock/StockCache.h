#pragma once

#include "engine/TradeAccount.h"
#include "platform/core/Messages.h"
#include "trade/common/FillLedger.h"
#include "trade/futures/AccountCacheList.h"
#include "trade/stock/StockRecords.h"

#include <string>
#include <unordered_map>
#include <vector>

class CJsonNode;

namespace futures {
class CCacheOwner;
}

namespace mirrel {

// The stock plug-in's picture of one logged-in stock sub-account: funds per
// currency, today's orders and deals, holdings as the server lists them and
// merged per stock code, and the pushes still to apply. The account's view
// rebuilds it from the query answers the account keeps and queues the
// account's pushes on it; a 300 ms tick applies them, keeping the frozen and
// partial quantities of the holdings current, and tells the owner which
// kinds of data changed.
//
// One cache per account in a process-wide list (the plug-in's own, kept as
// the futures plug-in keeps its caches); caches live until the process ends,
// and the account's next view takes its cache over. User-interface thread
// only.
//
// Replays change nothing: a deal listed already (by its match id, or one
// without an id by its order, time, price and quantity) is skipped whole, a
// deal moves the holdings only by what the holdings answer lacks of it
// (tradecommon::CFillLedger), a new-order push for a listed order number
// counts as its update, and an update neither lowers the matched quantity
// nor touches an order that has ended (outstanding quantity 0 or less). A
// sell keeps the average price of what stays held. A sell
// freezes at most each holding's free quantity: what it still has to sell
// and what it filled before its deals arrived (each deal takes its shares
// off the frozen ones); it gives back, once, what it did not fill. No
// quantity goes below 0.
class CStockCache {
public:
    using CCacheList = std::vector<CStockCache*>;

    // Bits of the flags handed to the owner.
    enum EChange {
        eMoney = 1,   // a currency's available funds changed
        eOrders = 2,
        eMatches = 4, // deals
        eHolds = 8,
        eAll = 15,
    };
    // Push kinds the tick applies (Engine's numbering); others are dropped.
    enum EPushKind {
        ePushMoney = 1,
        ePushOrder = 2,
        ePushMatch = 3,
        ePushCondState = 7,
        ePushAddCond = 8,
        ePushAddLoss = 9,
    };

    // The cache tick: a thread timer of the user-interface thread.
    static constexpr UINT_PTR kTimerId = 66;
    static constexpr UINT kTickMs = 300;

    // The process-wide list (futures::CAccountCacheList). The first call
    // sets it up, arms the cache tick and registers the routine that deletes
    // every cache at exit.
    static CCacheList& GetCacheList();
    // The account's cache, which `owner` now owns; made and appended when
    // the list has none.
    static CStockCache* GetCache(CCacheList& list, const CTradeAccount& account, futures::CCacheOwner* owner);
    // The account's cache or null; its owner stays.
    static CStockCache* Find(const CCacheList& list, const CTradeAccount& account);
    // Clears the owner of every cache of the process-wide list it owns.
    static void Detach(const futures::CCacheOwner* owner);
    // The tick's callback: every cache's OnTimer, in list order.
    static void CacheTimerProc(HWND, UINT, UINT_PTR, DWORD);

    virtual ~CStockCache();
    CStockCache(const CStockCache&) = delete;
    CStockCache& operator=(const CStockCache&) = delete;

    const CTradeAccount& Account() const { return m_account; }
    futures::CCacheOwner* Owner() const { return m_owner; }

    // Empties the queue and every list and sets the changed flag.
    void Reset();
    // The changed flag: returns it and clears it.
    bool TakeChanged();

    // Loaders of the stored answers. An answer that does not parse, has an
    // "errno" other than 0 or keeps its rows elsewhere than "body"."list"
    // leaves the list as it is; true when it was taken.
    bool LoadMoney(const std::string& answer);
    bool ParseOrders(const std::string& answer);
    bool ParseMatches(const std::string& answer);
    // Also merges the holdings.
    bool ParseHolds(const std::string& answer);
    // Rebuilds the merged holdings from the raw ones.
    void MergeHolds();

    // The view's rebuild: Reset, the loaders with the answers the account
    // keeps ("stock_money" ...), then the pushes the account keeps queued
    // again as heard before those answers (funds, orders, deals, then kinds
    // 8, 9 and 7).
    void Reload();

    // Queues a push for the next tick, heard at `place` among the answers of
    // the last Reload (by default after all of them).
    void QueuePush(int kind, const std::string& json, tradecommon::CPushPlace place = {});
    // Applies and empties the queue and tells the owner, once, what changed
    // (also 0); returns how many entries there were, 0 doing nothing.
    int OnTimer();
    // True when the holdings are to be asked again: a push changed them
    // after their answer, which may have held that already, and no change
    // heard of is open (tradecommon::CFillLedger).
    bool TakeHoldsToAsk() { return m_fills.TakeQuestion(); }
    // The holdings asked again were answered and stored: the pushes still
    // queued are applied (the answer holds what they did), then the raw
    // holdings are the answer's, which holds every fill heard of.
    void ReloadHolds();

    // Copies for the pages.
    void GetMoney(std::vector<TStockMoneyRecord>& out) const { out = m_money; }
    // The merged holdings, entries of one code folded together.
    void GetMergedHolds(std::vector<TStockHoldRecord>& out) const;
    // Read in place.
    const std::vector<TStockMoneyRecord>& Money() const { return m_money; }
    const std::vector<TStockOrderRecord>& Orders() const { return m_orders; }
    const std::vector<TStockDealRecord>& Deals() const { return m_deals; }
    const std::vector<TStockHoldRecord>& MergedHolds() const { return m_holds; }
    const std::vector<TStockHoldRecord>& RawHolds() const { return m_rawHolds; }
    const std::vector<TStockPushEntry>& Queue() const { return m_queue; }

    // "%.3f" for the Hong Kong market, "%.2f" for the others.
    static const char* PriceFormat(const std::string& market);

private:
    friend class futures::CAccountCacheList<CStockCache>;

    CStockCache(futures::CCacheOwner* owner, const CTradeAccount& account);

    // The push appliers; each returns the change bits it sets. Each effect
    // of a push leaves the records of an answer given after it as loaded
    // (tradecommon::CPushPlace::MayChange); a deal moves the holdings by
    // what they lack of it (tradecommon::CFillLedger).
    using CPushPlace = tradecommon::CPushPlace;
    int ApplyMoney(const CJsonNode& push, CPushPlace place);
    int ApplyOrder(const CJsonNode& push, CPushPlace place);
    int ApplyMatch(const CJsonNode& push, CPushPlace place);
    // Freezes (sign 1) up to `qty` of the code's free quantity, or releases
    // (sign -1) up to `qty` of its frozen quantity, holding by holding. True
    // when a holding of the code was found.
    bool Freeze(const std::string& code, int qty, int sign);
    void IndexLists();
    // Takes `qty` shares of a sell deal off the holdings of its code, and
    // as many off the frozen ones when `takesFrozen` (its order is known:
    // they were held for it).
    void Sell(const TStockDealRecord& deal, int qty, bool takesFrozen);

    futures::CCacheOwner* m_owner = nullptr;
    int m_changed = 0;
    CTradeAccount m_account;
    std::vector<TStockPushEntry> m_queue;
    std::vector<TStockMoneyRecord> m_money;
    std::vector<TStockOrderRecord> m_orders;
    std::vector<TStockDealRecord> m_deals;
    std::vector<TStockHoldRecord> m_holds;    // merged
    std::vector<TStockHoldRecord> m_rawHolds; // as listed, plus bought

    // Orders by number (the first of a number), and what the answers hold
    // of each order's fills.
    std::unordered_map<std::string, size_t> m_orderIndex;
    tradecommon::CFillLedger m_fills;
    bool m_indexed = false;
    // The tick changed raw holdings: merge them once at its end.
    bool m_holdsDirty = false;
    // Kinds of record whose answer the last Reload could not take
    // (tradecommon::CPushPlace::ERecords): no answer is newer than a push.
    unsigned m_unanswered = 0;
};

} // namespace mirrel
