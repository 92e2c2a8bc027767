/*
 * Finds the futures groups in the block tree and lists each commodity under its first group.
 * Groups looks at most two levels down; its result feeds Commodities, which shortens each stock
 * code with CommodityOf. Nothing is kept here between calls, so each call asks the blocks again.
 */
#include "trade/futures/CommodityGroups.h"

#include "engine/Stock.h"

#include <algorithm>

namespace futures {

namespace {

// The month at the end of a contract code ("CL06").
constexpr size_t kMonthLength = 2;

bool IsGroup(const CBlock& block)
{
    return block.IsAvailable() && block.GetType() == CCommodityGroups::kGroupType;
}

} // namespace

const char* const CCommodityGroups::kFuturesBlock = "期货";

std::vector<CBlock> CCommodityGroups::Groups()
{
    std::vector<CBlock> groups;
    std::vector<CBlock> children;
    CBlock(kFuturesBlock).GetBlockList(children);
    for (const CBlock& child : children) {
        if (!child.IsAvailable())
            continue;
        if (child.GetType() == kGroupType) {
            groups.push_back(child);
            continue;
        }
        // A child of another type is looked through one level only; groups nested deeper are not
        // found.
        std::vector<CBlock> inner;
        child.GetBlockList(inner);
        for (const CBlock& block : inner)
            if (IsGroup(block))
                groups.push_back(block);
    }
    return groups;
}

std::vector<CCommodityGroups::TCommodity> CCommodityGroups::Commodities(const std::vector<CBlock>& groups)
{
    std::vector<TCommodity> commodities;
    for (const CBlock& group : groups) {
        std::vector<CStock> stocks;
        group.GetStockList(stocks);
        for (const CStock& stock : stocks) {
            std::string code = CommodityOf(stock.GetCode());
            if (code.empty())
                continue;
            // The search covers the commodities of all groups so far: with CL06 and CL07 in one
            // group and CL08 in a later one, CL is added once, under the first.
            const bool known = std::any_of(commodities.begin(), commodities.end(),
                                           [&code](const TCommodity& c) { return c.code == code; });
            if (!known)
                commodities.push_back({group.GetName(), code});
        }
    }
    return commodities;
}

std::string CCommodityGroups::CommodityOf(const std::string& contract)
{
    // Also keeps the subtraction below from wrapping round, since size() is unsigned.
    if (contract.size() <= kMonthLength)
        return std::string();
    return contract.substr(0, contract.size() - kMonthLength);
}

} // namespace futures
