#pragma once

#include "engine/JsonAnswer.h"
#include "engine/TradeAccount.h"
#include "outside/brennic/CommodityInfo.h"
#include "platform/core/Messages.h"
#include "trade/common/FillLedger.h"
#include "trade/futures/AccountCacheList.h"
#include "trade/futures/CacheRecords.h"

#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

class CLogFile;

namespace futures {

class CCacheOwner;
struct TFlavour;

// The plug-in's picture of one logged-in futures account: contracts, funds
// per currency, today's orders and deals, positions as the server lists them
// and merged per contract and direction, conditional and stop-loss orders.
// The account's view fills it from the query answers the account keeps and
// queues the account's pushes on it; a 300 ms tick applies them, writes one
// log line per applied push and tells the owner which kinds of data changed.
//
// One cache per account, in a process-wide list (one per plug-in: this code
// is linked into each); caches live until the process ends, also after their
// view is gone, and the account's next view takes the cache over. The CFD
// build's cache is this class under the CFD flavour.
//
// User-interface thread only.
class CHalvaneCache {
public:
    using CCacheList = std::vector<CHalvaneCache*>;

    // Bits of the flags handed to the owner.
    enum EChange {
        eMoney = 1,      // a currency's available funds changed
        eOrders = 2,     // orders (and new conditional orders)
        eMatches = 4,    // deals
        eHolds = 8,      // positions, stop-loss orders
        eConditions = 16 // conditional orders
    };
    // Push kinds the tick applies (Engine's numbering); others are dropped.
    enum EPushKind {
        ePushMoney = 1,
        ePushOrder = 2,
        ePushMatch = 3,
        ePushCondState = 7, // a conditional or stop-loss order's state
        ePushAddCond = 8,
        ePushAddLoss = 9,
    };

    // The cache tick: a thread timer of the user-interface thread.
    static constexpr UINT_PTR kTimerId = 66;
    static constexpr UINT kTickMs = 300;

    // The process-wide list. The first call sets it up, arms the cache tick
    // and registers the routine that deletes every cache at exit.
    static CCacheList& GetCacheList();
    // The account's cache, which `owner` now owns; made and appended when
    // the list has none. The flavour says how a new cache reads its answers.
    static CHalvaneCache* GetCache(CCacheList& list, const CTradeAccount& account, CCacheOwner* owner);
    static CHalvaneCache* GetCache(CCacheList& list, const CTradeAccount& account, CCacheOwner* owner,
                                   const TFlavour& flavour);
    // The account's cache or null; its owner stays.
    static CHalvaneCache* Find(const CCacheList& list, const CTradeAccount& account);
    // Clears the owner of every cache `owner` owns (its destruction does).
    static void Detach(const CCacheOwner* owner);
    // The tick's callback: every cache's OnTimer, in list order.
    static void CacheTimerProc(HWND, UINT, UINT_PTR, DWORD);

    virtual ~CHalvaneCache();
    CHalvaneCache(const CHalvaneCache&) = delete;
    CHalvaneCache& operator=(const CHalvaneCache&) = delete;

    const CTradeAccount& Account() const { return m_account; }
    const TFlavour& Flavour() const { return *m_flavour; }
    CCacheOwner* Owner() const { return m_owner; }

    // Empties the queue and every list and sets the changed flag.
    void Reset();
    // The changed flag: returns it and clears it.
    bool TakeChanged();

    // Loaders of the stored query answers ("futures_contract" and so on).
    // An answer that does not parse, has no "errno" or one other than 0, or
    // whose rows are not where they belong leaves the list as it is; the
    // result says whether the answer was taken. Rows that are not objects are
    // skipped. The CFD flavour has no conditional or stop-loss loader: those
    // take nothing.
    bool LoadContracts(const std::string& answer);
    bool LoadMoney(const std::string& answer);
    // The funds parser on its own, for the stock plug-in's cache: fills
    // `money` as LoadMoney fills the cache's list.
    static bool LoadMoney(const std::string& answer, std::vector<TMoneyRecord>& money);
    // A funds push applied to a funds list, for this cache and the stock
    // plug-in's: the first row of the push's currency takes its figures and
    // the "Base" row is summed again from the others at their rates.
    // Returns eMoney when that currency's available funds changed; `updated`
    // is the row that took the push (null when none did).
    static int ApplyMoneyPush(const CJsonNode& push, std::vector<TMoneyRecord>& money, TMoneyRecord*& updated);

