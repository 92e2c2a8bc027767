/*
 * Drives the trade toolbar from both sides: button clicks go out as commands, read back from the
 * host's record, and title commands go in, read back from the toolbar. Each test gets its own host
 * and toolbar, and the record is emptied once the toolbar is shown, so what it holds comes from
 * the test's own actions. The last test narrows the toolbar step by step to see which part of a
 * long banner it picks.
 */
#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/ViewFactory.h"
#include "outside/lumeth/TradeToolbar.h"
#include "platform/qt/TestHooks.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TradeToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QuoteModsEnvironment::Get().Start());
        toolbar = dynamic_cast<CTradeToolbar*>(CViewFactory::CreateSubView("交易工具栏", &host, nullptr));
        ASSERT_NE(toolbar, nullptr);
        toolbar->MoveWindow(0, 0, 800, CTradeToolbar::kHeight);
        toolbar->ShowWindow(SW_SHOW);
        host.received.clear();
    }
    void TearDown() override
    {
        // TearDown runs even after a failed assertion in SetUp, when the pointer may still be
        // null.
        if (toolbar)
            toolbar->DestroyWindow();
    }

    std::string Face(UINT id)
    {
        std::string text;
        toolbar->GetButton(id).GetWindowText(text);
        return text;
    }

    HostFrame host;
    CTradeToolbar* toolbar = nullptr;
};

TEST_F(TradeToolbarTest, EachButtonSendsItsCommandAsTheToolbar)
{
    struct Case {
        UINT button;
        const char* name;
        const char* value;
    };
    // Order matters for the two kFloat rows: the first click sends 浮动 and the next 停靠, so they
    // can't be swapped.
    const Case cases[] = {
        {CTradeToolbar::kLogin, "登入新账号", ""},
        {CTradeToolbar::kLogout, "退出当前账号", ""},
        {CTradeToolbar::kLock, "锁定", ""},
        {CTradeToolbar::kRefresh, "onbuttonclick", "刷新"},
        {CTradeToolbar::kFloat, "浮动", ""},
        {CTradeToolbar::kFloat, "停靠", ""},   // the same button docks again
        {CTradeToolbar::kMinimize, "最小化", ""},
        {CTradeToolbar::kClose, "关闭", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.received.clear();
        CTestHooks::Click(&toolbar->GetButton(c.button));
        // Exactly one command per click, which holds only because the record is cleared on each
        // pass; being fatal, it also guards the index below.
        ASSERT_EQ(host.received.size(), 1u);
        EXPECT_EQ(host.received[0].sender, toolbar);
        EXPECT_EQ(host.received[0].name, c.name);
        EXPECT_EQ(host.received[0].value, c.value);
        EXPECT_EQ(host.received[0].route, "");
    }
}

TEST_F(TradeToolbarTest, RestoreShowsTheIconOfTheWindowState)
{
    // Set before the click, because the click itself sends 窗口状态 after 还原 and the button's text
    // follows the host's state: 0 gives 还原, 1 gives 放大.
    host.windowState = 0;
    CTestHooks::Click(&toolbar->GetButton(CTradeToolbar::kRestore));
    ASSERT_EQ(host.received.size(), 2u);
    EXPECT_EQ(host.received[0].name, "还原");
    EXPECT_EQ(host.received[1].name, "窗口状态");
    EXPECT_EQ(Face(CTradeToolbar::kRestore), "还原");
    host.windowState = 1;
    CTestHooks::Click(&toolbar->GetButton(CTradeToolbar::kRestore));
    EXPECT_EQ(Face(CTradeToolbar::kRestore), "放大");
}

TEST_F(TradeToolbarTest, ShowsTheLastTitle)
{
    // Two titles in a row, so the second must replace the first.
    for (const char* title : {"您好！请登入账号", "期货账号 8001"}) {
        CCommand command("标题", CCmdVal(title), "");
        EXPECT_EQ(CCommand::SendTo(toolbar, &host, &command), 1);
        EXPECT_EQ(toolbar->GetTitle(), title);
    }
    // Taking a title sends nothing back to the host.
    EXPECT_TRUE(host.received.empty());
    // No account is logged in: the drop-down is empty.
    EXPECT_TRUE(toolbar->GetAccounts().empty());
}

}

// Too narrow for the banner: its figures from the first on, as many as fit;
// too narrow for even the first figure, the greeting (cut where the room
// ends when it is too long itself).
TEST_F(TradeToolbarTest, ANarrowBannerShowsItsFiguresThenItsGreeting)
{
    const std::string greeting = "期货测试甲,您好!";
    const std::string funds = "您的可用资金 589512.50";
    const std::string banner = greeting + "    " + funds + " (美元102400.00 港元589512.50 欧元0.00)"
                               + "      平仓盈亏 -1250.00 (美元-160.00 港元-1250.00 欧元0.00)";
    CCommand title("标题", CCmdVal(banner), "");
    ASSERT_EQ(CCommand::SendTo(toolbar, &host, &title), 1);
    CFont* font = CStyle::GetFont("默认", "文本");
    const int fundsWidth = toolbar->GetFontSize(font, funds).cx;
    // Record that the sweep reached both cases; without them the test could pass with one branch
    // never run.
    bool sawFunds = false, sawGreeting = false;
    for (int width = 1200; width >= 300; width -= 20) {
        SCOPED_TRACE(width);
        toolbar->MoveWindow(0, 0, width, CTradeToolbar::kHeight);
        const std::string shown = toolbar->ShownTitle();
        // A width exactly equal to the room counts as fitting. The greeting is expected without
        // the four spaces that follow it in the banner.
        if (fundsWidth > toolbar->TitleRect().Width()) {
            EXPECT_EQ(shown, greeting);
            sawGreeting = true;
        } else {
            // rfind from position 0 matches only at the start, so a longer run, such as the funds
            // with their currencies, passes too.
            EXPECT_EQ(shown.rfind(funds, 0), 0u) << shown;
            sawFunds = true;
        }
    }
    EXPECT_TRUE(sawFunds);
    EXPECT_TRUE(sawGreeting);
}
