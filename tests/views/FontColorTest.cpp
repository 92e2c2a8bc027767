/*
 * Tests the colour and font scheme code against real XML files in a temporary program folder. The
 * fixture points the home variable at that folder, writes the default files there and loads the
 * classic scheme, so a test starts from known files and a known current scheme. Most checks go
 * through the static CStyle calls, which act on one shared current scheme, and then read the XML
 * back to see what reached the disk. Font scaling is tested on separate CFontColor instances
 * instead, as each needs its own DPI ratio.
 */
#include "engine/FontColor.h"
#include "engine/Style.h"
#include "engine/System.h"
#include "engine/XMLFile.h"

#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "tests/support/ResourceRecord.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The result of ReadFile is dropped, so a failed read is noticed only through what the caller
// expects of the text.
std::string Read(const std::string& path)
{
    std::string data;
    core::file::ReadFile(path, data);
    return data;
}

// Wraps the groups in the prolog and ROOT element of a scheme file. The body brings its own line
// breaks, the last one included, so that the closing tag starts a new line.
std::string Scheme(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT>\n" + body + "</ROOT>\n";
}

// A program folder of its own with Engine's default files written out, as
// every start does.
class SchemeTest : public ::testing::Test {
protected:
    // The home variable has to be set before GetConfigDir is asked for the folder, and the files
    // have to be there before Initial and SetStyle read them. A failed ASSERT here makes gtest
    // skip the test body.
    void SetUp() override
    {
        setenv(core::process::kHomeVariable, home.Path().c_str(), 1);
        config = CSystem::GetConfigDir();
        const EmbeddedModule* engine = FindEmbeddedModule("Engine");
        // Resource 115 is written twice, as the scheme and as its backup, so both start with the
        // same bytes and RestoreStyle has something to copy from.
        CSystem::TOutRes records[] = {
            ResourceRecord("FONTCOLOR", 114, "fcconfig.XML", config),
            ResourceRecord("FONTCOLOR", 115, "经典风格.XML", config),
            ResourceRecord("FONTCOLOR", 115, "经典风格backup.XML", config),
        };
        ASSERT_TRUE(CSystem::ReleaseRes(records, 3, engine));
        CStyle::Initial();
        // The last argument 1 forces a load even when name and step are already current. The
        // scheme is static state that outlives a test, so without it values from an earlier test
        // could remain.
        CStyle::SetStyle("经典风格", 0, 1);
    }
    void TearDown() override { unsetenv(core::process::kHomeVariable); }

    TempFolder home;
    std::string config;
};

// An instance of its own, at a DPI the test chooses.
struct ScaledFontColor : CFontColor {
    // The ratio is set on construction so that it is in place before SetProject loads a scheme and
    // its font heights are worked out.
    explicit ScaledFontColor(float ratio) { SetDPIRatio(ratio); }
    const LOGFONT& Font(const std::string& group, const std::string& item)
    {
        return CFontColor::GetFont(group, item, 0)->GetLogFont();
    }
};

}

