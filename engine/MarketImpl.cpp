#include "engine/MarketImpl.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/AlterRequest.h"
#include "engine/DataFile.h"
#include "engine/KLinePeriodList.h"
#include "engine/MarketRecords.h"
#include "engine/PinyinTable.h"
#include "platform/core/File.h"
#include "platform/core/FileLock.h"

namespace {

// Markets whose server names carry padding after the name: the two
// southbound Connect markets and Hong Kong.
constexpr BYTE kPaddedNameMarkets[] = {6, 7, 72};
// The padding is searched for in the first bytes of the name only.
constexpr size_t kNameTrimSpan = 128;
// The GBK full-width blank.
constexpr unsigned char kFullWidthBlank = 0xA1;

std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

void CopyField(char* field, size_t size, const std::string& text)
{
    memset(field, 0, size);
    memcpy(field, text.data(), std::min(size, text.size()));
}

bool HasPaddedNames(BYTE market)
{
    return std::find(std::begin(kPaddedNameMarkets), std::end(kPaddedNameMarkets), market)
        != std::end(kPaddedNameMarkets);
}

// Cuts a name at its first full-width blank (at an even offset) and drops
// trailing ASCII blanks.
void TrimPaddedName(char* name, size_t size)
{
    size_t span = std::min(size, kNameTrimSpan);
    for (size_t at = 0; at + 1 < span; at += 2) {
        if (static_cast<unsigned char>(name[at]) == kFullWidthBlank
            && static_cast<unsigned char>(name[at + 1]) == kFullWidthBlank) {
            memset(name + at, 0, size - at);
            break;
        }
    }
    for (size_t end = strnlen(name, size); end > 0 && name[end - 1] == ' '; --end)
        name[end - 1] = '\0';
}

// Lets every block whose room is short of `count` records go, before any
// new one is taken: a market that grows never holds its old blocks and its
// new ones at once.
template <class... Blocks>
void FreeShort(size_t count, Blocks&... blocks)
{
    ((blocks.Fits(count) ? void() : blocks.Free()), ...);
}

struct TPeriodFolder {
    int period;
    const char* folder;
};
constexpr TPeriodFolder kPeriodFolders[] = {
    {1, "Min1"}, {5, "Min5"}, {15, "Min15"}, {30, "Min30"}, {60, "Min60"}, {120, "Min120"},
    {CKLinePeriodList::kDay, "Day"}, {CKLinePeriodList::kWeek, "Week"}, {CKLinePeriodList::kMonth, "Month"},
    {CKLinePeriodList::kQuarter, "Season"}, {CKLinePeriodList::kHalfYear, "Halfyear"},
    {CKLinePeriodList::kYear, "Year"},
};

constexpr const char* kMarketFile = "Market.Dat";
constexpr const char* kStockFile = "Stock.Dat";
constexpr const char* kReportFile = "Report.dat";
// Taken while the three files above are read or written: two copies of the
// program on one program folder (a second copy may go on after the start-up
// question) never write one market's files at once, nor read them while the
// other writes.
constexpr const char* kLockFile = "Market.lock";

} // namespace

CMarketImpl::CMarketImpl(BYTE id, const std::string& dataDir)
    : m_id(id)
{
    char folder[8];
    snprintf(folder, sizeof folder, "%02d", int(id));
    m_dir = dataDir + folder;
}

CMarketImpl::~CMarketImpl()
{
    if (m_complete)
        Save();
}

std::string CMarketImpl::GetPeriodDir(int period) const
{
    for (const TPeriodFolder& entry : kPeriodFolders) {
        if (entry.period == period)
            return GetKLineDir() + "/" + entry.folder;
    }
    return {};
}

bool CMarketImpl::IsFileSafeCode(const char* code)
{
    if (!code)
        return false;
    size_t length = strnlen(code, kStockCodeField + 1);
    if (length == 0 || length > kStockCodeField)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = code[i];
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return strstr(code, "..") == nullptr;
}

std::string CMarketImpl::GetStockFile(const std::string& folder, const char* code, const char* suffix)
{
    if (folder.empty() || !IsFileSafeCode(code))
        return {};
    return folder + "/" + code + (suffix ? suffix : "");
}

void CMarketImpl::CreateFolders() const
{
    core::file::CreateFolderChain(m_dir);
    core::file::CreateFolderChain(GetKLineDir());
    std::vector<int> periods;
    CKLinePeriodList::GetPeriodList(periods);
    for (int period : periods) {
        std::string folder = GetPeriodDir(period);
        if (!folder.empty())
            core::file::CreateFolderChain(folder);
    }
    core::file::CreateFolderChain(GetMinuteDir());
    core::file::CreateFolderChain(GetDetailDir());
    core::file::CreateFolderChain(GetPowerDir());
}

