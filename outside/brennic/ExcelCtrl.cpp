#include "outside/brennic/ExcelCtrl.h"

#include "outside/brennic/CompoundFile.h"

#include "engine/NumberText.h"
#include "platform/core/File.h"
#include "platform/core/Gbk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A cell with nothing in it is not written.
constexpr uint32_t kNoCell = 0xFFFFFFFF;
// The most data one record carries; longer data goes on in CONTINUE records.
constexpr size_t kMaxRecordData = 8224;
// Shared strings per EXTSST bucket: at least 8, and at most 128 buckets.
constexpr uint32_t kMinStringsPerBucket = 8;
constexpr uint32_t kMaxBuckets = 128;
// Column widths are in 1/256 of a character; a wide character counts two.
constexpr uint16_t kMaxWidthChars = 255;
// The default cell format: the sixteenth format record, after the 15 styles.
constexpr uint16_t kCellXf = 15;
// The cell formats of numbers follow, one for each count of places (0 ...).
constexpr uint16_t kFirstNumberXf = 16;
// Number formats: the built-in "0", then ours, "0.0" ... (custom formats are
// numbered from 164).
constexpr uint16_t kWholeFormat = 1;
constexpr uint16_t kFirstCustomFormat = 164;
// A cell format's attributes that differ from its style: the number format.
constexpr uint8_t kUsesNumberFormat = 0x04;
// The significant digits a number cell keeps; a longer number stays text.
constexpr int kMaxSignificantDigits = 15;

enum RecordType : uint16_t {
    kBof = 0x0809, kEof = 0x000A, kInterfaceHdr = 0x00E1, kMms = 0x00C1, kInterfaceEnd = 0x00E2,
    kWriteAccess = 0x005C, kCodePage = 0x0042, kDsf = 0x0161, kTabId = 0x013D, kWindowProtect = 0x0019,
    kProtect = 0x0012, kPassword = 0x0013, kProt4Rev = 0x01AF, kProt4RevPass = 0x01BC, kWindow1 = 0x003D,
    kBackup = 0x0040, kHideObj = 0x008D, kDateMode = 0x0022, kPrecision = 0x000E, kRefreshAll = 0x01B7,
    kBookBool = 0x00DA, kFont = 0x0031, kXf = 0x00E0, kStyle = 0x0293, kUsesElfs = 0x0160,
    kBoundSheet = 0x0085, kCountry = 0x008C, kSst = 0x00FC, kContinue = 0x003C, kExtSst = 0x00FF,
    kDefColWidth = 0x0055, kColInfo = 0x007D, kDimensions = 0x0200, kLabelSst = 0x00FD, kWindow2 = 0x023E,
    kFormat = 0x041E, kNumber = 0x0203,
};

// Little-endian bytes of one record's data.
struct Bytes {
    std::string data;
    Bytes& u8(uint8_t v) { data.push_back(char(v)); return *this; }
    Bytes& u16(uint16_t v) { u8(uint8_t(v)); return u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { u16(uint16_t(v)); return u16(uint16_t(v >> 16)); }
    Bytes& f64(double v)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u32(uint32_t(bits));
        return u32(uint32_t(bits >> 32));
    }
    Bytes& zeros(size_t n) { data.append(n, '\0'); return *this; }
    // The characters of a string, one byte each when they all fit.
    Bytes& chars(const std::u16string& s, bool wide)
    {
        for (char16_t c : s)
            wide ? u16(uint16_t(c)) : u8(uint8_t(c));
        return *this;
    }
};

bool NeedsWide(const std::u16string& s)
{
    return std::any_of(s.begin(), s.end(), [](char16_t c) { return c > 0xFF; });
}

void Record(std::string& out, uint16_t type, const std::string& data)
{
    Bytes head;
    head.u16(type).u16(uint16_t(data.size()));
    out += head.data;
    out += data;
}

