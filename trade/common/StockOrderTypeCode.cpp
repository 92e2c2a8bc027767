#include "trade/common/StockOrderTypeCode.h"

namespace tradecommon {

int GetStockOrderTypeCode(const std::string& orderType, const std::string& side)
{
    int sell = 0;
    if (side == "证券卖出")
        sell = 1;
    else if (side != "证券买入")
        return -1;
    struct TypeCode {
        const char* text;
        int buyCode;
    };
    static constexpr TypeCode kCodes[] = {
        {"增强限价盘", 0}, {"竞价限价盘", 2}, {"竞价盘", 4}, {"限价盘", 6}, {"特别限价盘", 8},
    };
    for (const TypeCode& code : kCodes)
        if (orderType == code.text)
            return code.buyCode + sell;
    return sell; // an unknown type counts as 增强限价盘
}

} // namespace tradecommon
