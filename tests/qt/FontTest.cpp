/*
 * Checks how face names and LOGFONT heights become Qt fonts and text sizes. A name goes through
 * FontFaces to a family, and a LOGFONT through ToQFont to a QFont sized in pixels. CFont is tried
 * for building from a point size and for giving up its handle.
 */
#include "platform/qt/DC.h"
#include "platform/qt/FontFaces.h"

#include <gtest/gtest.h>

#include <algorithm>

using qtbridge::FontFaces;

TEST(Font, NamedFacesMapToTheInstalledCjkFace)
{
    for (const char* face : {"宋体", "微软雅黑", "Arial", "System", "MS Shell Dlg", "ms shell dlg"}) {
        SCOPED_TRACE(face);
        EXPECT_TRUE(FontFaces::Exists(face));
        EXPECT_EQ(FontFaces::FamilyFor(face), FontFaces::CjkFamily());
    }
    EXPECT_FALSE(FontFaces::Exists("No Such Face"));
    EXPECT_FALSE(FontFaces::Exists(""));
    EXPECT_EQ(FontFaces::FamilyFor("No Such Face"), FontFaces::CjkFamily());

    CDC dc;
    std::vector<std::string> names = dc.GetFontFaceNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "宋体"), names.end());
}

TEST(Font, SizesAreInPixelsAtNinetySixDpi)
{
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.SetFaceName("微软雅黑");
    QFont font = FontFaces::ToQFont(lf);
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());

    // A positive height is the cell, so the characters come out smaller.
    lf.lfHeight = 20;
    EXPECT_LE(FontFaces::ToQFont(lf).pixelSize(), 20);

    CFont point;
    // The size is in tenths of a point: 120 is 12 points, and 12 * 96 / 72 gives 16 pixels,
    // negative because it is the character height.
    ASSERT_TRUE(point.CreatePointFont(120, "宋体"));
    EXPECT_EQ(point.GetLogFont().lfHeight, -16);
    EXPECT_STREQ(point.GetLogFont().lfFaceName, "宋体");
    EXPECT_FALSE(point.CreatePointFont(90, "Arial"));  // already holds a font
    point.DeleteObject();
    EXPECT_EQ(point.GetSafeHandle(), nullptr);
}

TEST(Font, LongFaceNamesAreCutToTheFaceField)
{
    LOGFONT lf;
    lf.SetFaceName("0123456789012345678901234567890123456789");
    EXPECT_EQ(std::string(lf.lfFaceName).size(), size_t(LF_FACESIZE - 1));
}

TEST(Font, WithoutAGuiTextIsMeasuredAsAFixedPitchFace)
{
    LOGFONT lf;
    lf.lfHeight = -12;
    QSize size = FontFaces::FixedExtent(lf, "字A1");
    // The CJK character is as wide as the height, 12, and the two ASCII ones half that, so 24 by
    // 12.
    EXPECT_EQ(size, QSize(12 + 6 + 6, 12));
    lf.lfHeight = 0;
    EXPECT_EQ(FontFaces::FixedExtent(lf, ""), QSize(0, 12));
}
