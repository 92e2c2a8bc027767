#pragma once

// One block of the block tree: a named group of securities, listed one by one
// (watch lists) or described by market classes ("100-0X0600": every security
// of market 100 whose type word is 0x0600). Owned by its parent block.

#include <memory>
#include <string>
#include <vector>

#include "engine/Stock.h"

class CBlockImpl {
public:
    // What a block allows, as flag bits.
    static constexpr int kAddStocks = 1;        // add stocks, replace the list
    static constexpr int kDeleteStocks = 2;     // delete and clear stocks
    static constexpr int kAddBlocks = 4;        // add sub-blocks
    static constexpr int kRenameBlocks = 16;    // rename sub-blocks through this block's handle
    static constexpr int kDeletable = 32;       // may be deleted by its parent
    static constexpr int kAllFlags = 63;        // what new blocks get

    int m_flags = 0;
    std::string m_key;          // keyboard-spirit key
    std::string m_sortKey;
    std::string m_sumKey;
    int m_classType = 0;
    std::vector<CStock> m_stocks;
    bool m_sortedValid = false;
    std::vector<CStock> m_sortedStocks;
    std::vector<std::unique_ptr<CBlockImpl>> m_children;
    std::vector<std::string> m_marketClasses;
    std::string m_name;

    // This block or the first descendant of that name, depth first, each
    // block before its sub-blocks.
    CBlockImpl* Find(const std::string& name);
    // The stock list changed: the sorted copy must be made again.
    void StocksChanged() { m_sortedValid = false; }
};

// A market class split into its market id and type word.
struct TMarket_Type {
    BYTE market = 0;
    int32_t type = 0;
};
