/*
 * Drives the tab and spin controls both by their own methods and through the Qt side beneath them,
 * and compares what the parent window hears. NoticeHolder is that parent: it records each
 * notification and replies with its answer field, which decides whether a spin step goes through.
 */
#include "platform/qt/SpinButtonCtrl.h"
#include "platform/qt/TabCtrl.h"
#include "platform/qt/Edit.h"
#include "platform/qt/UpDownBackend.h"
#include "platform/qt/WidgetBackend.h"

#include "NoticeHolder.h"

#include <QTabBar>

#include <gtest/gtest.h>

TEST(TabCtrl, TabsSwitchWithNoticesOnlyForTheUser)
{
    NoticeHolder holder;
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, RECT{0, 0, 300, 200}, &holder, 12056));
    EXPECT_EQ(tabs.InsertItem(0, "止损开仓"), 0);
    EXPECT_EQ(tabs.InsertItem(1, "快速下单"), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // Returns the tab selected before, hence 0 while tab 1 becomes current.
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(holder.Count(TCN_SELCHANGE), 0);

    auto* bar = qtbridge::WidgetBackend::Of(tabs.GetSafeHwnd())->Widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    bar->setCurrentIndex(0);  // as a click on the tab
    EXPECT_EQ(holder.Count(TCN_SELCHANGING), 1);
    EXPECT_EQ(holder.Count(TCN_SELCHANGE), 1);
    EXPECT_EQ(tabs.GetCurSel(), 0);

    RECT area{0, 0, 300, 200};
    tabs.AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, 10);
    EXPECT_LT(area.right, 300);
}

TEST(SpinButtonCtrl, TheDefaultRangeMakesUpANegativeStep)
{
    NoticeHolder holder;
    CEdit buddy;
    buddy.Create(WS_VISIBLE, RECT{0, 0, 60, 20}, &holder, 12013);
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(UDS_SETBUDDYINT | WS_VISIBLE, RECT{60, 0, 76, 20}, &holder, 12024));
    auto* backend = static_cast<qtbridge::UpDownBackend*>(qtbridge::WidgetBackend::Of(spin.GetSafeHwnd()));
    // No range is set yet, and the default one runs downwards from 100 to 0, so a step up carries
    // -1.
    backend->Step(true);
    ASSERT_EQ(holder.steps.size(), 1u);
    EXPECT_EQ(holder.steps[0].iDelta, -1);
    backend->Step(false);
    EXPECT_EQ(holder.steps[1].iDelta, 1);

    // With a buddy and a rising range the position is written into it.
    spin.SetBuddy(&buddy);
    // With rising limits a step up adds: from 9 the first gives 10 and the second is held there.
    spin.SetRange32(0, 10);
    spin.SetPos(9);
    backend->Step(true);
    backend->Step(true);  // stays at the end of the range
    EXPECT_EQ(spin.GetPos(), 10);
    std::string text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, "10");

    // A parent that refuses the step keeps the position.
    holder.answer = 1;
    // Let through, this step would take the position from 10 to 9.
    backend->Step(false);
    EXPECT_EQ(spin.GetPos(), 10);
}
