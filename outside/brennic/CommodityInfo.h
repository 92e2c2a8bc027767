#pragma once

#include <string>

// One entry of the futures contract list: the commodity ("CL"), the contract
// ("CL1906") and the contract's multiplier or year as its user sets it.
struct tagCommodityInfo {
    std::string commodity;
    std::string contract;
    int value = 0;
};
