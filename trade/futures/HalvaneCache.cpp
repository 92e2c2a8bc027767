/*
 * Turns an account's stored JSON answers into typed lists and holds its pushes in a queue until
 * the tick. Reload empties the cache, runs each loader on the stored answer and then queues the
 * stored pushes. A loader builds its rows aside and swaps them in only when the answer is
 * readable. New orders, deals or positions clear the index flags, because the lookup tables refer
 * to places in those lists. The merged positions are rebuilt from the raw ones. Log lines gather
 * in one buffer that holds a single day's lines.
 */
#include "trade/futures/HalvaneCache.h"

#include "engine/JsonAnswer.h"
#include "engine/NumberText.h"
#include "outside/brennic/ManageLog.h"
#include "platform/core/Gbk.h"
#include "trade/futures/CacheDict.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/OrderLog.h"
#include "trade/futures/PushLog.h"
#include "trade/common/ListCells.h"

#include <cmath>
#include <utility>

namespace futures {

using List = CAccountCacheList<CHalvaneCache>;

namespace {

// Below this a funds amount counts as zero.
constexpr double kEpsilon = 1e-6;

// CurrencyNo of the summary row. ApplyMoneyPush leaves it out when it adds up the other rows, so
// that the total does not count itself.
const char kBaseCurrency[] = "Base";

// Where an answer's rows are: "body" must be an object, and for all but the
// contract answer its "list" an array.
bool AnswerBody(CJsonAnswer& answer, const std::string& text, CJsonNode& body)
{
    // The default of -1 makes an answer without an errno fail here like one that reports an error.
    if (text.empty() || !answer.Parse(text) || answer.Errno(-1) != 0)
        return false;
    body = answer["body"];
    return body.IsObject();
}

bool AnswerList(CJsonAnswer& answer, const std::string& text, CJsonNode& list)
{
    CJsonNode body;
    if (!AnswerBody(answer, text, body))
        return false;
    list = body["list"];
    return list.IsArray();
}

// Reads every object of an answer's list with `read` into `rows`, which is
// left as it was when the answer cannot be read.
template <class Row, class Read>
bool LoadRows(const std::string& text, std::vector<Row>& rows, Read read)
{
    CJsonAnswer answer;
    CJsonNode list;
    if (!AnswerList(answer, text, list))
        return false;
    // Rows are gathered aside because a reader works on them one by one, and the old rows must
    // stay whole until the new list is complete.
    std::vector<Row> listed;
    listed.reserve(list.Size());
    for (size_t i = 0; i < list.Size(); ++i) {
        const CJsonNode item = list[i];
        if (item.IsObject())
            listed.push_back(read(item));
    }
    // An empty array also gets here and empties the list, unlike an unreadable answer, which keeps
    // it.
    rows = std::move(listed);
    return true;
}

// Margin and second ratios of a "Base" row; 0 where the divisor is 0.
void BaseRatios(TMoneyRecord& row)
{
    // A Deposit of 500 on an Equity of 2000 gives 0.25. The test is "greater than", so a negative
    // Equity gives 0 as well.
    row.MarginRatio = row.Equity > kEpsilon ? row.Deposit / row.Equity : 0;
    row.SecondRatio = row.Senior > kEpsilon ? row.InSenior / row.Senior : 0;
}

// Positions merge when commodity, contract and direction are equal.
std::string HoldKey(const THoldRecord& row)
{
    // The zero bytes keep the parts apart: without them commodity "A" with contract "B1" and
    // commodity "AB" with contract "1" would share a key.
    std::string key = row.CommodityNo;
    key += '\0';
    key += row.ContractNo;
    key += '\0';
    key += row.Direct;
    return key;
}

// Stored pushes the refresh queues again, in this order.
struct TStoredPush {
    const char* key;
    int kind;
};
// State changes come last, so that a new conditional or stop-loss order is queued before a change
// that refers to it.
const TStoredPush kStoredPushes[] = {
    {"push_money", CHalvaneCache::ePushMoney},     {"push_order", CHalvaneCache::ePushOrder},
    {"push_match", CHalvaneCache::ePushMatch},     {"push_addcond", CHalvaneCache::ePushAddCond},
    {"push_addloss", CHalvaneCache::ePushAddLoss}, {"push_condloss", CHalvaneCache::ePushCondState},
};

} // namespace

// ---------------------------------------------------------------------------
// The list and its tick

CHalvaneCache::CCacheList& CHalvaneCache::GetCacheList()
{
    return List::Get();
}

CHalvaneCache* CHalvaneCache::GetCache(CCacheList& list, const CTradeAccount& account, CCacheOwner* owner)
{
    return GetCache(list, account, owner, TFlavour::Current());
}

CHalvaneCache* CHalvaneCache::GetCache(CCacheList& list, const CTradeAccount& account, CCacheOwner* owner,
                                       const TFlavour& flavour)
{
    // The flavour is used only by the function that makes a new cache. Passing another one for an
    // account already listed does not change how its cache reads answers.
    return List::Take(list, account, owner, [&] { return new CHalvaneCache(owner, account, flavour); });
}

CHalvaneCache* CHalvaneCache::Find(const CCacheList& list, const CTradeAccount& account)
{
    return List::Find(list, account);
}

void CHalvaneCache::Detach(const CCacheOwner* owner)
{
    List::Detach(owner);
}

void CHalvaneCache::CacheTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time)
{
    List::Tick(window, message, id, time);
}

