/*
 * Gives access to a tree of named blocks of securities through light handles that find their
 * record in CBlockStore. Methods that need the record call Bind, which reuses the cached pointer
 * while the store's generation is unchanged and otherwise looks the block up by name. A block's
 * securities come from its own list or, while that is empty, from its market classes. Edits of the
 * list depend on the block's flags and call StocksChanged, since IsStockIn searches a sorted copy.
 */
#include "engine/Block.h"

#include <algorithm>
#include <cstdlib>

#include "engine/BlockStore.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteStore.h"
#include "engine/Stock.h"

namespace {

// Appends every security of the market classes that is in the market database.
void ExpandClasses(const CBlockImpl& block, std::vector<CStock>& stocks)
{
    // Class texts that do not parse and markets that are not found are skipped, as are entries
    // without a static record, whose type cannot be compared.
    for (const std::string& text : block.m_marketClasses) {
        TMarket_Type type;
        if (!CBlock::ParseMarketClass(text, type))
            continue;
        CMarketImpl* market = CQuoteStore::GetInstance().FindMarket(type.market);
        if (!market)
            continue;
        for (CStockImpl& entry : market->m_entries) {
            if (entry.m_static && entry.m_static->type.Get() == type.type)
                stocks.emplace_back(&entry);
        }
    }
}

// A non-empty list hides the market classes completely, even if none of its stocks is available.
// Children follow the block's own stocks, and a security found in several blocks appears several
// times.
void Expand(const CBlockImpl& block, std::vector<CStock>& stocks, bool recurse)
{
    if (!block.m_stocks.empty()) {
        for (const CStock& stock : block.m_stocks) {
            if (stock.IsAvailable())
                stocks.push_back(stock);
        }
    } else {
        ExpandClasses(block, stocks);
    }
    if (recurse) {
        for (const auto& child : block.m_children)
            Expand(*child, stocks, true);
    }
}

bool SameKey(const CStock& a, const CStock& b)
{
    return static_cast<const TStockKey&>(a) == static_cast<const TStockKey&>(b);
}

} // namespace

CBlock::CBlock(CBlockImpl* record)
    : m_name(record ? record->m_name : std::string())
    , m_record(record)
    , m_generation(CBlockStore::GetInstance().GetGeneration())
{
}

CBlock& CBlock::operator=(const CBlock& other)
{
    m_name = other.m_name;
    m_record = other.m_record;
    m_generation = other.m_generation;
    m_watchList = other.m_watchList;
    return *this;
}

CBlock CBlock::WatchList(const std::string& name)
{
    CBlock list(name);
    list.m_watchList = true;
    return list;
}

// A pointer counts only under the generation it was found in. If a handle was bound at generation
// 7 and DelBlock raises it to 8, the next call searches by name instead of using the old pointer.
// A failed search is repeated on each call, as null is never taken as cached.
CBlockImpl* CBlock::Bind() const
{
    CBlockStore& store = CBlockStore::GetInstance();
    if (m_record && m_generation == store.GetGeneration())
        return m_record;
    m_generation = store.GetGeneration();
    m_record = m_watchList ? store.FindWatchList(m_name) : store.Find(m_name);
    return m_record;
}

// The market is decimal and the type hexadecimal: "1-10" gives market 1 and type 16. Both sides of
// the first dash must have text; otherwise the result is false and `type` is left untouched.
bool CBlock::ParseMarketClass(const std::string& text, TMarket_Type& type)
{
    size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= text.size())
        return false;
    type.market = BYTE(atoi(text.substr(0, dash).c_str()));
    type.type = int32_t(strtol(text.c_str() + dash + 1, nullptr, 16));
    return true;
}

BOOL CBlock::IsAvailable() const
{
    return Bind() != nullptr;
}

int CBlock::GetType() const
{
    CBlockImpl* block = Bind();
    return block ? block->m_classType : 0;
}

