#pragma once

// The process-wide block tree: under the root, "期货" with the blocks of the
// market configuration (Market.xml) and "自选" with the user's watch lists
// (UserDefStock.xml). Its generation moves with every block added or deleted,
// so CBlock handles look their block up again.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/BlockImpl.h"
#include "engine/RequestDelegate.h"

class TiXmlElement;

class CBlockStore : public CRequestDelegate {
public:
    // Names the system gives its own blocks.
    static constexpr const char* kFuturesBlock = "期货";
    static constexpr const char* kWatchBlock = "自选";
    static constexpr const char* kDefaultWatchList = "默认自选";
    // What the default watch list allows: adding and deleting stocks only.
    static constexpr int kDefaultWatchFlags = CBlockImpl::kAddStocks | CBlockImpl::kDeleteStocks;
    static constexpr const char* kMarketFile = "Market.xml";
    static constexpr const char* kWatchFile = "UserDefStock.xml";

    // An entry of the keyboard-spirit key index.
    enum EKeyKind { kKeyToken = 0, kSortKey = 1, kSumKey = 2, kBlockName = 3 };
    struct TKeyEntry {
        std::string text;
        int first = 0;
        int second = 0;
        int kind = kKeyToken;
    };

    static CBlockStore& GetInstance();
    CBlockStore();
    ~CBlockStore() override;

    // Folders of Market.xml (data) and UserDefStock.xml (configuration), each
    // ending with a separator; the program's own folders until set.
    void SetFolders(const std::string& dataDir, const std::string& configDir);
    std::string DataDir() const;
    std::string ConfigDir() const;

    // Rebuilds "期货" from Market.xml and "自选" from UserDefStock.xml. A
    // watch-list file that exists but is no watch-list file is kept under a
    // dated name (CSetAsideFile) before anything may replace it.
    void ReadMarketFile();
    void ReadWatchFile();
    // Writes the watch lists this copy of the program changed since it last
    // read or wrote the file into what the file holds now: another copy's
    // lists, and its edits of lists this one left alone, stay as they are,
    // and this copy then shows them too. Nothing changed, nothing is
    // written. A file that cannot be read, or a damaged one that could not
    // be kept first (a full disk), is never written over: false. False too
    // when the file could not be replaced.
    bool SaveWatchFile();

    // Adds a sub-block of that name to the parent, or resets the block of
    // that name found in the parent's subtree; the generation moves either
    // way. The block, or null when the parent may not have sub-blocks.
    CBlockImpl* AddBlock(CBlockImpl* parent, const std::string& name);

    CBlockImpl* Root() { return m_root.get(); }
    CBlockImpl* Find(const std::string& name) { return m_root->Find(name); }
    // "自选", the block of the watch lists, directly under the root.
    CBlockImpl* WatchRoot();
    // The watch list of that name (a sub-block of "自选"); null when none.
    // A market block of the same name is never taken for it.
    CBlockImpl* FindWatchList(const std::string& name);
    int GetGeneration() const { return m_generation; }
    void RaiseGeneration() { ++m_generation; }
    const std::vector<TKeyEntry>& GetKeyIndex() const { return m_keyIndex; }

    // Empties the tree (tests start from a fresh store).
    void Reset();

private:
    // A watch list as the file holds it.
    struct TListText {
        std::string stock;
        std::string key;
        bool operator==(const TListText&) const = default;
    };
    using TListTexts = std::map<std::string, TListText>;

    // The lists of "自选" as the file would hold them.
    TListTexts ListTexts();
    // Makes "自选" the default list and the lists of the file's root element.
    void TakeLists(const TiXmlElement* root);

    std::string m_dataDir;
    std::string m_configDir;
    std::vector<TKeyEntry> m_keyIndex;
    std::unique_ptr<CBlockImpl> m_root;
    int m_generation = 0;
    // The lists as this copy last read or wrote them: what it changed since
    // is what differs from these.
    TListTexts m_savedLists;
};
