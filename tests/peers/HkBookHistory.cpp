// The securities book's history, movement and IPO answers: HisMatch and
// HisOrder from the account's orders and deals (today's and earlier days')
// inside the asked range, CashMov and StockMov from the seeded movements,
// EipoList by application day and EipoListEx from the seeded applications.

#include "outside/brennic/WireCodes.h"
#include "tests/peers/HkBook.h"
#include "tests/peers/PeerJsonWriter.h"

#include <algorithm>
#include <cstdio>

namespace peers {

namespace {
// Stamps are "yyyymmddhhmmss", so their first eight characters are the day and can be compared
// with a plain "yyyymmdd" date.
constexpr size_t kDateLength = 8;

// Fixed decimals with no grouping: Num(62000.0, 2) gives "62000.00" and Num(310.0, 3) gives
// "310.000". The result is cut at 63 characters.
std::string Num(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Checks the shape only: eight ASCII digits, with no look at month or day. An empty string fails
// on its length.
bool IsDate(const std::string& text)
{
    return text.size() == kDateLength
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Comparing as text gives date order because each side is eight digits with leading zeros. Both
// ends count: "20261130101500" is inside 20261130 to 20261130. A stamp shorter than a day is never
// inside, and a begin after the end matches nothing.
bool Inside(const std::string& stamp, const std::string& begin, const std::string& end)
{
    const std::string day = stamp.substr(0, kDateLength);
    return day.size() == kDateLength && day >= begin && day <= end;
}

// The rows are finished JSON objects already, so the array goes in through Raw and not as a quoted
// string.
std::string ListOf(const std::vector<std::string>& rows)
{
    return PeerJsonWriter().Raw("list", PeerJsonWriter::Array(rows)).Text();
}
} // namespace

// Keep these words in step with the branches of HistoryAnswer: a word accepted here without a
// branch there would be answered as a success with an empty list.
bool HkBook::IsHistoryWord(const std::string& word)
{
    return word == "HisMatch" || word == "HisOrder" || word == "CashMov" || word == "StockMov"
        || word == "EipoList" || word == "EipoListEx";
}

// Assigns each list and so drops rows seeded before it; the Seed methods append to what it leaves.
void HkBook::SeedSamples(Account& a)
{
    a.deals = {{"20261130101500", "hk", "00700", "腾讯控股", wire::stock_side::kBuy, "HKD", "H0801", 310.0, 200},
               {"20261130103000", "hk", "00700", "腾讯控股", wire::stock_side::kBuy, "HKD", "H0802", 312.0, 300}};
    // Amounts and quantities are text and reach the answer unchanged, sign included; nothing here
    // computes with them.
    a.cashMoves = {{"20261211", "HKD", "-20000.00", "提现"}, {"20261202", "USD", "5000.00", "存入"}};
    a.stockMoves = {{"20261203", "hk", "00700", "腾讯控股", "500"}, {"20261208", "us", "AAPL", "苹果", "-100"}};
    // The application days fall in different months, so a December 2026 range lists 02888 and
    // leaves out 09999.
    a.offers = {{"02888", "新港科技", "12.500", "90", "20261215", "20261228", "20261220120000", "HKD"},
                {"09999", "港湾物流", "8.800", "0", "20261110", "20261125", "20261115120000", "HKD"}};
    // The payable amount agrees with the offer above and the fixed fee in the EipoListEx rows:
    // 1000 x 12.500 + 50.00 = 12550.00.
    a.applications = {{"02888", "E0001", wire::ipo::kCash, "1000", "12550.00", "0", wire::ipo::kSubmitted,
                       "20261216101500"}};
}

// at() throws std::out_of_range for an account that was not added, here and in the other seed
// methods. Rows are answered in the order they were seeded, and duplicates are kept.
void HkBook::SeedDeal(const std::string& account, const DealSeed& deal)
{
    m_accounts.at(account).deals.push_back(deal);
}

void HkBook::SeedCashMove(const std::string& account, const CashMoveSeed& move)
{
    m_accounts.at(account).cashMoves.push_back(move);
}

void HkBook::SeedStockMove(const std::string& account, const StockMoveSeed& move)
{
    m_accounts.at(account).stockMoves.push_back(move);
}

void HkBook::SeedOffer(const std::string& account, const OfferSeed& offer)
{
    m_accounts.at(account).offers.push_back(offer);
}

void HkBook::SeedApplication(const std::string& account, const ApplicationSeed& application)
{
    m_accounts.at(account).applications.push_back(application);
}

void HkBook::ClearSeeds(const std::string& account)
{
    Account& a = m_accounts.at(account);
    // Orders and order history are left alone, so HisOrder answers as before and HisMatch still
    // lists the orders that filled.
    a.deals.clear();
    a.cashMoves.clear();
    a.stockMoves.clear();
    a.offers.clear();
    a.applications.clear();
}

// Serves both seeded deals and filled orders. The amount is worked out here, and the settlement
// date is simply the day of the deal. The sample H0801, 200 at 310.0, gives amount "62000.00",
// price "310.000", settlement "20261130" and reference "TH0801".
std::string HkBook::DealRow(const DealSeed& deal) const
{
    return PeerJsonWriter()
        .Str("Market", deal.market)
        .Str("OrderID", deal.orderId)
        .Str("TransactionAmount", Num(deal.price * double(deal.qty), 2))
        .Str("Time", deal.time)
        .Str("StockCode", deal.code)
        .Str("StockName", deal.name)
        .Str("Side", deal.side)
        .Str("Price", Num(deal.price, 3))
        .Str("FilledQuantity", std::to_string(deal.qty))
        .Str("SettlementDate", deal.time.substr(0, kDateLength))
        .Str("Currency", deal.ccy)
        .Str("TradeReference", "T" + deal.orderId)
        .Text();
}

std::string HkBook::HistoryAnswer(const Account& a, const std::string& word, const std::string& begin,
                                  const std::string& end) const
{
    std::vector<std::string> rows;
    // Only these three words use the range. The movement and EipoListEx branches ignore begin and
    // end and return every seeded row, so their dates are not checked either.
    const bool dated = word == "HisMatch" || word == "HisOrder" || word == "EipoList";
    if (dated && (!IsDate(begin) || !IsDate(end)))
        return Failure("日期格式错误");
    // Past orders come before today's, each list in its stored order; nothing is sorted by time.
    // The loop goes over pointers so that neither vector is copied.
    if (word == "HisOrder") {
        for (const auto* orders : {&a.history, &a.orders})
            for (const Order& o : *orders)
                if (Inside(o.dateTime, begin, end))
                    rows.push_back(OrderRow(a, o));
    } else if (word == "HisMatch") {
        // Earlier days' deals first, then those of the orders that filled.
        for (const DealSeed& d : a.deals)
            if (Inside(d.time, begin, end))
                rows.push_back(DealRow(d));
        // An order gives one row however many steps filled it, at its average price and filled
        // quantity, stamped with the order's own time. An order cancelled after a part fill still
        // counts, since the test is on filled and not on status. The DealSeed is built by
        // position, so its values must follow the field order in the struct.
        for (const auto* orders : {&a.history, &a.orders})
            for (const Order& o : *orders)
                if (o.filled > 0 && Inside(o.dateTime, begin, end))
                    rows.push_back(DealRow({o.dateTime, o.market, o.code, o.name, o.side, o.ccy, o.id, o.avgPrice,
                                            o.filled}));
    } else if (word == "CashMov") {
        // The seed has a single date, which stands for the booking, trade and value dates alike.
        for (const CashMoveSeed& m : a.cashMoves)
            rows.push_back(PeerJsonWriter()
                               .Str("date", m.date)
                               .Str("tradedate", m.date)
                               .Str("valuedate", m.date)
                               .Str("currency", m.currency)
                               .Str("amount", m.amount)
                               .Str("remarks", m.remarks)
                               .Str("holdfundamount", "0.00")
                               .Text());
    } else if (word == "StockMov") {
        // The quantity keeps its sign as seeded, so "-100" is a movement out.
        for (const StockMoveSeed& m : a.stockMoves)
            rows.push_back(PeerJsonWriter()
                               .Str("market", m.market)
                               .Str("stockcode", m.code)
                               .Str("stockname", m.name)
                               .Str("date", m.date)
                               .Str("tradedate", m.date)
                               .Str("valuedate", m.date)
                               .Str("qty", m.qty)
                               .Text());
    } else if (word == "EipoList") {
        // The application day alone decides whether an offer is listed; its deadline and trade
        // date play no part. The seed has fewer dates than the row, so the trade date also serves
        // as allotment and refund date, and the application day as pricing and payment date.
        for (const OfferSeed& o : a.offers)
            if (Inside(o.appDate, begin, end))
                rows.push_back(PeerJsonWriter()
                                   .Str("stock_code", o.code)
                                   .Str("stock_name", o.name)
                                   .Str("offer_price", o.price)
                                   .Str("app_fee_finance", "100.00")
                                   .Str("financial_interest_rate", "3.50")
                                   .Str("app_fee_cash", "50.00")
                                   .Str("default_financing_percentage", o.financing)
                                   .Str("app_date", o.appDate)
                                   .Str("trade_date", o.tradeDate)
                                   .Str("app_deadline", o.deadline)
                                   .Str("add_deadline_sf", o.deadline)
                                   .Str("currency", o.currency)
                                   .Str("allot_date", o.tradeDate)
                                   .Str("refund_date", o.tradeDate)
                                   .Str("pricing_date", o.appDate)
                                   .Str("initial_price", o.price)
                                   .Str("issue_price", o.price)
                                   .Str("payment_date", o.appDate)
                                   .Text());
    } else if (word == "EipoListEx") {
        // The type is sent under two keys. Allotment, finance amount, fee and currency are fixed,
        // so a seed cannot vary them.
        for (const ApplicationSeed& p : a.applications)
            rows.push_back(PeerJsonWriter()
                               .Str("stock_code", p.code)
                               .Str("order_number", p.number)
                               .Str("application_type", p.type)
                               .Str("application_fee", "50.00")
                               .Str("applied_quantity", p.quantity)
                               .Str("payable_amount", p.payable)
                               .Str("finance_percent", p.financePercent)
                               .Str("finance_amount", "0.00")
                               .Str("quantity_allotted", "0")
                               .Str("status", p.status)
                               .Str("app_date_time", p.dateTime)
                               .Str("app_financial_type", p.type)
                               .Str("remark", "")
                               .Str("currency", "HKD")
                               .Text());
    }
    // No matching rows is still a success, with an empty list; only a badly formed date gives a
    // failure.
    return Success(ListOf(rows));
}

} // namespace peers
