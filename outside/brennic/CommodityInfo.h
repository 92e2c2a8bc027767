#pragma once

#include <string>

// One entry of the futures contract list: the commodity ("CL"), the contract
// ("1906"; the code is the two together, "CL1906") and a number the contract
// list carries with it, kept as given.
struct tagCommodityInfo {
    std::string commodity;
    std::string contract;
    int value = 0;
};