// A short Unicode string: 8-bit length, flags, characters.
Bytes& ShortString(Bytes& b, const std::u16string& s)
{
    const bool wide = NeedsWide(s);
    return b.u8(uint8_t(s.size())).u8(wide ? 1 : 0).chars(s, wide);
}

// Cuts a text to `max` UTF-16 units without splitting a surrogate pair.
std::u16string CutUnits(std::u16string s, size_t max)
{
    if (s.size() <= max)
        return s;
    size_t n = max;
    if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF)
        --n;
    s.resize(n);
    return s;
}

// Characters a sheet name may not contain.
std::u16string CleanSheetName(std::u16string name)
{
    for (char16_t& c : name)
        if (c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' || c == u'\\' || c < 0x20)
            c = u'_';
    if (name.empty())
        name = u"Sheet";
    return name;
}

// The shared-string table: SST and its CONTINUE records, then EXTSST.
void WriteSst(std::string& out, const std::vector<std::u16string>& strings, uint32_t totalCells)
{
    const uint32_t perBucket = std::max<uint32_t>(kMinStringsPerBucket, uint32_t(strings.size() / kMaxBuckets + 1));
    Bytes ext;
    ext.u16(uint16_t(perBucket));

    std::string record; // data of the record being filled
    uint16_t recordType = kSst;
    size_t recordStart = out.size(); // where its header goes
    auto flush = [&](uint16_t nextType) {
        Record(out, recordType, record);
        record.clear();
        recordType = nextType;
        recordStart = out.size();
    };
    Bytes head;
    head.u32(totalCells).u32(uint32_t(strings.size()));
    record = head.data;

    for (size_t i = 0; i < strings.size(); ++i) {
        const std::u16string& s = strings[i];
        const bool wide = NeedsWide(s);
        const size_t unit = wide ? 2 : 1;
        // The length, the flags and at least one character stay together.
        if (record.size() + 3 + unit > kMaxRecordData)
            flush(kContinue);
        if (i % perBucket == 0) {
            const size_t inRecord = 4 + record.size();
            ext.u32(uint32_t(recordStart + inRecord)).u16(uint16_t(inRecord)).u16(0);
        }
        Bytes b;
        b.u16(uint16_t(s.size())).u8(wide ? 1 : 0);
        record += b.data;
        size_t done = 0;
        while (done < s.size()) {
            size_t room = (kMaxRecordData - record.size()) / unit;
            if (room == 0) {
                // The characters go on in a CONTINUE record that repeats
                // the flags byte.
                flush(kContinue);
                record.push_back(char(wide ? 1 : 0));
                room = (kMaxRecordData - 1) / unit;
            }
            const size_t n = std::min(room, s.size() - done);
            Bytes c;
            c.chars(s.substr(done, n), wide);
            record += c.data;
            done += n;
        }
    }
    flush(kContinue);
    Record(out, kExtSst, ext.data);
}

// The number a cell's text shows, when the text is exactly how that number
// shows with its places; false for a text that is anything else.
bool ShownNumber(const std::string& text, double& value, uint8_t& places)
{
    double read = 0;
    if (text.empty() || !ReadDecimal(text, read))
        return false;
    const size_t dot = text.find('.');
    const size_t count = dot == std::string::npos ? 0 : text.size() - dot - 1;
    if (count > size_t(CExcelCtrl::kMaxPlaces))
        return false;
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.*f", int(count), read);
    // Not the same text ("+3", ".5", "007", " 12"), or a negative zero.
    if (text != shown || (read == 0 && text[0] == '-'))
        return false;
    int significant = 0;
    bool leading = true;
    for (char c : text) {
        if (c < '0' || c > '9')
            continue;
        leading = leading && c == '0';
        significant += leading ? 0 : 1;
    }
    if (significant > kMaxSignificantDigits)
        return false;
    value = read;
    places = uint8_t(count);
    return true;
}

uint16_t NumberFormat(int places)
{
    return places == 0 ? kWholeFormat : uint16_t(kFirstCustomFormat + places - 1);
}

uint16_t DisplayWidth(const std::u16string& s)
{
    size_t w = 0;
    for (char16_t c : s)
        w += c > 0xFF ? 2 : 1;
    return uint16_t(std::min<size_t>(w + 1, kMaxWidthChars));
}

} // namespace

