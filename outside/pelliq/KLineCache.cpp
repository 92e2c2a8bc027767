#include "outside/pelliq/KLineCache.h"

#include "engine/DataFile.h"
#include "engine/FileCache.h"
#include "engine/KLine.h"
#include "engine/KLinePeriodList.h"
#include "engine/LittleEndian.h"
#include "engine/MarketImpl.h"
#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "platform/core/File.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A record of the K-line file: date, time, open, high, low, close, volume,
// amount and the three values kept as they come.
constexpr size_t kRecordSize = 44;
constexpr int kOneMinute = 1;

void WriteRecord(char* at, const CKLine& bar)
{
    WriteLE<int32_t>(at, int32_t(bar.m_time.GetDatelong()));
    WriteLE<int32_t>(at + 4, int32_t(bar.m_time.GetTimelong()));
    const float values[] = {bar.m_open, bar.m_high, bar.m_low, bar.m_close, bar.m_volume, bar.m_amount};
    for (size_t i = 0; i < std::size(values); ++i)
        WriteLE<float>(at + 8 + 4 * i, values[i]);
    for (int i = 0; i < CKLine::kExtraValues; ++i)
        WriteLE<uint32_t>(at + 32 + 4 * i, bar.m_extra[i]);
}

}

bool CKLineCache::Keeps(int period)
{
    return period == kOneMinute || period == CKLinePeriodList::kDay;
}

bool CKLineCache::Store(const CStock& stock, int period, const std::vector<CKLine>& bars)
{
    CMarketImpl* market = stock.GetMarketImpl();
    const CStockImpl* entry = stock.GetImpl();
    if (!Keeps(period) || !market || !entry)
        return false;
    // Named as the reader names it: by the security's own code, which a
    // key may spell in another case.
    const std::string folder = market->GetPeriodDir(period);
    const std::string path = CMarketImpl::GetStockFile(folder, entry->m_code, ".dat");
    if (path.empty())
        return false;
    std::string bytes(bars.size() * kRecordSize, '\0');
    for (size_t i = 0; i < bars.size(); ++i)
        WriteRecord(bytes.data() + i * kRecordSize, bars[i]);
    core::file::CreateFolderChain(folder);
    // The readers take the file from the in-memory cache: it is emptied
    // (and the old file removed), then both get the new bytes.
    TCachedFile* cached = CFileCache::GetInstance().Get(path, true);
    if (!CDataFile::WriteDataFile(bytes.data(), CDataFile::kNoHeader, path, bytes.size()) || !cached)
        return false;
    if (cached->capacity < int(bytes.size())) {
        cached->capacity = int(bytes.size()) + CFileCache::kSpare;
        cached->buffer = std::make_unique<char[]>(size_t(cached->capacity));
    }
    std::memcpy(cached->buffer.get(), bytes.data(), bytes.size());
    cached->length = int(bytes.size());
    return true;
}
