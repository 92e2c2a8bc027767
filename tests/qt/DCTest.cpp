/*
 * Checks the drawing context by painting on small off-screen bitmaps and reading the pixels back,
 * so no window is needed. Most tests build a white Canvas, draw through its dc, and compare the
 * bounds or count of the changed pixels with rectangles worked out by hand. Text tests measure
 * first and then require the ink to lie within the measured cell, since glyph shapes depend on the
 * font. The Graphics tests lay a CGraphics over the same kind of canvas and check smoothing and
 * picture scaling.
 */
#include "platform/qt/DC.h"
#include "platform/qt/Graphics.h"
#include "platform/qt/Picture.h"

#include "PixelProbe.h"
#include "tests/support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory context over a white bitmap.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;

    // The bitmap has to be selected before the fill, because a context without one has nothing to
    // paint on. The fill also leaves white as the background colour, so opaque text starts out on
    // white.
    Canvas(int width, int height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kWhite);
    }
    // Runs before the members are destroyed, so the bitmap is no longer selected when it goes;
    // being declared after dc, it goes first.
    ~Canvas() { dc.SelectObject(old); }

    RECT All() const
    {
        SIZE size = bitmap.GetSize();
        return RECT{0, 0, size.cx, size.cy};
    }
};

// A negative height asks for the character height in pixels, not the cell height: -12 gives CJK
// characters about 12 pixels wide.
LOGFONT CjkFont(int height)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.SetFaceName("宋体");
    return lf;
}

} // namespace

TEST(DC, FillsCoverHalfOpenRectanglesInBgrColours)
{
    Canvas c(20, 20);
    c.dc.FillSolidRect(RECT{2, 3, 7, 9}, kRed);
    EXPECT_EQ(PixelProbe::Ink(c.dc, c.All(), kWhite), (RECT{2, 3, 7, 9}));
    EXPECT_EQ(c.dc.GetPixel(2, 3), 0x000000FFu);  // red is the low byte
    EXPECT_EQ(c.dc.GetBkColor(), kRed);            // a solid fill leaves its colour behind

    CBrush blue(kBlue);
    // Two columns (10 and 11) by one row (10), hence the count of 2 below.
    RECT two{10, 10, 12, 11};
    c.dc.FillRect(&two, &blue);
    EXPECT_EQ(PixelProbe::Count(c.dc, c.All(), kBlue), 2);
}

TEST(DC, RectangleOutlinesWithPenAndFillsWithBrush)
{
    Canvas c(20, 20);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    CPen* oldPen = c.dc.SelectObject(&pen);
    CBrush* oldBrush = c.dc.SelectObject(&brush);
    // Right and bottom are exclusive, so the outline's last pixel is 7, 5 and the brush starts
    // inside it at 3, 3.
    c.dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(PixelProbe::Ink(c.dc, c.All(), kWhite), (RECT{2, 2, 8, 6}));
    EXPECT_EQ(c.dc.GetPixel(2, 2), kRed);
    EXPECT_EQ(c.dc.GetPixel(7, 5), kRed);
    EXPECT_EQ(c.dc.GetPixel(3, 3), kBlue);

    // Without a pen the fill is a pixel smaller each way.
    c.dc.SelectStockObject(NULL_PEN);
    c.dc.Rectangle(10, 10, 14, 14);
    // The search starts at 9, 9 to leave out the first rectangle, which ends before 8, 6. The fill
    // stops at pixel 12, one short of the 13 a pen would reach.
    EXPECT_EQ(PixelProbe::Ink(c.dc, RECT{9, 9, 20, 20}, kWhite), (RECT{10, 10, 13, 13}));

    // The null brush leaves the inside alone.
    c.dc.SelectObject(&pen);
    c.dc.SelectStockObject(NULL_BRUSH);
    c.dc.Rectangle(0, 14, 6, 20);
    EXPECT_EQ(c.dc.GetPixel(2, 16), kWhite);
    // Selecting hands back the very object selected before, here the pen put back after NULL_PEN.
    // It also frees pen and brush from the context before they are destroyed.
    EXPECT_EQ(c.dc.SelectObject(oldPen), &pen);
    c.dc.SelectObject(oldBrush);
}

