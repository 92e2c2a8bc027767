#include "engine/QuoteView.h"

#include "engine/Command.h"
#include "engine/DefaultView.h"
#include "engine/EmbeddedResources.h"
#include "engine/Split.h"
#include "engine/Style.h"
#include "engine/System.h"
#include "platform/core/Cursor.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Process.h"
#include "platform/core/Rect.h"
#include "platform/qt/DC.h"
#include "platform/qt/Font.h"
#include "platform/qt/TestHooks.h"

#include <QImage>
#include "tests/support/ResourceRecord.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The top-level frame: records the keys that reach it.
class Frame : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_MOUSEWHEEL)
            keys.push_back({ message, wParam });
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Key {
        UINT message;
        WPARAM code;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
};

// A pane that forwards every key it gets to its active child, as the areas
// of the main frame do.
class ForwardingPane : public CQuoteView {
protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        if (CWnd* child = GetActiveChild())
            child->SendMessage(WM_KEYDOWN, key, LPARAM(MAKELONG(WORD(repeat), WORD(flags))));
        else
            CQuoteView::OnKeyDown(key, repeat, flags);
    }
};

class TipsPane : public CQuoteView {
public:
    void OnTipsTimer() override { ++tips; }
    int tips = 0;
};

// Panes delete themselves with their windows, so the test holds them by
// pointer and destroys the frame.
class QuoteViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    }

    template <class Pane = CQuoteView>
    Pane* MakePane(CWnd* parent)
    {
        auto* pane = new Pane;
        EXPECT_TRUE(pane->Create(WS_CHILD, parent));
        return pane;
    }

    VirtualLoopScope time;
    Frame frame;
};

TEST_F(QuoteViewTest, KeyNobodyHandlesReachesTheFrameOnce)
{
    CQuoteView* outer = MakePane(&frame);
    CQuoteView* inner = MakePane(outer);
    inner->SendMessage(WM_KEYDOWN, 'A', 1);
    inner->SendMessage(WM_SYSKEYDOWN, 'B', 1);
    inner->SendMessage(WM_KEYUP, 'A', 1);
    const std::vector<Frame::Key> expected { { WM_KEYDOWN, 'A' }, { WM_KEYDOWN, 'B' }, { WM_KEYUP, 'A' } };
    EXPECT_EQ(frame.keys, expected);
}

// The pane forwards a key to its active child, which hands it back up: the
// pane is still handling its own key-down, so it passes the key on to the
// frame instead of forwarding it down again for ever.
TEST_F(QuoteViewTest, KeyBouncingBetweenPaneAndChildClimbsInstead)
{
    ForwardingPane* pane = MakePane<ForwardingPane>(&frame);
    CQuoteView* child = MakePane(pane);
    child->SetFocus();
    ASSERT_EQ(pane->GetActiveChild(), child);

    pane->SendMessage(WM_KEYDOWN, 'K', 1);
    EXPECT_EQ(frame.keys, (std::vector<Frame::Key> { { WM_KEYDOWN, 'K' } }));
    EXPECT_FALSE(pane->IsKeyDownProced());
}

TEST_F(QuoteViewTest, EditModeIsSwitchedFromTheParentForTheWholeTree)
{
    CQuoteView* pane = MakePane(&frame);
    CQuoteView* child = MakePane(pane);
    CQuoteView* grandchild = MakePane(child);

    CCommand on("定制编辑", "true", "");
    EXPECT_EQ(CCommand::SendTo(pane, &frame, &on), 1);
    EXPECT_TRUE(pane->IsEditMode());
    EXPECT_TRUE(child->IsEditMode());
    EXPECT_TRUE(grandchild->IsEditMode());

    // From a child it is an ordinary command: nothing switches.
    CCommand off("定制编辑", "TRUE", "");
    CCommand::SendTo(pane, child, &off);
    EXPECT_TRUE(pane->IsEditMode());

    CCommand::SendTo(pane, &frame, &off);
    EXPECT_FALSE(pane->IsEditMode());
    EXPECT_FALSE(grandchild->IsEditMode());
}

TEST_F(QuoteViewTest, FocusReturnsToTheActiveChildWhileItLives)
{
    CQuoteView* pane = MakePane(&frame);
    CQuoteView* first = MakePane(pane);
    CQuoteView* second = MakePane(pane);

    second->SetFocus();
    first->SetFocus();
    EXPECT_EQ(pane->GetActiveChild(), first);
    pane->CWnd::SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), first);

    // A child gone since is forgotten, not called.
    first->DestroyWindow();
    EXPECT_EQ(pane->GetActiveChild(), nullptr);
    pane->CWnd::SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), pane);
}