CExcelCtrl::CExcelCtrl(std::string path, std::string sheetName, bool replace)
    : m_path(std::move(path)), m_sheetName(std::move(sheetName)), m_replace(replace)
{
}

bool CExcelCtrl::BeginTransaction()
{
    m_strings.clear();
    m_index.clear();
    m_totalCells = 0;
    m_hasHeadings = false;
    m_headings.clear();
    m_rows.clear();
    m_widths.clear();
    return true;
}

uint32_t CExcelCtrl::Intern(const std::string& gbk)
{
    if (gbk.empty())
        return kNoCell;
    ++m_totalCells;
    std::u16string text = CutUnits(core::gbk::ToUtf16(gbk), kMaxCellChars);
    auto [it, added] = m_index.try_emplace(std::move(text), uint32_t(m_strings.size()));
    if (added)
        m_strings.push_back(it->first);
    return it->second;
}

CExcelCtrl::Cell CExcelCtrl::MakeCell(const std::string& gbk)
{
    Cell cell {kNoCell};
    cell.isNumber = ShownNumber(gbk, cell.number, cell.places);
    if (!cell.isNumber)
        cell.text = Intern(gbk);
    return cell;
}

CExcelCtrl::Row CExcelCtrl::ToRow(const std::vector<std::string>& texts, int firstColumn, bool autoWidth)
{
    const size_t first = size_t(std::max(firstColumn, 0));
    Row row(std::min<size_t>(first + texts.size(), kMaxColumns), Cell {kNoCell});
    for (size_t i = 0; first + i < row.size(); ++i) {
        const Cell cell = MakeCell(texts[i]);
        row[first + i] = cell;
        if (autoWidth && (cell.isNumber || cell.text != kNoCell)) {
            if (m_widths.size() < row.size())
                m_widths.resize(row.size(), 0);
            const uint16_t width = cell.isNumber ? DisplayWidth(std::u16string(texts[i].begin(), texts[i].end()))
                                                 : DisplayWidth(m_strings[cell.text]);
            m_widths[first + i] = std::max(m_widths[first + i], width);
        }
    }
    return row;
}

bool CExcelCtrl::AddHeaders(const std::vector<std::string>& headings, bool autoWidth)
{
    // Headings are names, whatever they look like.
    m_headings.assign(std::min<size_t>(headings.size(), kMaxColumns), Cell {kNoCell});
    for (size_t i = 0; i < m_headings.size(); ++i)
        m_headings[i].text = Intern(headings[i]);
    if (autoWidth) {
        if (m_widths.size() < m_headings.size())
            m_widths.resize(m_headings.size(), 0);
        for (size_t i = 0; i < m_headings.size(); ++i)
            if (m_headings[i].text != kNoCell)
                m_widths[i] = std::max(m_widths[i], DisplayWidth(m_strings[m_headings[i].text]));
    }
    m_hasHeadings = true;
    return true;
}

bool CExcelCtrl::AddRow(const std::vector<std::string>& cells, int firstColumn, bool autoWidth)
{
    m_rows.push_back(ToRow(cells, firstColumn, autoWidth));
    return true;
}

