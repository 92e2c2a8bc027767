#pragma once

#include "tests/peers/FuturesContracts.h"
#include "tests/peers/TradeBook.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace peers {

// One futures account of the test trade server: funds per currency,
// positions as opened, today's orders and deals. It books orders against
// the prices it is shown and describes every change as the pushes the
// account's connections get. An order that crosses the quote fills at the
// best price, at most the volume shown there at a time: a large order fills
// in parts, the rest working until the next ticks take it. Not locked: the
// book's owner serializes.
class FuturesAccount {
public:
    using Push = TradeBook::Push;
    // The live quote of a contract: false when none is known.
    using QuoteSource = std::function<bool(const FuturesContract&, PeerQuote&)>;

    struct Currency {
        std::string code;     // "USD"
        double rate = 1;      // into the base currency
        double initial = 0;
        double fees = 0, closeProfit = 0;
    };
    struct Position {
        const FuturesContract* contract = nullptr;
        std::string direct;   // "B" long, "S" short
        double price = 0;
        int vol = 0, frozen = 0;
        std::string openTime;
    };
    struct Order {
        std::string id, systemNo;
        const FuturesContract* contract = nullptr;
        std::string type, direct, offset, price, insertTime, state, errorText, remark;
        int vol = 0, matchVol = 0, frozen = 0;   // frozen: lots of the opposite side this close holds
        int closeLots = 0;      // of vol, the lots that close a position; they fill first, the rest opens
        double limit = 0;       // a limit order's price
        double matchAmount = 0; // price times lots over its fills, for the average
        std::string matchPrice;
    };
    struct Deal {
        const FuturesContract* contract = nullptr;
        std::string direct, offset, systemNo, matchNo, orderId, time, openTime;
        double price = 0, fee = 0, closeProfit = 0, openPrice = 0;
        int vol = 0;
    };
    // What an order asks for, already checked for form.
    struct Ticket {
        const FuturesContract* contract = nullptr;
        std::string type;     // "1" market, "2" limit
        std::string direct, offset;
        std::string price;    // a number or "OverPriced"; ignored for market orders
        int vol = 0;
        std::string remark;   // what placed it, when not the user: a fired condition or stop
    };
    // An account push of the market's own: a risk warning ("push_warn").
    static constexpr uint8_t kWarnPush = 4;
    // The margin, in percent of the equity, at which the account is warned.
    static constexpr double kWarnPercent = 80;

    FuturesAccount(std::string id, std::string passwordDigest, std::string clientName, QuoteSource quotes);

    const std::string& Id() const { return m_id; }
    const std::string& PasswordDigest() const { return m_password; }
    void SetPasswordDigest(const std::string& digest) { m_password = digest; }
    const std::string& ClientName() const { return m_clientName; }
    // The base currency's row is computed from these; the rate of the base
    // currency itself is 1.
    void AddCurrency(const std::string& code, double rate, double initial);
    // The CFD family's rows: an order's type in the CFD codes ("1" limit,
    // "2" market) and its number as "OrderNo"; deals without "SystemNo" and
    // "AddOne". Tickets keep the futures codes either way.
    void SetCfdRows(bool cfd) { m_cfdRows = cfd; }
    // The number a CFD cancel names besides the id; empty when no such order.
    std::string OrderNumber(const std::string& orderId) const;
    // Over-price ticks per commodity: buy, sell (absolute); 1 each by default.
    void SetOverPriceTicks(const std::string& commodity, int buyTicks, int sellTicks);
    void ResetOverPriceTicks() { m_overPrice.clear(); }