TEST(DC, LinesLeaveOutTheirEndPointAndXorLinesUndoThemselves)
{
    Canvas c(20, 20);
    CPen pen(PS_SOLID, 1, kRed);
    c.dc.SelectObject(&pen);
    c.dc.MoveTo(2, 5);
    c.dc.LineTo(10, 5);
    EXPECT_EQ(PixelProbe::Ink(c.dc, c.All(), kWhite), (RECT{2, 5, 10, 6}));
    c.dc.MoveTo(15, 2);
    c.dc.LineTo(15, 8);
    // The area starts at x 12 because the horizontal line's last pixel is at x 9.
    EXPECT_EQ(PixelProbe::Ink(c.dc, RECT{12, 0, 20, 20}, kWhite), (RECT{15, 2, 16, 8}));

    // The drag line: drawn twice with NOTXOR it is gone, whatever lies below.
    Canvas d(30, 30);
    d.dc.FillSolidRect(0, 10, 30, 10, kBlue);
    CPen grey(PS_SOLID, 2, RGB(200, 200, 200));
    CPen* old = d.dc.SelectObject(&grey);
    // NOTXOR stores the inverse of (pixel xor pen). With the pen at 200, a channel of 255 becomes
    // 200 and then 255 again; a channel of 0 becomes 55 and then 0 again.
    int oldRop = d.dc.SetROP2(R2_NOTXORPEN);
    EXPECT_EQ(oldRop, R2_COPYPEN);
    for (int pass = 0; pass < 2; ++pass) {
        d.dc.MoveTo(15, 0);
        d.dc.LineTo(15, 30);
        // Proves that the first pass drew something; otherwise the checks after the loop would
        // also pass if no line were ever drawn.
        if (pass == 0) {
            EXPECT_NE(d.dc.GetPixel(15, 15), kBlue);
        }
    }
    EXPECT_EQ(d.dc.GetPixel(15, 15), kBlue);
    EXPECT_EQ(d.dc.GetPixel(15, 5), kWhite);
    d.dc.SetROP2(oldRop);
    d.dc.SelectObject(old);
}

TEST(DC, TextIsDrawnInsideItsMeasuredCell)
{
    Canvas c(120, 40);
    CFont font;
    LOGFONT lf = CjkFont(-12);
    font.CreateFontIndirect(&lf);
    c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetTextColor(kRed);

    SIZE one = c.dc.GetTextExtent("字");
    EXPECT_GE(one.cx, 11);
    EXPECT_LE(one.cx, 13);
    EXPECT_GE(one.cy, 12);
    EXPECT_LE(one.cy, 18);
    EXPECT_EQ(c.dc.GetTextExtent("字字").cx, 2 * one.cx);

    c.dc.TextOut(10, 10, "本功能没实现");
    RECT ink = PixelProbe::Ink(c.dc, c.All(), kWhite);
    SIZE extent = c.dc.GetTextExtent("本功能没实现");
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.right, 10 + extent.cx + 1);
    EXPECT_LE(ink.bottom, 10 + extent.cy);
    // Six characters of 12 pixels measure 72, so the ink must be wider than 54.
    EXPECT_GT(ink.right - ink.left, extent.cx * 3 / 4);  // six characters, not a blank
    // Drawn in the text colour (smoothed edges blend it with the white).
    int reddish = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            COLORREF p = c.dc.GetPixel(x, y);
            // Red blended half with white is about (255, 128, 128) and still counts; paler edges
            // and white itself fail the green limit.
            reddish += GetRValue(p) > 200 && GetGValue(p) < 150;
        }
    EXPECT_GT(reddish, 20);
}

TEST(DC, OpaqueTextFillsItsCellWithTheBackgroundColour)
{
    Canvas c(60, 30);
    c.dc.SetBkColor(kBlue);
    c.dc.TextOut(5, 5, "A");
    SIZE extent = c.dc.GetTextExtent("A");
    // No background mode is set here, so this relies on opaque being the default. The two corners
    // show the cell is filled beyond the glyph, and the next pixel to the right shows where it
    // stops.
    EXPECT_EQ(c.dc.GetPixel(5, 5), kBlue);
    EXPECT_EQ(c.dc.GetPixel(5 + extent.cx - 1, 5 + extent.cy - 1), kBlue);
    EXPECT_EQ(c.dc.GetPixel(5 + extent.cx, 5), kWhite);
}

