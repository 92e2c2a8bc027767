/*
 * Keeps the block tree in memory, fills it from two XML files and writes the watch lists back to
 * one of them. ReadMarketFile turns the market configuration into blocks and key index entries,
 * while ReadWatchFile rebuilds the watch lists through TakeLists and records their texts in
 * m_savedLists. SaveWatchFile compares the tree with those texts to tell this copy's changes from
 * the file's, so the read belongs before the first save. Rebuilding destroys blocks, so a raw
 * CBlockImpl pointer must not be held across it.
 */
#include "engine/BlockStore.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <tinyxml.h>

#include "engine/SetAsideFile.h"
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
    // "0,,1" split at "," ends parts at 1, 2 and 4: "0" is kept, the empty middle dropped, "1"
    // kept. The last step then sets at to 5, past the size of 4, which ends the loop.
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

// A missing attribute reads as empty text, so a caller that must tell the two apart has to ask the
// element itself, as TakeLists does for Stock.
std::string Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

bool ParseXml(const std::string& path, TiXmlDocument& document)
{
    std::string bytes;
    return core::file::ReadFile(path, bytes) && CXMLFile::ParseText(document, bytes);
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
    // The folders and m_savedLists outlive a reset. The constructor's call makes this 1, while a
    // default CBlock handle starts at 0.
    ++m_generation;
}

CBlockImpl* CBlockStore::AddBlock(CBlockImpl* parent, const std::string& name)
{
    // Moves even when the call is then refused.
    ++m_generation;
    if (!parent || !(parent->m_flags & CBlockImpl::kAddBlocks))
        return nullptr;
    // The search starts at the parent itself and goes through its whole subtree, so a match need
    // not be a direct child. The block found keeps its flags and keys, and also its stocks when it
    // lacks kDeleteStocks.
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
    // The vector holds owning pointers, so this address stays valid when later siblings make the
    // vector grow.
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

// Each element becomes a block named after its tag. Keys are gathered from leaf elements only, in
// the order sort key, sum key, key tokens, name.
void ReadElements(CBlockStore& store, const TiXmlElement* parent, CBlockImpl* under,
    std::vector<CBlockStore::TKeyEntry>& keys)
{
    for (const TiXmlElement* element = parent->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        std::string name = element->ValueStr();
        CBlockImpl* record = store.AddBlock(under, name);
        if (!record)
            continue;
        // An element with children is a group: its own attributes are not read.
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
        // m_key keeps the whole text while the index gets its tokens: "A B,C" gives three entries.
        for (const std::string& token : Split(record->m_key, ", "))
            keys.push_back({token, 0, 0, CBlockStore::kKeyToken});
        // Base 16 with or without the prefix: "10" and "0x10" both give 16, and a missing
        // attribute gives 0.
        record->m_classType = int(strtol(Attribute(element, "ClassType").c_str(), nullptr, 16));
        if (!name.empty())
            keys.push_back({name, 0, 0, CBlockStore::kBlockName});
    }
}

} // namespace

void CBlockStore::ReadMarketFile()
{
    // Index and block are emptied before the file is read, so a failed read leaves both empty
    // instead of stale, and a second read does not double the keys.
    m_keyIndex.clear();
    CBlockImpl* futures = AddBlock(m_root.get(), kFuturesBlock);
    TiXmlDocument document;
    if (!futures || !ParseXml(DataDir() + kMarketFile, document))
        return;
    ReadElements(*this, document.RootElement(), futures, m_keyIndex);
}

CBlockImpl* CBlockStore::WatchRoot()
{
    for (const auto& child : m_root->m_children)
        if (child->m_name == kWatchBlock)
            return child.get();
    return nullptr;
}

CBlockImpl* CBlockStore::FindWatchList(const std::string& name)
{
    CBlockImpl* watch = WatchRoot();
    if (!watch)
        return nullptr;
    for (const auto& list : watch->m_children)
        if (list->m_name == name)
            return list.get();
    return nullptr;
}

namespace {

// The Stock attribute of a list: "%d,%s;" per security, in list order.
std::string StockText(const CBlockImpl& list)
{
    std::string stocks;
    // Market 1 with code 600000 gives "1,600000;". The same text serves to detect changes, so
    // reordering a list counts as changing it.
    for (const CStock& stock : list.m_stocks) {
        char piece[kStockPieceMax + 1];
        snprintf(piece, sizeof piece, "%d,%s;", int(stock.m_market), stock.GetCode().c_str());
        stocks += piece;
    }
    return stocks;
}

// The element is allocated here and belongs to the caller until it is linked into a document,
// which then deletes it.
TiXmlElement* ListElement(const CBlockImpl& list)
{
    auto* element = new TiXmlElement(kListElement);
    element->SetAttribute("Name", list.m_name);
    element->SetAttribute("Stock", StockText(list));
    if (!list.m_key.empty())
        element->SetAttribute("Key", list.m_key);
    return element;
}

bool IsListElement(const TiXmlElement* element)
{
    return strcasecmp(element->Value(), kListElement) == 0;
}

bool IsBlank(const std::string& bytes)
{
    return bytes.find_first_not_of(" \t\r\n") == std::string::npos;
}

// What the watch-list file holds now.
enum class EFile {
    Lists,      // watch lists, in `document`
    None,       // no file, an empty one, or a damaged one already kept aside
    Unusable,   // there but unreadable, or damaged and not kept: never replaced
};

EFile ReadListFile(const std::string& path, TiXmlDocument& document)
{
    if (!core::file::Exists(path))
        return EFile::None;
    std::string bytes;
    // A file that exists but cannot be read must not pass for a missing one, or the next save
    // would replace it.
    if (!core::file::ReadFile(path, bytes))
        return EFile::Unusable;
    if (IsBlank(bytes))
        return EFile::None;
    if (CXMLFile::ParseText(document, bytes)
        && strcasecmp(document.RootElement()->Value(), CBlockStore::kWatchBlock) == 0)
        return EFile::Lists;
    // The user's lists must survive a file this version cannot read: it is
    // kept aside before anything replaces it.
    if (!CSetAsideFile::Keep(path, bytes).empty())
        return EFile::None;
    return EFile::Unusable;
}

} // namespace

