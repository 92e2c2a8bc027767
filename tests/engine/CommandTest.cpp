/*
 * Checks a command object and the way it travels through nested windows. SendTo delivers a command
 * to a window as a message; a window that does not take it calls PassToParent, which sends it on
 * to the parent, and the first nonzero result comes back through the whole chain. The fixture
 * builds three nested views that write to one shared log, so the tests can see which windows were
 * reached, in what order and from which sender.
 */
#include "engine/Command.h"

#include "platform/core/Wnd.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CommandTest, ConstructorTakesNameValueRouteAndCopiesAreDeepButTheListIsShared)
{
    const CCommand empty;
    EXPECT_TRUE(empty.m_route.empty());
    EXPECT_TRUE(empty.m_name.empty());
    EXPECT_TRUE(empty.m_value.GetText().empty());
    EXPECT_EQ(empty.m_account.m_type, 0);
    EXPECT_TRUE(empty.m_account.m_id.empty());
    EXPECT_EQ(empty.m_stock.m_market, 0);
    EXPECT_EQ(empty.m_stock.GetCode(), "");
    EXPECT_EQ(empty.m_stockList, nullptr);
    EXPECT_TRUE(empty.m_params.empty());

    std::vector<CStock> list { CStock(1, "600000") };
    CCommand command("设置品种", 5, "行情.分析");
    EXPECT_EQ(command.m_route, "行情.分析");
    EXPECT_EQ(command.m_name, "设置品种");
    EXPECT_TRUE(command.m_value == 5);
    // Only the pointer is stored, so the list must outlive the command and its copies.
    command.m_stockList = &list;
    command.m_params = { "config.xml", "key" };
    command.m_account.m_id = "8001";

    CCommand copy(command);
    // Changing the copy must leave the original alone: parameters and account are held by value,
    // while the list pointer stays the same in both.
    copy.m_params[0] = "other.xml";
    copy.m_account.m_id = "8002";
    EXPECT_EQ(command.m_params[0], "config.xml");
    EXPECT_EQ(command.m_account.m_id, "8001");
    EXPECT_EQ(copy.m_stockList, &list);

    CCommand assigned;
    assigned = command;
    EXPECT_EQ(assigned.m_params, command.m_params);
    EXPECT_EQ(assigned.m_stockList, &list);
}

// A view as the view bases build one: message 101024 becomes OnCommandEx,
// whose default passes the command up.
class View : public CWnd {
public:
    struct Seen {
        View* at;
        void* sender;
        std::string route;
        bool operator==(const Seen&) const = default;
    };

    // The log is borrowed and must outlive the view. With takes at zero the view passes commands
    // on; another value is returned as its answer and ends the climb.
    View(std::vector<Seen>* log, int takes = 0)
        : m_log(log)
        , m_takes(takes)
    {
    }

    // The message carries the sender in wParam and the command in lParam, both as plain pointers,
    // so they need to stay valid only until the send returns.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_COMMAND)
            return OnCommandEx(reinterpret_cast<void*>(wParam), reinterpret_cast<CCommand*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }

    int OnCommandEx(void* sender, CCommand* command)
    {
        // Logged before the decision, so views that merely pass the command on are recorded too.
        m_log->push_back({ this, sender, command->m_route });
        if (m_takes)
            return m_takes;
        // Passing itself as the window makes this view the sender its parent sees.
        return CCommand::PassToParent(this, sender, command);
    }

    std::vector<Seen>* m_log;
    int m_takes;
};

class CommandRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Parents come first, since each child needs its parent's window to exist.
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
        ASSERT_TRUE(middle.Create(nullptr, "middle", WS_CHILD, CRect(0, 0, 50, 50), &top, 1));
        ASSERT_TRUE(leaf.Create(nullptr, "leaf", WS_CHILD, CRect(0, 0, 20, 20), &middle, 2));
    }

    // Members are destroyed in reverse order, so the windows go before the log they write to and
    // before this scope.
    VirtualLoopScope time;
    std::vector<View::Seen> log;
    View top { &log, 7 };
    View middle { &log };
    View leaf { &log };
    CWnd outsider;
};

TEST_F(CommandRoutingTest, CommandWithARouteClimbsUnchangedUntilTaken)
{
    CCommand command("激活窗口", CCmdVal(), "交易.下单");
    EXPECT_EQ(CCommand::SendTo(&leaf, &outsider, &command), 7);
    const std::vector<View::Seen> expected {
        { &leaf, &outsider, "交易.下单" },
        { &middle, &leaf, "交易.下单" },
        { &top, &middle, "交易.下单" },
    };
    EXPECT_EQ(log, expected);
}

TEST_F(CommandRoutingTest, CommandGoesNoFurtherThanItMay)
{
    struct Case {
        const char* what;
        View* target;
        CWnd* sender;
        const char* route;
        size_t reached;
    };
    const Case cases[] = {
        { "an empty route is handled where it is sent", &leaf, &outsider, "", 1 },
        { "never back to the sender", &leaf, &middle, "行情", 1 },
        { "a window without a parent keeps it", &top, &outsider, "行情", 1 },
    };
    // With no view taking commands, the result is 0 and the log size alone shows where the climb
    // stopped.
    top.m_takes = 0;
    for (const Case& c : cases) {
        log.clear();
        CCommand command("刷新通知", 1, c.route);
        EXPECT_EQ(CCommand::SendTo(c.target, c.sender, &command), 0) << c.what;
        EXPECT_EQ(log.size(), c.reached) << c.what;
    }
}

TEST_F(CommandRoutingTest, NothingIsSentWithoutAWindowOrACommand)
{
    // The route is filled in, so an empty route cannot be the reason for nothing being sent.
    CCommand command("刷新通知", 1, "交易");
    EXPECT_EQ(CCommand::SendTo(nullptr, &leaf, &command), 0);
    EXPECT_EQ(CCommand::SendTo(&leaf, &outsider, nullptr), 0);
    EXPECT_EQ(CCommand::PassToParent(&leaf, &outsider, nullptr), 0);
    EXPECT_TRUE(log.empty());
}

}