TEST_F(QuoteViewTest, CommandsWithoutSenderOrCommandAreAnsweredAndIgnored)
{
    CQuoteView* pane = MakePane(&frame);
    CCommand command("刷新通知", 1, "交易");
    EXPECT_EQ(pane->SendMessage(WM_VIEW_COMMAND, 0, reinterpret_cast<LPARAM>(&command)), 1);
    EXPECT_EQ(pane->SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&frame), 0), 1);
}

TEST_F(QuoteViewTest, TipsRunOnceWhenTheMouseRests)
{
    TipsPane* pane = MakePane<TipsPane>(&frame);
    pane->SetTipsTimer();
    pane->SendMessage(WM_MOUSEMOVE, 0, LPARAM(MAKELONG(5, 5)));
    time.Advance(TipsPane::TIPS_TIMER_MS * 2);
    EXPECT_EQ(pane->tips, 0);
    time.Advance(TipsPane::TIPS_TIMER_MS);
    EXPECT_EQ(pane->tips, 1);
    time.Advance(TipsPane::TIPS_TIMER_MS * 10);
    EXPECT_EQ(pane->tips, 1);

    // The same position again is no move; a press before the third tick
    // cancels the rest.
    pane->SendMessage(WM_MOUSEMOVE, 0, LPARAM(MAKELONG(5, 5)));
    time.Advance(TipsPane::TIPS_TIMER_MS * 5);
    EXPECT_EQ(pane->tips, 1);
    pane->SendMessage(WM_MOUSEMOVE, 0, LPARAM(MAKELONG(6, 5)));
    time.Advance(TipsPane::TIPS_TIMER_MS * 2);
    pane->SendMessage(WM_LBUTTONDOWN, 0, LPARAM(MAKELONG(6, 5)));
    time.Advance(TipsPane::TIPS_TIMER_MS * 5);
    EXPECT_EQ(pane->tips, 1);
}

TEST_F(QuoteViewTest, VisibleFollowsTheLastShowState)
{
    CQuoteView* pane = MakePane(&frame);
    EXPECT_EQ(pane->IsWindowVisible(), 0);
    pane->SetWindowPos(nullptr, 0, 0, 50, 50, SWP_SHOWWINDOW);
    EXPECT_EQ(pane->IsWindowVisible(), 1);
    pane->SetWindowPos(nullptr, 0, 0, 60, 60, SWP_NOZORDER);
    EXPECT_EQ(pane->IsWindowVisible(), 0);
}

TEST_F(QuoteViewTest, EmptyTextIsMeasuredAsOneCharacter)
{
    CQuoteView* pane = MakePane(&frame);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "宋体"));
    const CSize empty = pane->GetFontSize(&font, "");
    const CSize one = pane->GetFontSize(&font, "字");
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(empty.cx, one.cx);
    EXPECT_EQ(empty.cy, one.cy);
    EXPECT_GT(pane->GetFontSize(&font, "字字").cx, one.cx);
}

TEST_F(QuoteViewTest, StarStartsStraightAboveTheCentre)
{
    CQuoteView* pane = MakePane(&frame);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 20, 20));
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    CPoint corner(0, 0);
    pane->DrawPentacleInSquare(&dc, 20, RGB(255, 0, 0), corner, 1);
    // The top point (10, 0) is the only part of the star in the top rows;
    // the centre is filled; the top corners stay clear.
    EXPECT_NE(dc.GetPixel(10, 1), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(17, 1), RGB(255, 255, 255));
}

}

namespace {

// Panes painted with the classic scheme written out to a program folder of
// their own, as every start does.
class QuoteViewPaintTest : public QuoteViewTest {
protected:
    void SetUp() override
    {
        QuoteViewTest::SetUp();
        setenv(core::process::kHomeVariable, home.Path().c_str(), 1);
        const std::string config = CSystem::GetConfigDir();
        CSystem::TOutRes records[] = {
            ResourceRecord("FONTCOLOR", 114, "fcconfig.XML", config),
            ResourceRecord("FONTCOLOR", 115, "经典风格.XML", config),
        };
        ASSERT_TRUE(CSystem::ReleaseRes(records, 2, FindEmbeddedModule("Engine")));
        CStyle::Initial();
        CStyle::SetStyle("经典风格", 0, 1);
        background = CStyle::GetColor("默认", "背景");
        border = CStyle::GetColor("默认", "边框");
        ASSERT_NE(background, border);
    }
    void TearDown() override { unsetenv(core::process::kHomeVariable); }

