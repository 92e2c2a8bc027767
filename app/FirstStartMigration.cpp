#include "app/FirstStartMigration.h"

#include "engine/BlockImpl.h"
#include "engine/BlockStore.h"
#include "engine/Stock.h"
#include "engine/System.h"
#include "engine/XMLFile.h"
#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/core/IniFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <strings.h>

namespace {

const char kConfigFile[] = "config.xml";
const char kFlagSection[] = "VersionControl";
const char kFlagKey[] = "V7.0";
const char kFlagAttribute[] = "FirstRun";
const char kUserDefFile[] = "UserDef.ini";
const char kListKey[] = "key_temp";
// A list named like the watch-list block itself gets this appended.
const char kWatchRenameSuffix[] = "_0";
// The longest list name taken, in bytes (ten Chinese characters).
constexpr size_t kMaxListName = 20;
// Market ids are one byte.
constexpr int kMaxMarketId = 255;

// The first key of that name in the section (names compare without ASCII
// case), or null.
const std::string* FindValue(const core::CIniFile::TSection& section, const char* key)
{
    for (const core::CIniFile::TKey& k : section.keys) {
        if (::strcasecmp(k.name.c_str(), key) == 0)
            return &k.value;
    }
    return nullptr;
}

bool SameSecurity(const CStock& a, const CStock& b)
{
    return a.m_market == b.m_market && a.GetCode() == b.GetCode();
}

} // namespace

bool HasPunctuation(const std::string& name)
{
    for (size_t i = 0; i < name.size(); i += core::gbk::CharLength(name, i)) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80 && (std::ispunct(c) || std::isspace(c)))
            return true;
    }
    return false;
}

void ParseUserDefStockList(std::vector<CStock>& stocks, const std::string& value)
{
    const size_t before = stocks.size();
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(';', start);
        if (end == std::string::npos)
            end = value.size();
        const std::string entry = value.substr(start, end - start);
        start = end + 1;

        // The first two pieces between blanks and commas.
        std::vector<std::string> pieces;
        size_t at = 0;
        while (pieces.size() < 2 && at < entry.size()) {
            at = entry.find_first_not_of(" \t,", at);
            if (at == std::string::npos)
                break;
            const size_t stop = std::min(entry.find_first_of(" \t,", at), entry.size());
            pieces.push_back(entry.substr(at, stop - at));
            at = stop;
        }
        if (pieces.size() < 2)
            continue;
        const int market = std::atoi(pieces[0].c_str());
        if (market < 0 || market > kMaxMarketId)
            continue;
        const CStock stock(market, pieces[1]);
        const auto old = stocks.begin() + long(before);
        if (std::any_of(stocks.begin(), old, [&](const CStock& s) { return SameSecurity(s, stock); }))
            continue;
        stocks.push_back(stock);
    }
}

int ImportUserDefBlocks(const std::string& path)
{
    core::CIniFile ini;
    if (!ini.Load(path) || ini.Sections().empty())
        return 0;
    CBlockStore& store = CBlockStore::GetInstance();
    // Without the watch-list block nothing can be imported, and saving would
    // only empty the user's watch-list file.
    CBlockImpl* watch = store.WatchRoot();
    if (!watch)
        return 0;

    for (const core::CIniFile::TSection& section : ini.Sections()) {
        std::string name = section.name;
        if (name.empty() || name.size() > kMaxListName || HasPunctuation(name))
            continue;
        if (name == CBlockStore::kWatchBlock)
            name += kWatchRenameSuffix;

        // Lists are matched among the watch lists only, and kept as stored:
        // securities the market database does not hold yet stay in them.
        CBlockImpl* list = nullptr;
        for (const auto& child : watch->m_children) {
            if (child->m_name == name) {
                list = child.get();
                break;
            }
        }
        std::vector<CStock> stocks;
        if (list)
            stocks = list->m_stocks;
        else if (!(list = store.AddBlock(watch, name)))
            continue;
        if (const std::string* value = FindValue(section, kListKey))
            ParseUserDefStockList(stocks, *value);
        list->m_stocks = std::move(stocks);
        list->StocksChanged();
    }
    store.RaiseGeneration();
    store.SaveWatchFile();
    return 1;
}

void RunFirstStartMigration()
{
    const std::string folder = CSystem::GetConfigDir();
    CXMLFile config(folder + kConfigFile, 0);
    if (config.GetKeyValue(kFlagKey, kFlagSection, kFlagAttribute, 1) != 1)
        return;
    const std::string ini = folder + kUserDefFile;
    if (core::file::Exists(ini))
        ImportUserDefBlocks(ini);
    config.SetKey(0, kFlagKey, kFlagSection, kFlagAttribute);
}
