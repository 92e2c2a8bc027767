#pragma once

#include <cstddef>
#include <string>

namespace futures {

// The plug-in's fixed lookup tables: commodity code to exchange name (for the
// market lookup of a contract's quotes), conditional-order state to text, and
// the commodity code and name table of the settings tabs.
class CFuturesTables {
public:
    struct TCommodity {
        const char* code;
        const char* name;
    };
    static constexpr size_t kCommodityCount = 37;

    // The exchange of the first row whose prefix begins the code ("CN" comes
    // before "C"); a code no row matches comes back unchanged.
    static std::string GetExchangeByCommodity(const std::string& code);
    // "未触发" for "0" ... "手动触发" for "4"; anything else unchanged.
    static std::string GetCondStateText(const std::string& state);
    // Whole-text lookups in the commodity table, first hit; a miss is empty.
    static std::string GetCommodityName(const std::string& code);
    static std::string GetCommodityCode(const std::string& name);
    // The table in its order.
    static const TCommodity* Commodities();

    // Texts of the order log's details; an unknown code gives an empty text.
    // "买多", "买平", "卖空", "卖平" from side ("B"/"S") and offset ("O"/"C").
    static std::string SideText(const std::string& side, const std::string& offset);
    // "买" for "B", "卖" for "S".
    static std::string BuySellText(const std::string& side);
    // "当日有效" for "0", "永久" for "1".
    static std::string ValidityText(const std::string& mode);
    // Price source of a price condition: "最新价", "买一价", "卖一价" for "1"-"3".
    static std::string PriceSourceText(const std::string& cond1);
    // ">=" for "1", "<=" for "2".
    static std::string CompareText(const std::string& cond2);
    // What a state change does: "开启" "0", "暂停" "3", "删除" "2", "立即下单" "4".
    static std::string CondActionText(const std::string& state);
};

} // namespace futures