int CHalvaneCache::Whole(const std::string& text)
{
    return IntOr(text, 0);
}

double CHalvaneCache::Decimal(const std::string& text)
{
    return DecimalOr(text, 0);
}

int CHalvaneCache::Places(const std::string& text)
{
    INT64 places = 0;
    // "2" gives 2, but "12" gives 0 and not 10: a number above the limit is treated as unreadable,
    // not cut down to it.
    return ReadWhole(text, places, 0, kMostPlaces) ? int(places) : 0;
}

// The flavour is kept by address, so it must outlive the cache, and caches live until the process
// ends.
CHalvaneCache::CHalvaneCache(CCacheOwner* owner, const CTradeAccount& account, const TFlavour& flavour)
    : m_owner(owner), m_account(account), m_flavour(&flavour)
{
    // The log file is held as a plain pointer that the default destructor does not delete.
    m_logFile = CManageLog::GetInstance()->AddLogsFile(account.m_id);
}

CHalvaneCache::~CHalvaneCache() = default;

void CHalvaneCache::Reset()
{
    // Pending pushes go with the lists they were meant for. The log buffer and its time stamp
    // stay, since lines already gathered still have to be written.
    m_queue.clear();
    m_contracts.clear();
    m_money.clear();
    m_orders.clear();
    m_matches.clear();
    m_holds.clear();
    m_rawHolds.clear();
    m_conditions.clear();
    m_stopLosses.clear();
    m_indexed = false;
    m_holdsIndexed = false;
    m_holdsDirty = false;
    m_fills.Clear();
    m_unanswered = 0;
    // Set even when the lists were empty before, so the next TakeChanged reports every reset.
    m_changed = 1;
}

bool CHalvaneCache::TakeChanged()
{
    // Reading and clearing are one step, so a change is reported to one caller only.
    return std::exchange(m_changed, 0) != 0;
}

void CHalvaneCache::Reload()
{
    const TRequestFamily& family = m_flavour->family;
    using Place = tradecommon::CPushPlace;
    // Must come before the loaders: it clears m_unanswered, which they fill again, and drops the
    // queue, so the stored pushes are not queued on top of older ones.
    Reset();
    // Records a failed load as a bit in m_unanswered. One failure does not stop the loaders that
    // follow.
    const auto taken = [&](bool loaded, Place::ERecords records) {
        if (!loaded)
            m_unanswered |= records;
    };
    taken(LoadContracts(m_account.GetData(family.Key("contract"))), Place::eContracts);
    taken(LoadMoney(m_account.GetData(family.Key("money"))), Place::eFunds);
    taken(LoadOrders(m_account.GetData(family.Key("order"))), Place::eOrders);
    taken(LoadMatches(m_account.GetData(family.Key("match"))), Place::eDeals);
    taken(LoadHolds(m_account.GetData(family.Key("hold"))), Place::eHolds);
    // Without conditional orders in the flavour the text is not even fetched, and the kind is
    // still marked as unanswered. The stop-loss line works the same way.
    taken(m_flavour->conditionOrders && LoadConditions(m_account.GetData(family.Key("cond"))), Place::eConditions);
    taken(m_flavour->stopLossOrders && LoadStopLosses(m_account.GetData(family.Key("loss"))), Place::eStopLosses);
    // Either kind of order in the flavour is enough to queue all three conditional push kinds,
    // since a state change can concern a conditional or a stop-loss order.
    QueueStoredPushes(m_account, m_flavour->conditionOrders || m_flavour->stopLossOrders, m_queue);
}