TEST(DC, DrawTextPlacesBySingleLineAlignment)
{
    // Created outside the loop so that it outlives each canvas it is selected into.
    CFont font;
    LOGFONT lf = CjkFont(-12);
    font.CreateFontIndirect(&lf);
    const RECT area{0, 0, 200, 60};
    const std::string text = "连接中...";

    struct Case {
        UINT format;
        const char* name;
    };
    const Case cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, "left top"},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centred"},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "right bottom"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(200, 60);
        c.dc.SelectObject(&font);
        c.dc.SetBkMode(TRANSPARENT);
        SIZE extent = c.dc.GetTextExtent(text);
        RECT r = area;
        c.dc.DrawText(text, &r, k.format);
        RECT ink = PixelProbe::Ink(c.dc, area, kWhite);
        ASSERT_LT(ink.left, ink.right);
        // For a text of 60 by 16 the centred cell starts at 70, 22 and the right bottom one at
        // 140, 44. The checks below allow one pixel of overhang.
        int cellLeft = (k.format & DT_CENTER) ? (200 - extent.cx) / 2 : (k.format & DT_RIGHT) ? 200 - extent.cx : 0;
        int cellTop = (k.format & DT_VCENTER) ? (60 - extent.cy) / 2 : (k.format & DT_BOTTOM) ? 60 - extent.cy : 0;
        EXPECT_GE(ink.left, cellLeft - 1);
        EXPECT_LE(ink.right, cellLeft + extent.cx + 1);
        EXPECT_GE(ink.top, cellTop - 1);
        EXPECT_LE(ink.bottom, cellTop + extent.cy + 1);
    }
}

TEST(DC, DrawTextMeasuresWithoutDrawing)
{
    Canvas c(200, 200);
    SIZE extent = c.dc.GetTextExtent("00:00:00");
    RECT r{10, 10, 11, 11};
    int height = c.dc.DrawText("00:00:00", &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(height, extent.cy);
    EXPECT_EQ(r.right - r.left, extent.cx);
    EXPECT_EQ(r.bottom - r.top, extent.cy);
    EXPECT_EQ(PixelProbe::Count(c.dc, c.All(), kWhite), 200 * 200);

    // Word-wrapped text keeps the width and grows down.
    RECT wrapped{0, 0, 3 * extent.cx / 2, 0};
    // The result is the text's height in pixels, not a number of lines. The width holds one and a
    // half times, so no two fit side by side and the text must wrap.
    int lines = c.dc.DrawText("00:00:00 00:00:00 00:00:00", &wrapped, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(lines, 2 * extent.cy);
    EXPECT_EQ(wrapped.right, 3 * extent.cx / 2);
}

TEST(DC, ClippingLimitsDrawingUntilReset)
{
    Canvas c(20, 20);
    EXPECT_EQ(c.dc.IntersectClipRect(5, 5, 15, 15), SIMPLEREGION);
    // Cutting the middle out leaves a ring, which is no longer a single rectangle. Its bounds stay
    // 5, 5 to 15, 15, so only the pixel at 10, 10 reveals the hole.
    EXPECT_EQ(c.dc.ExcludeClipRect(8, 8, 12, 12), COMPLEXREGION);
    c.dc.FillSolidRect(0, 0, 20, 20, kRed);
    EXPECT_EQ(PixelProbe::Ink(c.dc, c.All(), kWhite), (RECT{5, 5, 15, 15}));
    EXPECT_EQ(c.dc.GetPixel(10, 10), kWhite);
    RECT box;
    EXPECT_EQ(c.dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{5, 5, 15, 15}));

    c.dc.SelectClipRgn(nullptr);
    c.dc.FillSolidRect(0, 0, 20, 20, kBlue);
    EXPECT_EQ(PixelProbe::Count(c.dc, c.All(), kBlue), 400);
}

TEST(DC, SaveAndRestoreBringBackObjectsAndColours)
{
    Canvas c(10, 10);
    CPen pen(PS_SOLID, 1, kRed);
    int saved = c.dc.SaveDC();
    c.dc.SelectObject(&pen);
    c.dc.SetTextColor(kBlue);
    c.dc.IntersectClipRect(0, 0, 2, 2);
    EXPECT_TRUE(c.dc.RestoreDC(saved));
    EXPECT_EQ(c.dc.GetTextColor(), 0u);
    RECT box;
    c.dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    // The first restore used up the saved level, so the same number is no longer valid.
    EXPECT_FALSE(c.dc.RestoreDC(saved));
}

TEST(DC, BitBltCopiesBetweenMemoryContexts)
{
    Canvas back(40, 40);
    back.dc.FillSolidRect(10, 10, 5, 5, kRed);
    Canvas screen(40, 40);
    // Source 8, 8 lands on 20, 0, a shift of +12, -8, which takes the red square from 10, 10 to
    // 22, 2.
    EXPECT_TRUE(screen.dc.BitBlt(20, 0, 10, 10, &back.dc, 8, 8, SRCCOPY));
    EXPECT_EQ(PixelProbe::Ink(screen.dc, screen.All(), kWhite), (RECT{22, 2, 27, 7}));

    CDC empty;
    EXPECT_FALSE(screen.dc.BitBlt(0, 0, 5, 5, &empty, 0, 0, SRCCOPY));
    EXPECT_FALSE(screen.dc.BitBlt(0, 0, 5, 5, nullptr, 0, 0, SRCCOPY));
}

TEST(DC, NothingIsDrawnWithoutATarget)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // With no bitmap selected the fill must simply do nothing, while device capabilities can still
    // be asked for.
    dc.FillSolidRect(0, 0, 10, 10, kRed);
    EXPECT_FALSE(dc.TextOut(0, 0, "x"));
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
}