    // The pushes an account keeps, queued again for a rebuild: funds, orders
    // and deals, then (with `conditions`) new conditional and stop-loss
    // orders and their state changes, each kind in arrival order.
    static void QueueStoredPushes(const CTradeAccount& account, bool conditions, std::vector<TPushItem>& queue);
    // Hands each queued push that is a JSON object to apply(kind, push,
    // place), in order, on one parse tree; the others are dropped.
    template <class Apply>
    static void ForEachPush(const std::vector<TPushItem>& items, Apply apply);

    // A figure of an answer or a push: the whole number (within int) or the
    // decimal its text holds, 0 for one that is absent or holds none.
    static int Whole(const std::string& text);
    static double Decimal(const std::string& text);
    // A price's number of decimals ("Decimal"): 0 to kMostPlaces, else 0.
    static int Places(const std::string& text);
    static constexpr int kMostPlaces = 10;
    bool LoadOrders(const std::string& answer);
    bool LoadMatches(const std::string& answer);
    bool LoadHolds(const std::string& answer);
    bool LoadConditions(const std::string& answer);
    bool LoadStopLosses(const std::string& answer);
    // Rebuilds the merged positions from the raw ones.
    void MergeHolds();

    // What the view's refresh does to the cache: Reset, the loaders with the
    // answers the account keeps, then the pushes the account keeps queued
    // again (funds, orders, deals, new conditional and stop-loss orders, then
    // their state changes), the flavour's kinds only. Those were kept before
    // the answers came: they are queued as heard before all of them.
    void Reload();

    // Queues a push for the next tick, heard at `place` among the answers of
    // the last Reload (by default after all of them).
    void QueuePush(int kind, const std::string& json, tradecommon::CPushPlace place = {});
    // Applies and empties the queue and tells the owner, once, what changed;
    // nothing when the queue is empty.
    void OnTimer();
    // True when the positions are to be asked again: a push changed them
    // after their answer, which may have held that already, and no change
    // heard of is open (tradecommon::CFillLedger).
    bool TakeHoldsToAsk() { return m_fills.TakeQuestion(); }
    // The positions asked again were answered and stored: the pushes still
    // queued are applied (the answer holds what they did), then the raw
    // positions are the answer's, which holds every fill heard of.
    void ReloadHolds();

    // Copies for the panes.
    void GetMoneyList(std::vector<TMoneyRecord>& out) const { out = m_money; }
    void GetHoldList(std::vector<THoldRecord>& out) const { out = m_holds; }
    void GetConditionList(std::vector<TCondRecord>& out) const { out = m_conditions; }
    void GetStopLossList(std::vector<TCondRecord>& out) const { out = m_stopLosses; }
    // Read in place.
    const std::vector<tagCommodityInfo>& Contracts() const { return m_contracts; }
    const std::vector<TOrderRecord>& Orders() const { return m_orders; }
    const std::vector<TMatchRecord>& Matches() const { return m_matches; }
    const std::vector<THoldRecord>& RawHolds() const { return m_rawHolds; }
    const std::vector<TPushItem>& Queue() const { return m_queue; }

    // One log line for the record just changed, to the account's log file.
    void LogMoney(const TMoneyRecord& row);
    void LogOrder(const TOrderRecord& row);
    void LogMatch(const TMatchRecord& row);
    void LogCondition(const TCondRecord& row);
    void LogStopLoss(const TCondRecord& row);

private:
    CHalvaneCache(CCacheOwner* owner, const CTradeAccount& account, const TFlavour& flavour);

