#pragma once

#include <string>

// The trade windows' dictionary: wire codes to the texts users see. A code
// the dictionary does not know comes back unchanged, so a new code shows as
// itself instead of vanishing.
class CJyDict {
public:
    // Futures.
    // "USD" 美元, "HKD" 港币, "CNY" 人民币, "Base" 基币 and the other common
    // currencies.
    static std::string GetFCcyName(const std::string& code);
    // An order state code (see WireCodes.h) as its text.
    static std::string GetFOrderStatus(const std::string& code);
    // "B" 买, "S" 卖.
    static std::string GetFOrderSide(const std::string& code);
    // "O" 开, "C" 平.
    static std::string GetFPositionEffect(const std::string& code);
    // A wire date-time ("20190604102030", "190604102030",
    // "2019-06-04 10:20:30", or only "102030" for the time) as "10:20:30"
    // (format 0) or "2019-06-04 10:20:30" (format 1); "" when it cannot be
    // read or the format is neither.
    static std::string GetFFormatTime(const std::string& text, int format);

    // Stock and Hong Kong (the tables are CStockDict's; see there).
    // "Buy"/"Sell" as "证券买入"/"证券卖出".
    static std::string GetOrderSide(const std::string& side);
    // "ELO" ... "SLO" as "增强限价盘" ... "特别限价盘".
    static std::string GetOrderType(const std::string& type);
    // A trade-type code 0-9 (even a buy, odd a sell) as the wire's side and
    // order type.
    static std::string GetTradeSide(int tradeType);
    static std::string GetTradeType(int tradeType);
    // Quote market id ('H', 1, 0, '9') → wire market ("hk", "sz", "sh", "us").
    static std::string GetMarketCode(int marketId);
    // Wire market → "港股", "深股通", "沪股通", "美国股", and back; the id.
    static std::string GetMarketName(const std::string& market);
    static std::string GetMarketNameEx(const std::string& name);
    static char GetMarketId(const std::string& market);
    static std::string GetCcyName(const std::string& currency);
    static std::string GetOrderStatus(const std::string& status);
    static std::string GetPurchaseType(const std::string& type);
    static std::string GetPurchaseStatus(const std::string& status);
    // The Hong Kong price step from `price` up (nonzero) or down.
    static double GetPriceUnit(double price, int up);
    // The whole part of a number text grouped by threes with `separator`.
    static std::string ToFormat(const std::string& number, char separator);

    // The class of the screen's shape, 0-8: 1 4:3, 2 5:4, 3 16:9, 4 16:10,
    // 5 3:2, 6 21:9, 7 32:9, 8 upright (taller than wide); 0 any other.
    static int GetSystemMetricsEx();
    // The same for a given size.
    static int ScreenClass(int cx, int cy);
};
