#pragma once

#include "tests/peers/QuoteMarket.h"
#include "tests/peers/SecuritiesPast.h"
#include "tests/peers/TradeBook.h"

#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace peers {

class TestQuoteServer;

// The stock accounts of the test trade server: the stock sub-accounts (type
// 5, "DXR/Sub/") today; the Hong Kong accounts (type 2, "DXR/") are another
// book of this class under their own prefix and command set later. Funds per
// currency with a "Base" total, holdings, orders and deals; orders fill at
// once when they cross the quote source's price (a buy at or above the ask,
// a sell at or below the bid), else they rest until deleted. Every number
// goes out as a string, as the stock servers write them. The history
// queries answer today's orders and deals with the seeded earlier days'
// inside the range. A statement is answered for a seeded day or month, and
// for each of the kRecentDays days before today and this and last month,
// whose statement shows the account's funds and holdings as they stand (so a
// page asking for yesterday, its default, finds one); any other is refused.
class SecuritiesBook : public TradeBook {
public:
    // The quote of a security: wire market ("hk", "sz", "sh", "us") and code.
    using QuoteSource = std::function<bool(const std::string& market, const std::string& code, PeerQuote&)>;

    struct Security {
        std::string market; // wire market
        uint8_t marketId = 0; // the quote server's market id
        std::string code;
        std::string name;     // GBK
        std::string currency;
        int lot = 100;        // board lot
        double price = 0;     // the quote server's starting price
        double step = 0.01;   // price step
    };
    struct CurrencySetup {
        std::string code;
        double rate = 1; // into the base currency
        double initial = 0;
    };
    struct HoldingSetup {
        std::string market, code;
        int qty = 0;
        double avgPrice = 0;
    };
    struct AccountSetup {
        std::string id;
        std::string password;   // as typed; the book keeps its MD5 digest
        std::string clientName; // GBK
        std::vector<CurrencySetup> currencies;
        std::vector<HoldingSetup> holdings;
    };

    SecuritiesBook(std::string prefix, std::vector<Security> securities, QuoteSource quotes);
    ~SecuritiesBook() override;

    // Hong Kong, Shenzhen and Shanghai Connect and US stocks.
    static std::vector<Security> SampleSecurities();
    // The quote server's Hong Kong ('H', "港股", three decimals, board lots)
    // and US ('9', "美国股") markets of these securities, trading round the
    // clock; Shenzhen and Shanghai are among its sample markets already.
    static std::vector<PeerMarket> QuoteMarkets(const std::vector<Security>& securities, int32_t tradeDate);
    // The quotes of these securities as the test quote server has them (by
    // the security's market id), for a book that trades them.
    static QuoteSource QuotesOf(const std::vector<Security>& securities, const TestQuoteServer& quotes);
    // Two stock sub-accounts with funds in HKD, CNY and USD: "S50001"/"stock1"
    // and "S50002"/"stock2". Test data for the local server only.
    static std::vector<AccountSetup> SampleAccounts();
    void AddAccount(const AccountSetup& setup);
    const std::vector<Security>& Securities() const { return m_securities; }
    // Earlier days' orders and deals, and the settlement statements.
    SecuritiesPast& Past() { return m_past; }
    // The clock of order times and of the recent statements (the system's
    // by default); set before the server starts.
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }
    static constexpr int kRecentDays = 7;

    std::string Prefix() const override;
    bool HasAccount(const std::string& id) const override;
    bool CheckPassword(const std::string& id, const std::string& passwordAsSent) const override;
    std::string ClientName(const std::string& id) const override;
    bool Serve(const std::string& account, const std::string& word, const std::string& body, Reply& reply) override;

private:
    struct Currency {
        std::string code;
        double rate = 1, initial = 0, balance = 0, frozen = 0, closeProfit = 0, fees = 0;
    };
    struct Holding {
        const Security* security = nullptr;
        int qty = 0, frozen = 0;
        double avgPrice = 0;
    };
    struct Order {
        std::string id;
        const Security* security = nullptr;
        std::string side, type, status, insertTime, errorText;
        double price = 0, matchPrice = 0;
        int qty = 0, matched = 0, stream = 0;
        double frozenCash = 0;
        int Outstanding() const;
    };
    struct Deal {
        int id = 0;
        const Order* order = nullptr;
        int qty = 0;
        double price = 0;
        std::string time;
    };
    struct Account {
        std::string passwordDigest, clientName;
        std::vector<Currency> currencies;
        std::vector<Holding> holdings;
        std::deque<Order> orders; // deals point into it
        std::vector<Deal> deals;
    };
    class Args;

    void Insert(Account& a, Args& in, Reply& out);
    void Delete(Account& a, Args& in, Reply& out);
    void MaxQty(Account& a, Args& in, Reply& out);
    void History(const std::string& account, const Account& a, Args& in, Reply& out);
    void Settlement(const std::string& account, Args& in, Reply& out);
    void Fill(Account& a, Order& o, double price, std::vector<Push>& pushes);

    const Security* Find(const std::string& market, const std::string& code) const;
    Currency* CurrencyOf(Account& a, const std::string& code);
    Holding* HoldingOf(Account& a, const Security& s);
    double LastPrice(const Security& s) const;
    std::string MoneyBody(const Account& a) const;
    std::string OrderRow(const Order& o) const;
    std::string DealRow(const Deal& d) const;
    std::string HoldRow(const Holding& h) const;
    // The market value and the unrealised profit of the account's holdings
    // in the currency, at the quote server's last prices.
    void HoldingsValue(const Account& a, const Currency& c, double& value, double& profit) const;
    std::string MoneyPush(const Account& a, const Currency& c) const;
    static std::string Price(const Security& s, double price);
    // The clock's local time in strftime's `format`, `daysBack` days ago.
    std::string LocalText(const char* format, int daysBack = 0) const;
    std::string Now() const;
    // Recent: one of the kRecentDays days before today (type "0") or this or
    // last month (type "1").
    bool IsRecent(const std::string& type, const std::string& date) const;
    SecuritiesPast::Statement StandingStatement(const Account& a) const;
    static std::string Success(const std::string& body = "{}");
    static std::string Failure(const std::string& message);

    std::string m_prefix;
    std::function<std::time_t()> m_clock = [] { return std::time(nullptr); };
    std::vector<Security> m_securities;
    QuoteSource m_quotes;
    std::map<std::string, Account> m_accounts;
    int m_nextOrder = 1;
    int m_nextDeal = 1;
    SecuritiesPast m_past;
};

} // namespace peers
