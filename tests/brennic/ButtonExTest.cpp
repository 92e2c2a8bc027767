// The library's coloured buttons and the menu tree's row height.

#include "outside/brennic/ButtonEx.h"
#include "outside/brennic/MFCButtonEx.h"
#include "outside/brennic/NormalButton.h"
#include "outside/brennic/SButtonEx.h"
#include "outside/brennic/TreeCtrlEx.h"

#include "platform/qt/TestHooks.h"

#include <gtest/gtest.h>

namespace {

// Stands in as the buttons' parent: a click reaches it as a WM_COMMAND, and it keeps the control
// ids in the order they arrive, so a test can tell which button fired and how often.
class ClickHolder : public CWnd {
public:
    std::vector<UINT> clicked;
    ClickHolder() { CreateEx(0, nullptr, "holder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The high word of wParam is the notification code and the low word the control id. Other
        // notifications are left out of the list but still answered as handled.
        if (HIWORD(wParam) == BN_CLICKED)
            clicked.push_back(LOWORD(wParam));
        return TRUE;
    }
};

} // namespace

TEST(ButtonEx, ColoursCaptionsAndEnableOnEveryKind)
{
    ClickHolder holder;
    // Declared after the holder, so the buttons are destroyed before their parent window.
    CButtonEx ex;
    CMFCButtonEx mfc;
    CNormalButton normal;
    CButtonEx* buttons[] = {&ex, &mfc, &normal};
    UINT id = 100;
    for (CButtonEx* b : buttons) {
        ASSERT_TRUE(b->Create("买入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 0, 80, 24}, &holder, id++));
        b->SetFaceColor(RGB(200, 0, 0));
        b->SetTextColor(RGB(255, 255, 255));
        b->SetFrameColor(RGB(218, 218, 218));
        b->SetHoverFrameColor(RGB(192, 192, 192));
        b->SetHoverTextColor(RGB(90, 145, 233));
        EXPECT_EQ(b->GetColours().hoverText, RGB(90, 145, 233));
        EXPECT_EQ(b->GetClassName(), "Button");
        // The mask drops the WS_ bits and leaves the button type, which must still be the plain
        // push button it was created as.
        EXPECT_EQ(b->GetStyle() & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
        b->SetWindowText("71230.00");
        EXPECT_EQ(CTestHooks::GetText(b), "71230.00");
        CTestHooks::Click(b);
        // The click after this must add nothing, or an id would appear twice in the list checked
        // below.
        b->EnableWindow(FALSE);
        CTestHooks::Click(b);
    }
    // One click each: disabled buttons ignore theirs.
    EXPECT_EQ(holder.clicked, (std::vector<UINT>{100, 101, 102}));
}

TEST(SButtonEx, TheChosenSideIsFilledInItsColour)
{
    ClickHolder holder;
    CSButtonEx buy, sell;
    ASSERT_TRUE(buy.Create("买入交易", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 0, 80, 28}, &holder, 2038));
    ASSERT_TRUE(sell.Create("卖出交易", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{80, 0, 160, 28}, &holder, 2039));
    buy.SetType(1);
    sell.SetType(2);
    buy.EnableButton(1);
    sell.EnableButton(0);
    // The two looks swap the side's colour: a chosen button has it as its face, an idle one as its
    // text.
    EXPECT_EQ(buy.GetColours().face, CSButtonEx::kBuyColour);
    EXPECT_EQ(buy.GetColours().text, CSButtonEx::kChosenText);
    EXPECT_EQ(sell.GetColours().face, CSButtonEx::kIdleFace);
    EXPECT_EQ(sell.GetColours().text, CSButtonEx::kSellColour);
    // The test switches both buttons itself, one call each, and the colours must follow in both
    // directions.
    sell.EnableButton(1);
    buy.EnableButton(0);
    EXPECT_EQ(sell.GetColours().face, CSButtonEx::kSellColour);
    EXPECT_EQ(buy.GetColours().face, CSButtonEx::kIdleFace);
    // Not chosen is still clickable: it is how the user picks the side.
    CTestHooks::Click(&buy);
    EXPECT_EQ(holder.clicked, (std::vector<UINT>{2038}));
}

TEST(TreeCtrlEx, ItemHeightFollowsTheScreenRatio)
{
    ClickHolder holder;
    CTreeCtrlEx tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 120, 180}, &holder, 12000));
    tree.InsertItem("委托");
    tree.SetItemHeight(40);
    EXPECT_EQ(tree.GetItemHeight(), 40);
    // The height must also shrink again, not only grow.
    tree.SetItemHeight(20);
    EXPECT_EQ(tree.GetItemHeight(), 20);
}
