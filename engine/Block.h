#pragma once

// The handle of a block of the block tree, copied by value: it names the block
// and finds it again whenever the block store's generation has moved. The
// empty name is the root.

#include <string>
#include <vector>

#include "engine/BlockImpl.h"
#include "platform/core/Types.h"

class CStock;

class CBlock {
public:
    CBlock() = default;
    explicit CBlock(const std::string& name) : m_name(name) { }
    CBlock(const CBlock&) = default;
    // Copies name, record and generation (and whether the name is a watch
    // list's); the parent name stays.
    CBlock& operator=(const CBlock& other);

    // The handle of the watch list of that name: a sub-block of "自选",
    // never a block elsewhere in the tree that shares the name (the
    // first-run import makes lists such as 期货 or 港交所, named like
    // market blocks).
    static CBlock WatchList(const std::string& name);

    bool operator==(const CBlock& other) const { return m_name == other.m_name; }
    bool operator<(const CBlock& other) const { return m_name < other.m_name; }

    BOOL IsAvailable() const;
    const std::string& GetName() const { return m_name; }
    const std::string& GetParentName() const { return m_parentName; }
    int GetType() const;
    std::string GetSpiritKey() const;
    std::string GetSumKey() const;
    BOOL SetSpiritKey(const std::string& key);

    BOOL GetBlockList(std::vector<CBlock>& blocks) const;
    BOOL GetAllLeafBlockList(CBlock* parent, std::vector<CBlock>& blocks) const;
    BOOL GetAllBlockList(CBlock* parent, std::vector<CBlock>& blocks) const;
    // The securities of the block that exist in the market database; with
    // `recurse`, those of every sub-block follow.
    BOOL GetStockList(std::vector<CStock>& stocks, int recurse = 0) const;
    int GetStockCount() const;
    BOOL BeHasStock() const;
    BOOL IsStockIn(const CStock& stock) const;

    BOOL AddStock(CStock& stock);
    BOOL DelStock(CStock& stock);
    BOOL ClearStock();
    BOOL SetStockList(std::vector<CStock>& stocks);

    int AddBlock(const std::string& name);
    BOOL DelBlock(const std::string& name);
    BOOL Rename(const std::string& newName, const std::string& oldName);
    BOOL GetMarketType(std::vector<TMarket_Type>& types) const;

    BOOL SaveDefineFile();
    BOOL ReloadUserStock() { return TRUE; }

    // The bound record, or null when no block has the name.
    CBlockImpl* Bind() const;

    // Splits a market class ("100-0X0600"); false when it has no dash inside.
    static bool ParseMarketClass(const std::string& text, TMarket_Type& type);

private:
    explicit CBlock(CBlockImpl* record);

    std::string m_name;
    mutable CBlockImpl* m_record = nullptr;
    std::string m_parentName;
    mutable int m_generation = 0;
    bool m_watchList = false; // the name is looked up among the watch lists only
};