std::string CBlock::GetSpiritKey() const
{
    CBlockImpl* block = Bind();
    return block ? block->m_key : std::string();
}

// After a Rename this is the block's former name.
std::string CBlock::GetSumKey() const
{
    CBlockImpl* block = Bind();
    return block ? block->m_sumKey : std::string();
}

BOOL CBlock::SetSpiritKey(const std::string& key)
{
    CBlockImpl* block = Bind();
    if (!block)
        return FALSE;
    block->m_key = key;
    return TRUE;
}

BOOL CBlock::GetBlockList(std::vector<CBlock>& blocks) const
{
    blocks.clear();
    if (CBlockImpl* block = Bind()) {
        for (const auto& child : block->m_children)
            blocks.push_back(CBlock(child.get()));
    }
    return TRUE;
}

// Appends without clearing, because the recursion shares `blocks`. For a block holding leaf B and
// group C with leaf D, a call with a null parent gives B with an empty parent name and D with
// parent C; C itself is left out.
BOOL CBlock::GetAllLeafBlockList(CBlock* parent, std::vector<CBlock>& blocks) const
{
    CBlockImpl* block = Bind();
    if (!block)
        return TRUE;
    for (const auto& child : block->m_children) {
        CBlock handle(child.get());
        if (child->m_children.empty()) {
            handle.m_parentName = parent ? parent->m_name : std::string();
            blocks.push_back(handle);
        } else {
            handle.GetAllLeafBlockList(&handle, blocks);
        }
    }
    return TRUE;
}

// Lists a group before its descendants: the same tree gives B, C, D.
BOOL CBlock::GetAllBlockList(CBlock* parent, std::vector<CBlock>& blocks) const
{
    CBlockImpl* block = Bind();
    if (!block)
        return TRUE;
    for (const auto& child : block->m_children) {
        CBlock handle(child.get());
        handle.m_parentName = parent ? parent->m_name : std::string();
        blocks.push_back(handle);
        if (!child->m_children.empty())
            handle.GetAllBlockList(&handle, blocks);
    }
    return TRUE;
}

BOOL CBlock::GetStockList(std::vector<CStock>& stocks, int recurse) const
{
    stocks.clear();
    CBlockImpl* block = Bind();
    if (!block)
        return FALSE;
    Expand(*block, stocks, recurse != 0);
    return TRUE;
}

// Builds the whole list to count it, which for a block of market classes means walking those
// markets. Child blocks are not counted.
int CBlock::GetStockCount() const
{
    std::vector<CStock> stocks;
    GetStockList(stocks, 0);
    return int(stocks.size());
}

// Looks only at the tree: a block without children answers true even when its list is empty, and
// so does a handle that finds no block.
BOOL CBlock::BeHasStock() const
{
    CBlockImpl* block = Bind();
    return !block || block->m_children.empty();
}

BOOL CBlock::IsStockIn(const CStock& stock) const
{
    CBlockImpl* block = Bind();
    if (!block)
        return FALSE;
    // Once filled, the list is what Expand uses for this block too, in place of the classes. If
    // the expansion finds nothing, the next call tries again.
    if (block->m_stocks.empty()) {
        // A block of market classes keeps its expansion from now on.
        ExpandClasses(*block, block->m_stocks);
        block->StocksChanged();
        if (block->m_stocks.empty())
            return FALSE;
    }
    if (!block->m_sortedValid) {
        // Sorting a copy keeps the order of m_stocks. The sort and the search below must compare
        // by the same key.
        block->m_sortedStocks = block->m_stocks;
        std::sort(block->m_sortedStocks.begin(), block->m_sortedStocks.end(),
            [](const CStock& a, const CStock& b) { return static_cast<const TStockKey&>(a) < b; });
        block->m_sortedValid = true;
    }
    return std::binary_search(block->m_sortedStocks.begin(), block->m_sortedStocks.end(), stock,
        [](const CStock& a, const CStock& b) { return static_cast<const TStockKey&>(a) < b; });
}