void CMarketImpl::BindEntries()
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        CStockImpl& entry = m_entries[i];
        entry.m_marketImpl = this;
        entry.m_static = &m_statics[i];
        entry.m_report = i < m_reports.size() ? &m_reports[i] : nullptr;
    }
}

bool CMarketImpl::WriteReports() const
{
    // An empty market still gets its (empty) Report.dat.
    static const char kNothing = 0;
    return CDataFile::WriteDataFile(m_reports.empty() ? &kNothing : static_cast<const void*>(m_reports.data()),
        CDataFile::kNoHeader, FilePath(kReportFile), m_reports.size() * sizeof(TLiveReport));
}

bool CMarketImpl::WriteZeroReports() const
{
    // The reports no push has reached yet are zeros: the file needs no copy
    // of them.
    return CDataFile::WriteZeroFile(FilePath(kReportFile), m_reports.size() * sizeof(TLiveReport));
}

bool CMarketImpl::Load()
{
    // Another copy writing the files: the market is not loaded now and is
    // fetched again, rather than read half of one write and half of another.
    const core::file::FileLock lock(FilePath(kLockFile));
    if (lock.Taken())
        return false;
    std::string bytes;
    if (!CDataFile::ReadDataFile(CDataFile::kMarketFileId, FilePath(kMarketFile), bytes)
        || bytes.size() < sizeof(TMarketFileRecord))
        return false;
    TMarketFileRecord record;
    memcpy(&record, bytes.data(), sizeof record);
    // A record of another market (a damaged id, a folder copied from
    // another market's) is no record of this one: the market is fetched
    // again rather than loaded as the other, or in its place. So are
    // securities of another market below.
    if (record.market != m_id)
        return false;
    CreateFolders();

    m_version2 = record.version2;
    m_name = FieldText(record.name, sizeof record.name);
    m_tradeDate = record.tradeDate;
    m_timeZone = record.timeZone;
    // The count is a signed field of the file: never more than the slots, never negative.
    int periods = std::clamp<int>(record.periodCount.Get(), 0, kMarketFilePeriods);
    std::vector<TTradePeriod> list;
    for (int i = 0; i < periods; ++i) {
        const TFilePeriod& p = record.periods[i];
        list.push_back({p.beginDate, p.beginTime, p.endDate, p.endTime});
    }
    SetPeriods(std::move(list));
    m_indexCode = FieldText(record.indexCode, sizeof record.indexCode);
    size_t count = record.stockCount;

    std::string stocks;
    CDataFile::ReadDataFile(CDataFile::kMarketFileId, FilePath(kStockFile), stocks);
    if (stocks.size() / sizeof(TStaticRecord) != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (BYTE(stocks[i * sizeof(TStaticRecord) + offsetof(TStaticRecord, market)]) != m_id)
            return false;
    FreeShort(count, m_entries, m_statics, m_reports);
    m_statics.Reset(count);
    if (count)
        memcpy(static_cast<void*>(m_statics.data()), stocks.data(), count * sizeof(TStaticRecord));
    m_entries.Reset(count);
    bool trim = HasPaddedNames(m_id);
    for (size_t i = 0; i < count; ++i) {
        TStaticRecord& record = m_statics[i];
        if (trim)
            TrimPaddedName(record.name, sizeof record.name);
        m_entries[i].m_market = record.market;
        memcpy(m_entries[i].m_code, record.code, kStockCodeField);
    }

    std::string reports;
    CDataFile::ReadDataFile(CDataFile::kNoHeader, FilePath(kReportFile), reports);
    m_reports.Reset(count);
    if (reports.size() == count * sizeof(TLiveReport)) {
        if (count)
            memcpy(static_cast<void*>(m_reports.data()), reports.data(), reports.size());
    } else {
        WriteZeroReports();
    }
    BindEntries();
    m_complete = true;
    return true;
}

bool CMarketImpl::Initialise(const char* answer, size_t length, const CPinyinTable& pinyin)
{
    if (!answer || length < sizeof(TMarketInitHeader))
        return false;
    TMarketInitHeader header;
    memcpy(&header, answer, sizeof header);
    size_t count = header.stockCount;
    if (length < sizeof(TMarketInitHeader) + count * sizeof(TMarketInitStock))
        return false;
    CreateFolders();

    m_name = FieldText(header.name, sizeof header.name);
    m_timeZone = header.timeZone;
    m_tradeDate = header.tradeDate;
    m_version2 = header.version2;
    int periods = std::min<int>(header.periodCount, kInitAnswerPeriods);
    std::vector<TTradePeriod> list;
    for (int i = 0; i < periods; ++i)
        list.push_back({header.beginDate[i], header.beginTime[i], header.endDate[i], header.endTime[i]});
    SetPeriods(std::move(list));

    // The old blocks go before the new ones are made (their room is used
    // again when it suffices); every CStock rebinds through the store's
    // generation, which the caller has raised.
    FreeShort(count, m_entries, m_statics, m_reports);
    m_entries.Reset(count);
    m_statics.Reset(count);
    m_reports.Reset(count);
    bool trim = HasPaddedNames(m_id);
    const char* at = answer + sizeof(TMarketInitHeader);
    for (size_t i = 0; i < count; ++i, at += sizeof(TMarketInitStock)) {
        TMarketInitStock stock;
        memcpy(&stock, at, sizeof stock);
        TStaticRecord& record = m_statics[i];
        CStockImpl& entry = m_entries[i];
        entry.m_market = m_id;
        memcpy(entry.m_code, stock.code, kStockCodeField);
        record.market = m_id;
        memcpy(record.code, stock.code, kStockCodeField);
        memcpy(record.name, stock.name, kStockNameField);
        if (trim)
            TrimPaddedName(record.name, sizeof record.name);
        record.type = stock.type;
        record.precision = int32_t(stock.precision);
        record.serverByte = stock.serverByte;
        record.hand = stock.hand;
        record.serverValue = stock.serverValue;
        record.avgVolume5 = stock.avgVolume5;
        pinyin.Initials(std::string_view(record.name, strnlen(record.name, kStockNameField)), record.pinyin,
            kPinyinField);
    }

    BindEntries();
    m_complete = true;
    WriteFiles(EReports::Zero);

    PublishChange();
    return true;
}

void CMarketImpl::SetPeriods(std::vector<TTradePeriod> periods)
{
    m_periods = std::move(periods);
    m_periodTimes.clear();
    for (const TTradePeriod& p : m_periods)
        m_periodTimes.emplace_back(CTimeEx(LONG(p.beginDate), LONG(p.beginTime)),
            CTimeEx(LONG(p.endDate), LONG(p.endTime)));
}

void CMarketImpl::ResetPushNumbers()
{
    for (TLiveReport& report : m_reports)
        report.pushNumber = uint16_t(0);
}

void CMarketImpl::Save() const
{
    WriteFiles(EReports::Live);
}

void CMarketImpl::WriteFiles(EReports reports) const
{
    // Market.Dat is the record that the files beside it are one set: it
    // goes before the others are written and comes back only once they all
    // were. A write that fails, or a crash on the way, leaves the market
    // without it, and a market without it is fetched again at the next
    // start rather than loaded with securities of another initialisation.
    // A copy that finds another one writing gives its own write up: the
    // other's files stay one set, and where they are older than this copy's
    // market their version says so and the market is fetched again.
    const core::file::FileLock lock(FilePath(kLockFile));
    if (lock.Taken())
        return;
    CDataFile::DeleteUnlessReadOnly(FilePath(kMarketFile));
    const bool stocks = m_statics.empty()
        || CDataFile::WriteDataFile(m_statics.data(), CDataFile::kMarketFileId, FilePath(kStockFile),
            m_statics.size() * sizeof(TStaticRecord));
    if (!stocks || !(reports == EReports::Zero ? WriteZeroReports() : WriteReports()))
        return;
    if (m_tradeDate != 0) {
        TMarketFileRecord record {};
        record.version2 = m_version2;
        record.market = m_id;
        CopyField(record.name, sizeof record.name, m_name);
        record.tradeDate = m_tradeDate;
        record.timeZone = m_timeZone;
        int periods = std::min<int>(int(m_periods.size()), kMarketFilePeriods);
        record.periodCount = int16_t(periods);
        for (int i = 0; i < periods; ++i) {
            record.periods[i].beginDate = m_periods[i].beginDate;
            record.periods[i].beginTime = m_periods[i].beginTime;
            record.periods[i].endDate = m_periods[i].endDate;
            record.periods[i].endTime = m_periods[i].endTime;
        }
        CopyField(record.indexCode, sizeof record.indexCode, m_indexCode);
        record.stockCount = uint16_t(m_entries.size());
        CDataFile::WriteDataFile(&record, CDataFile::kMarketFileId, FilePath(kMarketFile), sizeof record);
    }
}

CStockImpl* CMarketImpl::FindStock(const char* code)
{
    if (!code)
        return nullptr;
    auto found = std::lower_bound(m_entries.begin(), m_entries.end(), code,
        [](const CStockImpl& entry, const char* wanted) { return strcasecmp(entry.m_code, wanted) < 0; });
    if (found == m_entries.end() || strcasecmp(found->m_code, code) != 0)
        return nullptr;
    return &*found;
}

void CMarketImpl::PublishChange() const
{
    // Subscribers learn from the byte which market changed; the second
    // notice tells the watch lists to refresh.
    BYTE id = m_id;
    CAlterRequest::Notify(kMarketInitTopic, &id);
    CAlterRequest::Notify(kWatchListTopic, nullptr);
}
