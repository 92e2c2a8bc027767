#pragma once

#include <map>
#include <string>
#include <vector>

namespace peers {

// What the stock sub-accounts' server keeps of earlier days: orders and deals
// of seeded days for the history queries (HisOrder, HisMatch) and one seeded
// settlement statement per account, day (type "0") or month (type "1") for
// SettMoney, SettDeal, SettPosition and SettInterest. Every value is a text,
// as the stock servers write them; stamps are "YYYYMMDDHHMMSS".
class SecuritiesPast {
public:
    struct HisOrder {
        std::string orderNo, market, code, name, type, side, price, qty, matchPrice, matchQty, status, insertTime,
            currency, remark;
    };
    struct HisDeal {
        std::string matchId, qty, market, orderNo, currency, side, code, name, time, price, fee, amount;
    };
    struct SettMoney {
        std::string currency, rate, balance, equity, preBalance, preEquity, available, closeProfit, positionProfit,
            fee, deposit, frozenFee, frozenDeposit, cashIn, cashOut, senior, inSenior, initialBalance, finalBalance;
    };
    struct SettDeal {
        std::string orderId, currency, dealTime, market, code, name, side, price, qty, turnover, fee, closeProfit, no,
            openTime, openPrice; // openTime empty: the deal opened a position
    };
    struct SettPosition {
        std::string market, code, name, currency, qty, price, settPrice, matchTime;
    };
    struct SettInterest {
        std::string date, senior, type, rate, currency, amount;
    };
    struct Statement {
        std::vector<SettMoney> money;
        std::vector<SettDeal> deals;
        std::vector<SettPosition> positions;
        std::vector<SettInterest> interest;
    };

    void AddOrder(const std::string& account, HisOrder order);
    void AddDeal(const std::string& account, HisDeal deal);
    // `date` is YYYYMMDD for a daily statement (type "0"), YYYYMM for a
    // monthly one (type "1").
    void SetStatement(const std::string& account, const std::string& type, const std::string& date,
                      Statement statement);

    // The rows of the seeded days and of `today` whose stamp's date lies in
    // begin..end (YYYYMMDD both), as "list" elements.
    std::vector<std::string> OrderRows(const std::string& account, const std::vector<HisOrder>& today,
                                       const std::string& begin, const std::string& end) const;
    std::vector<std::string> DealRows(const std::string& account, const std::vector<HisDeal>& today,
                                      const std::string& begin, const std::string& end) const;
    // The rows of one section ("SettMoney", "SettDeal", "SettPosition",
    // "SettInterest"); false when no statement was seeded for that date.
    bool StatementRows(const std::string& account, const std::string& word, const std::string& type,
                       const std::string& date, std::vector<std::string>& rows) const;

    // True for eight digits.
    static bool IsDate(const std::string& text);

private:
    struct Days {
        std::vector<HisOrder> orders;
        std::vector<HisDeal> deals;
        std::map<std::string, Statement> statements; // type + "/" + date
    };
    std::map<std::string, Days> m_accounts;
};

} // namespace peers