TEST_F(SchemeTest, DefaultSchemeLoads)
{
    Names styles;
    CStyle::GetStyles(styles);
    EXPECT_EQ(styles, Names{"经典风格"}); // the other system schemes have no file
    EXPECT_EQ(CStyle::GetCurStyleName(), "经典风格");
    EXPECT_TRUE(CStyle::IsDefaultStyle("经典风格"));
    EXPECT_FALSE(CStyle::IsDefaultStyle("蓝色"));

    EXPECT_EQ(CStyle::RiseTextColor(), RGB(0xFF, 0, 0));
    EXPECT_EQ(CStyle::FallTextColor(), RGB(0, 0xFF, 0xFF));
    EXPECT_EQ(CStyle::EqualTextColor(), RGB(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(CStyle::NormalTextColor(), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(CStyle::GetColor("默认", "背景"), RGB(0, 0, 0));
    EXPECT_EQ(CStyle::GetColor("默认", "边框"), RGB(0x88, 0, 0));
    EXPECT_EQ(CStyle::GetCellHeight(), 13);
    EXPECT_EQ(CStyle::GetCellWidth(), 0);

    EXPECT_EQ(CStyle::GetFont("标题栏", "普通文本")->GetLogFont().lfHeight, -13);
    EXPECT_STREQ(CStyle::GetFont("默认", "文本")->GetLogFont().lfFaceName, "System");
    // A group or item the scheme lacks takes 默认/文本.
    EXPECT_EQ(CStyle::GetFont("标题栏", "没有"), CStyle::GetFont("默认", "文本"));
    // Colours fall back the same way as fonts. Whether the item or the whole group is missing
    // makes no difference.
    EXPECT_EQ(CStyle::GetColor("标题栏", "没有"), CStyle::GetColor("默认", "文本"));
    EXPECT_EQ(CStyle::GetColor("没有", "没有"), CStyle::GetColor("默认", "文本"));

    // The carried scheme: 35 groups, 207 items, fonts per step.
    CXMLFile file(config + "经典风格.XML", 0);
    Names groups;
    file.GetSectionNames(groups);
    EXPECT_EQ(groups.size(), 35u);
    size_t items = 0;
    for (const std::string& group : groups) {
        Names keys;
        file.GetKeyNames(group, keys);
        items += keys.size();
    }
    EXPECT_EQ(items, 207u);
    EXPECT_EQ(file.GetKeyValue("大号提示文本", "交易界面", "FontHeight1", 0), 18);
    EXPECT_EQ(file.GetKeyValue("文本", "Mini窗口", "FontName1", std::string()), "微软雅黑");
    // The type of the default picks the number or the text form of GetKeyValue. An empty Color
    // comes back as the empty text, not as the default "none".
    EXPECT_EQ(file.GetKeyValue("文本", "Mini窗口", "Color", std::string("none")), "");
}

// Separates two cases that are easily confused: an item that exists without a usable colour is
// black, while an item that does not exist takes the fallback colour.
TEST_F(SchemeTest, ColourTextsAndFallbacks)
{
    core::file::WriteFile(config + "颜色.XML",
                          Scheme("<标题栏>\n"
                                 "<小写 Color=\"ff0000\" />\n<大写 Color=\"00FF00\" />\n<蓝 Color=\"0000ff\" />\n"
                                 "<空 Color=\"\" />\n<无 />\n<乱码 Color=\"xyz\" />\n<长 Color=\"12FFFFFF\" />\n"
                                 "</标题栏>\n"));
    ASSERT_EQ(CStyle::SetStyle("颜色", 0, 0), 1);
    struct Case {
        const char* item;
        COLORREF colour;
    };
    // The text is hexadecimal with red first and in either case. Digits beyond the last six do not
    // count, so 12FFFFFF gives FFFFFF, which is white.
    for (Case c : {Case{"小写", RGB(255, 0, 0)}, {"大写", RGB(0, 255, 0)}, {"蓝", RGB(0, 0, 255)}, {"空", 0},
                   {"无", 0}, {"乱码", 0}, {"长", RGB(255, 255, 255)}}) {
        EXPECT_EQ(CStyle::GetColor("标题栏", c.item), c.colour) << c.item;
    }
    EXPECT_EQ(RGB(255, 0, 0), COLORREF(0x0000FF)); // red in the low byte

    // No 默认/文本 in this scheme: light grey, and the built-in font.
    EXPECT_EQ(CStyle::GetColor("标题栏", "没有"), COLORREF(0xC0C0C0));
    CFont* fallback = CStyle::GetFont("标题栏", "没有");
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->GetLogFont().lfFaceName, "微软雅黑");
    EXPECT_EQ(fallback->GetLogFont().lfHeight, -14);

    // Written back in upper case, red first.
    std::string copy = "颜色副本";
    // SaveStyle takes its name by non-const reference because it can write one back, hence the
    // named string in place of a literal.
    ASSERT_EQ(CStyle::SaveStyle(copy), 1);
    EXPECT_NE(Read(config + "颜色副本.XML").find("<小写 Color=\"FF0000\" />"), std::string::npos);
    EXPECT_NE(Read(config + "颜色副本.XML").find("<蓝 Color=\"0000FF\" />"), std::string::npos);
}

TEST_F(SchemeTest, FontHeightsPerStepAndDpi)
{
    // A has no entries for the larger steps, B has only their face names, C has faces and heights,
    // and D names fonts that are not installed and gives no base height.
    core::file::WriteFile(config + "字体.XML",
                          Scheme("<G>\n"
                                 "<A FontName=\"Arial\" FontHeight=\"14\" />\n"
                                 "<B FontName=\"Arial\" FontHeight=\"14\" FontName1=\"宋体\" FontName2=\"宋体\" />\n"
                                 "<C FontName=\"Arial\" FontHeight=\"14\" FontName1=\"宋体\" FontHeight1=\"16\""
                                 " FontName2=\"宋体\" FontHeight2=\"20\" />\n"
                                 "<D FontName=\"没有这个字体\" FontName1=\"也没有\" FontHeight1=\"16\" />\n"
                                 "</G>\n"));
    struct Case {
        float ratio;
        unsigned step;
        const char* item;
        LONG height;
        const char* face;
    };
    // DPI and step are rounded one after the other, each towards zero for these negative heights.
    // A at 1.25 and step 2 goes from -17.5 to -17, then from -25.5 to -25; a single product, 14 x
    // 1.25 x 1.5 = 26.25, would give -26. A height given for the step replaces the step factor and
    // is scaled by DPI only: C at step 1 is 16 x 1.25 = 20. B has no height for the step, so it
    // keeps its own face but gets the same -21 as A.
    const Case cases[] = {
        {1.0f, 0, "A", -14, "Arial"},  {1.25f, 0, "A", -17, "Arial"},  // ceiling of -17.5
        {1.5f, 0, "A", -21, "Arial"},  {1.25f, 1, "A", -21, "Arial"},  // no FontName1: -17 x 1.25
        {1.25f, 1, "B", -21, "宋体"},   {1.25f, 1, "C", -20, "宋体"},
        {1.25f, 2, "A", -25, "Arial"}, {1.0f, 2, "C", -20, "宋体"},
        {1.0f, 0, "D", -12, "宋体"},    // not installed: 宋体, height 12 by default
        {1.0f, 1, "D", -16, "宋体"},    // FontName1 not installed keeps the face; FontHeight1 still counts
    };
    for (const Case& c : cases) {
        // A new instance for each case keeps ratio, step and fonts from carrying over. It must
        // live as long as the LOGFONT reference taken from it below.
        ScaledFontColor scheme(c.ratio);
        ASSERT_EQ(scheme.SetProject("字体", c.step, 1), 1);
        EXPECT_EQ(scheme.GetFontSize(), int(c.step));
        const LOGFONT& font = scheme.Font("G", c.item);
        EXPECT_EQ(font.lfHeight, c.height) << c.ratio << " " << c.step << " " << c.item;
        EXPECT_STREQ(font.lfFaceName, c.face) << c.ratio << " " << c.step << " " << c.item;
    }

    // The raw font is as at 96 DPI, truncated; the call answers 0 all the same.
    ScaledFontColor scheme(1.25f);
    scheme.SetProject("字体", 0, 1);
    LOGFONT raw;
    EXPECT_EQ(scheme.GetRawLogFont("G", "A", raw), 0);
    // The 14 of the file does not come back: the height was already cut to -17, and -17 / 1.25 =
    // -13.6 is cut again to -13.
    EXPECT_EQ(raw.lfHeight, -13); // -17 / 1.25

    struct Adj {
        float ratio;
        int n;
        int adjusted;
    };
    // _DpiAdj rounds up, not away from zero: 6 x 1.25 = 7.5 becomes 8, but -7.5 becomes -7.
    // DpiAdjF keeps the fraction.
    for (Adj a : {Adj{1.0f, 6, 6}, {1.0f, -6, -6}, {1.25f, 6, 8}, {1.25f, -6, -7}, {1.5f, 5, 8}, {1.5f, 0, 0}}) {
        ScaledFontColor s(a.ratio);
        EXPECT_EQ(s._DpiAdj(a.n), a.adjusted) << a.ratio << " " << a.n;
        EXPECT_FLOAT_EQ(s.DpiAdjF(float(a.n)), float(a.n) * a.ratio);
    }
    EXPECT_EQ(CStyle::_DpiAdj(7), 7); // the layer reports 96 DPI
    EXPECT_FLOAT_EQ(CStyle::GetDPIRatio(), 1.0f);

    // Made fonts: not DPI-scaled by CreateLogFont, scaled and stepped by CreateFontA.
    LOGFONT made = CStyle::CreateLogFont("宋体", 12, 1 | 4);
    EXPECT_EQ(made.lfHeight, -12);
    EXPECT_EQ(made.lfWeight, 700);
    EXPECT_EQ(made.lfUnderline, 1);
    EXPECT_EQ(made.lfItalic, 0);
    // CreateFontA is called without an instance, so it takes the step from the shared scheme,
    // which has to be at step 2 first.
    CStyle::SetStyle("经典风格", 2, 0);
    CFont stepped;
    ASSERT_TRUE(CFontColor::CreateFontA(stepped, "", 30, 1));
    EXPECT_STREQ(stepped.GetLogFont().lfFaceName, "Arial");
    EXPECT_EQ(stepped.GetLogFont().lfHeight, -21); // 14 x 1.5
    EXPECT_EQ(stepped.GetLogFont().lfWeight, 400);
}

// The steps build on each other: each save, switch or delete leaves the current scheme and the
// list in fcconfig.XML as the next checks expect them.
TEST_F(SchemeTest, SwitchingSavingDeletingRestoring)
{
    const std::string fcconfig = config + "fcconfig.XML";
    EXPECT_EQ(CStyle::SetStyle("经典风格", 0, 0), 0); // nothing changes: no reload
    EXPECT_EQ(CStyle::SetStyle("经典风格", 1, 0), 1);
    EXPECT_EQ(CStyle::GetFontSize(), 1);
    EXPECT_FLOAT_EQ(CStyle::GetFontSizeRatio(), 1.25f);
    // This is the scheme's own height for step 1. Scaling the -13 of step 0 by 1.25 would give
    // -16.
    EXPECT_EQ(CStyle::GetFont("标题栏", "普通文本")->GetLogFont().lfHeight, -15);
    EXPECT_NE(Read(fcconfig).find("<方案名称 Default=\"经典风格\" />"), std::string::npos);
    EXPECT_NE(Read(fcconfig).find("<字体大小 Default=\"1\" />"), std::string::npos);

    std::string name;
    // Given an empty name, SaveStyle only puts a proposed name into the caller's string. It
    // answers 0 and writes no file.
    EXPECT_EQ(CStyle::SaveStyle(name), 0);
    EXPECT_EQ(name, "临时方案");
    EXPECT_FALSE(core::file::Exists(config + "临时方案.XML"));

    name = "蓝色";
    EXPECT_EQ(CStyle::SaveStyle(name), 1);
    EXPECT_EQ(CStyle::SaveStyle(name), 1); // listed once
    name = "蓝色二";
    EXPECT_EQ(CStyle::SaveStyle(name), 1);
    EXPECT_NE(Read(fcconfig).find("<自定义方案 Default=\"蓝色,蓝色二\" />"), std::string::npos);
    // Saving under a new name also makes that scheme the current one.
    EXPECT_EQ(CStyle::GetCurStyleName(), "蓝色二");
    EXPECT_EQ(Read(config + "蓝色二.XML").size() > 1000, true);

    CStyle::DeleteStyle("蓝色");
    EXPECT_FALSE(core::file::Exists(config + "蓝色.XML"));
    EXPECT_NE(Read(fcconfig).find("<自定义方案 Default=\"蓝色二\" />"), std::string::npos);

    Names styles;
    CStyle::GetStyles(styles);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(styles, (Names{"经典风格", "蓝色二"}));

    // Restore: the scheme takes its backup's bytes again.
    ASSERT_EQ(CStyle::SetStyle("经典风格", 0, 0), 1);
    // SetCorlor changes the current scheme and writes its file at once, which is why the classic
    // scheme is selected again first. RGB(1, 2, 3) is stored red first as 010203.
    EXPECT_EQ(CStyle::SetCorlor(RGB(1, 2, 3), "默认", "上涨"), 1);
    EXPECT_EQ(CStyle::RiseTextColor(), RGB(1, 2, 3));
    EXPECT_NE(Read(config + "经典风格.XML").find("<上涨 Color=\"010203\" />"), std::string::npos);
    EXPECT_EQ(CStyle::RestoreStyle("经典风格"), 1);
    EXPECT_EQ(Read(config + "经典风格.XML"), Read(config + "经典风格backup.XML"));
    // No backup, or no scheme: nothing changes.
    const std::string before = Read(config + "蓝色二.XML");
    EXPECT_EQ(CStyle::RestoreStyle("蓝色二"), 0);
    EXPECT_EQ(Read(config + "蓝色二.XML"), before);
    EXPECT_EQ(CStyle::RestoreStyle("没有"), 0);
    EXPECT_FALSE(core::file::Exists(config + "没有.XML"));
}

TEST_F(SchemeTest, SchemeNamesMustBeFileNames)
{
    // This file lies outside the config folder, where a name with .. could lead. Its text must be
    // unchanged after the calls below.
    core::file::WriteFile(home.Path() + "/outside.XML", "keep");
    // The last name is built with an explicit length, since a plain literal would end at the NUL
    // and leave just "a".
    const std::string refused[] = {"", ".", "..", "../outside", "a/b", "a\\b", "a\x01b", std::string(65, 'x'),
                                   std::string("a\0b", 3)};
    for (const std::string& name : refused) {
        EXPECT_FALSE(CFontColor::IsValidProjectName(name)) << name;
        EXPECT_EQ(CStyle::SetStyle(name, 0, 1), 0) << name;
        std::string copy = name;
        // The empty name is left out because SaveStyle treats it as a request for a proposed name,
        // not as a bad one.
        if (!name.empty()) {
            EXPECT_EQ(CStyle::SaveStyle(copy), 0) << name;
        }
        EXPECT_EQ(CStyle::RestoreStyle(name), 0) << name;
        CStyle::DeleteStyle(name);
    }
    CStyle::DeleteStyle("../outside");
    EXPECT_EQ(Read(home.Path() + "/outside.XML"), "keep");
    EXPECT_EQ(CStyle::GetCurStyleName(), "经典风格");

    // A GBK character whose trail byte is 0x5C is no separator.
    std::string trail = "誠";
    EXPECT_TRUE(CFontColor::IsValidProjectName(trail));
    EXPECT_EQ(CStyle::SaveStyle(trail), 1);
    EXPECT_TRUE(core::file::Exists(config + "誠.XML"));
}

// Callers hold bare CFont pointers, so neither a reload nor SetFont may free or alter a font that
// was handed out earlier.
TEST_F(SchemeTest, FontsOutliveReloadsAndChanges)
{
    CFont* title = CStyle::GetFont("标题栏", "普通文本");
    CFont* text = CStyle::GetFont("默认", "文本");
    ASSERT_EQ(CStyle::SetStyle("经典风格", 2, 0), 1);
    // The old objects are still there to be read by whoever holds them.
    EXPECT_EQ(title->GetLogFont().lfHeight, -13);
    // As the old object still exists, its address cannot have been reused, and a different pointer
    // proves that a new font was made.
    EXPECT_NE(CStyle::GetFont("标题栏", "普通文本"), title);

    CFont* before = CStyle::GetFont("默认", "文本");
    LOGFONT font = CStyle::CreateLogFont("宋体", 18, 0);
    // SetFont writes to the entries of the current step, here 2, so FontName2 and FontHeight2
    // change. The height is stored as a positive number, 18 for an lfHeight of -18.
    EXPECT_EQ(CStyle::SetFont(font, "默认", "文本"), 1);
    EXPECT_STREQ(before->GetLogFont().lfFaceName, "微软雅黑");
    EXPECT_STREQ(CStyle::GetFont("默认", "文本")->GetLogFont().lfFaceName, "宋体");
    EXPECT_EQ(CStyle::GetFontName("默认", "文本"), "宋体");
    EXPECT_NE(Read(config + "经典风格.XML").find("FontName2=\"宋体\" FontHeight2=\"18\""), std::string::npos);
    (void)text;
}

TEST_F(SchemeTest, CellSizes)
{
    // The CStyle setters change only the values in memory: the file keeps 13, and the forced load
    // below brings it back.
    CStyle::SetCellHeight(20);
    CStyle::SetCellWidth(7);
    EXPECT_EQ(CStyle::GetCellHeight(), 20);
    EXPECT_EQ(CStyle::GetCellWidth(), 7);
    EXPECT_NE(Read(config + "经典风格.XML").find("<CellHeight Default=\"13\" />"), std::string::npos);
    CStyle::SetStyle("经典风格", 0, 1);
    EXPECT_EQ(CStyle::GetCellHeight(), 13);

    // The setter on the instance, unlike the one in CStyle, also writes the value to the current
    // scheme's file.
    EXPECT_EQ(CFontColor::GetInstance()->SetCellHeight(16), 1);
    EXPECT_NE(Read(config + "经典风格.XML").find("<CellHeight Default=\"16\" />"), std::string::npos);
}
