/*
 * Owns the market records, fills them from disk at start and rebuilds them from initialisation
 * answers. Initial must set the folders before it loads the markets, because each record is given
 * the data folder when it is built. Code that replaces, clears or initialises records raises the
 * generation first, which is how handles elsewhere learn to look their record up again.
 */
#include "engine/QuoteStore.h"

#include "engine/BlockStore.h"
#include "engine/ConfigStore.h"
#include "engine/LittleEndian.h"
#include "engine/PinyinTable.h"
#include "engine/System.h"
#include "platform/core/File.h"

namespace {

// The answer carries the market id in its 16-bit serial at offset 1.
constexpr size_t kAnswerIdOffset = 1;

} // namespace

CQuoteStore& CQuoteStore::GetInstance()
{
    static CQuoteStore store;
    return store;
}

void CQuoteStore::Initial()
{
    SetFolders(CSystem::GetDataDir(), CSystem::GetConfigDir());
    core::file::CreateFolderChain(m_dataDir);

    core::file::CreateFolderChain(m_configDir);
    core::file::CreateFolderChain(CSystem::GetResDir());
    CConfigStore::GetInstance().Start(m_configDir);

    // Markets first: the blocks name securities of the markets.
    LoadMarkets();
    CBlockStore& blocks = CBlockStore::GetInstance();
    blocks.SetFolders(m_dataDir, m_configDir);
    blocks.ReadMarketFile();
    blocks.ReadWatchFile();
}

void CQuoteStore::SetFolders(const std::string& dataDir, const std::string& configDir)
{
    m_dataDir = dataDir;
    m_configDir = configDir;
}

std::string CQuoteStore::GetDataDir() const
{
    return m_dataDir.empty() ? CSystem::GetDataDir() : m_dataDir;
}

std::string CQuoteStore::GetConfigDir() const
{
    return m_configDir.empty() ? CSystem::GetConfigDir() : m_configDir;
}

void CQuoteStore::LoadMarkets()
{
    for (int id = 0; id <= kMaxStoredMarket; ++id) {
        // A market that does not load is deleted at the end of its round; one that loads passes
        // its ownership to AddMarket.
        auto market = std::make_unique<CMarketImpl>(BYTE(id), GetDataDir());
        if (market->Load())
            AddMarket(market.release());
    }
}

void CQuoteStore::Release()
{
    // Handles bound to the records must not read them once they are gone.
    if (!m_markets.empty())
        ++m_generation;
    m_markets.clear();
}

CMarketImpl* CQuoteStore::FindMarket(BYTE id) const
{
    for (const auto& market : m_markets) {
        if (market->m_id == id)
            return market.get();
    }
    return nullptr;
}

void CQuoteStore::AddMarket(CMarketImpl* market)
{
    if (!market)
        return;
    // Owned from here on, whichever way the function leaves.
    std::unique_ptr<CMarketImpl> owned(market);
    for (auto& existing : m_markets) {
        if (existing->m_id == market->m_id) {
            // Raised before the assignment below deletes the old record. Appending a new id needs
            // no raise: the vector may move its pointers, but the records stay where they are.
            ++m_generation;
            existing = std::move(owned);
            return;
        }
    }
    m_markets.push_back(std::move(owned));
}

void CQuoteStore::ApplyInitAnswer(const char* answer, size_t length)
{
    // Three bytes are the least that hold the id: one before it and two of its own.
    if (!answer || length < kAnswerIdOffset + 2)
        return;
    // Only the low byte counts, so a serial of 0x0105 means market 5.
    BYTE id = BYTE(ReadLE<uint16_t>(answer + kAnswerIdOffset));
    CMarketImpl* market = FindMarket(id);
    if (!market) {
        auto created = std::make_unique<CMarketImpl>(id, GetDataDir());
        // The result is not checked: a market with nothing on disk is still added and gets its
        // content from the answer.
        created->Load();
        // The plain pointer stays good after the release below, since AddMarket keeps the object.
        market = created.get();
        AddMarket(created.release());
    }
    ++m_generation;
    CPinyinTable pinyin;
    // The folder must end with a separator, as the name is simply appended.
    pinyin.Load(GetConfigDir() + kPinyinFile);
    market->Initialise(answer, length, pinyin);
}
