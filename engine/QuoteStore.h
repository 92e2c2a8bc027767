#pragma once

// The process-wide market list. Its generation counts market
// initialisations: every CStock and CMarket handle compares it with the one it
// was bound under and looks its record up again when they differ, so no
// handle ever reads a record that an initialisation freed.

#include <memory>
#include <string>
#include <vector>

#include "engine/MarketImpl.h"
#include "engine/RequestDelegate.h"
#include "platform/core/Types.h"

class CQuoteStore : public CRequestDelegate {
public:
    // Market ids looked for on disk at start.
    static constexpr int kMaxStoredMarket = 127;
    // The pinyin table's name in the configuration folder.
    static constexpr const char* kPinyinFile = "PY.DAT";

    static CQuoteStore& GetInstance();

    // Start-up: the data folder from the program folders (created when
    // missing), the configuration store listening for quote connections,
    // every market found on disk, then the block tree with Market.xml and
    // the watch lists.
    void Initial();

    // Folders the store works in, both ending with a separator; the
    // program's data and configuration folders until set.
    void SetFolders(const std::string& dataDir, const std::string& configDir);
    std::string GetDataDir() const;
    std::string GetConfigDir() const;

    // Loads every market of ids 0-127 found on disk, in id order.
    void LoadMarkets();
    // Deletes every market (each saves its files).
    void Release();

    // The first market of that id, or null.
    CMarketImpl* FindMarket(BYTE id) const;
    // Adds a market, replacing (and deleting) one of the same id; null is ignored.
    void AddMarket(CMarketImpl* market);
    // Applies a market initialisation answer: finds or creates the market,
    // raises the generation and initialises the market from the answer.
    void ApplyInitAnswer(const char* answer, size_t length);

    int GetGeneration() const { return m_generation; }
    const std::vector<std::unique_ptr<CMarketImpl>>& GetMarkets() const { return m_markets; }

private:
    int m_generation = 0;
    std::string m_dataDir;
    std::string m_configDir;
    std::vector<std::unique_ptr<CMarketImpl>> m_markets;
};