void CHalvaneCache::ReloadHolds()
{
    // OnTimer does nothing on an empty queue, so the tables and the answered fills are built here
    // and do not depend on a push waiting.
    if (!m_indexed)
        IndexLists();
    // The queued pushes must be applied to the old positions. The new answer already holds their
    // effect, so applying them to it afterwards would risk counting a fill twice.
    OnTimer();
    // On failure the raw positions stay as the tick left them, and neither the unanswered bit nor
    // the fill ledger is touched.
    if (!LoadHolds(m_account.GetData(m_flavour->family.Key("hold"))))
        return;
    // From here on there is an answer for positions, even if the one in the last Reload could not
    // be read.
    m_unanswered &= ~tradecommon::CPushPlace::eHolds;
    m_fills.PositionsAnsweredAgain();
}

void CHalvaneCache::QueueStoredPushes(const CTradeAccount& account, bool conditions, std::vector<TPushItem>& queue)
{
    std::vector<std::string> texts;
    for (const TStoredPush& stored : kStoredPushes) {
        // Relies on the numbering of EPushKind: 7 to 9 are the conditional and stop-loss kinds, 1
        // to 3 the ones queued in either case. An ordinary kind numbered above 7 would be skipped
        // here too.
        if (stored.kind >= ePushCondState && !conditions)
            continue;
        // One vector serves all the kinds, so texts left from the last one must not be queued
        // again under the next.
        texts.clear();
        account.GetFData(stored.key, texts);
        for (std::string& text : texts)
            queue.push_back(
                TPushItem {stored.kind, std::string(), std::move(text), tradecommon::CPushPlace::BeforeTheAnswers()});
    }
}

void CHalvaneCache::QueuePush(int kind, const std::string& json, tradecommon::CPushPlace place)
{
    // The text is not parsed here. ForEachPush later skips a push that does not parse or is not an
    // object.
    m_queue.push_back(TPushItem {kind, std::string(), json, place});
}

// ---------------------------------------------------------------------------
// Loaders

bool CHalvaneCache::LoadContracts(const std::string& text)
{
    CJsonAnswer answer;
    CJsonNode body;
    // Contracts are spread over the members of the body and not kept in a "list", so only the body
    // is checked.
    if (!AnswerBody(answer, text, body))
        return false;
    std::vector<tagCommodityInfo> contracts;
    // "CL:2:美原油": code, number, name; "CL:2" keeps only the code.
    body.ForEachMember([&](const std::string&, const CJsonNode& entries) {
        // A member that is not an array counts as having no entries, and the other members are
        // still read.
        for (size_t i = 0, n = entries.IsArray() ? entries.Size() : 0; i < n; ++i) {
            const std::string entry = entries[i].Text();
            const size_t colon = core::gbk::Find(entry, ':');
            // An entry without a colon is skipped and does not fail the whole answer.
            if (colon == std::string::npos)
                continue;
            const std::string rest = entry.substr(colon + 1);
            // For "CL:2:美原油" the rest is "2:美原油" and the second colon is at 1, so value becomes 2
            // and contract takes the text behind it. Further colons stay in that text.
            const size_t second = core::gbk::Find(rest, ':');
            tagCommodityInfo info;
            info.commodity = entry.substr(0, colon);
            if (second != std::string::npos) {
                info.contract = rest.substr(second + 1);
                info.value = Whole(rest.substr(0, second));
            }
            contracts.push_back(std::move(info));
        }
    });
    m_contracts = std::move(contracts);
    return true;
}

