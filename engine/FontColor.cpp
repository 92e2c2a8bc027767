/*
 * Holds one colour and font scheme in memory, keyed by group and item, beside its XML file and
 * fcconfig.XML, which names the chosen scheme and font step. Init or SetProject settles m_step and
 * the name, then InitalColorAndFont finds the scheme file, ReadFromFile fills the maps and
 * RefreshStandardColours copies out the common colours. Lookups fall back in stages, so they give
 * an answer before Init too. The setters change memory first, then the scheme file. Replaced fonts
 * move to m_retired instead of being destroyed, because callers may hold raw pointers to them.
 */
#include "engine/FontColor.h"

#include "engine/System.h"
#include "engine/XMLFile.h"

#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/core/Str.h"
#include "platform/qt/DC.h"

#include <cmath>
#include <cstring>
#include <set>

namespace {

const char kConfigFile[] = "fcconfig.XML";
const char kSchemeExtension[] = ".XML";
const char kListSection[] = "方案列表";
const char kSystemList[] = "系统方案";
const char kUserList[] = "自定义方案";
const char kCurrentSection[] = "当前方案";
const char kNameKey[] = "方案名称";
const char kStepKey[] = "字体大小";
const char kValue[] = "Default";
const char kColour[] = "Color";
const char kFontName[] = "FontName";
const char kFontHeight[] = "FontHeight";
const char kDefaultGroup[] = "默认";
const char kDefaultItem[] = "文本";
const char kBoardGroup[] = "报价牌列表";
const char kCellHeight[] = "CellHeight";
const char kCellWidth[] = "CellWidth";
const char kTemporaryScheme[] = "临时方案";
const char kBackupSuffix[] = "backup";
const char kMissingFace[] = "宋体";   // stands in for a face that is not installed
const char kFallbackFace[] = "微软雅黑";
const char kDefaultFace[] = "Arial";  // CreateFontA without a face

constexpr COLORREF kFallbackColour = 0xC0C0C0; // light grey when nothing is found
constexpr int kFallbackFontHeight = 14;
constexpr int kDefaultFontHeight = 12;   // a FontHeight that is missing
constexpr int kDefaultCellHeight = 14;
constexpr int kDefaultCellWidth = 0;
constexpr float kBaseDpi = 96.0f;        // the resolution heights are given at
constexpr float kStepRatios[] = {1.0f, 1.25f, 1.5f};
constexpr size_t kMaxProjectNameBytes = 64; // a scheme name plus its suffixes fits a file name

const char* const kStandardItems[] = {"文本", "上涨", "下跌", "平盘", "成交量", "品种代码", "品种名称", "成交金额"};

// The colour as six hexadecimal digits, red first.
COLORREF ParseColour(const std::string& text)
{
    // COLORREF keeps red in its low byte, the reverse of the text, so the bytes are picked apart:
    // "FF8000" gives red FF, green 80 and blue 00, which is 0x0080FF.
    LONG value = core::str::Strtol(text.c_str(), nullptr, 16);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::string FormatColour(COLORREF colour)
{
    return core::str::Format("%.2X%.2X%.2X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

LOGFONT FaceAndHeight(const std::string& face, LONG height)
{
    LOGFONT font;
    font.lfHeight = height;
    font.SetFaceName(face.c_str());
    return font;
}

std::string ConfigPath() { return CFontColor::GetDir() + kConfigFile; }

// The entry of an item in its group, or null.
template <typename Table>
const typename Table::mapped_type::mapped_type* Lookup(const Table& table, const std::string& group,
                                                        const std::string& item)
{
    auto groupIt = table.find(group);
    if (groupIt == table.end())
        return nullptr;
    auto itemIt = groupIt->second.find(item);
    return itemIt == groupIt->second.end() ? nullptr : &itemIt->second;
}

std::set<std::string>& InstalledFaces()
{
    static std::set<std::string> faces;
    return faces;
}

// The names of a scheme list: the first ends at a comma, later ones at a
// comma or a space; empty pieces are skipped.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> names;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        // "A B,C D" gives "A B", "C" and "D": only the first name may hold a space. A byte search
        // is enough, as GBK trail bytes start at 0x40, above both separators.
        size_t end = text.find_first_of(first ? "," : ", ", pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos)
            names.push_back(text.substr(pos, end - pos));
        pos = end + 1;
        first = false;
    }
    return names;
}

}

CFontColor* CFontColor::GetInstance()
{
    static CFontColor instance;
    return &instance;
}

CFontColor::CFontColor()
{
    // The ratio comes first, since the height below depends on it. CreateFontA cannot serve here:
    // it calls GetInstance, whose static object is still being constructed.
    CalcDPIRatio();
    LOGFONT font;
    // Rounded up before the sign is applied: 14 at 120 DPI is 17.5 and gives -18. m_step is still
    // 0, so the step ratio is 1.
    font.lfHeight = LONG(-std::ceil(kFallbackFontHeight * m_dpiRatio) * GetFontSizeRatio());
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_STRING_PRECIS;
    font.SetFaceName(kFallbackFace);
    m_fallbackFont.CreateFontIndirect(&font);
}

CFontColor::~CFontColor()
{
    Release();
}

void CFontColor::CalcDPIRatio()
{
    CDC screen;
    int dpi = screen.GetDeviceCaps(LOGPIXELSY);
    // 120 DPI gives 1.25. A useless reading counts as 96 DPI, which also keeps zero out of the
    // divisions in GetRawLogFont and Save.
    m_dpiRatio = dpi > 0 ? float(dpi) / kBaseDpi : 1.0f;
}

float CFontColor::GetFontSizeRatio() const
{
    // A step outside 0 to 2, which fcconfig.XML or SetProject can bring in, scales by 1 instead of
    // reading past the table.
    return m_step >= 0 && m_step < int(std::size(kStepRatios)) ? kStepRatios[m_step] : 1.0f;
}

int CFontColor::_DpiAdj(int n) const
{
    return int(std::ceil(float(n) * m_dpiRatio));
}

std::string CFontColor::StepSuffix() const
{
    // Step 0 uses the plain keys FontName and FontHeight, step 1 uses FontName1 and FontHeight1; a
    // step beyond 2 falls back to the plain keys.
    return m_step == 1 || m_step == 2 ? std::to_string(m_step) : std::string();
}

void CFontColor::Release()
{
    m_colours.clear();
    // Moving the unique_ptr leaves the CFont at its address, so pointers from GetFont survive the
    // reload. Each reload adds the old fonts to m_retired.
    for (auto& group : m_fonts) {
        for (auto& item : group.second)
            m_retired.push_back(std::move(item.second));
    }
    m_fonts.clear();
}

int CFontColor::Init()
{
    // The system schemes must be known before the load: GetCurPrjName falls back to the first of
    // them when the configuration names no valid scheme.
    GetAllProjects(kSystemList, m_systemSchemes);
    CXMLFile config(ConfigPath(), 0);
    m_step = config.GetKeyValue(kStepKey, kCurrentSection, kValue, 0);
    InitalColorAndFont(unsigned(m_step));
    return 1;
}

// The step is only passed along: ReadFromFile ignores its own parameter and takes the size from
// m_step, so callers must set m_step first.
int CFontColor::InitalColorAndFont(unsigned step)
{
    std::string name = GetCurPrjName();
    if (name.empty())
        Release(); // no scheme at all: every lookup falls back
    else
        ReadFromFile(GetProjectFullPathName(name), step);
    RefreshStandardColours();
    return 1;
}

void CFontColor::RefreshStandardColours()
{
    // kStandardItems must keep the order of StandardColour. m_standard holds copies, so this has
    // to follow a change to m_colours; an item the scheme lacks takes the colour of 默认/文本.
    for (int i = 0; i < kStandardCount; ++i)
        m_standard[i] = GetColor(kDefaultGroup, kStandardItems[i], 0);
}

int CFontColor::ReadFromFile(const std::string& path, unsigned)
{
    // The old scheme goes first, so none of it shows through where the new file lacks a group.
    // m_standard is not updated here; InitalColorAndFont does that afterwards.
    Release();
    CXMLFile file(path, 0);
    std::vector<std::string> groups;
    file.GetSectionNames(groups);
    for (const std::string& group : groups) {
        std::map<std::string, COLORREF> colours;
        std::map<std::string, FontPtr> fonts;
        std::vector<std::string> items;
        file.GetKeyNames(group, items);
        for (const std::string& item : items) {
            colours[item] = ParseColour(file.GetKeyValue(item, group, kColour, std::string()));

            std::string face = file.GetKeyValue(item, group, kFontName, std::string());
            if (face.empty())
                continue;
            if (!IsFontExist(face.c_str()))
                face = kMissingFace;
            int baseHeight = file.GetKeyValue(item, group, kFontHeight, kDefaultFontHeight);
            // A negative lfHeight asks for the character height rather than the cell height. ceil
            // on a negative value rounds towards zero: 13 at 120 DPI is -16.25 and becomes -16.
            const LONG height0 = LONG(std::ceil(-float(baseHeight) * m_dpiRatio));
            std::string chosenFace = face;
            LONG chosenHeight = height0;
            if (m_step == 1 || m_step == 2) {
                const std::string suffix = StepSuffix();
                // Stands when the file names no face for this step: 12 at 96 DPI becomes -15 at
                // step 1 and -18 at step 2.
                chosenHeight = LONG(float(height0) * kStepRatios[m_step]);
                std::string stepFace = file.GetKeyValue(item, group, kFontName + suffix, std::string());
                if (!stepFace.empty()) {
                    // A step face that is not installed leaves the base face in use, yet the step
                    // height below still counts.
                    if (IsFontExist(stepFace.c_str()))
                        chosenFace = stepFace;
                    std::string stepHeight = file.GetKeyValue(item, group, kFontHeight + suffix, std::string());
                    // The stored step height already includes the step factor, so only the DPI is
                    // applied: 15 at 120 DPI is -18.75 and becomes -18.
                    if (!stepHeight.empty())
                        chosenHeight = LONG(std::ceil(-float(core::str::Atoi(stepHeight)) * m_dpiRatio));
                }
            }
            auto font = std::make_unique<CFont>();
            LOGFONT logFont = FaceAndHeight(chosenFace, chosenHeight);
            // A font that cannot be created gets no entry, so GetFont moves on to the default one.
            if (font->CreateFontIndirect(&logFont))
                fonts[item] = std::move(font);
        }
        m_colours[group] = std::move(colours);
        // m_fonts was emptied above, so this finds fonts only when the file names a group twice;
        // the later group wins.
        for (auto& old : m_fonts[group])
            m_retired.push_back(std::move(old.second));
        m_fonts[group] = std::move(fonts);
    }
    // Cell sizes stay as written, without DPI or step scaling. Missing ones go back to 14 and 0
    // instead of keeping the last scheme's.
    m_cellHeight = file.GetKeyValue(kCellHeight, kBoardGroup, kValue, kDefaultCellHeight);
    m_cellWidth = file.GetKeyValue(kCellWidth, kBoardGroup, kValue, kDefaultCellWidth);
    return 1;
}

// The unnamed int only tells this overload from the static one, which passes 0.
COLORREF CFontColor::GetColor(const std::string& group, const std::string& item, int)
{
    const COLORREF* colour = Lookup(m_colours, group, item);
    if (!colour)
        colour = Lookup(m_colours, kDefaultGroup, kDefaultItem);
    return colour ? *colour : kFallbackColour;
}

CFont* CFontColor::GetFont(const std::string& group, const std::string& item, int)
{
    const FontPtr* font = Lookup(m_fonts, group, item);
    // A null pointer in the table counts as missing. The chain ends at m_fallbackFont, so the
    // result is never null and GetFontName can use it unchecked.
    if (!font || !*font)
        font = Lookup(m_fonts, kDefaultGroup, kDefaultItem);
    return font && *font ? font->get() : &m_fallbackFont;
}

COLORREF CFontColor::GetColor(const std::string& group, const std::string& item)
{
    return GetInstance()->GetColor(group, item, 0);
}

CFont* CFontColor::GetFont(const std::string& group, const std::string& item)
{
    return GetInstance()->GetFont(group, item, 0);
}

std::string CFontColor::GetFontName(const std::string& group, const std::string& item)
{
    return GetFont(group, item)->GetLogFont().lfFaceName;
}

int CFontColor::GetRawLogFont(const std::string& group, const std::string& item, LOGFONT& font)
{
    font = GetFont(group, item, 0)->GetLogFont();
    // Only the DPI is taken out, the step factor stays. The result is cut towards zero: -18 at 120
    // DPI is -14.4 and becomes -14.
    font.lfHeight = LONG(float(font.lfHeight) / m_dpiRatio);
    return 0;
}

int CFontColor::IsFontExist(const char* face)
{
    if (!face)
        return 0;
    std::set<std::string>& faces = InstalledFaces();
    // The screen is asked only while the set is empty, so a face installed later is not seen.
    // Names must match exactly, letter case included.
    if (faces.empty()) {
        CDC screen;
        for (const std::string& name : screen.GetFontFaceNames())
            faces.insert(name);
    }
    return faces.count(face) ? 1 : 0;
}

LOGFONT CFontColor::CreateLogFont(const char* face, int height, int flags)
{
    constexpr int kBold = 1, kItalic = 2, kUnderline = 4;
    LOGFONT font;
    // The sign of the given height does not matter: 14 and -14 both give -14. Flags combine, so 5
    // is bold and underlined.
    font.lfHeight = -std::abs(height);
    font.lfWeight = (flags & kBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (flags & kItalic) ? 1 : 0;
    font.lfUnderline = (flags & kUnderline) ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_STRING_PRECIS;
    font.SetFaceName(face);
    return font;
}

BOOL CFontColor::CreateFontA(CFont& font, const char* face, int height, int flags)
{
    constexpr int kDefaultHeight = 14;
    if (!face || !*face) {
        face = kDefaultFace;
        height = kDefaultHeight;
        flags = 0;
    }
    CFontColor* self = GetInstance();
    LOGFONT logFont = CreateLogFont(face, height, flags);
    // Replaces the unscaled height. For 14 at 120 DPI and step 1, 17.5 rounds up to 18, and -18
    // times 1.25 is -22.5, cut to -22.
    logFont.lfHeight = LONG(-std::ceil(float(std::abs(height)) * self->m_dpiRatio) * self->GetFontSizeRatio());
    return font.CreateFontIndirect(&logFont);
}

int CFontColor::SetCorlor(COLORREF colour, const std::string& group, const std::string& item)
{
    // Memory changes only where the scheme already has the item, while the scheme file gets the
    // colour either way.
    auto groupIt = m_colours.find(group);
    if (groupIt != m_colours.end()) {
        auto itemIt = groupIt->second.find(item);
        if (itemIt != groupIt->second.end())
            itemIt->second = colour;
    }
    RefreshStandardColours();
    std::string name = GetCurPrjName();
    if (name.empty())
        return 0;
    CXMLFile file(GetProjectFullPathName(name), 0);
    return file.SetKey(FormatColour(colour), item, group, kColour);
}

int CFontColor::SetFont(LOGFONT& font, const std::string& group, const std::string& item)
{
    // The height arrives as at 96 DPI and is kept in that form for the file; the caller's LOGFONT
    // is left holding the scaled one.
    const LONG height = font.lfHeight;
    font.lfHeight = LONG(std::ceil(float(height) * m_dpiRatio));
    auto created = std::make_unique<CFont>();
    created->CreateFontIndirect(&font);
    auto groupIt = m_fonts.find(group);
    if (groupIt != m_fonts.end()) {
        auto itemIt = groupIt->second.find(item);
        if (itemIt != groupIt->second.end()) {
            m_retired.push_back(std::move(itemIt->second));
            itemIt->second = std::move(created);
        }
    }
    std::string name = GetCurPrjName();
    if (name.empty())
        return 0;
    CXMLFile file(GetProjectFullPathName(name), 1);
    const std::string suffix = StepSuffix();
    // The suffix keeps a font set at one step out of the other steps' keys. The height is stored
    // positive, as ReadFromFile negates it.
    if (!file.SetKey(std::string(font.lfFaceName), item, group, kFontName + suffix)
        || !file.SetKey(std::abs(int(height)), item, group, kFontHeight + suffix))
        return 0;
    return file.SaveFile();
}

int CFontColor::SetCellHeight(int height)
{
    m_cellHeight = height;
    std::string name = GetCurPrjName();
    if (name.empty())
        return 0;
    CXMLFile file(GetProjectFullPathName(name), 0);
    return file.SetKey(height, kCellHeight, kBoardGroup, kValue);
}

int CFontColor::SetCellWidth(int width)
{
    m_cellWidth = width;
    std::string name = GetCurPrjName();
    if (name.empty())
        return 0;
    CXMLFile file(GetProjectFullPathName(name), 0);
    return file.SetKey(width, kCellWidth, kBoardGroup, kValue);
}

int CFontColor::Save(const std::string& path)
{
    // Written once at the end rather than once per value.
    CXMLFile file(path, 1);
    for (const auto& [group, items] : m_colours) {
        for (const auto& [item, colour] : items) {
            if (!file.SetKey(FormatColour(colour), item, group, kColour))
                return 0;
        }
    }
    // Held heights include the step factor, so they go under the current step's keys: 12 at 96 DPI
    // and step 1 is held as -15 and written as FontHeight1 = 15, which ReadFromFile does not
    // multiply again.
    const std::string suffix = StepSuffix();
    for (const auto& [group, items] : m_fonts) {
        for (const auto& [item, font] : items) {
            const LOGFONT& logFont = font->GetLogFont();
            int height = int(float(std::abs(int(logFont.lfHeight))) / m_dpiRatio);
            if (!file.SetKey(std::string(logFont.lfFaceName), item, group, kFontName + suffix)
                || !file.SetKey(height, item, group, kFontHeight + suffix))
                return 0;
        }
    }
    return file.SaveFile();
}

bool CFontColor::IsValidProjectName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxProjectNameBytes || name == "." || name == "..")
        return false;
    // unsigned char keeps bytes from 0x80 up from comparing as negative. These tests cannot hit
    // half a character, as a GBK trail byte is neither below 0x40 nor 0x7F.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/')
            return false;
    }
    // A trail byte 0x5C of a double-byte character is not a separator.
    return core::gbk::Find(name, '\\') == std::string::npos;
}

