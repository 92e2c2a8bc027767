// The market's data files as they lie in the data folder: Market.Dat,
// Stock.Dat and Report.dat loaded into a market, then the minute, detail and
// K-line caches of its securities read through CStock. The input starts with
// six 16-bit little-endian lengths, one per file in that order (minute,
// detail, day K-line last); the files' bytes follow.
#include "engine/Detail.h"
#include "engine/FileCache.h"
#include "engine/KLine.h"
#include "engine/KLinePeriodList.h"
#include "engine/MarketImpl.h"
#include "engine/Minute.h"
#include "engine/PeriodTime.h"
#include "engine/QuoteStore.h"
#include "engine/Stock.h"
#include "platform/core/File.h"
#include "tests/fuzz/FuzzHome.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr BYTE kMarketId = 1;
constexpr size_t kFiles = 6;
// Securities whose caches are read: enough to reach every path.
constexpr size_t kSecuritiesRead = 3;

void Write(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    core::file::WriteFile(path, bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CQuoteStore::GetInstance().SetFolders(FuzzHome() + "/data/", FuzzHome() + "/config/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string files[kFiles];
    size_t at = 2 * kFiles;
    for (size_t i = 0; i < kFiles && at <= size; ++i) {
        size_t length = 2 * i + 1 < size ? size_t(data[2 * i] | data[2 * i + 1] << 8) : 0;
        length = std::min(length, size - at);
        files[i].assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }

    const std::string dataDir = FuzzHome() + "/data/";
    auto* market = new CMarketImpl(kMarketId, dataDir);
    Write(market->m_dir + "/Market.Dat", files[0]);
    Write(market->m_dir + "/Stock.Dat", files[1]);
    Write(market->m_dir + "/Report.dat", files[2]);
    CFileCache::GetInstance().Clear();
    if (!market->Load()) {
        delete market;
        return 0;
    }
    std::vector<std::string> codes;
    for (size_t i = 0; i < market->StockCount() && codes.size() < kSecuritiesRead; ++i)
        codes.push_back(market->m_entries[i].m_code);
    for (const std::string& code : codes) {
        for (const auto& [folder, suffix, bytes] :
             {std::tuple{market->GetMinuteDir(), ".dat", &files[3]}, std::tuple{market->GetDetailDir(), ".dat", &files[4]},
              std::tuple{market->GetDetailDir(), "Tail.dat", &files[4]},
              std::tuple{market->GetPeriodDir(CKLinePeriodList::kDay), ".dat", &files[5]}}) {
            const std::string path = CMarketImpl::GetStockFile(folder, code.c_str(), suffix);
            if (!path.empty())
                Write(path, *bytes);
        }
    }
    CQuoteStore::GetInstance().AddMarket(market);

    for (const std::string& code : codes) {
        CStock stock(kMarketId, code);
        stock.GetPyjc();
        CMinute minute;
        stock.GetMinute(minute, 0, 0);
        std::vector<CDetail> details;
        stock.GetDetail(details);
        stock.GetDetailTailData(5, details);
        std::vector<CKLine> bars;
        for (int period : {0, int(CKLinePeriodList::kDay), int(CKLinePeriodList::kWeek), int(CKLinePeriodList::kMonth),
                           int(CKLinePeriodList::kYear)})
            stock.GetKLineDataALL(period, bars, KLINE_CQ_NONE);
        std::vector<CPeriodTime> periods;
        stock.GetPeriodTime(periods);
        stock.GetMinuteCount();
    }
    CQuoteStore::GetInstance().Release();
    return 0;
}
