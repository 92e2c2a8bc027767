// The distances of 自动止损止盈 are whole ticks: what the trader types
// there that is no digit is refused at the edit, in a tip, and never
// passes unseen.

#include "tests/futures/ParamFixture.h"

#include "platform/core/WinApi.h"
#include "trade/futures/AutoStopLossSetRequest.h"
#include "trade/futures/JyFuturesAutoStopLossWnd.h"

#include <gtest/gtest.h>

using namespace futures;

TEST_F(ParamFixture, AutoStopLossDistancesTellOfARefusedPoint)
{
    BuildMarket();
    auto tab = MakeTab<CJyFuturesAutoStopLossWnd>();
    CWnd* w = tab.get();
    tab->StartUp();
    server.Answer(server.Find<CAutoStopLossSetRequest>("0"), FakeFuturesServer::Ok("{\"list\":[]}"));
    CTestHooks::PickCell(CTestHooks::FindControl(w, IDC_AUTO_LIST), 1);
    for (UINT id : {IDC_AUTO_LOSS, IDC_AUTO_PROFIT, IDC_AUTO_FLOAT}) {
        SCOPED_TRACE(id);
        CTestHooks::Reset();
        CWnd* edit = CTestHooks::FindControl(w, id);
        SetText(w, id, "");
        edit->SetFocus();
        // Typed through the keyboard's road: the point is refused with a
        // tip at this edit, before the 5 goes in.
        CTestHooks::TypeText("7.");
        EXPECT_EQ(Text(w, id), "7");
        ASSERT_EQ(CTestHooks::Tips().size(), 1u);
        EXPECT_EQ(CTestHooks::Tips()[0].control, edit->GetSafeHwnd());
        EXPECT_EQ(CTestHooks::Tips()[0].title, "不可接受的字符");
        CTestHooks::TypeText("5");
        EXPECT_EQ(Text(w, id), "75");
        EXPECT_EQ(CTestHooks::Tips().size(), 1u);
    }
}
