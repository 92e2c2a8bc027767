#include "engine/Split.h"

#include "engine/Style.h"
#include "engine/System.h"
#include "platform/core/Process.h"
#include "tests/support/ResourceRecord.h"
#include "tests/support/TempFolder.h"
#include "platform/qt/DC.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/ScreenOverlay.h"
#include "platform/qt/TestHooks.h"

#include "platform/core/Cursor.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/PrintRect.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <memory>
#include <ostream>

namespace {

// Loads the classic colour scheme from Engine's default files, written out
// to `home` taken as the program folder for the while.
bool UseClassicScheme(const TempFolder& home)
{
    setenv(core::process::kHomeVariable, home.Path().c_str(), 1);
    const std::string config = CSystem::GetConfigDir();
    CSystem::TOutRes records[] = {ResourceRecord("FONTCOLOR", 114, "fcconfig.XML", config),
                                  ResourceRecord("FONTCOLOR", 115, "经典风格.XML", config)};
    bool released = CSystem::ReleaseRes(records, 2, FindEmbeddedModule("Engine"));
    if (released)
        CStyle::SetStyle("经典风格", 0, 1);
    unsetenv(core::process::kHomeVariable);
    return released;
}

// A pane with a minimum tracking size that counts the WM_SIZE it gets.
class Pane : public CWnd {
public:
    int minWidth = 0;
    int minHeight = 0;
    int sizes = 0;

    BOOL CreatePane(CWnd& parent, DWORD style = WS_CHILD)
    {
        return Create("Pane", "", style, CRect(0, 0, 1, 1), &parent, 1);
    }
    // Where the pane lies in its parent's client area.
    CRect Placed() const
    {
        CRect rect;
        GetWindowRect(&rect);
        GetParent()->ScreenToClient(&rect);
        return rect;
    }

protected:
    void OnGetMinMaxInfo(MINMAXINFO* info) override
    {
        info->ptMinTrackSize.x = minWidth;
        info->ptMinTrackSize.y = minHeight;
    }
    void OnSize(UINT type, int cx, int cy) override { ++sizes; }
};

class Host : public CWnd {
public:
    BOOL CreateHost(CRect rect) { return CreateEx(0, "Host", "", WS_POPUP | WS_VISIBLE, rect, nullptr, 0); }
};

class SplitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost(CRect(100, 50, 400, 251)));
        for (Pane* pane : {&a, &b, &c})
            ASSERT_TRUE(pane->CreatePane(host));
    }

    // A root over the host's client area, shown.
    void Attach(CSplit& root, CRect rect)
    {
        root.SetParent(&host);
        root.ShowWindow(TRUE);
        root.RecalcLayout(rect);
    }

    VirtualLoopScope loop;
    Host host;
    Pane a, b, c;
};

}

TEST_F(SplitTest, LaysOutHalves)
{
    struct Case {
        int flags;
        int width;
        CRect rect;
        CRect first;
        CRect second;
    };
    const Case cases[] = {
        // Proportional, one above the other: 101 high gives 50 and 50.
        {0x201, 1, CRect(0, 0, 100, 101), CRect(0, 0, 100, 50), CRect(0, 51, 100, 101)},
        // Side by side, and counted from the far edge.
        {0x200, 1, CRect(0, 0, 101, 40), CRect(0, 0, 50, 40), CRect(51, 0, 101, 40)},
        {0x280, 3, CRect(10, 10, 110, 50), CRect(10, 10, 57, 50), CRect(60, 10, 110, 50)},
        {0x281, 2, CRect(0, 0, 60, 100), CRect(0, 0, 60, 48), CRect(0, 50, 60, 100)},
    };
    for (const Case& c : cases) {
        CSplit root;
        root.Initial(c.flags);
        root.SetWidth(c.width);
        root.SetItem(0, &a);
        root.SetItem(1, &b);
        CRect rect = c.rect;
        Attach(root, rect);
        EXPECT_EQ(a.Placed(), c.first) << std::hex << c.flags;
        EXPECT_EQ(b.Placed(), c.second) << std::hex << c.flags;
        EXPECT_TRUE(a.IsWindowVisible() && b.IsWindowVisible());
    }
}

