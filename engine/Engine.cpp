#include "engine/Engine.h"

#include "engine/AlterRequestProcessor.h"
#include "engine/BlockStore.h"
#include "engine/ConfigStore.h"
#include "engine/EmbeddedResources.h"
#include "engine/FileCache.h"
#include "engine/FontColor.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteStore.h"
#include "engine/System.h"
#include "engine/TradeComm.h"

#include <cstring>
#include <iterator>

namespace {

// The module whose compiled-in files are written out at start.
constexpr const char* kModuleName = "Engine";

// Resource ids of the default files (resources/resource-ids.txt).
constexpr WORD kPinyinId = 102;
constexpr WORD kMarketListId = 103;
constexpr WORD kSchemeListId = 114;
constexpr WORD kClassicSchemeId = 115;

enum class Folder { Config, Data };

struct DefaultFile {
    const char* type;
    WORD id;
    const char* name;
    Folder folder;
};

// Written with overwrite at every start, so each start puts back what the
// release shipped. The classic scheme goes out twice: once to use and once as
// the copy "restore defaults" goes back to.
constexpr DefaultFile kDefaultFiles[] = {
    {"FILE", kPinyinId, "py.dat", Folder::Config},
    {"FILE", kMarketListId, "market.xml", Folder::Data},
    {"FONTCOLOR", kSchemeListId, "fcconfig.XML", Folder::Config},
    {"FONTCOLOR", kClassicSchemeId, "经典风格.XML", Folder::Config},
    {"FONTCOLOR", kClassicSchemeId, "经典风格backup.XML", Folder::Config},
};

void WriteDefaultFiles()
{
    CSystem::TOutRes records[std::size(kDefaultFiles)] = {};
    for (size_t i = 0; i < std::size(kDefaultFiles); ++i) {
        const DefaultFile& file = kDefaultFiles[i];
        CSystem::TOutRes& record = records[i];
        strncpy(record.type, file.type, sizeof record.type - 1);
        record.id = file.id;
        strncpy(record.fileName, file.name, sizeof record.fileName - 1);
        record.folder = file.folder == Folder::Config ? CSystem::GetConfigDir() : CSystem::GetDataDir();
        record.overwrite = 1;
    }
    // A file that cannot be written is skipped: whoever reads it finds the
    // one an earlier start left, or none.
    CSystem::ReleaseRes(records, int(std::size(records)), FindEmbeddedModule(kModuleName));
}

bool g_started = false;

// The process-wide stores that exist before Initial(), built while Engine
// loads. Being older than everything Initial() builds on first use (the
// notice bus, the quote connection, the trade manager, the schemes), they are
// destroyed after it at exit. None of them is a request processor, so the
// registry order is still decided by Initial() alone.
[[maybe_unused]] const bool g_loaded = [] {
    CConfigStore::GetInstance();
    CFileCache::GetInstance();
    CQuoteStore::GetInstance();
    CSystem::GetInstance();
    return true;
}();

} // namespace

void CEngine::Initial()
{
    if (g_started)
        return;
    g_started = true;

    WriteDefaultFiles();

    // The first processor of the registry: notices reach every later one.
    CAlterRequestProcessor::GetInstance()->Create();

    CFontColor::GetInstance()->Init();

    // Markets from the data folder, then the blocks that name their securities.
    CQuoteStore::GetInstance().Initial();

    // The quote server registers second and its tick starts; the connection
    // itself is opened by the program once its windows are up.
    CQuoteComm::GetInstance()->Create();

    // The trade manager registers third and starts its tick.
    CTradeComm::GetInstance()->Create();
}

void CEngine::Release()
{
    // Without a start the block tree was never read: saving it would write
    // empty watch lists over the user's.
    if (!g_started)
        return;
    g_started = false;

    CTradeComm::GetInstance()->Delete();
    CQuoteComm::GetInstance()->Delete();
    CBlockStore::GetInstance().SaveWatchFile();
    CQuoteStore::GetInstance().Release();
    // The notice bus and its subscriptions stay until the process ends.
    CAlterRequestProcessor::GetInstance()->Delete();
}
