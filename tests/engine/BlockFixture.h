#pragma once

// The market database fixture with a fresh block tree whose files live in the
// same temporary folders.

#include "engine/Block.h"
#include "engine/BlockStore.h"
#include "tests/engine/MarketFixture.h"

class BlockFixture : public MarketFixture {
protected:
    void SetUp() override
    {
        MarketFixture::SetUp();
        Blocks().Reset();
        Blocks().SetFolders(m_dataDir, m_configDir);
    }
    void TearDown() override
    {
        Blocks().Reset();
        MarketFixture::TearDown();
    }
    static CBlockStore& Blocks() { return CBlockStore::GetInstance(); }

    // Names of handles, joined for easy comparison.
    static std::string Names(const std::vector<CBlock>& blocks, bool withParents = false)
    {
        std::string text;
        for (const CBlock& block : blocks) {
            if (!text.empty())
                text += " ";
            if (withParents)
                text += block.GetParentName() + "/";
            text += block.GetName();
        }
        return text;
    }
    static std::string Keys(const std::vector<CStock>& stocks)
    {
        std::string text;
        for (const CStock& stock : stocks)
            text += stock.ToString() + ";";
        return text;
    }
};