TEST_F(SplitTest, OneItemTakesTheWholeRectangle)
{
    CSplit root;
    root.SetItem(0, &a);
    Attach(root, CRect(0, 0, 80, 60));
    EXPECT_EQ(a.Placed(), CRect(0, 0, 80, 60));

    // A pane already in place still hears WM_SIZE on a new layout.
    const int before = a.sizes;
    CRect same(0, 0, 80, 60);
    root.RecalcLayout(same);
    EXPECT_EQ(a.sizes, before + 1);
    EXPECT_EQ(a.Placed(), CRect(0, 0, 80, 60));

    CSplit empty;
    empty.SetParent(&host);
    empty.ShowWindow(TRUE);
    CRect rect(0, 0, 10, 10);
    empty.RecalcLayout(rect); // nothing to lay out, nothing breaks
}

TEST_F(SplitTest, MinimumSizes)
{
    a.minWidth = 30, a.minHeight = 20;
    b.minWidth = 50, b.minHeight = 70;
    c.minWidth = 10, c.minHeight = 15;
    CSplit root, inner;
    root.Initial(0x200);            // side by side
    inner.Initial(0x201);           // one above the other
    inner.SetItem(0, &b);
    inner.SetItem(1, &c);
    root.SetItem(0, &a);
    root.SetItem(1, &inner);

    struct Case {
        CSplit* node;
        int index;
        int width, height;
    };
    for (Case k : {Case{&root, 0, 30, 20}, {&root, 1, 50, 85}, {&root, -1, 80, 85}, {&inner, -1, 50, 85},
                   {&inner, 0, 50, 70}}) {
        int width = -1, height = -1;
        k.node->GetMaxMinSize(width, height, k.index);
        EXPECT_EQ(width, k.width) << k.index;
        EXPECT_EQ(height, k.height) << k.index;
    }
    CSplit lone;
    int width = -1, height = -1;
    lone.GetMaxMinSize(width, height, 0);
    EXPECT_EQ(width + height, 0);
    MINMAXINFO info{};
    root.OnGetMinMaxInfo(&info);
    EXPECT_EQ(info.ptMinTrackSize.x, 80);
    EXPECT_EQ(info.ptMinTrackSize.y, 85);

    // Sized by a pane's minimum: the second half's unless 0x40 says the first.
    CSplit bySecond;
    bySecond.Initial(0x001);
    bySecond.SetItem(0, &a);
    bySecond.SetItem(1, &b);
    Attach(bySecond, CRect(0, 0, 100, 200));
    // The second half's minimum (70) becomes the size, which without 0x80 is
    // the first half's extent.
    EXPECT_EQ(a.Placed(), CRect(0, 0, 100, 70));
    EXPECT_EQ(b.Placed(), CRect(0, 71, 100, 200));

    // A minimum beyond the extent never inverts a half.
    a.minHeight = 500;
    CSplit tooBig;
    tooBig.Initial(0x041);
    tooBig.SetItem(0, &a);
    tooBig.SetItem(1, &b);
    Attach(tooBig, CRect(0, 0, 100, 120));
    EXPECT_EQ(a.Placed(), CRect(0, 0, 100, 119));
    EXPECT_EQ(b.Placed(), CRect(0, 120, 100, 120));
}

