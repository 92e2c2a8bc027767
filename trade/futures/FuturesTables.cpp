/*
 * Turns short codes into display texts, and commodity names back into codes, by scanning constant
 * arrays from the front. Two kinds of match are used: ByPrefix accepts a row that merely begins
 * the code and hands an unmatched code back, while Exact and the commodity lookups need the whole
 * text and give an empty string on a miss. The functions keep no state, so they can be called in
 * any order.
 */
#include "trade/futures/FuturesTables.h"

#include <cstring>

namespace futures {

namespace {

struct TPrefixRow {
    const char* prefix;
    const char* text;
};

// Searched in order; the first row whose prefix begins the code wins.
const TPrefixRow kExchanges[] = {
    {"HSI", "港交所期货"}, {"MHI", "港交所期货"},
    {"DAX", "德国商品期货"},
    {"CL", "纽约期货"}, {"NG", "纽约期货"}, {"QM", "纽约期货"},
    {"HG", "纽约商品"}, {"GC", "纽约商品"}, {"SI", "纽约商品"},
    {"BP", "芝加哥商业"}, {"JY", "芝加哥商业"}, {"EC", "芝加哥商业"}, {"AD", "芝加哥商业"},
    {"CD", "芝加哥商业"}, {"SF", "芝加哥商业"}, {"NE", "芝加哥商业"},
    {"ES", "CME指数"}, {"NQ", "CME指数"}, {"YM", "CME指数"},
    {"CN", "新加坡"},
    {"ZM", "芝加哥商品"}, {"ZL", "芝加哥商品"}, {"C", "芝加哥商品"}, {"S", "芝加哥商品"}, {"W", "芝加哥商品"},
};
// A new row has to raise this count. Its place matters too: "CL", "CD" and "CN" must stay ahead of
// "C", and "SI" and "SF" ahead of "S", or the one-letter row would take their codes.
static_assert(sizeof kExchanges / sizeof kExchanges[0] == 25);

const TPrefixRow kCondStates[] = {
    {"0", "未触发"}, {"1", "已触发"}, {"2", "删除"}, {"3", "暂停"}, {"4", "手动触发"},
};

const CFuturesTables::TCommodity kCommodities[] = {
    {"CUS", "美元兑人民币"}, {"GDU", "美元黄金"}, {"HHI", "H指"}, {"MCH", "小H指"},
    {"HSI", "恒指"}, {"MHI", "小恒指"}, {"CN", "A50"}, {"NK", "日经225指数"},
    {"HG", "美精铜"}, {"GC", "美黄金"}, {"SI", "美白银"}, {"BZ", "布兰特金融期货"},
    {"HO", "加热用燃油"}, {"CL", "美原油"}, {"NG", "天然气"}, {"PA", "美钯金"},
    {"PL", "美铂金"}, {"QG", "小天然气"}, {"QM", "小原油"}, {"RB", "无铅汽油"},
    {"BP", "英镑"}, {"JY", "日元"}, {"EC", "欧元"}, {"AD", "澳元"},
    {"CD", "加拿大元"}, {"SF", "瑞士法郎"}, {"NE", "新西兰元"}, {"ES", "小标普"},
    {"NQ", "小纳指"}, {"YM", "小道指"}, {"C", "美玉米"}, {"S", "美大豆"},
    {"ZM", "美豆粕"}, {"ZL", "美豆油"}, {"W", "美小麦"}, {"DAX", "德国DAX"},
    {"MDAX", "小德国DAX"},
};
// Callers of Commodities() get a bare pointer with no end marker, so kCommodityCount is their only
// bound and must equal the number of rows.
static_assert(sizeof kCommodities / sizeof kCommodities[0] == CFuturesTables::kCommodityCount);

template <size_t N>
std::string ByPrefix(const TPrefixRow (&rows)[N], const std::string& code)
{
    if (code.empty())
        return code;
    for (const TPrefixRow& row : rows) {
        // compare clamps to the length of the code, so a code shorter than the prefix never
        // matches: "H" does not hit "HSI", while "HSI2409" does.
        if (code.compare(0, std::strlen(row.prefix), row.prefix) == 0)
            return row.text;
    }
    return code;
}

} // namespace

std::string CFuturesTables::GetExchangeByCommodity(const std::string& code)
{
    return ByPrefix(kExchanges, code);
}

std::string CFuturesTables::GetCondStateText(const std::string& state)
{
    return ByPrefix(kCondStates, state);
}

std::string CFuturesTables::GetCommodityName(const std::string& code)
{
    for (const TCommodity& row : kCommodities) {
        if (code == row.code)
            return row.name;
    }
    return std::string();
}

std::string CFuturesTables::GetCommodityCode(const std::string& name)
{
    for (const TCommodity& row : kCommodities) {
        if (name == row.name)
            return row.code;
    }
    return std::string();
}

const CFuturesTables::TCommodity* CFuturesTables::Commodities()
{
    return kCommodities;
}

namespace {

template <size_t N>
std::string Exact(const TPrefixRow (&rows)[N], const std::string& code)
{
    for (const TPrefixRow& row : rows) {
        if (code == row.prefix)
            return row.text;
    }
    return std::string();
}

const TPrefixRow kSides[] = {{"BO", "买多"}, {"BC", "买平"}, {"SO", "卖空"}, {"SC", "卖平"}};
const TPrefixRow kBuySell[] = {{"B", "买"}, {"S", "卖"}};
const TPrefixRow kValidity[] = {{"0", "当日有效"}, {"1", "永久"}};
const TPrefixRow kPriceSources[] = {{"1", "最新价"}, {"2", "买一价"}, {"3", "卖一价"}};
const TPrefixRow kCompares[] = {{"1", ">="}, {"2", "<="}};
// The same state digit reads differently here and in kCondStates, because this table names the
// action and that one the resulting state: "0" is "开启" here and "未触发" there.
const TPrefixRow kCondActions[] = {{"0", "开启"}, {"3", "暂停"}, {"2", "删除"}, {"4", "立即下单"}};

} // namespace

std::string CFuturesTables::SideText(const std::string& side, const std::string& offset)
{
    // Without the length check a side of "BO" with an empty offset would join to a valid key. With
    // it only one character each gets through, so "S" and "C" become "SC" and give "卖平".
    if (side.size() != 1 || offset.size() != 1)
        return std::string();
    return Exact(kSides, side + offset);
}

std::string CFuturesTables::BuySellText(const std::string& side) { return Exact(kBuySell, side); }
std::string CFuturesTables::ValidityText(const std::string& mode) { return Exact(kValidity, mode); }
std::string CFuturesTables::PriceSourceText(const std::string& cond1) { return Exact(kPriceSources, cond1); }
std::string CFuturesTables::CompareText(const std::string& cond2) { return Exact(kCompares, cond2); }
std::string CFuturesTables::CondActionText(const std::string& state) { return Exact(kCondActions, state); }

} // namespace futures
