#pragma once

// One market of the market database: its record (name, trade date, trading
// periods, index), its securities in three flat blocks (entries, static
// records, live reports) and its folder under the data folder with
// Market.Dat, Stock.Dat, Report.dat and the cache folders.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/PeriodTime.h"
#include "engine/RecordBlock.h"
#include "engine/RequestDelegate.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "platform/core/Types.h"

class CPinyinTable;

// One trading period as the files keep it: dates yyyymmdd, times hhmmss.
struct TTradePeriod {
    int32_t beginDate = 0;
    int32_t beginTime = 0;
    int32_t endDate = 0;
    int32_t endTime = 0;
    bool operator==(const TTradePeriod&) const = default;
};

// Notice topics published after a market initialisation: the first carries
// the address of a byte holding the market id, the second nothing. The
// second is also what an edit of the watch lists publishes.
inline constexpr const char* kMarketInitTopic = "市场初始化";
inline constexpr const char* kWatchListTopic = "自选更改";

class CMarketImpl : public CRequestDelegate {
public:
    // Every market shows five depth levels; nothing changes it.
    static constexpr int kDefaultGear = 5;

    // The market of that id, in the folder "%s%02d" of the data folder.
    CMarketImpl(BYTE id, const std::string& dataDir);
    // Saves the market's files, when it was loaded or initialised.
    ~CMarketImpl() override;
    CMarketImpl(const CMarketImpl&) = delete;
    CMarketImpl& operator=(const CMarketImpl&) = delete;

    // Loads Market.Dat, Stock.Dat and Report.dat; false when the market is
    // not on disk or its files disagree.
    bool Load();
    // Applies a market initialisation answer: new record and securities, the
    // files rewritten, the notices "市场初始化" and "自选更改" published.
    // A too-short answer is ignored (false).
    bool Initialise(const char* answer, size_t length, const CPinyinTable& pinyin);
    void ResetPushNumbers();
    void Save() const;

    // The entry of a code (compared without regard to case), or null.
    CStockImpl* FindStock(const char* code);
    size_t StockCount() const { return m_entries.size(); }

    // Folders of the market; the period folder is empty for a period that
    // has none (3 minutes among them).
    std::string GetKLineDir() const { return m_dir + "/Kline"; }
    std::string GetPeriodDir(int period) const;
    std::string GetMinuteDir() const { return m_dir + "/Minute"; }
    std::string GetDetailDir() const { return m_dir + "/Detail"; }
    std::string GetPowerDir() const { return m_dir + "/Power"; }
    // The cache file of a security in one of the folders above, e.g.
    // folder/600000.dat. Empty when the folder is empty or the code could
    // reach outside it: only codes of 1-10 letters, digits, '.', '_' and '-'
    // without ".." name files.
    static std::string GetStockFile(const std::string& folder, const char* code, const char* suffix);
    static bool IsFileSafeCode(const char* code);

    std::string m_dir;
    BYTE m_id;
    std::string m_name;
    int16_t m_timeZone = 0;
    int32_t m_tradeDate = 0;
    std::vector<TTradePeriod> m_periods;       // as the files keep them
    std::vector<CPeriodTime> m_periodTimes;     // the same as date-time values
    int32_t m_version2 = 0;
    std::string m_indexCode;
    int m_gear = kDefaultGear;
    CRecordBlock<CStockImpl> m_entries;
    CRecordBlock<TLiveReport, recordblock::EUse::Sparse> m_reports;
    CRecordBlock<TStaticRecord> m_statics;

private:
    // Set once the market holds a whole record: a market that failed to load
    // must not write its half-read state over the files it came from.
    bool m_complete = false;

    void CreateFolders() const;
    void SetPeriods(std::vector<TTradePeriod> periods);
    void BindEntries();
    bool WriteReports() const;
    bool WriteZeroReports() const;
    // The live reports as they stand, or zeros (a market just initialised).
    enum class EReports { Live, Zero };
    // Stock.Dat and Report.dat, then Market.Dat when both were written.
    void WriteFiles(EReports reports) const;
    void PublishChange() const;
    std::string FilePath(const char* name) const { return m_dir + "/" + name; }
};