TEST_F(SplitTest, HitBandsAndCursor)
{
    CSplit root;
    root.Initial(0x200);
    root.SetWidth(3);
    root.SetItem(0, &a);
    root.SetItem(1, &b);
    Attach(root, CRect(0, 0, 100, 40));
    const int m = root.GetHitMargin();
    // near + size - M is in; near + size + sep is out; across the whole height.
    struct Case {
        int x, y;
        bool hit;
    };
    for (Case k : {Case{50 - m, 0, true}, {50 - m - 1, 0, false}, {52, 39, true}, {53, 10, false}, {51, 40, false},
                   {51, -1, false}}) {
        CPoint p(k.x, k.y);
        EXPECT_EQ(root.OnHit(p) == &root, k.hit) << k.x << "," << k.y;
    }

    // Not movable: no cursor although the band is hit.
    CPoint inBand(51, 10);
    CPoint screen = inBand;
    host.ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    SetCursor(nullptr);
    EXPECT_FALSE(root.OnSetCursor(&host, HTCLIENT, WM_MOUSEMOVE));
    root.Initial(0x300);
    EXPECT_TRUE(root.OnSetCursor(&host, HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(core::cursor::CursorId(GetCursor()), IDC_SIZEWE);
    EXPECT_FALSE(root.OnSetCursor(&a, HTCLIENT, WM_MOUSEMOVE)); // another window's
    root.Initial(0x301);
    CRect rect(0, 0, 100, 40);
    root.RecalcLayout(rect);
    CPoint across(10, 20);
    screen = across;
    host.ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    EXPECT_TRUE(root.OnSetCursor(&host, HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(core::cursor::CursorId(GetCursor()), IDC_SIZENS);

    // Nested: the inner node's band is found below the root.
    CSplit outer, inner;
    outer.Initial(0x201);
    inner.Initial(0x200);
    inner.SetItem(0, &b);
    inner.SetItem(1, &c);
    outer.SetItem(0, &a);
    outer.SetItem(1, &inner);
    Attach(outer, CRect(0, 0, 100, 100));
    CPoint innerBand(50, 80);
    EXPECT_EQ(outer.OnHit(innerBand), &inner);
}

TEST_F(SplitTest, DraggingWithClamps)
{
    a.minHeight = 80;
    CSplit root;
    root.Initial(0x141);
    root.SetItem(0, &a);
    root.SetItem(1, &b);
    Attach(root, CRect(0, 0, 100, 200));
    EXPECT_EQ(a.Placed().Height(), 80);

    auto drag = [&](CPoint from, CPoint to) {
        root.OnLButtonDown(MK_LBUTTON, from);
        root.OnMouseMove(MK_LBUTTON, to);
        root.OnLButtonUp(0, to);
    };
    // While dragging, the feedback line shows on the screen at the pointer;
    // afterwards nothing is left of it.
    CPoint origin(0, 0);
    host.ClientToScreen(&origin);
    auto screenLine = [&](int y) { return qtbridge::ScreenOverlay::Pixel(QPoint(origin.x + 50, origin.y + y)); };
    root.OnLButtonDown(MK_LBUTTON, CPoint(50, 80));
    root.OnMouseMove(MK_LBUTTON, CPoint(50, 150));
    EXPECT_NE(screenLine(150), qRgb(255, 255, 255));
    EXPECT_EQ(screenLine(80), qRgb(255, 255, 255));
    root.OnLButtonUp(0, CPoint(50, 150));
    EXPECT_EQ(screenLine(150), qRgb(255, 255, 255));
    EXPECT_EQ(a.Placed(), CRect(0, 0, 100, 150));
    EXPECT_EQ(GetCapture(), nullptr);
    RECT clip;
    EXPECT_FALSE(GetClipCursor(&clip));
    drag(CPoint(50, 150), CPoint(50, 10)); // never below the minimum
    EXPECT_EQ(a.Placed().Height(), 80);
    drag(CPoint(50, 80), CPoint(50, 400)); // nor past the far edge
    EXPECT_EQ(a.Placed(), CRect(0, 0, 100, 199));
    EXPECT_EQ(b.Placed().Height(), 0);

    // Proportional: the drag sets the scale.
    CSplit share;
    share.Initial(0x301);
    share.SetItem(0, &a);
    share.SetItem(1, &b);
    Attach(share, CRect(0, 0, 100, 300));
    share.OnLButtonDown(MK_LBUTTON, CPoint(50, 150));
    EXPECT_EQ(GetCapture(), host.GetSafeHwnd());
    EXPECT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(CRect(clip), CRect(100, 50, 200, 350)); // the root, on the screen
    TRACKMOUSEEVENT query;
    query.dwFlags = TME_QUERY;
    query.hwndTrack = host.GetSafeHwnd();
    TrackMouseEvent(&query);
    EXPECT_TRUE(query.dwFlags & TME_LEAVE); // told when the mouse leaves
    share.OnLButtonUp(0, CPoint(50, 100));
    EXPECT_EQ(share.GetScale(), 33);
    EXPECT_EQ(a.Placed().Height(), 100);

    // Leaving the window ends the drag without a new layout.
    share.OnLButtonDown(MK_LBUTTON, CPoint(50, 100));
    share.OnMouseLeave();
    EXPECT_EQ(GetCapture(), nullptr);
    share.OnLButtonUp(0, CPoint(50, 250));
    EXPECT_EQ(a.Placed().Height(), 100);

    // Not movable: no drag starts.
    CSplit fixed;
    fixed.SetItem(0, &a);
    fixed.SetItem(1, &b);
    Attach(fixed, CRect(0, 0, 100, 100));
    fixed.OnLButtonDown(MK_LBUTTON, CPoint(50, 50));
    EXPECT_EQ(GetCapture(), nullptr);

    // Scales outside [0, 100] and an empty extent are harmless.
    CSplit odd;
    odd.SetScale(150);
    EXPECT_EQ(odd.GetScale(), 100);
    odd.SetScale(-20);
    EXPECT_EQ(odd.GetScale(), 0);
    odd.SetItem(0, &a);
    odd.SetItem(1, &b);
    Attach(odd, CRect(0, 0, 100, 0));
    EXPECT_GE(b.Placed().Height(), 0);
    CPoint p(0, 0);
    odd.RecalcLayout(p);
}

TEST_F(SplitTest, ShowingAndClearing)
{
    CSplit root, inner;
    inner.SetItem(0, &b);
    inner.SetItem(1, &c);
    root.SetItem(0, &a);
    root.SetItem(1, &inner);
    Attach(root, CRect(0, 0, 100, 100));
    EXPECT_TRUE(a.IsWindowVisible() && b.IsWindowVisible() && c.IsWindowVisible());
    EXPECT_TRUE(inner.IsVisible());

    root.ShowWindow(FALSE);
    EXPECT_FALSE(a.IsWindowVisible() || b.IsWindowVisible() || c.IsWindowVisible());
    root.ShowWindow(TRUE);
    EXPECT_TRUE(a.IsWindowVisible() && b.IsWindowVisible() && c.IsWindowVisible());
    EXPECT_EQ(c.Placed(), CRect(0, 76, 100, 100));

    root.ClearItem(1);
    EXPECT_FALSE(b.IsWindowVisible() || c.IsWindowVisible());
    EXPECT_FALSE(inner.IsVisible());
    EXPECT_EQ(root.GetSplit(1), nullptr);
    // A half set while shown is shown and laid out.
    root.SetItem(1, &inner);
    EXPECT_TRUE(b.IsWindowVisible() && c.IsWindowVisible());
    EXPECT_EQ(c.Placed(), CRect(0, 76, 100, 100));
    root.SetItem(1, &b); // replaces the node
    EXPECT_FALSE(c.IsWindowVisible());
    EXPECT_EQ(root.GetRight(), &b);
}

// Three panes under two nodes, painted as the host would paint them, and the
// picture kept for a person to look at.
TEST_F(SplitTest, PaintedLayoutShowsTheSeparators)
{
    // The default scheme's colours, from a program folder of its own.
    TempFolder home;
    ASSERT_TRUE(UseClassicScheme(home));
    ASSERT_NE(CStyle::GetColor("分隔栏", "背景"), CStyle::GetColor("分隔栏", "边框线"));

    CSplit root, inner;
    root.Initial(0x200);          // a left pane beside a stack
    root.SetScale(30);
    root.SetWidth(8);             // wide: a bar with a grip
    root.SetColor("分隔栏", "背景", "分隔线", "边框线");
    inner.Initial(0x201);         // two panes one above the other, thin separator
    inner.SetWidth(2);
    inner.SetItem(0, &b);
    inner.SetItem(1, &c);
    root.SetItem(0, &a);
    root.SetItem(1, &inner);
    Attach(root, CRect(0, 0, 300, 201));

    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateBitmap(300, 201));
    dc.SelectObject(&bitmap);
    const COLORREF paneColours[] = {RGB(40, 60, 160), RGB(30, 130, 60), RGB(150, 40, 40)};
    Pane* panes[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        dc.FillSolidRect(panes[i]->Placed(), paneColours[i]);
    root.OnPaint(&dc);
    TempFolder pictures;
    ASSERT_TRUE(bitmap.SavePng(pictures.File("split-layout.png")));

    // Left pane 0-89 (30 % of 300), the bar 90-97, the stack from 98.
    EXPECT_EQ(a.Placed(), CRect(0, 0, 90, 201));
    EXPECT_EQ(b.Placed(), CRect(98, 0, 300, 100));
    EXPECT_EQ(c.Placed(), CRect(98, 102, 300, 201));
    EXPECT_EQ(dc.GetPixel(89, 50), paneColours[0]);
    EXPECT_EQ(dc.GetPixel(98, 50), paneColours[1]);
    EXPECT_EQ(dc.GetPixel(200, 102), paneColours[2]);
    // The bar: its background, with the grip's two lines at x = 92 and 94.
    EXPECT_EQ(dc.GetPixel(96, 10), CStyle::GetColor("分隔栏", "背景"));
    EXPECT_EQ(dc.GetPixel(92, 100), CStyle::GetColor("分隔栏", "边框线"));
    EXPECT_EQ(dc.GetPixel(94, 100), CStyle::GetColor("分隔栏", "边框线"));
    // The thin separator of the stack, as thick as its width.
    EXPECT_EQ(dc.GetPixel(200, 100), CStyle::GetColor("分隔", "分隔线"));
    EXPECT_EQ(dc.GetPixel(200, 101), CStyle::GetColor("分隔", "分隔线"));
}

namespace {

// A pane that paints itself in one colour, and a host that paints its tree's
// separators, as real windows on the layer.
class ColourPane : public CWnd {
public:
    COLORREF colour = 0;

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, colour);
    }
};

class SplitHost : public CWnd {
public:
    CSplit* tree = nullptr;

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        if (tree)
            tree->OnPaint(&dc);
    }
    void OnSize(UINT type, int cx, int cy) override
    {
        if (tree) {
            CRect rect(0, 0, cx, cy);
            tree->RecalcLayout(rect);
        }
    }
};

}

TEST(SplitWindows, GrabbedLayoutShowsTheSeparators)
{
    TempFolder home;
    ASSERT_TRUE(UseClassicScheme(home));

    SplitHost host;
    ASSERT_TRUE(host.CreateEx(0, "SplitHost", "", WS_POPUP, CRect(0, 0, 300, 201), nullptr, 0));
    ColourPane panes[3];
    const COLORREF colours[] = {RGB(40, 60, 160), RGB(30, 130, 60), RGB(150, 40, 40)};
    for (int i = 0; i < 3; ++i) {
        panes[i].colour = colours[i];
        ASSERT_TRUE(panes[i].Create("ColourPane", "", WS_CHILD, CRect(0, 0, 1, 1), &host, 10 + i));
    }
    CSplit root, inner;
    root.Initial(0x200);
    root.SetScale(30);
    root.SetWidth(8);
    root.SetColor("分隔栏", "背景", "分隔线", "边框线");
    inner.Initial(0x201);
    inner.SetWidth(2);
    inner.SetItem(0, &panes[1]);
    inner.SetItem(1, &panes[2]);
    root.SetItem(0, &panes[0]);
    root.SetItem(1, &inner);
    root.SetParent(&host);
    host.tree = &root;
    root.ShowWindow(TRUE);
    CRect rect(0, 0, 300, 201);
    root.RecalcLayout(rect);
    host.ShowWindow(SW_SHOW);

    TempFolder pictures;
    const std::string path = pictures.File("split-windows.png");
    ASSERT_TRUE(CTestHooks::Grab(&host, path));
    QImage picture(QString::fromStdString(path));
    ASSERT_EQ(picture.size(), QSize(300, 201));
    auto at = [&](int x, int y) {
        QRgb p = picture.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    EXPECT_EQ(at(45, 100), colours[0]);
    EXPECT_EQ(at(89, 100), colours[0]);
    EXPECT_EQ(at(96, 10), CStyle::GetColor("分隔栏", "背景"));    // the bar, 90-97
    EXPECT_EQ(at(92, 100), CStyle::GetColor("分隔栏", "边框线"));  // its grip
    EXPECT_EQ(at(98, 50), colours[1]);
    EXPECT_EQ(at(200, 100), CStyle::GetColor("分隔", "分隔线"));   // the stack's separator, 100-101
    EXPECT_EQ(at(200, 101), CStyle::GetColor("分隔", "分隔线"));
    EXPECT_EQ(at(200, 102), colours[2]);
    host.tree = nullptr;
}
