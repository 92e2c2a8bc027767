#include "trade/stock/StockCache.h"

#include "engine/JsonAnswer.h"
#include "outside/brennic/WireCodes.h"
#include "platform/core/Str.h"
#include "platform/core/WinApi.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/HalvaneCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace mirrel {

using core::str::Atof;
using core::str::Atoi;

namespace {

CStockCache::CCacheList* g_list = nullptr;

// Every cache goes with the process, and the list with them.
void DeleteCaches()
{
    CStockCache::CCacheList* list = g_list;
    g_list = nullptr;
    for (CStockCache* cache : *list)
        delete cache;
    delete list;
}

// Funds closer than this count as unchanged; divisors below it as zero.
constexpr double kEpsilon = 1e-6;

const char kBaseCurrency[] = "Base";
const char kHongKong[] = "hk";

// The rows of a stored answer: errno 0 and "body"."list" an array.
bool AnswerList(CJsonAnswer& answer, const std::string& text, CJsonNode& list)
{
    if (text.empty() || !answer.Parse(text) || answer.Errno(-1) != 0)
        return false;
    list = answer["body"]["list"];
    return list.IsArray();
}

int Int(const CJsonNode& node, const char* key)
{
    return Atoi(node.Text(key));
}

double Number(const CJsonNode& node, const char* key)
{
    return Atof(node.Text(key));
}

// Stored pushes the rebuild queues again, in this order.
struct TStoredPush {
    const char* key;
    int kind;
};
const TStoredPush kStoredPushes[] = {
    {"push_money", CStockCache::ePushMoney},     {"push_order", CStockCache::ePushOrder},
    {"push_match", CStockCache::ePushMatch},     {"push_addcond", CStockCache::ePushAddCond},
    {"push_addloss", CStockCache::ePushAddLoss}, {"push_condloss", CStockCache::ePushCondState},
};

// The fourteen amounts of a funds row that the "Base" row sums.
double TStockMoneyRecord::*const kAmounts[] = {
    &TStockMoneyRecord::PreEquity,     &TStockMoneyRecord::Equity,       &TStockMoneyRecord::Available,
    &TStockMoneyRecord::Senior,        &TStockMoneyRecord::InSenior,     &TStockMoneyRecord::CashInValue,
    &TStockMoneyRecord::CashOutValue,  &TStockMoneyRecord::FrozenCashOut, &TStockMoneyRecord::Fee,
    &TStockMoneyRecord::FrozenFee,     &TStockMoneyRecord::Deposit,      &TStockMoneyRecord::FrozenDeposit,
    &TStockMoneyRecord::CloseProfit,   &TStockMoneyRecord::PositionProfit,
};
static_assert(sizeof kAmounts / sizeof kAmounts[0] == futures::kMoneyAmounts);

void ClampAtZero(int& value)
{
    if (value < 0)
        value = 0;
}

TStockHoldRecord ReadHold(const CJsonNode& row)
{
    TStockHoldRecord h;
    h.Qty = Int(row, "Qty");
    h.T1Qty = Int(row, "T1Qty");
    h.T2Qty = Int(row, "T2Qty");
    h.QtyOnHold = Int(row, "QtyOnHold");
    h.market = row.Text("Market");
    h.currency = row.Text("Currency");
    h.code = row.Text("StockCode");
    h.name = row.Text("StockName");
    h.AvgPrice = Number(row, "AvgPrice");
    h.NewPrice = Number(row, "NewPrice");
    h.PositionProfit = Number(row, "PositionProfit");
    h.priceFormat = CStockCache::PriceFormat(h.market);
    return h;
}

TStockOrderRecord ReadOrder(const CJsonNode& row)
{
    TStockOrderRecord o;
    o.market = row.Text("Market");
    o.code = row.Text("StockCode");
    o.name = row.Text("StockName");
    o.osQty = Int(row, "OSQty");
    o.orderQty = Int(row, "OrderQty");
    o.matchQty = Int(row, "MatchQty");
    o.streamId = Int(row, "StreamId");
    o.orderType = row.Text("OrderType");
    o.errorText = row.Text("ErrorText");
    o.remark = row.Text("Remark");
    o.orderNo = row.Text("OrderNo");
    o.currency = row.Text("Currency");
    o.side = row.Text("OrderSide");
    o.insertTime = row.Text("InsertTime");
    o.status = row.Text("OrderStatus");
    o.orderPrice = Number(row, "OrderPrice");
    o.matchPrice = Number(row, "MatchPrice");
    o.priceFormat = CStockCache::PriceFormat(o.market);
    return o;
}

TStockDealRecord ReadDeal(const CJsonNode& row)
{
    TStockDealRecord d;
    d.matchId = Int(row, "MatchID");
    d.matchQty = Int(row, "MatchQty");
    d.market = row.Text("Market");
    d.orderNo = row.Text("OrderNo");
    d.currency = row.Text("Currency");
    d.side = row.Text("OrderSide");
    d.code = row.Text("StockCode");
    d.name = row.Text("StockName");
    d.matchTime = row.Text("MatchTime");
    d.matchPrice = Number(row, "MatchPrice");
    d.priceFormat = CStockCache::PriceFormat(d.market);
    return d;
}

// Folds `more` into `into`: quantities added, the average price weighted by
// quantity (taken before the quantities are added).
void Fold(TStockHoldRecord& into, const TStockHoldRecord& more, bool partials)
{
    const double total = double(into.Qty) + double(more.Qty);
    if (std::fabs(total) > kEpsilon)
        into.AvgPrice = (double(into.Qty) * into.AvgPrice + double(more.Qty) * more.AvgPrice) / total;
    into.Qty += more.Qty;
    into.QtyOnHold += more.QtyOnHold;
    if (partials) {
        into.T1Qty += more.T1Qty;
        into.T2Qty += more.T2Qty;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The list and its tick

CStockCache::CCacheList& CStockCache::GetCacheList()
{
    if (!g_list) {
        static bool armed = false;
        g_list = new CCacheList;
        if (!armed) {
            armed = true;
            // The id asked for a window-less timer may be replaced; nothing
            // stops this timer, so its id is not kept.
            SetTimer(nullptr, kTimerId, kTickMs, &CStockCache::CacheTimerProc);
            std::atexit(&DeleteCaches);
        }
    }
    return *g_list;
}

CStockCache* CStockCache::GetCache(CCacheList& list, const CTradeAccount& account, futures::CCacheOwner* owner)
{
    if (CStockCache* cache = Find(list, account)) {
        cache->m_owner = owner;
        return cache;
    }
    list.push_back(new CStockCache(owner, account));
    return list.back();
}

CStockCache* CStockCache::Find(const CCacheList& list, const CTradeAccount& account)
{
    for (CStockCache* cache : list)
        if (cache->m_account == account)
            return cache;
    return nullptr;
}

void CStockCache::Detach(const futures::CCacheOwner* owner)
{
    if (!g_list || !owner)
        return;
    for (CStockCache* cache : *g_list)
        if (cache->m_owner == owner)
            cache->m_owner = nullptr;
}

void CStockCache::CacheTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_list)
        return;
    // A cache made by a notification joins the next tick.
    const size_t count = g_list->size();
    for (size_t i = 0; i < count && g_list && i < g_list->size(); ++i)
        (*g_list)[i]->OnTimer();
}

CStockCache::CStockCache(futures::CCacheOwner* owner, const CTradeAccount& account)
    : m_owner(owner)
    , m_account(account)
{
}

CStockCache::~CStockCache() = default;

const char* CStockCache::PriceFormat(const std::string& market)
{
    return market == kHongKong ? "%.3f" : "%.2f";
}

// ---------------------------------------------------------------------------
// Filling

void CStockCache::Reset()
{
    m_queue.clear();
    m_money.clear();
    m_orders.clear();
    m_deals.clear();
    m_holds.clear();
    m_rawHolds.clear();
    m_holdsDirty = false;
    m_answeredOrders = 0;
    m_indexed = false;
    m_changed = 1;
}

bool CStockCache::TakeChanged()
{
    const bool changed = m_changed != 0;
    m_changed = 0;
    return changed;
}

bool CStockCache::LoadMoney(const std::string& answer)
{
    return futures::CHalvaneCache::LoadMoney(answer, m_money);
}

bool CStockCache::ParseOrders(const std::string& text)
{
    CJsonAnswer answer;
    CJsonNode list;
    if (!AnswerList(answer, text, list))
        return false;
    m_orders.resize(list.Size());
    for (size_t i = 0; i < m_orders.size(); ++i)
        m_orders[i] = ReadOrder(list[i]);
    m_indexed = false;
    return true;
}

bool CStockCache::ParseMatches(const std::string& text)
{
    CJsonAnswer answer;
    CJsonNode list;
    if (!AnswerList(answer, text, list))
        return false;
    m_deals.resize(list.Size());
    for (size_t i = 0; i < m_deals.size(); ++i)
        m_deals[i] = ReadDeal(list[i]);
    m_indexed = false;
    return true;
}

bool CStockCache::ParseHolds(const std::string& text)
{
    CJsonAnswer answer;
    CJsonNode list;
    if (!AnswerList(answer, text, list))
        return false;
    m_rawHolds.resize(list.Size());
    for (size_t i = 0; i < m_rawHolds.size(); ++i)
        m_rawHolds[i] = ReadHold(list[i]);
    MergeHolds();
    return true;
}

void CStockCache::MergeHolds()
{
    m_holds.clear();
    std::unordered_map<std::string, size_t> byCode;
    for (const TStockHoldRecord& raw : m_rawHolds) {
        if (raw.Qty <= 0)
            continue;
        auto [it, added] = byCode.emplace(raw.code, m_holds.size());
        if (added)
            m_holds.push_back(raw);
        else
            Fold(m_holds[it->second], raw, true);
    }
    m_holdsDirty = false;
}

void CStockCache::GetMergedHolds(std::vector<TStockHoldRecord>& out) const
{
    out.clear();
    std::unordered_map<std::string, size_t> byCode;
    for (const TStockHoldRecord& hold : m_holds) {
        auto [it, added] = byCode.emplace(hold.code, out.size());
        if (added)
            out.push_back(hold);
        else
            Fold(out[it->second], hold, false);
    }
}

void CStockCache::Reload()
{
    Reset();
    LoadMoney(m_account.GetData("stock_money"));
    ParseOrders(m_account.GetData("stock_order"));
    ParseMatches(m_account.GetData("stock_match"));
    ParseHolds(m_account.GetData("stock_hold"));
    m_answeredOrders = m_orders.size();
    std::vector<std::string> texts;
    for (const TStoredPush& stored : kStoredPushes) {
        texts.clear();
        m_account.GetFData(stored.key, texts);
        for (std::string& text : texts)
            m_queue.push_back(TStockPushEntry {stored.kind, std::string(), std::move(text), true});
    }
}

void CStockCache::QueuePush(int kind, const std::string& json, bool stale)
{
    m_queue.push_back(TStockPushEntry {kind, std::string(), json, stale});
}

// ---------------------------------------------------------------------------
// The tick

void CStockCache::IndexLists()
{
    if (m_indexed)
        return;
    m_orderIndex.clear();
    m_orderIndex.reserve(m_orders.size());
    for (size_t i = 0; i < m_orders.size(); ++i)
        m_orderIndex.emplace(m_orders[i].orderNo, i);
    m_matchIds.clear();
    for (const TStockDealRecord& deal : m_deals)
        m_matchIds.insert(deal.matchId);
    m_indexed = true;
}

int CStockCache::OnTimer()
{
    if (m_queue.empty())
        return 0;
    // The queue is taken first: an owner told of the changes may queue more.
    std::vector<TStockPushEntry> queue;
    queue.swap(m_queue);
    IndexLists();
    int flags = 0;
    for (const TStockPushEntry& entry : queue) {
        if (entry.kind != ePushMoney && entry.kind != ePushOrder && entry.kind != ePushMatch)
            continue;
        CJsonAnswer push;
        if (!push.Parse(entry.json) || !push.Root().IsObject())
            continue;
        const CJsonNode root = push.Root();
        if (entry.kind == ePushMoney)
            flags |= ApplyMoney(root, entry.stale);
        else if (entry.kind == ePushOrder)
            flags |= ApplyOrder(root, entry.stale);
        else
            flags |= ApplyMatch(root, entry.stale);
    }
    if (m_holdsDirty)
        MergeHolds();
    if (m_owner)
        m_owner->OnNotify(flags);
    return int(queue.size());
}

int CStockCache::ApplyMoney(const CJsonNode& push, bool stale)
{
    // A funds push overwrites its currency's row whole.
    if (stale)
        return 0;
    const std::string currency = push.Text("CurrencyNo");
    int flags = 0;
    TStockMoneyRecord* base = nullptr;
    bool updated = false;
    for (TStockMoneyRecord& row : m_money) {
        if (!updated && row.CurrencyNo == currency) {
            updated = true;
            const double available = Number(push, "CurAvailable");
            if (std::fabs(row.Available - available) > kEpsilon)
                flags |= eMoney;
            row.TradeRate = push.Text("Rate");
            row.PreEquity = Number(push, "InitEquity");
            row.Equity = Number(push, "CurEquity");
            row.Available = available;
            row.Senior = Number(push, "Senior");
            row.InSenior = Number(push, "CurBalance") - row.Senior;
            row.CashInValue = Number(push, "InBalance");
            row.CashOutValue = Number(push, "OutBalance");
            row.FrozenCashOut = Number(push, "FrozenBalance");
            row.Fee = Number(push, "Fees");
            row.FrozenFee = Number(push, "FrozenFees");
            row.Deposit = Number(push, "Deposits");
            row.FrozenDeposit = Number(push, "FrozenDeposits");
            row.CloseProfit = Number(push, "CloseProfit");
            row.PositionProfit = Number(push, "PositionProfit");
        }
        if (!base && row.CurrencyNo == kBaseCurrency)
            base = &row;
        if (updated && base)
            break;
    }
    if (!base)
        return flags;
    for (double TStockMoneyRecord::*amount : kAmounts)
        base->*amount = 0;
    for (const TStockMoneyRecord& row : m_money) {
        if (row.CurrencyNo == kBaseCurrency)
            continue;
        const double rate = Atof(row.TradeRate);
        for (double TStockMoneyRecord::*amount : kAmounts)
            base->*amount += row.*amount * rate;
    }
    base->MarginRatio = base->Equity > kEpsilon ? base->Deposit / base->Equity : 0;
    base->SecondRatio = base->Senior > kEpsilon ? base->InSenior / base->Senior : 0;
    return flags;
}

int CStockCache::ApplyOrder(const CJsonNode& push, bool stale)
{
    const std::string number = push.Text("OrderNo");
    const int streamId = Int(push, "StreamId");
    auto known = m_orderIndex.find(number);
    if (stale && known != m_orderIndex.end() && known->second < m_answeredOrders)
        return 0;
    if (streamId == 0 && known == m_orderIndex.end()) {
        // A new order.
        TStockOrderRecord order = ReadOrder(push);
        order.streamId = 0;
        order.errorText.clear();
        m_orderIndex.emplace(order.orderNo, m_orders.size());
        m_orders.push_back(order);
        // A sell that is still working holds what it has not filled; the
        // holdings answered after a stale one hold it already.
        if (!stale && order.side == wire::stock_side::kSell && order.osQty > 0
            && Freeze(order.code, std::max(order.orderQty - order.matchQty, 0))) {
            m_holdsDirty = true;
            return eOrders | eHolds;
        }
        return eOrders;
    }
    if (known == m_orderIndex.end())
        return eOrders;
    TStockOrderRecord& order = m_orders[known->second];
    const int matched = Int(push, "MatchQty");
    // An ended order stays ended; an update older than the one applied
    // (fewer matched) changes nothing.
    if (order.osQty <= 0 || matched < order.matchQty)
        return eOrders;
    order.osQty = Int(push, "OSQty");
    order.matchQty = matched;
    order.streamId = streamId;
    order.status = push.Text("OrderStatus");
    order.matchPrice = Number(push, "MatchPrice");
    order.errorText = push.Text("ErrorText");
    if (!stale && order.osQty <= 0 && order.side == wire::stock_side::kSell
        && Release(order.code, std::max(order.orderQty - order.matchQty, 0))) {
        m_holdsDirty = true;
        return eOrders | eHolds;
    }
    return eOrders;
}

bool CStockCache::Freeze(const std::string& code, int qty)
{
    bool found = false;
    for (TStockHoldRecord& hold : m_rawHolds) {
        if (hold.code != code)
            continue;
        found = true;
        if (qty <= 0)
            break;
        const int take = std::min(std::max(hold.Qty - hold.QtyOnHold, 0), qty);
        hold.QtyOnHold += take;
        qty -= take;
    }
    return found;
}

bool CStockCache::Release(const std::string& code, int qty)
{
    bool found = false;
    for (TStockHoldRecord& hold : m_rawHolds) {
        if (hold.code != code)
            continue;
        found = true;
        if (qty <= 0)
            break;
        const int take = std::min(std::max(hold.QtyOnHold, 0), qty);
        hold.QtyOnHold -= take;
        qty -= take;
    }
    return found;
}

int CStockCache::ApplyMatch(const CJsonNode& push, bool stale)
{
    TStockDealRecord deal = ReadDeal(push);
    // A deal already listed is in the holdings too, and so is a stale one.
    if (!m_matchIds.insert(deal.matchId).second)
        return eMatches;
    if (stale) {
        m_deals.push_back(std::move(deal));
        return eMatches;
    }
    if (deal.side == wire::stock_side::kBuy) {
        TStockHoldRecord hold;
        hold.Qty = deal.matchQty;
        hold.market = deal.market;
        hold.currency = deal.currency;
        hold.code = deal.code;
        hold.name = deal.name;
        hold.AvgPrice = deal.matchPrice;
        hold.priceFormat = deal.priceFormat;
        m_rawHolds.push_back(std::move(hold));
    } else if (deal.side == wire::stock_side::kSell) {
        int remaining = deal.matchQty;
        for (size_t i = 0; i < m_rawHolds.size() && remaining > 0;) {
            TStockHoldRecord& hold = m_rawHolds[i];
            const int take = hold.code == deal.code ? std::min(hold.Qty, remaining) : 0;
            if (take <= 0) {
                ++i;
                continue;
            }
            const int t1 = std::min(std::max(hold.T1Qty, 0), take);
            hold.QtyOnHold -= take;
            hold.T1Qty -= t1;
            hold.T2Qty -= take - t1;
            hold.Qty -= take;
            ClampAtZero(hold.QtyOnHold);
            ClampAtZero(hold.T1Qty);
            ClampAtZero(hold.T2Qty);
            remaining -= take;
            if (hold.Qty <= 0)
                m_rawHolds.erase(m_rawHolds.begin() + std::ptrdiff_t(i));
            else
                ++i;
        }
    }
    m_deals.push_back(std::move(deal));
    m_holdsDirty = true;
    return eMatches | eHolds;
}

} // namespace mirrel
