#pragma once

#include "tests/peers/QuoteMarket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace peers {

// One tradable futures contract of the sample set: what the quote server
// lists as a security and what the trade server needs to book it.
struct FuturesContract {
    std::string commodity;   // "CL"
    std::string name;        // GBK commodity name, "美原油"
    uint8_t market = 0;      // quote market id
    std::string exchange;    // GBK exchange name of the commodity table
    int32_t yearMonth = 0;   // 202701
    int multiplier = 1;      // contract value per price point
    double tick = 1;
    int decimals = 0;
    std::string currency;    // "USD", "HKD"
    double deposit = 0;      // margin per lot, in the currency
    double fee = 0;          // fee per lot and deal, in the currency
    double startPrice = 0;

    // "2701": the year's last two digits and the month.
    std::string Month() const;
    // The quote code, commodity plus two-digit month: "CL01".
    std::string Code() const;
    // The listed contract, commodity plus year and month: "CL2701".
    std::string Listed() const;
    // The security name: "美原油2701".
    std::string SecurityName() const;
    std::string Price(double value) const;   // with the contract's decimals
    // A quote's price as the exchange has it: the float of the quote
    // rounded to the contract's decimals.
    double Exact(float quoted) const;
};

// The sample futures markets: 港交所期货 (HSI, MHI), 纽约期货 (CL, NG),
// 纽约商品 (GC, SI) and 新加坡 (CN), each quoted in the month after the
// trade date's month.
class FuturesContracts {
public:
    static std::vector<FuturesContract> Sample(int32_t tradeDate);
    // The quote server's markets holding these contracts (type 0x0600).
    static std::vector<PeerMarket> Markets(const std::vector<FuturesContract>& contracts, int32_t tradeDate);
    // The contract a code names: the listed form ("CL2701") or the short
    // one ("CL01"); null when none.
    static const FuturesContract* Find(const std::vector<FuturesContract>& contracts, const std::string& code);
};

} // namespace peers
