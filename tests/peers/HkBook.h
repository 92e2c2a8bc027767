#pragma once

#include "tests/peers/QuoteMarket.h"
#include "tests/peers/TradeBook.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace peers {

// The Hong Kong style securities accounts (type 2, "DXR/") of the test trade
// server: funds per currency, holdings, today's orders and deals, order
// details, history, cash and stock movements and IPO lists, all sixteen
// commands answered with every value a string and no pushes. An order that
// crosses the quote fills at once (a buy at or above the best ask at the
// ask, a sell at or below the best bid at the bid, an at-auction order at
// the last price); any other rests until changed or cancelled.
class HkBook : public TradeBook {
public:
    // The quote of a security by its wire market ("hk", "sz", "sh", "us").
    using QuoteSource = std::function<bool(const std::string& market, const std::string& code, PeerQuote&)>;

    struct AccountSetup {
        std::string id;
        std::string password;   // as typed; type 2 sends it plain
        std::string clientName; // GBK
        std::string accountType; // "1" cash, "2" credit
    };

    // Seeded rows of the history, movement and IPO answers (test data for
    // the local server only). A deal of an earlier day; today's deals come
    // from the orders that filled.
    struct DealSeed {
        std::string time; // "yyyymmddhhmmss"
        std::string market, code, name, side, ccy, orderId;
        double price = 0;
        long long qty = 0;
    };
    // A movement in (positive) or out (negative or zero), as the server
    // writes its number.
    struct CashMoveSeed {
        std::string date, currency, amount, remarks;
    };
    struct StockMoveSeed {
        std::string date, market, code, name, qty;
    };
    // An offer, listed when its application day is inside the range.
    struct OfferSeed {
        std::string code, name, price, financing, appDate, tradeDate, deadline, currency;
    };
    struct ApplicationSeed {
        std::string code, number, type, quantity, payable, financePercent, status, dateTime;
    };

    explicit HkBook(QuoteSource quotes);
    ~HkBook() override;

    // "H20001"/"hkcash1" (港股现金户, cash) and "H20002"/"hkcredit2"
    // (港股信用户, credit). Test data for the local server only.
    static std::vector<AccountSetup> SampleAccounts();
    void AddAccount(const AccountSetup& setup);
    // Seeds for an account already added; before the server starts.
    void SeedDeal(const std::string& account, const DealSeed& deal);
    void SeedCashMove(const std::string& account, const CashMoveSeed& move);
    void SeedStockMove(const std::string& account, const StockMoveSeed& move);
    void SeedOffer(const std::string& account, const OfferSeed& offer);
    void SeedApplication(const std::string& account, const ApplicationSeed& application);
    // Clears every seeded deal, movement, offer and application (the
    // sample ones too).
    void ClearSeeds(const std::string& account);
    // A fixed clock for order time stamps ("yyyymmddhhmmss"; empty: now).
    void SetClock(const std::string& stamp);

    std::string Prefix() const override;
    bool HasAccount(const std::string& id) const override;
    bool CheckPassword(const std::string& id, const std::string& passwordAsSent) const override;
    std::string ClientName(const std::string& id) const override;
    std::string AccountType(const std::string& id) const override;
    bool Serve(const std::string& account, const std::string& word, const std::string& body, Reply& reply) override;

private:
    struct Currency {
        std::string code;
        double rate = 1, open = 0, available = 0, onHold = 0, todayBuy = 0, todaySell = 0, cashMov = 0;
    };
    struct Holding {
        std::string market, code, name, ccy;
        long long qty = 0, t1 = 0, t2 = 0, onHold = 0, freeze = 0, dtdc = 0;
        double avgPrice = 0, prevClose = 0;
    };
    // One step of an order's life as Details tells it: booked, filled,
    // changed or cancelled, with the order's state after it.
    struct Detail {
        std::string dateTime, status;
        double price = 0;
        long long qty = 0, filled = 0, outstanding = 0;
    };
    struct Order {
        std::string id, dateTime, market, code, name, side, type, status, ccy, message;
        double price = 0, avgPrice = 0;
        long long qty = 0, filled = 0;
    };
    struct Account {
        AccountSetup setup;
        std::vector<Currency> currencies;
        std::vector<Holding> holdings;
        std::vector<Order> orders;
        std::vector<Order> history;
        std::vector<DealSeed> deals;
        std::vector<CashMoveSeed> cashMoves;
        std::vector<StockMoveSeed> stockMoves;
        std::vector<OfferSeed> offers;
        std::vector<ApplicationSeed> applications;
        int nextOrder = 1;
        // The steps of each order booked today, by order id.
        std::map<std::string, std::vector<Detail>> details;
    };
    class Args;

    void Place(Account& a, Args& in, Reply& out);
    void Change(Account& a, Args& in, Reply& out, bool cancel);
    void Modify(Account& a, Args& in, Reply& out);
    std::string MaxQty(Account& a, Args& in);
    void TryFill(Account& a, Order& o);
    void Hold(Account& a, const Order& o, int sign);
    std::string Lists(Account& a, const std::string& word, Args& in, bool& known);
    // The history, movement and IPO answers (HkBookHistory.cpp); false for
    // any other word.
    static bool IsHistoryWord(const std::string& word);
    static void SeedSamples(Account& a);
    std::string HistoryAnswer(const Account& a, const std::string& word, const std::string& begin,
                              const std::string& end) const;
    std::string DealRow(const DealSeed& deal) const;
    Currency* CurrencyOf(Account& a, const std::string& market);
    Holding* HoldingOf(Account& a, const std::string& market, const std::string& code);
    std::string OrderRow(const Account& a, const Order& o) const;
    // Order details: each booked order keeps its steps.
    void NoteDetail(Account& a, const Order& o, double price) const;
    std::string Details(const Account& a, const std::string& orderId) const;
    std::string Now() const;
    static std::string Success(const std::string& body);
    static std::string Failure(const std::string& message);

    QuoteSource m_quotes;
    std::map<std::string, Account> m_accounts;
    std::string m_clock;
};

} // namespace peers