TEST(Graphics, AntiAliasedPolygonBlendsItsEdges)
{
    const POINT star[] = {{10, 0}, {20, 18}, {0, 18}};
    // Returns how many pixels are neither pure red nor pure white, not how many colours there are.
    // Without smoothing each pixel is wholly one or the other, so the count is 0.
    auto distinctColours = [&](bool smooth) {
        Canvas c(24, 24);
        CGraphics g(&c.dc);
        if (smooth)
            g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.DrawPolygon(kRed, 1.0f, star, 3);
        g.FillPolygon(kRed, star, 3);
        int blended = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                COLORREF p = c.dc.GetPixel(x, y);
                blended += p != kWhite && p != kRed;
            }
        return blended;
    };
    EXPECT_EQ(distinctColours(false), 0);
    EXPECT_GT(distinctColours(true), 5);
}

TEST(Graphics, PicturesLoadFromFilesAndDrawScaled)
{
    TempFolder folder;
    QImage logo(4, 2, QImage::Format_RGB32);
    // The same blue as kBlue, though COLORREF keeps it in the high byte; swapped channels would
    // show as red.
    logo.fill(QColor(0, 0, 255));
    ASSERT_TRUE(logo.save(QString::fromStdString(folder.File("logo.png")), "PNG"));

    CPicture picture;
    EXPECT_FALSE(picture.Load(folder.File("missing.png")));
    EXPECT_FALSE(picture.IsLoaded());
    // Backslashes and another spelling of the name find the file.
    ASSERT_TRUE(picture.Load(folder.Path() + "\\LOGO.PNG"));
    EXPECT_EQ(picture.GetWidth(), 4u);
    EXPECT_EQ(picture.GetHeight(), 2u);

    Canvas c(30, 30);
    CGraphics g(&c.dc);
    g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
    // Four times the picture's 4 by 2 pixels, so the ink runs from 5, 5 to 21, 13.
    EXPECT_TRUE(g.DrawImage(picture, 5, 5, 16, 8));
    EXPECT_EQ(c.dc.GetPixel(12, 8), kBlue);
    RECT ink = PixelProbe::Ink(c.dc, c.All(), kWhite);
    EXPECT_EQ(ink, (RECT{5, 5, 21, 13}));
}
