#include "trade/stock/StockCache.h"

#include "engine/JsonAnswer.h"
#include "outside/brennic/WireCodes.h"
#include "trade/common/ListCells.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/HalvaneCache.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mirrel {

using List = futures::CAccountCacheList<CStockCache>;
using futures::CHalvaneCache;

namespace {

// Holdings whose quantities add up to less than this have no average price.
constexpr double kEpsilon = 1e-6;

const char kHongKong[] = "hk";

// The rows of a stored answer: errno 0 and "body"."list" an array.
bool AnswerList(CJsonAnswer& answer, const std::string& text, CJsonNode& list)
{
    if (text.empty() || !answer.Parse(text) || answer.Errno(-1) != 0)
        return false;
    list = answer["body"]["list"];
    return list.IsArray();
}

// A figure of an answer or a push: 0 when absent or no number.
int Int(const CJsonNode& node, const char* key)
{
    return CHalvaneCache::Whole(node.Text(key));
}

double Number(const CJsonNode& node, const char* key)
{
    return CHalvaneCache::Decimal(node.Text(key));
}

// The rows of a stored answer, element i of its list read into row i; the
// rows stay as they were when the answer is not taken.
template <class Row>
bool ReadRows(const std::string& text, std::vector<Row>& rows, Row (*read)(const CJsonNode&))
{
    CJsonAnswer answer;
    CJsonNode list;
    if (!AnswerList(answer, text, list))
        return false;
    rows.resize(list.Size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = read(list[i]);
    return true;
}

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
    d.matchId = row.Text("MatchID");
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

tradecommon::CFillLedger::TDeal DealOf(const TStockDealRecord& deal)
{
    return {deal.matchId, deal.orderNo, deal.matchTime, deal.matchPrice, deal.matchQty};
}

// Folds `more` into `into`: quantities added, the average price weighted by
// quantity (taken before the quantities are added).
void Fold(TStockHoldRecord& into, const TStockHoldRecord& more, bool partials)
{
    const double total = double(into.Qty) + double(more.Qty);
    if (std::fabs(total) > kEpsilon)
        into.AvgPrice = (double(into.Qty) * into.AvgPrice + double(more.Qty) * more.AvgPrice) / total;
    tradecommon::AddQuantity(into.Qty, more.Qty);
    tradecommon::AddQuantity(into.QtyOnHold, more.QtyOnHold);
    if (partials) {
        tradecommon::AddQuantity(into.T1Qty, more.T1Qty);
        tradecommon::AddQuantity(into.T2Qty, more.T2Qty);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The list and its tick

CStockCache::CCacheList& CStockCache::GetCacheList()
{
    return List::Get();
}

CStockCache* CStockCache::GetCache(CCacheList& list, const CTradeAccount& account, futures::CCacheOwner* owner)
{
    return List::Take(list, account, owner, [&] { return new CStockCache(owner, account); });
}

CStockCache* CStockCache::Find(const CCacheList& list, const CTradeAccount& account)
{
    return List::Find(list, account);
}

void CStockCache::Detach(const futures::CCacheOwner* owner)
{
    List::Detach(owner);
}

void CStockCache::CacheTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time)
{
    List::Tick(window, message, id, time);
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
    m_fills.Clear();
    m_unanswered = 0;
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
    return CHalvaneCache::LoadMoney(answer, m_money);
}

bool CStockCache::ParseOrders(const std::string& text)
{
    if (!ReadRows(text, m_orders, ReadOrder))
        return false;
    m_indexed = false;
    return true;
}

bool CStockCache::ParseMatches(const std::string& text)
{
    if (!ReadRows(text, m_deals, ReadDeal))
        return false;
    m_indexed = false;
    return true;
}

bool CStockCache::ParseHolds(const std::string& text)
{
    if (!ReadRows(text, m_rawHolds, ReadHold))
        return false;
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
    using Place = tradecommon::CPushPlace;
    Reset();
    const auto taken = [&](bool loaded, Place::ERecords records) {
        if (!loaded)
            m_unanswered |= records;
    };
    taken(LoadMoney(m_account.GetData("stock_money")), Place::eFunds);
    taken(ParseOrders(m_account.GetData("stock_order")), Place::eOrders);
    taken(ParseMatches(m_account.GetData("stock_match")), Place::eDeals);
    taken(ParseHolds(m_account.GetData("stock_hold")), Place::eHolds);
    // All six kinds, as the futures cache keeps them; the tick drops 7-9.
    // They were kept before the answers came, and are queued so.
    CHalvaneCache::QueueStoredPushes(m_account, true, m_queue);
}

void CStockCache::ReloadHolds()
{
    IndexLists();
    OnTimer();
    if (!ParseHolds(m_account.GetData("stock_hold")))
        return;
    m_unanswered &= ~CPushPlace::eHolds;
    m_fills.PositionsAnsweredAgain();
}

void CStockCache::QueuePush(int kind, const std::string& json, tradecommon::CPushPlace place)
{
    m_queue.push_back(TStockPushEntry {kind, std::string(), json, place});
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
    m_fills.Clear(!(m_unanswered & CPushPlace::eHolds));
    for (const TStockOrderRecord& order : m_orders)
        m_fills.AnsweredOrder(order.orderNo, order.matchQty);
    for (const TStockDealRecord& deal : m_deals)
        m_fills.AnsweredDeal(DealOf(deal));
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
    CHalvaneCache::ForEachPush(queue, [&](int kind, const CJsonNode& push, CPushPlace heard) {
        const CPushPlace place = heard.Without(m_unanswered);
        switch (kind) {
        case ePushMoney: flags |= ApplyMoney(push, place); break;
        case ePushOrder: flags |= ApplyOrder(push, place); break;
        case ePushMatch: flags |= ApplyMatch(push, place); break;
        default: break; // kinds the cache does not keep
        }
    });
    if (m_holdsDirty)
        MergeHolds();
    if (m_owner)
        m_owner->OnNotify(flags);
    return int(queue.size());
}

int CStockCache::ApplyMoney(const CJsonNode& push, CPushPlace place)
{
    // A funds push overwrites its currency's row whole.
    if (!place.MayChange(CPushPlace::eFunds))
        return 0;
    TStockMoneyRecord* updated = nullptr;
    return CHalvaneCache::ApplyMoneyPush(push, m_money, updated) != 0 ? eMoney : 0;
}

int CStockCache::ApplyOrder(const CJsonNode& push, CPushPlace place)
{
    // The order row is the orders answer's and the shares a sell holds the
    // holdings answer's: each effect is left to its answer when that came
    // after the push. The orders are answered before the holdings, so an
    // order push the orders answer is newer than changes nothing; the
    // matched quantity it tells is in the holdings answer.
    const std::string number = push.Text("OrderNo");
    if (push["MatchQty"].Exists())
        m_fills.HeardMatched(number, Int(push, "MatchQty"), place);
    if (!place.MayChange(CPushPlace::eOrders))
        return 0;
    const bool mayFreeze = place.MayChange(CPushPlace::eHolds);
    const int streamId = Int(push, "StreamId");
    auto known = m_orderIndex.find(number);
    if (known == m_orderIndex.end()) {
        // A new order; or one whose first push was lost, its row as its
        // later push tells it.
        TStockOrderRecord order = ReadOrder(push);
        if (streamId == 0)
            order.errorText.clear();
        m_orderIndex.emplace(order.orderNo, m_orders.size());
        m_orders.push_back(order);
        if (!mayFreeze || order.side != wire::stock_side::kSell)
            return eOrders;
        // A sell holds what it still has to sell while it works, and the
        // shares it filled whose deals have not come yet: each deal takes
        // its shares off the frozen ones when it comes.
        const int held = m_fills.HeldByNewOrder(order.orderNo, order.orderQty, order.matchQty, order.osQty > 0);
        if (held > 0 && Freeze(order.code, held, 1)) {
            m_holdsDirty = true;
            m_fills.MovedPositions(place);
            return eOrders | eHolds;
        }
        return eOrders;
    }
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
    if (mayFreeze && order.osQty <= 0 && order.side == wire::stock_side::kSell
        && Freeze(order.code, std::max(tradecommon::QuantityDifference(order.orderQty, order.matchQty), 0), -1)) {
        m_holdsDirty = true;
        m_fills.MovedPositions(place);
        return eOrders | eHolds;
    }
    return eOrders;
}

bool CStockCache::Freeze(const std::string& code, int qty, int sign)
{
    bool found = false;
    for (TStockHoldRecord& hold : m_rawHolds) {
        if (hold.code != code)
            continue;
        found = true;
        if (qty <= 0)
            break;
        // Freezing takes what is not frozen yet, releasing what is frozen;
        // neither goes below 0 or beyond the quantity asked.
        const int room = sign > 0 ? tradecommon::QuantityDifference(hold.Qty, hold.QtyOnHold) : hold.QtyOnHold;
        const int take = std::min(std::max(room, 0), qty);
        hold.QtyOnHold += sign > 0 ? take : -take;
        qty -= take;
    }
    return found;
}

int CStockCache::ApplyMatch(const CJsonNode& push, CPushPlace place)
{
    TStockDealRecord deal = ReadDeal(push);
    // A deal listed already (by the deals answer or an earlier push) is in
    // the holdings too; else it moves them by what the holdings answer
    // lacks of it.
    const tradecommon::CFillLedger::TEffect effect = m_fills.HeardDeal(DealOf(deal), place);
    if (effect.move > 0 && deal.side == wire::stock_side::kBuy) {
        TStockHoldRecord hold;
        hold.Qty = effect.move;
        hold.market = deal.market;
        hold.currency = deal.currency;
        hold.code = deal.code;
        hold.name = deal.name;
        hold.AvgPrice = deal.matchPrice;
        hold.priceFormat = deal.priceFormat;
        m_rawHolds.push_back(std::move(hold));
    } else if (effect.move > 0 && deal.side == wire::stock_side::kSell) {
        // The shares a known sell holds were frozen for it; a sell not known
        // yet took none of them, and its own are settled when it is known.
        Sell(deal, effect.move, m_orderIndex.count(deal.orderNo) != 0);
    }
    int flags = eMatches;
    if (effect.move > 0) {
        m_holdsDirty = true;
        m_fills.MovedPositions(place);
        flags |= eHolds;
    }
    if (effect.addRow)
        m_deals.push_back(std::move(deal));
    return flags;
}

void CStockCache::Sell(const TStockDealRecord& deal, int qty, bool takesFrozen)
{
    // A sell lowers the holding's quantity and its cost with it: what stays
    // held keeps its average price, as the next holdings answer gives it.
    double held = 0;
    double cost = 0;
    int frozen = 0;
    for (const TStockHoldRecord& hold : m_rawHolds) {
        if (hold.code == deal.code && hold.Qty > 0) {
            held += hold.Qty;
            cost += hold.Qty * hold.AvgPrice;
            tradecommon::AddQuantity(frozen, std::max(hold.QtyOnHold, 0));
        }
    }
    int remaining = qty;
    for (size_t i = 0; i < m_rawHolds.size() && remaining > 0;) {
        TStockHoldRecord& hold = m_rawHolds[i];
        const int take = hold.code == deal.code ? std::min(hold.Qty, remaining) : 0;
        if (take <= 0) {
            ++i;
            continue;
        }
        const int t1 = std::min(std::max(hold.T1Qty, 0), take);
        if (takesFrozen)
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
    if (held <= 0)
        return;
    for (TStockHoldRecord& hold : m_rawHolds) {
        if (hold.code != deal.code || hold.Qty <= 0)
            continue;
        hold.AvgPrice = cost / held;
        if (!takesFrozen) {
            // The shares other sells hold stay frozen, on the first rows.
            hold.QtyOnHold = std::min(hold.Qty, frozen);
            frozen -= hold.QtyOnHold;
        }
    }
}

} // namespace mirrel