std::string CExcelCtrl::BuildWorkbookStream() const
{
    // Which rows each sheet takes: the headings (when given) start every
    // sheet, so a sheet holds one data row fewer.
    const size_t perSheet = kMaxRowsPerSheet - (m_hasHeadings ? 1 : 0);
    const size_t sheetCount = std::max<size_t>(1, (m_rows.size() + perSheet - 1) / perSheet);
    size_t columns = m_headings.size();
    for (const Row& r : m_rows)
        columns = std::max(columns, r.size());

    // Sheet names: the given one, then "name (2)", "name (3)", each cut to
    // fit the format's 31 characters with its suffix.
    const std::u16string base = CleanSheetName(core::gbk::ToUtf16(m_sheetName));
    std::vector<std::u16string> names;
    for (size_t s = 0; s < sheetCount; ++s) {
        std::u16string suffix;
        if (s > 0) {
            const std::string n = " (" + std::to_string(s + 1) + ")";
            suffix.assign(n.begin(), n.end());
        }
        names.push_back(CutUnits(base, kMaxSheetNameChars - suffix.size()) + suffix);
    }

    std::string out;
    // Workbook globals.
    Bytes b;
    b.u16(0x0600).u16(0x0005).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
    Record(out, kBof, b.data);
    Record(out, kInterfaceHdr, Bytes().u16(1200).data);
    Record(out, kMms, Bytes().u16(0).data);
    Record(out, kInterfaceEnd, "");
    {
        Bytes w;
        const std::u16string user = u"Brennic";
        w.u16(uint16_t(user.size())).u8(0).chars(user, false);
        w.data.resize(112, ' ');
        Record(out, kWriteAccess, w.data);
    }
    Record(out, kCodePage, Bytes().u16(1200).data);
    Record(out, kDsf, Bytes().u16(0).data);
    {
        Bytes t;
        for (size_t s = 0; s < sheetCount; ++s)
            t.u16(uint16_t(s + 1));
        Record(out, kTabId, t.data);
    }
    Record(out, kWindowProtect, Bytes().u16(0).data);
    Record(out, kProtect, Bytes().u16(0).data);
    Record(out, kPassword, Bytes().u16(0).data);
    Record(out, kProt4Rev, Bytes().u16(0).data);
    Record(out, kProt4RevPass, Bytes().u16(0).data);
    Record(out, kWindow1, Bytes().u16(0x0168).u16(0x001E).u16(0x3A5C).u16(0x23BE).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258).data);
    Record(out, kBackup, Bytes().u16(0).data);
    Record(out, kHideObj, Bytes().u16(0).data);
    Record(out, kDateMode, Bytes().u16(0).data);
    Record(out, kPrecision, Bytes().u16(1).data);
    Record(out, kRefreshAll, Bytes().u16(0).data);
    Record(out, kBookBool, Bytes().u16(0).data);
    // Five fonts (the format skips index 4), all 10-point Arial.
    for (int f = 0; f < 5; ++f) {
        Bytes font;
        font.u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0);
        ShortString(font, u"Arial");
        Record(out, kFont, font.data);
    }
    // The number formats with places: "0.0", "0.00" ...
    for (int places = 1; places <= kMaxPlaces; ++places) {
        const std::u16string code = u"0." + std::u16string(size_t(places), u'0');
        Bytes format;
        format.u16(NumberFormat(places)).u16(uint16_t(code.size())).u8(0).chars(code, false);
        Record(out, kFormat, format.data);
    }
    // Fifteen style formats, the cell format of texts, then one cell format
    // for the numbers of each count of places.
    for (int x = 0; x < kFirstNumberXf + kMaxPlaces + 1; ++x) {
        Bytes xf;
        const bool style = x < kCellXf;
        const bool number = x >= kFirstNumberXf;
        const uint16_t font = (x == 1 || x == 2) ? 1 : (x == 3 || x == 4) ? 2 : 0;
        const uint16_t format = number ? NumberFormat(x - kFirstNumberXf) : 0;
        const uint8_t used = style && x > 0 ? 0xF4 : number ? kUsesNumberFormat : 0;
        xf.u16(font).u16(format).u16(style ? 0xFFF5 : 0x0001).u8(0x20).u8(0).u8(0)
            .u8(used).u32(0).u32(0).u16(0x20C0);
        Record(out, kXf, xf.data);
    }
    Record(out, kStyle, Bytes().u16(0x8000).u8(0).u8(0xFF).data);
    Record(out, kUsesElfs, Bytes().u16(0).data);
    std::vector<size_t> sheetPosAt;
    for (const std::u16string& name : names) {
        Bytes bs;
        bs.u32(0).u16(0);
        ShortString(bs, name);
        sheetPosAt.push_back(out.size() + 4);
        Record(out, kBoundSheet, bs.data);
    }
    Record(out, kCountry, Bytes().u16(1).u16(86).data);
    WriteSst(out, m_strings, m_totalCells);
    Record(out, kEof, "");

    // The sheets.
    for (size_t s = 0; s < sheetCount; ++s) {
        const uint32_t pos = uint32_t(out.size());
        for (int i = 0; i < 4; ++i)
            out[sheetPosAt[s] + i] = char(pos >> (8 * i));

        const size_t firstRow = s * perSheet;
        const size_t lastRow = std::min(m_rows.size(), firstRow + perSheet);
        const uint32_t rowCount = uint32_t(lastRow - firstRow + (m_hasHeadings ? 1 : 0));

        Record(out, kBof, Bytes().u16(0x0600).u16(0x0010).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06).data);
        Record(out, kDefColWidth, Bytes().u16(8).data);
        for (size_t c = 0; c < m_widths.size(); ++c)
            if (m_widths[c])
                Record(out, kColInfo, Bytes().u16(uint16_t(c)).u16(uint16_t(c)).u16(uint16_t(m_widths[c] * 256))
                                          .u16(kCellXf).u16(0).u16(0).data);
        Record(out, kDimensions, Bytes().u32(0).u32(rowCount).u16(0).u16(uint16_t(columns)).u16(0).data);

        uint32_t excelRow = 0;
        auto writeRow = [&](const Row& row) {
            for (size_t c = 0; c < row.size(); ++c) {
                const Cell& cell = row[c];
                Bytes at;
                at.u16(uint16_t(excelRow)).u16(uint16_t(c));
                if (cell.isNumber)
                    Record(out, kNumber, at.u16(uint16_t(kFirstNumberXf + cell.places)).f64(cell.number).data);
                else if (cell.text != kNoCell)
                    Record(out, kLabelSst, at.u16(kCellXf).u32(cell.text).data);
            }
            ++excelRow;
        };
        if (m_hasHeadings)
            writeRow(m_headings);
        for (size_t r = firstRow; r < lastRow; ++r)
            writeRow(m_rows[r]);

        const uint16_t selected = s == 0 ? 0x0600 : 0; // the first sheet is the one shown
        Record(out, kWindow2, Bytes().u16(uint16_t(0x00B6 | selected)).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0).data);
        Record(out, kEof, "");
    }
    return out;
}

bool CExcelCtrl::Commit()
{
    namespace file = core::file;
    if (!m_replace && file::Exists(m_path))
        return false;
    // The folder must exist and take new files; its write bit is honoured
    // for every user, as the file layer does for files.
    // '/' is never a GBK trail byte; '\\' can be, so it is looked for
    // character-wise.
    const size_t back = core::gbk::FindLast(m_path, '\\');
    const size_t fore = m_path.rfind('/');
    size_t cut = std::string::npos;
    if (back != std::string::npos || fore != std::string::npos)
        cut = back == std::string::npos ? fore : fore == std::string::npos ? back : std::max(back, fore);
    const std::string folder = cut == std::string::npos ? std::string(".") : m_path.substr(0, cut + 1);
    if (!file::IsFolder(folder) || file::IsReadOnly(folder))
        return false;
    const std::string bytes = CCompoundFile::Build(u"Workbook", BuildWorkbookStream());
    return file::WriteFileAtomic(m_path, bytes) != FALSE;
}
