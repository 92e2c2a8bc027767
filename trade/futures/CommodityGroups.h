#pragma once

#include "engine/Block.h"

#include <string>
#include <vector>

namespace futures {

// The commodity groups of the settings tabs, from the quote database's
// "期货" block: each child block of the futures group type, or, for a child
// of another type, each of its own children of that type, in the order
// found. A commodity is a contract's code without its last two characters
// (the month), and belongs to the first group that lists it.
class CCommodityGroups {
public:
    static constexpr int kGroupType = 0x0600; // block type of a futures group
    static const char* const kFuturesBlock;   // "期货"

    struct TCommodity {
        std::string group;
        std::string code;
    };

    static std::vector<CBlock> Groups();
    // Each commodity once, grouped in the order of the groups.
    static std::vector<TCommodity> Commodities(const std::vector<CBlock>& groups);
    // "CL06" gives "CL"; a code of two characters or fewer gives "".
    static std::string CommodityOf(const std::string& contract);
};

} // namespace futures
