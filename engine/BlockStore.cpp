#include "engine/BlockStore.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "engine/System.h"
#include "engine/XMLFile.h"
#include "platform/core/File.h"

namespace {

constexpr const char* kListElement = "List";
// A piece of the Stock attribute is "%d,%s;" cut to this many characters.
constexpr size_t kStockPieceMax = 31;

// Splits text at any of the separators, dropping empty parts.
std::vector<std::string> Split(const std::string& text, const char* separators)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find_first_of(separators, at);
        if (end == std::string::npos)
            end = text.size();
        if (end > at)
            parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

std::string Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

bool ParseXml(const std::string& path, TiXmlDocument& document, bool* existed = nullptr)
{
    std::string bytes;
    bool read = core::file::ReadFile(path, bytes);
    if (existed)
        *existed = read;
    if (!read)
        return false;
    return CXMLFile::ParseText(document, bytes);
}

} // namespace

CBlockStore& CBlockStore::GetInstance()
{
    static CBlockStore store;
    return store;
}

CBlockStore::CBlockStore()
{
    Reset();
}

CBlockStore::~CBlockStore()
{
    CancelAllRequest();
}

void CBlockStore::Reset()
{
    m_root = std::make_unique<CBlockImpl>();
    m_root->m_flags = CBlockImpl::kAllFlags;
    m_keyIndex.clear();
    ++m_generation;
}

CBlockImpl* CBlockStore::AddBlock(CBlockImpl* parent, const std::string& name)
{
    ++m_generation;
    if (!parent || !(parent->m_flags & CBlockImpl::kAddBlocks))
        return nullptr;
    if (CBlockImpl* found = parent->Find(name)) {
        found->m_children.clear();
        if (found->m_flags & CBlockImpl::kDeleteStocks) {
            found->m_stocks.clear();
            found->StocksChanged();
        }
        found->m_marketClasses.clear();
        return found;
    }
    auto created = std::make_unique<CBlockImpl>();
    created->m_name = name;
    created->m_flags = CBlockImpl::kAllFlags;
    parent->m_children.push_back(std::move(created));
    return parent->m_children.back().get();
}

void CBlockStore::SetFolders(const std::string& dataDir, const std::string& configDir)
{
    m_dataDir = dataDir;
    m_configDir = configDir;
}

std::string CBlockStore::DataDir() const
{
    return m_dataDir.empty() ? CSystem::GetDataDir() : m_dataDir;
}

std::string CBlockStore::ConfigDir() const
{
    return m_configDir.empty() ? CSystem::GetConfigDir() : m_configDir;
}

namespace {

void ReadElements(CBlockStore& store, const TiXmlElement* parent, CBlockImpl* under,
    std::vector<CBlockStore::TKeyEntry>& keys)
{
    for (const TiXmlElement* element = parent->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        std::string name = element->ValueStr();
        CBlockImpl* record = store.AddBlock(under, name);
        if (!record)
            continue;
        if (element->FirstChildElement()) {
            ReadElements(store, element, record, keys);
            continue;
        }
        for (const std::string& part : Split(Attribute(element, "MarketClass"), ","))
            record->m_marketClasses.push_back(part);
        record->m_sortKey = Attribute(element, "SortKey");
        record->m_sumKey = Attribute(element, "SumKey");
        if (!record->m_sortKey.empty())
            keys.push_back({record->m_sortKey, 0, 0, CBlockStore::kSortKey});
        if (!record->m_sumKey.empty())
            keys.push_back({record->m_sumKey, 0, 0, CBlockStore::kSumKey});
        record->m_key = Attribute(element, "Key");
        for (const std::string& token : Split(record->m_key, ", "))
            keys.push_back({token, 0, 0, CBlockStore::kKeyToken});
        record->m_classType = int(strtol(Attribute(element, "ClassType").c_str(), nullptr, 16));
        if (!name.empty())
            keys.push_back({name, 0, 0, CBlockStore::kBlockName});
    }
}

} // namespace

void CBlockStore::ReadMarketFile()
{
    m_keyIndex.clear();
    CBlockImpl* futures = AddBlock(m_root.get(), kFuturesBlock);
    TiXmlDocument document;
    if (!futures || !ParseXml(DataDir() + kMarketFile, document))
        return;
    ReadElements(*this, document.RootElement(), futures, m_keyIndex);
}

void CBlockStore::ReadWatchFile()
{
    CBlockImpl* watch = AddBlock(m_root.get(), kWatchBlock);
    if (!watch)
        return;
    watch->m_children.clear();
    if (CBlockImpl* defaults = AddBlock(watch, kDefaultWatchList))
        defaults->m_flags = kDefaultWatchFlags;

    TiXmlDocument document;
    bool existed = false;
    std::string path = ConfigDir() + kWatchFile;
    bool parsed = ParseXml(path, document, &existed);
    if (!parsed || strcasecmp(document.RootElement()->Value(), kWatchBlock) != 0) {
        // The user's lists must survive a file this version cannot read:
        // keep it aside before the next save replaces it.
        std::string bytes;
        if (existed && core::file::ReadFile(path, bytes))
            core::file::WriteFileAtomic(ConfigDir() + kBadWatchFile, bytes);
        return;
    }
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (strcasecmp(element->Value(), kListElement) != 0)
            continue;
        CBlockImpl* record = AddBlock(watch, Attribute(element, "Name"));
        const char* stocks = element->Attribute("Stock");
        if (!record || !stocks)
            continue;
        std::vector<CStock> list;
        for (const std::string& piece : Split(stocks, ";")) {
            std::vector<std::string> parts = Split(piece, " ,");
            if (parts.size() < 2)
                continue;
            list.emplace_back(int(BYTE(atoi(parts[0].c_str()))), parts[1]);
        }
        if (record->m_flags & CBlockImpl::kAddStocks) {
            record->m_stocks = std::move(list);
            record->StocksChanged();
        }
        std::string key = Attribute(element, "Key");
        if (!key.empty())
            record->m_key = key;
    }
}

bool CBlockStore::SaveWatchFile()
{
    TiXmlDocument document;
    auto* root = new TiXmlElement(kWatchBlock);
    document.LinkEndChild(root);
    if (CBlockImpl* watch = Find(kWatchBlock)) {
        for (const auto& block : watch->m_children) {
            auto* list = new TiXmlElement(kListElement);
            list->SetAttribute("Name", block->m_name);
            std::string stocks;
            for (const CStock& stock : block->m_stocks) {
                char piece[kStockPieceMax + 1];
                snprintf(piece, sizeof piece, "%d,%s;", int(stock.m_market), stock.GetCode().c_str());
                stocks += piece;
            }
            list->SetAttribute("Stock", stocks);
            if (!block->m_key.empty())
                list->SetAttribute("Key", block->m_key);
            root->LinkEndChild(list);
        }
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return core::file::WriteFileAtomic(ConfigDir() + kWatchFile, printer.Str());
}