std::string CFontColor::GetDir()
{
    return CSystem::GetConfigDir();
}

std::string CFontColor::GetProjectFullPathName(const std::string& name)
{
    // The parts are joined as they are, so the directory must end with a separator. The name is
    // not checked here; run IsValidProjectName on it first.
    return GetDir() + name + kSchemeExtension;
}

void CFontColor::GetAllProjects(const std::string& listKey, std::vector<std::string>& names)
{
    CXMLFile config(ConfigPath(), 0);
    for (const std::string& name : SplitList(config.GetKeyValue(listKey, kListSection, kValue, std::string()))) {
        // Appends without clearing, which lets the other overload collect both lists. A listed
        // name whose file is gone is left out.
        if (IsValidProjectName(name) && core::file::Exists(GetProjectFullPathName(name)))
            names.push_back(name);
    }
}

void CFontColor::GetAllProjects(std::vector<std::string>& names)
{
    GetAllProjects(kSystemList, names);
    GetAllProjects(kUserList, names);
}

int CFontColor::IsDefaultProject(const std::string& name) const
{
    for (const std::string& scheme : m_systemSchemes) {
        if (scheme == name)
            return 1;
    }
    return 0;
}

std::string CFontColor::GetCurPrjName()
{
    // Read anew at each call, so a choice just written is seen. An empty result means there is no
    // scheme, and the setters then write no file.
    CXMLFile config(ConfigPath(), 0);
    std::string name = config.GetKeyValue(kNameKey, kCurrentSection, kValue, std::string());
    if (IsValidProjectName(name))
        return name;
    return m_systemSchemes.empty() ? std::string() : m_systemSchemes.front();
}

