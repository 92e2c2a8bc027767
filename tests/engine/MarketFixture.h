#pragma once

// A market database in a temporary folder: a data folder, a configuration
// folder holding the embedded pinyin table, and the process-wide quote store
// pointed at them and emptied before and after each test.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/EmbeddedResources.h"
#include "engine/QuoteStore.h"
#include "platform/core/File.h"
#include "tests/support/MarketInitAnswer.h"
#include "tests/support/TempFolder.h"

class MarketFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dataDir = m_folder.File("data") + "/";
        m_configDir = m_folder.File("config") + "/";
        mkdir(m_dataDir.c_str(), 0755);
        mkdir(m_configDir.c_str(), 0755);
        const EmbeddedResource* pinyin = FindEmbeddedResource("py.dat");
        ASSERT_NE(pinyin, nullptr);
        std::ofstream(m_configDir + "py.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(pinyin->data), std::streamsize(pinyin->size));
        Store().Release();
        Store().SetFolders(m_dataDir, m_configDir);
    }
    void TearDown() override { Store().Release(); }

    static CQuoteStore& Store() { return CQuoteStore::GetInstance(); }

    void Init(const MarketInitAnswer& answer)
    {
        std::string bytes = answer.Build();
        Store().ApplyInitAnswer(bytes.data(), bytes.size());
    }
    // Shut down (saving every market) and load again from disk.
    void Restart()
    {
        Store().Release();
        Store().LoadMarkets();
    }

    // A market of three stocks in ascending code order.
    static MarketInitAnswer ThreeStocks(uint8_t market = 0)
    {
        MarketInitAnswer answer;
        answer.market = market;
        answer.name = "上海";
        answer.AddStockExchangeDay();
        answer.stocks = {
            {"000001", "上证指数", 0x0100, 2, 0, 100, 0, 0},
            {"600000", "浦发银行", 0x0200, 2, 7, 100, 1.5f, 250000.0f},
            {"600036", "招商银行", 0x0200, 2, 0, 100, 0, 0},
        };
        return answer;
    }

    std::string MarketDir(int id) const
    {
        char name[8];
        snprintf(name, sizeof name, "%02d", id);
        return m_dataDir + name;
    }
    // The file's bytes, its name matched without regard to case.
    static std::string Slurp(const std::string& path)
    {
        std::string bytes;
        core::file::ReadFile(path, bytes);
        return bytes;
    }
    static void Spit(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static bool IsFolder(const std::string& path)
    {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    TempFolder m_folder;
    std::string m_dataDir;
    std::string m_configDir;
};