    // The push appliers; each returns the change bits it sets. Each effect
    // of a push leaves the records of an answer given after it as loaded
    // (tradecommon::CPushPlace::MayChange); a deal moves the positions by
    // what they lack of it (tradecommon::CFillLedger).
    using CPushPlace = tradecommon::CPushPlace;
    int ApplyMoney(const CJsonNode& push, CPushPlace place);
    int ApplyOrder(const CJsonNode& push, CPushPlace place);
    int ApplyMatch(const CJsonNode& push, CPushPlace place);
    int ApplyCondState(const CJsonNode& push, CPushPlace place);
    int ApplyAddCond(const CJsonNode& push, CPushPlace place);
    int ApplyAddLoss(const CJsonNode& push, CPushPlace place);

    // The contract code of a conditional or stop-loss push.
    std::string PushCode(const CJsonNode& push) const;
    // Freezes (sign 1) or releases (sign -1) up to `volume` lots of the
    // positions an order for that contract and direction closes; true when a
    // frozen volume changed.
    bool Freeze(const TOrderRecord& order, int volume, int sign);
    // Takes `volume` lots of a closing deal off the positions it closes,
    // and as many off the frozen ones when `takesFrozen` (its order is
    // known: they were held for it).
    void Close(const TMatchRecord& deal, int volume, bool takesFrozen);
    static tradecommon::CFillLedger::TDeal DealOf(const TMatchRecord& match);
    friend class CAccountCacheList<CHalvaneCache>;
    // The lookup tables of the tick and the answered fills, rebuilt when the
    // lists were reloaded.
    void IndexLists();
    // The raw positions of a contract, in list order.
    const std::vector<size_t>& HoldsOf(const std::string& commodity, const std::string& contract);
    void EraseHold(size_t index);

    void WriteLog(const std::string& line);
    void FlushLog();

    CCacheOwner* m_owner = nullptr;
    int m_changed = 0;
    CTradeAccount m_account;
    CLogFile* m_logFile = nullptr;
    const TFlavour* m_flavour;
    std::vector<TPushItem> m_queue;
    std::vector<tagCommodityInfo> m_contracts;
    std::vector<TMoneyRecord> m_money;
    std::vector<TOrderRecord> m_orders;
    std::vector<TMatchRecord> m_matches;
    std::vector<THoldRecord> m_holds;    // merged
    std::vector<THoldRecord> m_rawHolds; // as listed
    std::vector<TCondRecord> m_conditions;
    std::vector<TCondRecord> m_stopLosses;

    // Orders by id, and what the answers hold of each order's fills, for the
    // tick.
    std::unordered_map<std::string, size_t> m_orderIndex;
    tradecommon::CFillLedger m_fills;
    bool m_indexed = false;
    // Raw positions by commodity and contract; rebuilt after a removal.
    std::unordered_map<std::string, std::vector<size_t>> m_holdIndex;
    bool m_holdsIndexed = false;
    // The tick changed raw positions: merge them once at its end.
    bool m_holdsDirty = false;
    // Kinds of record whose answer the last Reload could not take
    // (tradecommon::CPushPlace::ERecords): no answer is newer than a push.
    unsigned m_unanswered = 0;
    // Log lines of the tick running, written in one go at its end.
    bool m_inTick = false;
    std::time_t m_stampTime = -1; // the second m_stamp and m_logDay show
    std::string m_stamp;
    std::string m_logDay;
    std::string m_logLines;
};

template <class Apply>
void CHalvaneCache::ForEachPush(const std::vector<TPushItem>& items, Apply apply)
{
    CJsonAnswer answer;
    for (const TPushItem& item : items) {
        if (!answer.Parse(item.json))
            continue;
        const CJsonNode push = answer.Root();
        if (push.IsObject())
            apply(item.kind, push, item.place);
    }
}

} // namespace futures