int CFontColor::SetProject(const std::string& name, unsigned step, int force)
{
    if (!IsValidProjectName(name))
        return 0;
    if (!force && name == GetCurPrjName() && int(step) == m_step)
        return 0;
    m_step = int(step);
    CXMLFile config(ConfigPath(), 0);
    // Both values must be in place before the reload: GetCurPrjName reads the name back from
    // fcconfig.XML, and ReadFromFile sizes the fonts by m_step.
    config.SetKey(name, kNameKey, kCurrentSection, kValue);
    config.SetKey(int(step), kStepKey, kCurrentSection, kValue);
    return InitalColorAndFont(step);
}

int CFontColor::SavePrjNameList(std::string& name)
{
    CXMLFile config(ConfigPath(), 0);
    for (const char* list : {kSystemList, kUserList}) {
        for (const std::string& listed : SplitList(config.GetKeyValue(list, kListSection, kValue, std::string()))) {
            if (listed == name)
                return 0;
        }
    }
    std::string users = config.GetKeyValue(kUserList, kListSection, kValue, std::string());
    if (!users.empty())
        users += ",";
    users += name;
    return config.SetKey(users, kUserList, kListSection, kValue);
}

int CFontColor::SavePrj(std::string& name)
{
    if (name.empty())
        name = kTemporaryScheme;
    if (name == kTemporaryScheme || !IsValidProjectName(name))
        return 0;
    // The result is ignored, since 0 is also what a name that is already listed gives, as when the
    // same scheme is saved again.
    SavePrjNameList(name);
    // The choice in fcconfig.XML moves to this scheme only once its file is written, so a failed
    // save keeps the previous choice.
    if (!Save(GetProjectFullPathName(name)))
        return 0;
    CXMLFile config(ConfigPath(), 0);
    config.SetKey(name, kNameKey, kCurrentSection, kValue);
    config.SetKey(m_step, kStepKey, kCurrentSection, kValue);
    return 1;
}