    // An image to paint into, filled with a colour no scheme uses.
    struct Canvas {
        Canvas(int width, int height)
        {
            dc.CreateCompatibleDC(nullptr);
            bitmap.CreateCompatibleBitmap(&dc, width, height);
            dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, width, height, UNUSED);
        }
        static constexpr COLORREF UNUSED = RGB(1, 2, 3);
        CDC dc;
        CBitmap bitmap;
    };

    TempFolder home;
    COLORREF background = 0;
    COLORREF border = 0;
};

// Draws a border-pen line across the top and records what lay under its
// first pixel when it was called.
class LinePane : public CQuoteView {
public:
    void OnDraw(CDC& dc) override
    {
        under = dc.GetPixel(0, 0);
        dc.MoveTo(0, 0);
        dc.LineTo(30, 0);
    }
    COLORREF under = 0;
};

TEST_F(QuoteViewPaintTest, BackgroundComesFirstThenOnDrawWithTheBorderPen)
{
    LinePane* pane = MakePane<LinePane>(&frame);
    Canvas canvas(40, 30);
    pane->DrawBuffered(&canvas.dc, CRect(5, 5, 35, 25));
    EXPECT_EQ(pane->under, background);
    EXPECT_EQ(canvas.dc.GetPixel(5, 5), border);
    EXPECT_EQ(canvas.dc.GetPixel(20, 15), background);
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), Canvas::UNUSED) << "nothing outside the client rectangle";
}

TEST_F(QuoteViewPaintTest, PlaceholderShowsItsNameInTheMiddle)
{
    auto* pane = MakePane<CDefaultView>(&frame);
    pane->SetName("行情报价");
    Canvas canvas(200, 60);
    pane->DrawName(&canvas.dc, CRect(0, 0, 200, 60));

    // Text pixels lie only in a band around the centre.
    RECT inked { 200, 60, 0, 0 };
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (canvas.dc.GetPixel(x, y) == background)
                continue;
            inked.left = std::min<LONG>(inked.left, x);
            inked.right = std::max<LONG>(inked.right, x + 1);
            inked.top = std::min<LONG>(inked.top, y);
            inked.bottom = std::max<LONG>(inked.bottom, y + 1);
        }
    }
    ASSERT_LT(inked.left, inked.right) << "the name was drawn";
    EXPECT_NEAR((inked.left + inked.right) / 2.0, 100, 3);
    EXPECT_NEAR((inked.top + inked.bottom) / 2.0, 30, 4);
}

// What a person would see: a pane on screen, grabbed with its frame.
TEST_F(QuoteViewPaintTest, PaneOnScreenShowsTheLookOfTheScheme)
{
    frame.ShowWindow(SW_SHOW);
    auto* named = MakePane<CDefaultView>(&frame);
    named->SetName("资讯");
    named->SetWindowPos(nullptr, 0, 0, 200, 100, SWP_SHOWWINDOW);
    LinePane* lined = MakePane<LinePane>(&frame);
    lined->SetWindowPos(nullptr, 200, 0, 200, 100, SWP_SHOWWINDOW);

    const std::string png = home.File("panes.png");
    ASSERT_TRUE(CTestHooks::Grab(&frame, png));
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    auto at = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    EXPECT_EQ(at(5, 5), background);
    EXPECT_EQ(at(300, 50), background);
    EXPECT_EQ(at(210, 0), border) << "the line OnDraw drew with the border pen";
    int inked = 0;
    for (int x = 60; x < 140; ++x)
        inked += at(x, 50) != background;
    EXPECT_GT(inked, 0) << "the placeholder's name in its middle";
}

TEST_F(QuoteViewPaintTest, SmallestSizeIsTwentyPixelsScaled)
{
    CQuoteView* pane = MakePane(&frame);
    MINMAXINFO info {};
    pane->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, CStyle::_DpiAdj(20));
    EXPECT_EQ(info.ptMinTrackSize.y, CStyle::_DpiAdj(20));
}

}

namespace {

// A pane holding a left and a right pane in a split tree of its own.
class QuoteViewSplitTest : public QuoteViewTest {
protected:
    void SetUp() override
    {
        QuoteViewTest::SetUp();
        pane = MakePane(&frame);
        left = MakePane(pane);
        right = MakePane(pane);
        tree.Initial(CSplit::kProportional | CSplit::kMovable);
        tree.SetScale(50);
        tree.SetLeft(left);
        tree.SetRight(right);
    }
    void TearDown() override { pane->SetSplit(nullptr); }