namespace {

// The funds amounts by their answer keys.
struct TMoneyAmount {
    const char* key;
    double TMoneyRecord::*member;
};
// LoadMoney and the "Base" sum both walk this table, so an amount listed here is read, zeroed and
// summed without more code. Pushes use other keys and are read field by field. The ratios are left
// out because they cannot be summed; BaseRatios works them out.
constexpr TMoneyAmount kMoneyAmountKeys[kMoneyAmounts] = {
    {"PreEquity", &TMoneyRecord::PreEquity},         {"Equity", &TMoneyRecord::Equity},
    {"Available", &TMoneyRecord::Available},         {"Senior", &TMoneyRecord::Senior},
    {"InSenior", &TMoneyRecord::InSenior},           {"CashInValue", &TMoneyRecord::CashInValue},
    {"CashOutValue", &TMoneyRecord::CashOutValue},   {"FrozenCashOut", &TMoneyRecord::FrozenCashOut},
    {"Fee", &TMoneyRecord::Fee},                     {"FrozenFee", &TMoneyRecord::FrozenFee},
    {"Deposit", &TMoneyRecord::Deposit},             {"FrozenDeposit", &TMoneyRecord::FrozenDeposit},
    {"CloseProfit", &TMoneyRecord::CloseProfit},     {"PositionProfit", &TMoneyRecord::PositionProfit},
};

} // namespace

bool CHalvaneCache::LoadMoney(const std::string& text)
{
    return LoadMoney(text, m_money);
}

bool CHalvaneCache::LoadMoney(const std::string& text, std::vector<TMoneyRecord>& money)
{
    return LoadRows(text, money, [&](const CJsonNode& item) {
        TMoneyRecord row;
        row.CurrencyNo = item.Text("CurrencyNo");
        // The name comes from the dictionary by currency code, not from the answer.
        row.CurrencyName = CCacheDict::CurrencyName(row.CurrencyNo);
        row.TradeRate = item.Text("TradeRate");
        for (const TMoneyAmount& amount : kMoneyAmountKeys)
            row.*amount.member = Decimal(item.Text(amount.key));
        // Only the "Base" row gets ratios here; in the other rows they keep their defaults.
        if (row.CurrencyNo == kBaseCurrency)
            BaseRatios(row);
        return row;
    });
}

int CHalvaneCache::ApplyMoneyPush(const CJsonNode& push, std::vector<TMoneyRecord>& money, TMoneyRecord*& updated)
{
    const std::string currency = push.Text("CurrencyNo");
    TMoneyRecord* base = nullptr;
    updated = nullptr;
    int flags = 0;
    // One pass looks for both the pushed currency's row and the "Base" row, and stops once it has
    // them.
    for (TMoneyRecord& row : money) {
        // Only the first row of the currency is updated. A push for "Base" itself takes this
        // branch, so with a single such row base stays null and the pushed figures are not
        // replaced by a sum.
        if (!updated && row.CurrencyNo == currency) {
            updated = &row;
            // Compared before the row is overwritten, since the old amount is gone afterwards.
            // Only this amount raises the flag: a push that changes just the fees updates the row
            // and returns 0.
            const double available = Decimal(push.Text("CurAvailable"));
            if (std::fabs(row.Available - available) > kEpsilon)
                flags |= eMoney;
            row.TradeRate = push.Text("Rate");
            row.PreEquity = Decimal(push.Text("InitEquity"));
            row.Equity = Decimal(push.Text("CurEquity"));
            row.Available = available;
            row.Senior = Decimal(push.Text("Senior"));
            // Needs the Senior set on the line before: a CurBalance of 1500 with a Senior of 1000
            // gives 500.
            row.InSenior = Decimal(push.Text("CurBalance")) - row.Senior;
            row.CashInValue = Decimal(push.Text("InBalance"));
            row.CashOutValue = Decimal(push.Text("OutBalance"));
            row.FrozenCashOut = Decimal(push.Text("FrozenBalance"));
            row.Fee = Decimal(push.Text("Fees"));
            row.FrozenFee = Decimal(push.Text("FrozenFees"));
            row.Deposit = Decimal(push.Text("Deposits"));
            row.FrozenDeposit = Decimal(push.Text("FrozenDeposits"));
            row.CloseProfit = Decimal(push.Text("CloseProfit"));
            row.PositionProfit = Decimal(push.Text("PositionProfit"));
        } else if (!base && row.CurrencyNo == kBaseCurrency) {
            base = &row;
        }
        if (updated && base)
            break;
    }
    // Without a "Base" row there is nothing to sum. With one, the sum is redone even when no row
    // took the push.
    if (!base)
        return flags;
    // The "Base" row: every other row's amounts at its rate.
    for (const TMoneyAmount& amount : kMoneyAmountKeys)
        base->*amount.member = 0;
    // The amounts were zeroed above, so this is a full sum and not a correction of the old one. An
    // amount of 100 at rate 7 and one of 200 at rate 0.5 give 700 + 100 = 800.
    for (const TMoneyRecord& row : money) {
        if (row.CurrencyNo == kBaseCurrency)
            continue;
        // A rate that holds no number counts as 0, so that row adds nothing to the total.
        const double rate = Decimal(row.TradeRate);
        for (const TMoneyAmount& amount : kMoneyAmountKeys)
            base->*amount.member += rate * (row.*amount.member);
    }
    // Must follow the sum, because the ratios are taken from the new totals.
    BaseRatios(*base);
    return flags;
}

