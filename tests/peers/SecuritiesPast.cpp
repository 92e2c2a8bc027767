/*
 * Keeps seeded orders, deals and settlement statements per account and turns them into JSON row
 * texts for the history and statement queries. The Add and Set methods fill one map keyed by
 * account, and the const queries look accounts up there without creating them. History queries
 * join the stored records with today's, which the caller passes in, and filter both by date.
 * Statement queries pick one stored statement by type and date, then one of its four lists by the
 * request word.
 */
#include "tests/peers/SecuritiesPast.h"

#include "tests/peers/PeerJsonWriter.h"

#include <algorithm>

namespace peers {

namespace {

// Eight digits, year first, so that comparing two dates as text also puts them in time order.
constexpr size_t kDateLength = 8;

// Compares only the first eight characters of the stamp, so any time after them has no effect, and
// both end days count as inside. A stamp of "20240315..." lies in "20240301" to "20240315". The
// bounds are not checked here: an end cut to "202403" would drop that stamp, because the longer
// text sorts after its own prefix.
bool InRange(const std::string& stamp, const std::string& begin, const std::string& end)
{
    const std::string date = stamp.substr(0, kDateLength);
    // The size test keeps out empty or short stamps, which could otherwise pass as text: "2024"
    // sorts between "2023" and "2025".
    return date.size() == kDateLength && date >= begin && date <= end;
}

std::string OrderRow(const std::string& account, const SecuritiesPast::HisOrder& o)
{
    return PeerJsonWriter()
        .Str("ClientNo", account)
        .Str("OrderNo", o.orderNo)
        .Str("Market", o.market)
        .Str("StockCode", o.code)
        .Str("StockName", o.name)
        .Str("OrderType", o.type)
        .Str("OrderSide", o.side)
        .Str("OrderPrice", o.price)
        .Str("OrderQty", o.qty)
        .Str("MatchPrice", o.matchPrice)
        .Str("MatchQty", o.matchQty)
        .Str("OrderStatus", o.status)
        .Str("InsertTime", o.insertTime)
        .Str("Currency", o.currency)
        .Str("Remark", o.remark)
        .Text();
}

std::string DealRow(const std::string& account, const SecuritiesPast::HisDeal& d)
{
    return PeerJsonWriter()
        .Str("ClientNo", account)
        .Str("MatchID", d.matchId)
        .Str("MatchQty", d.qty)
        .Str("Market", d.market)
        .Str("OrderNo", d.orderNo)
        .Str("Currency", d.currency)
        .Str("OrderSide", d.side)
        .Str("StockCode", d.code)
        .Str("StockName", d.name)
        .Str("MatchTime", d.time)
        .Str("MatchPrice", d.price)
        .Str("TradeFee", d.fee)
        .Str("TradeAmount", d.amount)
        .Text();
}

// Of the four statement rows only this one carries the account, so only this builder takes it as a
// parameter.
std::string MoneyRow(const std::string& account, const SecuritiesPast::SettMoney& m)
{
    return PeerJsonWriter()
        .Str("AccountNo", account)
        .Str("CurrencyNo", m.currency)
        .Str("TradeRate", m.rate)
        .Str("Balance", m.balance)
        .Str("Equity", m.equity)
        .Str("PreBalance", m.preBalance)
        .Str("PreEquity", m.preEquity)
        .Str("Available", m.available)
        .Str("CloseProfit", m.closeProfit)
        .Str("PositionProfit", m.positionProfit)
        .Str("Fee", m.fee)
        .Str("Deposit", m.deposit)
        .Str("FrozenFee", m.frozenFee)
        .Str("FrozenDeposit", m.frozenDeposit)
        .Str("CashInValue", m.cashIn)
        .Str("CashOutValue", m.cashOut)
        .Str("Senior", m.senior)
        .Str("InSenior", m.inSenior)
        .Str("InitialBalance", m.initialBalance)
        .Str("FinalBalance", m.finalBalance)
        .Text();
}

std::string SettDealRow(const SecuritiesPast::SettDeal& d)
{
    return PeerJsonWriter()
        .Str("order_id", d.orderId)
        .Str("currency", d.currency)
        .Str("deal_time", d.dealTime)
        .Str("market", d.market)
        .Str("stock_code", d.code)
        .Str("stock_name", d.name)
        .Str("side", d.side)
        .Str("price", d.price)
        .Str("qty", d.qty)
        .Str("turnover", d.turnover)
        .Str("fee", d.fee)
        .Str("closeprofit", d.closeProfit)
        .Str("no", d.no)
        .Str("open_time", d.openTime)
        .Str("open_price", d.openPrice)
        .Text();
}

std::string PositionRow(const SecuritiesPast::SettPosition& p)
{
    return PeerJsonWriter()
        .Str("market", p.market)
        .Str("stock_code", p.code)
        .Str("stock_name", p.name)
        .Str("currency", p.currency)
        .Str("qty", p.qty)
        .Str("price", p.price)
        .Str("settprice", p.settPrice)
        .Str("match_time", p.matchTime)
        .Text();
}

std::string InterestRow(const SecuritiesPast::SettInterest& i)
{
    return PeerJsonWriter()
        .Str("date", i.date)
        .Str("senior", i.senior)
        .Str("type", i.type)
        .Str("rate", i.rate)
        .Str("currency", i.currency)
        .Str("amount", i.amount)
        .Text();
}

} // namespace

// The first record for an account creates its entry. Records stay in the order added, with no
// sorting or check for duplicates, and the queries return them in that order.
void SecuritiesPast::AddOrder(const std::string& account, HisOrder order)
{
    m_accounts[account].orders.push_back(std::move(order));
}

void SecuritiesPast::AddDeal(const std::string& account, HisDeal deal)
{
    m_accounts[account].deals.push_back(std::move(deal));
}

// Type and date form one key, such as "0/20240315", and StatementRows must build it the same way
// to find the statement. Setting the same pair again replaces the earlier statement whole.
void SecuritiesPast::SetStatement(const std::string& account, const std::string& type, const std::string& date,
                                  Statement statement)
{
    m_accounts[account].statements[type + "/" + date] = std::move(statement);
}

// Checks the shape only, not the calendar: "20241399" passes. The size test also turns away empty
// text, for which all_of alone would return true.
bool SecuritiesPast::IsDate(const std::string& text)
{
    return text.size() == kDateLength && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> SecuritiesPast::OrderRows(const std::string& account, const std::vector<HisOrder>& today,
                                                   const std::string& begin, const std::string& end) const
{
    std::vector<std::string> rows;
    auto add = [&](const HisOrder& o) {
        if (InRange(o.insertTime, begin, end))
            rows.push_back(OrderRow(account, o));
    };
    // An account with nothing seeded is no error: the lookup is skipped and today's orders still
    // go through the filter.
    if (auto it = m_accounts.find(account); it != m_accounts.end())
        std::for_each(it->second.orders.begin(), it->second.orders.end(), add);
    // Today's orders come after the seeded ones and must pass the same range, so a query ending
    // yesterday leaves them out.
    std::for_each(today.begin(), today.end(), add);
    return rows;
}

// Works as OrderRows does, but filters by the time of the deal, not that of its order.
std::vector<std::string> SecuritiesPast::DealRows(const std::string& account, const std::vector<HisDeal>& today,
                                                  const std::string& begin, const std::string& end) const
{
    std::vector<std::string> rows;
    auto add = [&](const HisDeal& d) {
        if (InRange(d.time, begin, end))
            rows.push_back(DealRow(account, d));
    };
    if (auto it = m_accounts.find(account); it != m_accounts.end())
        std::for_each(it->second.deals.begin(), it->second.deals.end(), add);
    std::for_each(today.begin(), today.end(), add);
    return rows;
}

bool SecuritiesPast::StatementRows(const std::string& account, const std::string& word, const std::string& type,
                                   const std::string& date, std::vector<std::string>& rows) const
{
    // Cleared before any return, so a false result never leaves rows from an earlier call.
    rows.clear();
    auto it = m_accounts.find(account);
    if (it == m_accounts.end())
        return false;
    auto found = it->second.statements.find(type + "/" + date);
    if (found == it->second.statements.end())
        return false;
    const Statement& s = found->second;
    // Each else pairs with the word test above its loop. An unbraced if put inside one of these
    // loops would capture the next else and break the chain.
    if (word == "SettMoney")
        for (const SettMoney& m : s.money)
            rows.push_back(MoneyRow(account, m));
    else if (word == "SettDeal")
        for (const SettDeal& d : s.deals)
            rows.push_back(SettDealRow(d));
    else if (word == "SettPosition")
        for (const SettPosition& p : s.positions)
            rows.push_back(PositionRow(p));
    else if (word == "SettInterest")
        for (const SettInterest& i : s.interest)
            rows.push_back(InterestRow(i));
    else
        return false;
    // True means the statement exists and the word is known. The rows may still be empty, as for a
    // day without deals, so callers must not take empty rows for a missing statement.
    return true;
}

} // namespace peers