    static bool Shown(CWnd* wnd) { return (wnd->GetStyle() & WS_VISIBLE) != 0; }

    CRect Placed(CWnd* wnd) const
    {
        CRect rect;
        wnd->GetWindowRect(&rect);
        pane->ScreenToClient(&rect);
        return rect;
    }

    CQuoteView* pane = nullptr;
    CQuoteView* left = nullptr;
    CQuoteView* right = nullptr;
    CSplit tree;
};

TEST_F(QuoteViewSplitTest, TreeFollowsThePanesShowStateAndSize)
{
    pane->SetWindowPos(nullptr, 0, 0, 200, 100, SWP_SHOWWINDOW);
    pane->SetSplit(&tree);
    EXPECT_TRUE(Shown(left));
    EXPECT_TRUE(Shown(right));
    EXPECT_EQ(Placed(left).left, 0);
    EXPECT_EQ(Placed(right).right, 200);
    EXPECT_LE(Placed(left).right, Placed(right).left);

    pane->SetWindowPos(nullptr, 0, 0, 300, 100, SWP_SHOWWINDOW);
    EXPECT_EQ(Placed(right).right, 300);

    // Moved without being shown: marked hidden, and so are the tree's panes.
    pane->SetWindowPos(nullptr, 0, 0, 300, 100, SWP_NOZORDER);
    EXPECT_EQ(pane->IsWindowVisible(), 0);
    EXPECT_FALSE(Shown(left));
    EXPECT_FALSE(Shown(right));
}

TEST_F(QuoteViewSplitTest, TreeIsAdoptedHiddenWhileThePaneIsHidden)
{
    pane->SetSplit(&tree);
    EXPECT_FALSE(Shown(left));
    CSplit other;
    pane->SetSplit(&other);
    EXPECT_EQ(pane->GetSplit(), &other);
}

TEST_F(QuoteViewSplitTest, MinimumSizeIsTheTreesWhenThereIsOne)
{
    pane->SetSplit(&tree);
    MINMAXINFO fromPane {};
    pane->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&fromPane));
    MINMAXINFO fromTree {};
    tree.OnGetMinMaxInfo(&fromTree);
    EXPECT_EQ(fromPane.ptMinTrackSize.x, fromTree.ptMinTrackSize.x);
    EXPECT_EQ(fromPane.ptMinTrackSize.y, fromTree.ptMinTrackSize.y);
    // Two panes of at least 20 side by side.
    EXPECT_GE(fromPane.ptMinTrackSize.x, 2 * CStyle::_DpiAdj(20));
}

}

namespace {

// A frame that records the presses that reach it.
class PressFrame : public CWnd {
public:
    void OnLButtonDown(UINT, CPoint point) override { presses.push_back(point); }
    std::vector<CPoint> presses;
};

// A press on a pane's border while the parent's separator shows its resize
// cursor belongs to the parent: it is handed over just outside the pane.
TEST(QuoteViewEdgeTest, PressOnTheBorderGoesToTheParentsSeparator)
{
    VirtualLoopScope time;
    PressFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 300, 100), nullptr, 0));
    auto* pane = new CQuoteView;
    ASSERT_TRUE(pane->Create(WS_CHILD, &frame));
    pane->SetWindowPos(nullptr, 50, 0, 100, 100, SWP_SHOWWINDOW);

    struct Case {
        int cursor;
        CPoint press;
        std::vector<CPoint> expected;
    };
    const Case cases[] = {
        { IDC_SIZEWE, CPoint(0, 50), { CPoint(49, 50) } },
        { IDC_SIZEWE, CPoint(99, 50), { CPoint(150, 50) } },
        { IDC_SIZENS, CPoint(40, 0), { CPoint(90, -1) } },
        { IDC_SIZEWE, CPoint(50, 50), {} },
        { IDC_ARROW, CPoint(0, 50), {} },
    };
    for (const Case& c : cases) {
        frame.presses.clear();
        ::SetCursor(::LoadCursor(nullptr, c.cursor));
        pane->SendMessage(WM_LBUTTONDOWN, 0, LPARAM(MAKELONG(WORD(c.press.x), WORD(c.press.y))));
        core::MessageQueue::Instance().DispatchPending();
        ASSERT_EQ(frame.presses.size(), c.expected.size()) << c.press.x << "," << c.press.y;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(frame.presses[i].x, c.expected[i].x);
            EXPECT_EQ(frame.presses[i].y, c.expected[i].y);
        }
    }
}

}