    // Books a new order: fills it at once, as far as the quote's volume
    // goes, when it crosses the quote; the rest works. Returns its id.
    // Pushes: the order, its deals, its state after them and the funds of
    // its currency, as far as they changed.
    std::string Place(const Ticket& ticket, std::vector<Push>& pushes);
    // Cancels a working order; false (nothing changed) when there is none
    // such or it is over. It ends in "9" also when partly filled (its
    // matched volume tells the part): the client gives a close order's
    // lots back only on the states that end an order, 9, A and B.
    bool Cancel(const std::string& orderId, std::vector<Push>& pushes);
    // The market moved: every working order that crosses the quote now
    // fills as far as the volume at the best price goes (one volume per
    // contract and side, shared in time order).
    void WorkOrders(std::vector<Push>& pushes);
    // Funds of every currency whose figures moved since they were last
    // pushed (the position profit follows the quote), and a risk warning
    // when a currency's margin reaches kWarnPercent of its equity.
    void FollowQuotes(std::vector<Push>& pushes);
    // The trading day closed: the exchange cancels every working order ("9").
    void ExpireOrders(std::vector<Push>& pushes);
    // Every n-th order from now on (0: none) is refused by the exchange:
    // pushed in state "A" with the text as its ErrorText.
    void SetRejectEvery(int n, const std::string& text);
    // The lots of a contract held in a direction ("B" long).
    int Held(const FuturesContract& contract, const std::string& direct) const;
    // The lots an order of the side may close: those no working close holds.
    int Closable(const FuturesContract& contract, const std::string& closingDirect) const;

    // Answer bodies of the queries, with every value as a string.
    std::string MoneyBody() const;
    std::string OrderBody() const;
    std::string MatchBody() const;
    std::string HoldBody() const;
    std::string MaxQtyBody(const FuturesContract& contract) const;
    std::string QuoteBody(const FuturesContract& contract) const;
    // Settlement rows; the date "YYYYMMDD", type "0" daily, "1" monthly.
    // Today's (this month's) statement is the book as it stands; a day
    // before holds the funds brought into today, no deals, no positions; a
    // later day has none.
    std::string SettMoneyBody(const std::string& date, const std::string& type) const;
    std::string SettDealBody(const std::string& date, const std::string& type) const;
    std::string SettPositionBody(const std::string& date, const std::string& type) const;

    // Whether a text is a whole positive decimal number.
    static bool ParsePrice(const std::string& text, double& out);
    // The current local time in the wire's form.
    static std::string Now();
    bool QuoteOf(const FuturesContract& contract, PeerQuote& quote) const;

private:
    struct Funds {
        double balance = 0, deposit = 0, frozenDeposit = 0, frozenFee = 0, positionProfit = 0, fee = 0,
               closeProfit = 0, initial = 0;
        double Equity() const { return balance + positionProfit; }
        double Available() const { return Equity() - deposit - frozenDeposit - frozenFee; }
    };

    Funds FundsOf(const Currency& c) const;
    Funds BaseFunds() const;
    Currency* CurrencyOf(const FuturesContract& contract);
    int Openable(const FuturesContract& contract) const;
    double CrossPrice(const Order& order, const PeerQuote& quote) const;
    void Work(Order& order, const PeerQuote& quote, int& depth, std::vector<Push>& pushes);
    void Fill(Order& order, int lots, double price, std::vector<Push>& pushes);
    // Books one deal of the order; returns the lots of a close that found
    // nothing left to close.
    int BookDeal(const Order& order, const std::string& offset, int lots, double price, std::vector<Push>& pushes);
    void Refuse(Order& order, const std::string& why, std::vector<Push>& pushes);
    void End(Order& order, const char* over, std::vector<Push>& pushes);
    void FreezeRest(Order& order);
    void Release(Order& order, int lots);
    bool Covers(const std::string& date, const std::string& type, const std::string& stamp) const;
    // A day (or month) before today's, which has its statement.
    bool Settled(const std::string& date, const std::string& type) const;

    std::string OrderRow(const Order& o) const;
    std::string DealRow(const Deal& d, bool withFee) const;
    std::string MoneyPush(const Currency& c) const;
    void PushMoney(const Currency& c, std::vector<Push>& pushes);

    std::string m_id, m_password, m_clientName;
    QuoteSource m_quotes;
    std::vector<Currency> m_currencies;
    std::vector<Position> m_positions;
    std::vector<Order> m_orders;
    std::vector<Deal> m_deals;
    std::map<std::string, std::pair<int, int>> m_overPrice;
    std::map<std::string, std::string> m_lastMoney;   // by currency: the funds push last sent
    std::map<std::string, bool> m_warned;             // by currency: at the risk line since the last warning
    int m_nextOrder = 1, m_nextDeal = 1;
    int m_rejectEvery = 0, m_placed = 0;
    std::string m_rejectText;
    bool m_cfdRows = false;
};

} // namespace peers