bool CHalvaneCache::LoadOrders(const std::string& text)
{
    const bool read = LoadRows(text, m_orders, [&](const CJsonNode& item) {
        TOrderRecord row;
        row.CommodityNo = item.Text("CommodityNo");
        row.ContractNo = item.Text("ContractNo");
        row.OrderType = item.Text("OrderType");
        row.Direct = item.Text("Direct");
        row.Offset = item.Text("Offset");
        row.OrderPrice = item.Text("OrderPrice");
        row.OrderVol = item.Text("OrderVol");
        row.OrderId = item.Text("OrderId");
        // The key of the system number differs by flavour, so it is taken from there and not
        // written out.
        row.SystemNo = item.Text(m_flavour->cache.orderSystemNo);
        row.InsertDateTime = item.Text("InsertDateTime");
        row.OrderState = item.Text("OrderState");
        row.MatchPrice = item.Text("MatchPrice");
        row.MatchVol = item.Text("MatchVol");
        row.ErrorText = item.Text("ErrorText");
        row.Remark = item.Text("Remark");
        row.Name = item.Text("Name");
        row.Decimal = Places(item.Text("Decimal"));
        return row;
    });
    if (!read)
        return false;
    // The order index holds places in the list just replaced. After a failed load the list is
    // unchanged and the index still fits, so the flag is left alone.
    m_indexed = false;
    return true;
}

bool CHalvaneCache::LoadMatches(const std::string& text)
{
    const bool read = LoadRows(text, m_matches, [&](const CJsonNode& item) {
        TMatchRecord row;
        row.CommodityNo = item.Text("CommodityNo");
        row.ContractNo = item.Text("ContractNo");
        row.Direct = item.Text("Direct");
        row.Offset = item.Text("Offset");
        // One flavour setting covers both SystemNo and AddOne; without it both keep their
        // defaults.
        if (m_flavour->cache.matchSystemNo)
            row.SystemNo = item.Text("SystemNo");
        row.MatchNo = item.Text("MatchNo");
        row.MatchPrice = item.Text("MatchPrice");
        row.MatchVol = item.Text("MatchVol");
        row.MatchDateTime = item.Text("MatchDateTime");
        row.OrderId = item.Text("OrderId");
        if (m_flavour->cache.matchSystemNo)
            row.AddOne = item.Text("AddOne");
        row.Name = item.Text("Name");
        row.Decimal = Places(item.Text("Decimal"));
        return row;
    });
    if (!read)
        return false;
    // The tables built from the lists include the answered fills, so new deals make them outdated
    // just as new orders do.
    m_indexed = false;
    return true;
}

