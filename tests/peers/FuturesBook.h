#pragma once

#include "tests/peers/FuturesAccount.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/FuturesTriggers.h"
#include "tests/peers/TradeBook.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace peers {

// The futures sub-accounts (type 6, "DMR/Sub/") of the test trade server:
// queries, orders against the quote, password, quote and quantity lookups,
// settlement statements, conditional and stop-loss orders and the three
// settings pages. Each Tick() the market moved: working orders fill,
// conditions and stops whose price has come fire, funds follow the quotes.
//
// The same book serves the CFD sub-accounts (type 4, "DPR/Sub/") in the CFD
// form: orders name "commodity_no" (the instrument's quote code) and
// "contract_no" (its futures year, "202701"), or an empty "commodity_no"
// and the quote code as "contract_no" (the position list's closes), with
// three tabs before
// "order_type", "1" a limit and "2" a market order, no mode and no
// distances; a cancel names "order_id" and "order_no"; order rows carry
// "OrderNo", deals neither "SystemNo" nor "AddOne"; there are no
// conditional or stop-loss orders.
class FuturesBook : public TradeBook {
public:
    enum class Form { Futures, Cfd };
    struct CurrencySetup {
        std::string code;
        double rate = 1;      // into the base currency
        double initial = 0;
    };
    struct AccountSetup {
        std::string id;
        std::string password;     // as typed; the book keeps its MD5 digest
        std::string clientName;   // GBK
        std::vector<CurrencySetup> currencies;
    };

    FuturesBook(std::vector<FuturesContract> contracts, FuturesAccount::QuoteSource quotes, Form form = Form::Futures);
    ~FuturesBook() override;

    // Two accounts with funds in USD and HKD: "F80001"/"futures1" and
    // "F80002"/"futures2". Test data for the local server only.
    static std::vector<AccountSetup> SampleAccounts();
    // Two CFD accounts with funds in USD and HKD: "C70001"/"cfd1" and
    // "C70002"/"cfd2". Test data for the local server only.
    static std::vector<AccountSetup> SampleCfdAccounts();
    void AddAccount(const AccountSetup& setup);
    const std::vector<FuturesContract>& Contracts() const { return m_contracts; }
    // The lower-case hex MD5 digest a sub-account login sends.
    static std::string Md5Hex(const std::string& text);

    std::string Prefix() const override;
    bool HasAccount(const std::string& id) const override;
    bool CheckPassword(const std::string& id, const std::string& passwordAsSent) const override;
    std::string ClientName(const std::string& id) const override;
    bool Serve(const std::string& account, const std::string& word, const std::string& body, Reply& reply) override;
    void Tick(std::vector<AccountPush>& pushes) override;
    void EndOfDay(std::vector<AccountPush>& pushes) override;

    // Every n-th order of each account from now on (0: none) is refused by
    // the exchange: pushed in state "A" with kExchangeRefusal as its text.
    // Off by default; test_servers turns it on now and then.
    void SetRejectEvery(int n);
    static const char* const kExchangeRefusal;

private:
    struct AutoLoss {
        std::string commodity, side, loss1, loss2, loss3;
    };
    struct OverPrice {
        std::string commodity, loss1, loss2;
    };
    struct Account {
        std::unique_ptr<FuturesAccount> book;
        std::unique_ptr<FuturesTriggers> triggers;   // of the book above
        std::vector<AutoLoss> autoLoss;
        std::string priceType = "0";
        std::vector<OverPrice> overPrices;
    };
    class Args;
    using Handler = void (FuturesBook::*)(Account&, Args&, Reply&);

    void Orders(Account& a, Args& in, Reply& out);
    void CfdOrders(Account& a, Args& in, Reply& out);
    void Password(Account& a, Args& in, Reply& out);
    void Lookups(Account& a, Args& in, Reply& out);
    void Settlement(Account& a, Args& in, Reply& out);
    void Conditions(Account& a, Args& in, Reply& out);
    void ConditionState(Account& a, Args& in, Reply& out);
    void Stops(Account& a, Args& in, Reply& out);
    void Settings(Account& a, Args& in, Reply& out);
    void Queries(Account& a, Args& in, Reply& out);

    const FuturesContract* Contract(Args& in, const char* key);
    std::string ContractListBody(bool listed) const;
    // Runs the step on every account and collects its pushes.
    template <typename Step>
    void EachAccount(std::vector<AccountPush>& out, Step step);
    static std::string Success(const std::string& body = "{}");
    static std::string Failure(const std::string& message);

    std::vector<FuturesContract> m_contracts;
    FuturesAccount::QuoteSource m_quotes;
    Form m_form;
    std::map<std::string, Account> m_accounts;
    int m_rejectEvery = 0;
};

} // namespace peers
