#pragma once

#include <string>

class CStock;
class CTimeEx;

namespace tradecommon {

// The number and date texts both securities servers read in a request body,
// for the stock and the Hong Kong plug-ins alike.
class CStockWireText {
public:
    // A price as the servers read it: two decimals at price precision 2,
    // else three.
    static std::string PriceText(double price, long precision);
    // The price text of a price of `stock`; false, the text untouched, for a
    // price that is no finite number (such a request is not sent).
    static bool PriceText(const CStock& stock, double price, std::string& text);
    // A date as "yyyymmdd".
    static std::string DateText(const CTimeEx& date);
    // Names an order for the trader: "00700 买入 100股 380.000", the
    // order's id after a cancel's or a change's `action` word ("撤单 00700
    // 买入 100股 380.000 委托编号7").
    static std::string OrderName(const CStock& stock, int tradeType, int quantity, double price,
                                 const std::string& action = std::string(),
                                 const std::string& orderId = std::string());
};

} // namespace tradecommon