bool CHalvaneCache::LoadHolds(const std::string& text)
{
    const bool read = LoadRows(text, m_rawHolds, [&](const CJsonNode& item) {
        THoldRecord row;
        row.CommodityNo = item.Text("CommodityNo");
        row.ContractNo = item.Text("ContractNo");
        row.Direct = item.Text("Direct");
        row.Name = item.Text("Name");
        row.TradePrice = Decimal(item.Text("TradePrice"));
        row.Deposit = Decimal(item.Text("Deposit"));
        row.TradeVol = Whole(item.Text("TradeVol"));
        row.FrozenVol = Whole(item.Text("FrozenVol"));
        // The extra decimals are added after Places has checked its range: a "Decimal" of 2 with 1
        // extra gives 3, and the sum may exceed kMostPlaces.
        row.Decimals = Places(item.Text("Decimal")) + m_flavour->cache.holdExtraDecimals;
        // Volume times price with no contract multiplier: 3 lots at 100.5 give 301.5. MergeHolds
        // adds these amounts up.
        if (m_flavour->cache.holdAmount)
            row.Amount = row.TradeVol * row.TradePrice;
        return row;
    });
    if (!read)
        return false;
    // The position index refers to rows of the replaced raw list and must be rebuilt before its
    // next use.
    m_holdsIndexed = false;
    // Merged at once, so that GetHoldList matches the new answer without waiting for a tick.
    MergeHolds();
    return true;
}

void CHalvaneCache::MergeHolds()
{
    m_holds.clear();
    std::unordered_map<std::string, size_t> rows;
    rows.reserve(m_rawHolds.size());
    for (const THoldRecord& raw : m_rawHolds) {
        // The current size is the place the row gets if its key is new. For a known key, emplace
        // changes nothing and returns the earlier place, so merged rows keep the order of their
        // first appearance.
        auto [it, added] = rows.emplace(HoldKey(raw), m_holds.size());
        if (added) {
            m_holds.push_back(raw);
            continue;
        }
        // The check below adds the volumes as doubles because the sum of two large int volumes
        // could overflow.
        THoldRecord& merged = m_holds[it->second];
        // With no volume left there is nothing to average: the row keeps its
        // price and margin.
        if (double(merged.TradeVol) + double(raw.TradeVol) > 0) {
            using tradecommon::WeightedPrice;
            // Two lots at 100 and one at 103 average to 101.
            merged.TradePrice = WeightedPrice(merged.TradePrice, merged.TradeVol, raw.TradePrice, raw.TradeVol);
            // The margin is averaged by volume and not added: 500 on 2 lots and 700 on 2 lots give
            // 600.
            merged.Deposit = WeightedPrice(merged.Deposit, merged.TradeVol, raw.Deposit, raw.TradeVol);
        }
        // Must come after both averages, which need the volume from before this row was added.
        tradecommon::AddQuantity(merged.TradeVol, raw.TradeVol);
        merged.Amount += raw.Amount;
        tradecommon::AddQuantity(merged.FrozenVol, raw.FrozenVol);
    }
    // The merged list now matches the raw one, so the tick has no merge left to do for earlier
    // changes.
    m_holdsDirty = false;
}

bool CHalvaneCache::LoadConditions(const std::string& text)
{
    // Reload makes the same check; this one covers direct callers and leaves the list untouched.
    if (!m_flavour->conditionOrders)
        return false;
    return LoadRows(text, m_conditions, [&](const CJsonNode& item) {
        TCondRecord row;
        row.Id = item.Text("CondId");
        row.Name = item.Text("Name");
        // Commodity and contract are joined into one code, "CL" and "2501" into "CL2501".
        row.Code = item.Text("Commodity") + item.Text("Contract");
        row.Direct = item.Text("Direct");
        row.Offset = item.Text("Offset");
        row.OrderType = item.Text("OrderType");
        row.OrderVol = item.Text("OrderVol");
        row.InsertTime = item.Text("InsertTime");
        row.TriggerTime = item.Text("TriggerTime");
        row.State = item.Text("CondState");
        // Kept so that a later push's log line tells a price condition from
        // a time condition.
        row.CondType = item.Text("CondType");
        // Any type other than "0", a missing one included, is read as a time condition, and the
        // price fields keep their defaults.
        if (row.CondType == "0") {
            row.CondPriceType = item.Text("CondPriceType");
            row.CondCondition = item.Text("CondCondition");
            row.CondPrice = item.Text("CondPrice");
        } else {
            row.CondTime = item.Text("CondTime");
        }
        row.Remark = item.Text("Remark");
        row.StopPrice = item.Text("StopPrice");
        row.ProfitPrice = item.Text("ProfitPrice");
        row.FloatPrice = item.Text("FloatPrice");
        row.TimeInForce = item.Text("TimeInForce");
        return row;
    });
}