// Adding a stock that is already listed moves it to the end: A, B, C plus A becomes B, C, A.
BOOL CBlock::AddStock(CStock& stock)
{
    CBlockImpl* block = Bind();
    if (!block || !(block->m_flags & CBlockImpl::kAddStocks))
        return FALSE;
    std::erase_if(block->m_stocks, [&](const CStock& s) { return SameKey(s, stock); });
    block->m_stocks.push_back(stock);
    block->StocksChanged();
    return TRUE;
}

BOOL CBlock::DelStock(CStock& stock)
{
    CBlockImpl* block = Bind();
    if (!block || !(block->m_flags & CBlockImpl::kDeleteStocks))
        return FALSE;
    auto found = std::find_if(block->m_stocks.begin(), block->m_stocks.end(),
        [&](const CStock& s) { return SameKey(s, stock); });
    // `found` is used after this call, so StocksChanged must not alter m_stocks itself.
    block->StocksChanged();
    if (found == block->m_stocks.end())
        return FALSE;
    block->m_stocks.erase(found);
    return TRUE;
}

// A block that also has market classes goes back to them, since its list is empty again.
BOOL CBlock::ClearStock()
{
    CBlockImpl* block = Bind();
    if (!block || !(block->m_flags & CBlockImpl::kDeleteStocks))
        return FALSE;
    block->m_stocks.clear();
    block->StocksChanged();
    return TRUE;
}

BOOL CBlock::SetStockList(std::vector<CStock>& stocks)
{
    CBlockImpl* block = Bind();
    if (!block || !(block->m_flags & CBlockImpl::kAddStocks))
        return FALSE;
    block->m_stocks = stocks;
    block->StocksChanged();
    return TRUE;
}

int CBlock::AddBlock(const std::string& name)
{
    CBlockStore& store = CBlockStore::GetInstance();
    store.RaiseGeneration();
    return store.AddBlock(Bind(), name) ? 1 : 0;
}

BOOL CBlock::DelBlock(const std::string& name)
{
    // Raised before the erase, so handles still holding the child's pointer search by name instead
    // of following it.
    CBlockStore::GetInstance().RaiseGeneration();
    CBlockImpl* block = Bind();
    if (!block)
        return FALSE;
    auto found = std::find_if(block->m_children.begin(), block->m_children.end(), [&](const auto& child) {
        return child->m_name == name && (child->m_flags & CBlockImpl::kDeletable);
    });
    if (found == block->m_children.end())
        return FALSE;
    block->m_children.erase(found);
    return TRUE;
}

// The flag is checked on this handle's block, but the block to rename is searched by name in the
// store and may not be this one. On success the handle refers to the renamed block.
BOOL CBlock::Rename(const std::string& newName, const std::string& oldName)
{
    CBlockImpl* block = Bind();
    if (!block || !(block->m_flags & CBlockImpl::kRenameBlocks))
        return FALSE;
    CBlockImpl* renamed = CBlockStore::GetInstance().Find(oldName);
    if (!renamed || renamed == block)
        return FALSE;
    renamed->m_name = newName;
    renamed->m_sumKey = oldName;
    m_name = newName;
    m_record = renamed;
    m_generation = CBlockStore::GetInstance().GetGeneration();
    return TRUE;
}

// Appends to `types`, and the result tells whether the vector holds anything, so pass it empty to
// learn about this block alone.
BOOL CBlock::GetMarketType(std::vector<TMarket_Type>& types) const
{
    CBlockImpl* block = Bind();
    if (!block)
        return FALSE;
    for (const std::string& text : block->m_marketClasses) {
        TMarket_Type type;
        if (ParseMarketClass(text, type))
            types.push_back(type);
    }
    return !types.empty();
}

BOOL CBlock::SaveDefineFile()
{
    return CBlockStore::GetInstance().SaveWatchFile();
}