CBlockStore::TListTexts CBlockStore::ListTexts()
{
    TListTexts texts;
    // For equal names emplace keeps the first, the same list FindWatchList returns.
    if (CBlockImpl* watch = WatchRoot())
        for (const auto& list : watch->m_children)
            texts.emplace(list->m_name, TListText{StockText(*list), list->m_key});
    return texts;
}

void CBlockStore::TakeLists(const TiXmlElement* root)
{
    CBlockImpl* watch = WatchRoot();
    if (!watch) {
        // Made directly under the root: a market block of that name deeper
        // in the tree is no place for the watch lists.
        auto created = std::make_unique<CBlockImpl>();
        created->m_name = kWatchBlock;
        created->m_flags = CBlockImpl::kAllFlags;
        m_root->m_children.push_back(std::move(created));
        watch = m_root->m_children.back().get();
    }
    ++m_generation;
    watch->m_children.clear();
    // Made first, so it exists even without a file. An element of the same name later finds this
    // block and fills it, and the restricted flags stay.
    if (CBlockImpl* defaults = AddBlock(watch, kDefaultWatchList))
        defaults->m_flags = kDefaultWatchFlags;
    for (const TiXmlElement* element = root ? root->FirstChildElement() : nullptr; element;
         element = element->NextSiblingElement()) {
        if (!IsListElement(element))
            continue;
        CBlockImpl* record = AddBlock(watch, Attribute(element, "Name"));
        // A list without the attribute still exists, with no stocks.
        const char* stocks = element->Attribute("Stock");
        if (!record || !stocks)
            continue;
        std::vector<CStock> list;
        for (const std::string& piece : Split(stocks, ";")) {
            // "1,600000" gives market "1" and code "600000"; a piece with fewer than two parts is
            // dropped, and parts after the second are ignored.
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

void CBlockStore::ReadWatchFile()
{
    TiXmlDocument document;
    const bool lists = ReadListFile(ConfigDir() + kWatchFile, document) == EFile::Lists;
    TakeLists(lists ? document.RootElement() : nullptr);
    // Taken from the rebuilt tree, so right after a read no list counts as changed.
    m_savedLists = ListTexts();
}

// A three-way merge of m_savedLists, the tree and the file. Say A and B were read, then A was
// edited and C added here, while another copy edited B and added D: the result is this copy's A,
// the file's B and D, then C.
bool CBlockStore::SaveWatchFile()
{
    const std::string path = ConfigDir() + kWatchFile;
    TiXmlDocument now;
    const EFile file = ReadListFile(path, now);
    if (file == EFile::Unusable)
        return false;
    const TListTexts mine = ListTexts();
    auto changed = [&](const std::string& name) {
        const auto before = m_savedLists.find(name);
        const auto after = mine.find(name);
        // Known on one side only means added or deleted here. Known on neither means another
        // copy's list, which is not a change of this one.
        if (before == m_savedLists.end() || after == mine.end())
            return (before == m_savedLists.end()) != (after == mine.end());
        return !(before->second == after->second);
    };
    // With no file the save goes on even when nothing changed, so the file is made again.
    if (file == EFile::Lists && mine == m_savedLists)
        return true;

    // The file's own elements in their order, each list this copy changed
    // in the place of the file's, then this copy's new lists. Without a
    // file there is nothing but this copy's lists.
    TiXmlDocument document;
    auto* root = new TiXmlElement(kWatchBlock);
    document.LinkEndChild(root);
    std::set<std::string> written;
    auto writeMine = [&](const std::string& name) {
        // Each name is written once, so the second pass does not repeat a list already put in the
        // file's place.
        if (!written.insert(name).second)
            return;
        // A list deleted here is no longer found, so nothing is linked and it drops out of the
        // file.
        if (const CBlockImpl* list = FindWatchList(name))
            root->LinkEndChild(ListElement(*list));
    };
    if (file == EFile::Lists) {
        for (const TiXmlElement* element = now.RootElement()->FirstChildElement(); element;
             element = element->NextSiblingElement()) {
            const std::string name = Attribute(element, "Name");
            // Elements that are not lists and lists unchanged here are cloned whole, with
            // attributes this code does not read; the originals stay owned by now.
            if (IsListElement(element) && changed(name))
                writeMine(name);
            else
                root->InsertEndChild(*element);
        }
    }
    // Adds new lists, and lists changed here that another copy removed from the file. One removed
    // there and unchanged here is left out, and TakeLists then drops it from the tree.
    if (const CBlockImpl* watch = WatchRoot())
        for (const auto& list : watch->m_children)
            if (file != EFile::Lists || changed(list->m_name))
                writeMine(list->m_name);

    TiXmlPrinter printer;
    document.Accept(&printer);
    // On failure the tree and m_savedLists stay untouched, so the same changes are still found at
    // the next save.
    if (!core::file::WriteFileAtomic(path, printer.Str()))
        return false;
    // What the file holds now is what this copy shows.
    TakeLists(root);
    // Must follow TakeLists, so that the lists taken over from another copy do not look like
    // changes made here.
    m_savedLists = ListTexts();
    return true;
}