int CFontColor::SaveCurrentPrj()
{
    std::string name = GetCurPrjName();
    return SavePrj(name);
}

void CFontColor::DeleteProject(const std::string& name)
{
    if (!IsValidProjectName(name))
        return;
    core::file::DeleteFile(GetProjectFullPathName(name));
    CXMLFile config(ConfigPath(), 0);
    std::string list = config.GetKeyValue(kUserList, kListSection, kValue, std::string());
    std::vector<std::string> kept;
    bool removed = false;
    for (const std::string& entry : core::gbk::Split(list, ',')) {
        if (entry == name)
            removed = true;
        else
            kept.push_back(entry);
    }
    if (!removed)
        return;
    std::string joined;
    // Rejoined without empty pieces: "A,,B,C" less B becomes "A,C".
    for (const std::string& entry : kept) {
        if (entry.empty())
            continue;
        if (!joined.empty())
            joined += ",";
        joined += entry;
    }
    config.SetKey(joined, kUserList, kListSection, kValue);
}

int CFontColor::RestorePrj(const std::string& name)
{
    // The backup's name must fit the limit too: with the suffix's 6 bytes, a name of 58 bytes
    // passes and one of 59 does not.
    if (!IsValidProjectName(name) || !IsValidProjectName(name + kBackupSuffix))
        return 0;
    const std::string scheme = GetProjectFullPathName(name);
    std::string backup;
    // The backup is read whole before the scheme is touched. Memory keeps the old values until a
    // reload, such as SetProject with force.
    if (!core::file::Exists(scheme) || !core::file::ReadFile(GetProjectFullPathName(name + kBackupSuffix), backup))
        return 0;
    // One step: the backup goes to a temporary file beside the scheme and is
    // renamed over it, so the scheme is never missing or half written.
    return core::file::WriteFileAtomic(scheme, backup) ? 1 : 0;
}
