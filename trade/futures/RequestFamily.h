#pragma once

#include <string>

namespace futures {

// What a plug-in's subscription, listener, query and password requests are
// called: the trade server kind they go to, the word their request names
// begin with ("期货" + "资金查询") and the prefix of the account keys their
// answers are kept under ("futures_" + "money"). The futures and CFD builds
// share one family; the stock plug-in builds the same requests with its own.
struct TRequestFamily {
    std::string kind;
    std::string namePrefix;
    std::string keyPrefix;

    std::string Name(const char* word) const { return namePrefix + word; }
    std::string Key(const char* word) const { return keyPrefix + word; }

    static const TRequestFamily& Futures();
    static const TRequestFamily& Stock();
};

} // namespace futures
