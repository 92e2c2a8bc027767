// CStock: the security's place in the block tree.

#include "engine/Stock.h"

#include "engine/Block.h"
#include "platform/core/Str.h"

namespace {

// Blocks the quote modules fill with industries, sectors and regions.
constexpr const char* kIndustryBlock = "行业";
constexpr const char* kSectorBlock = "板块";

} // namespace

// The first available industry holding the security wins, in list order. With a result of 0
// `block` is left as it was.
int CStock::GetHangyeClass(CBlock& block) const
{
    std::vector<CBlock> industries;
    CBlock(kIndustryBlock).GetBlockList(industries);
    for (const CBlock& industry : industries) {
        if (industry.IsAvailable() && industry.IsStockIn(*this)) {
            block = industry;
            return 1;
        }
    }
    return 0;
}

// The sectors lie two levels down, inside the groups. The result is 1 even when the list stays
// empty.
int CStock::GetClass(std::vector<CBlock>& blocks) const
{
    blocks.clear();
    std::vector<CBlock> groups;
    CBlock(kSectorBlock).GetBlockList(groups);
    for (const CBlock& group : groups) {
        std::vector<CBlock> sectors;
        group.GetBlockList(sectors);
        for (const CBlock& sector : sectors) {
            if (sector.IsAvailable() && sector.IsStockIn(*this))
                blocks.push_back(sector);
        }
    }
    return 1;
}

// Adds to what `blocks` already holds, unlike GetClass, and returns 1 if the list is not empty
// afterwards.
int CStock::GetAffiliatedBlock(std::vector<CBlock>& blocks) const
{
    std::vector<CBlock> groups;
    CBlock(kSectorBlock).GetBlockList(groups);
    for (const CBlock& group : groups) {
        std::vector<CBlock> sectors;
        group.GetBlockList(sectors);
        for (const CBlock& sector : sectors) {
            // Sectors with 行业 in their name are left out.
            if (core::str::Find(sector.GetName(), kIndustryBlock) < 0 && sector.IsStockIn(*this))
                blocks.push_back(sector);
        }
    }
    return blocks.empty() ? 0 : 1;
}

// All stocks of the security's industry. If none is found, `industry` stays a default block and
// its availability is the result.
int CStock::GetAffiliatedHangye(std::vector<CStock>& stocks) const
{
    CBlock industry;
    GetHangyeClass(industry);
    stocks.clear();
    industry.GetStockList(stocks, 0);
    return industry.IsAvailable();
}
