#pragma once

#include <string>

// The dictionary's stock and Hong Kong entries: the servers' codes (see
// WireCodes.h) to the texts the pages show, and back. A code the tables do
// not know comes back unchanged unless a function says otherwise.
class CStockDict {
public:
    // "Buy"/"Sell" to "证券买入"/"证券卖出"; empty stays empty.
    static std::string GetOrderSide(const std::string& side);
    // "ELO" ... "SLO" to "增强限价盘" ... "特别限价盘".
    static std::string GetOrderType(const std::string& type);
    // A trade-type code 0-9 to the wire texts: even a buy, odd a sell, half
    // the code the order type. Empty for a code out of range.
    static std::string GetTradeSide(int tradeType);
    static std::string GetTradeType(int tradeType);
    // A quote market id ('H', 1, 0, '9') to the wire market; empty for another.
    static std::string GetMarketCode(int marketId);
    // A wire market ("hk") to its name ("港股"), and a name back to the wire
    // market (empty for an unknown name).
    static std::string GetMarketName(const std::string& market);
    static std::string GetMarketNameEx(const std::string& name);
    // A wire market to the quote market id; kUnknownMarket for another.
    static char GetMarketId(const std::string& market);
    static std::string GetCcyName(const std::string& currency);
    static std::string GetOrderStatus(const std::string& status);
    static std::string GetPurchaseType(const std::string& type);
    static std::string GetPurchaseStatus(const std::string& status);
    // The Hong Kong price step from `price` up (nonzero) or down.
    static double GetPriceUnit(double price, int up);
    // A number text with its whole part grouped by threes with `separator`
    // ("-1234567.5" → "-1,234,567.5"); a text that is not a plain number
    // comes back unchanged.
    static std::string ToFormat(const std::string& number, char separator);

    // The market id of a market no table knows (as the quote store's own).
    static constexpr char kUnknownMarket = char(0xFF);
};