bool CHalvaneCache::LoadStopLosses(const std::string& text)
{
    if (!m_flavour->stopLossOrders)
        return false;
    // Stop-loss orders share the record type of conditional orders: LossId, LossVol and LossState
    // fill Id, OrderVol and State. Fields with no counterpart here, such as CondType and Offset,
    // keep their defaults.
    return LoadRows(text, m_stopLosses, [&](const CJsonNode& item) {
        TCondRecord row;
        row.Id = item.Text("LossId");
        row.Name = item.Text("Name");
        row.Code = item.Text("Commodity") + item.Text("Contract");
        row.Direct = item.Text("Direct");
        row.OrderVol = item.Text("LossVol");
        row.InsertTime = item.Text("InsertTime");
        row.TriggerTime = item.Text("TriggerTime");
        row.State = item.Text("LossState");
        row.StopPrice = item.Text("StopPrice");
        row.ProfitPrice = item.Text("ProfitPrice");
        row.FloatPrice = item.Text("FloatPrice");
        row.Remark = item.Text("Remark");
        row.TimeInForce = item.Text("TimeInForce");
        row.OrderType1 = item.Text("OrderType1");
        row.OrderType2 = item.Text("OrderType2");
        return row;
    });
}

// ---------------------------------------------------------------------------
// Log lines

void CHalvaneCache::LogMoney(const TMoneyRecord& row) { WriteLog(CPushLog::Money(row)); }
// The order line also depends on the flavour; the other lines need the record alone.
void CHalvaneCache::LogOrder(const TOrderRecord& row) { WriteLog(CPushLog::Order(row, *m_flavour)); }
void CHalvaneCache::LogMatch(const TMatchRecord& row) { WriteLog(CPushLog::Match(row)); }
void CHalvaneCache::LogCondition(const TCondRecord& row) { WriteLog(CPushLog::Condition(row)); }
void CHalvaneCache::LogStopLoss(const TCondRecord& row) { WriteLog(CPushLog::StopLoss(row)); }

void CHalvaneCache::WriteLog(const std::string& line)
{
    // With no log file lines are dropped here, so the buffer cannot grow without ever being
    // written.
    if (!m_logFile)
        return;
    const std::time_t now = COrderLog::Now();
    // Lines within the same second reuse the formatted stamp. The initial -1 makes the first line
    // format one.
    if (now != m_stampTime) {
        std::string day = COrderLog::Stamp(now, "%Y%m%d");
        // At midnight the lines gathered so far must leave under the old day, so the flush comes
        // before m_logDay is replaced. For the first line the buffer is empty and the flush does
        // nothing.
        if (day != m_logDay)
            FlushLog();
        m_logDay = std::move(day);
        m_stamp = COrderLog::Stamp(now, "%Y-%m-%d %H:%M:%S");
        m_stampTime = now;
    }
    m_logLines += m_stamp;
    m_logLines += line;
    m_logLines += "\r\n";
    // A tick writes its lines in one go at its end.
    if (!m_inTick)
        FlushLog();
}

void CHalvaneCache::FlushLog()
{
    if (m_logLines.empty() || !m_logFile)
        return;
    // The whole buffer goes out under one day, which holds because WriteLog flushes whenever the
    // day changes.
    m_logFile->AddLog(tagCache {m_logDay, m_logLines});
    m_logLines.clear();
}

} // namespace futures
