#include "engine/Command.h"
#include "outside/ostrand/HotKeyDialog.h"
#include "outside/ostrand/OstrandTemplates.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/TestHooks.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Codes(const std::vector<CStock>& stocks)
{
    std::vector<std::string> codes;
    for (const CStock& s : stocks)
        codes.push_back(s.GetCode());
    return codes;
}

class HotKeyDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QuoteModsEnvironment::Get().Start());
        ASSERT_TRUE(spirit.Create(&host));
    }
    void TearDown() override { spirit.DestroyWindow(); }

    void Open()
    {
        spirit.ShowWindow(SW_SHOW);
        spirit.GetDlgItem(ostrand::kHotKeyEdit)->SetFocus();
    }

    HostFrame host;
    CHotKeyDialog spirit;
};

// Letters and digits come one by one from the frame; Chinese text comes
// composed by the input method, whole.
TEST_F(HotKeyDialogTest, ListsSecuritiesByCodeInitialsOrName)
{
    struct Case {
        const char* typed;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"600", {"600000", "600036", "600519"}},
        {"PFYH", {"600000"}},
        {"pfyh", {"600000"}},
        {"0000", {"000001", "000001", "000002"}},   // both markets
        {".", {}},
        {"999999", {}},
        {"招商", {"600036"}},
        {"万科A", {"000002"}},
        {"招商银行", {"600036"}},
        {"银行", {"600000", "600036", "000001"}},
        {"A", {"AU2606"}},                          // a code's, not 万科A's
        // Characters whose bytes are the end of one of a name's characters
        // and the start of the next (招商银行 c9cc|d2f8, 万科A bfc6|41).
        {"桃", {}},
        {"艫", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open();
        if (static_cast<unsigned char>(c.typed[0]) >= 0x80)
            spirit.SetInputText(c.typed);
        for (const char* p = c.typed; static_cast<unsigned char>(*p) < 0x80 && *p; ++p)
            spirit.SendMessage(WM_CHAR, WPARAM(static_cast<unsigned char>(*p)), 0);
        EXPECT_EQ(spirit.GetInputText(), c.typed);
        EXPECT_EQ(Codes(spirit.GetMatches()), c.codes);
        spirit.Hide();
        EXPECT_EQ(spirit.GetInputText(), "");
    }
    EXPECT_TRUE(host.received.empty());
}

TEST_F(HotKeyDialogTest, MatchesStopAtTheLimit)
{
    EXPECT_EQ(CHotKeyDialog::FindStocks("6", CHotKeyDialog::kMaxMatches).size(), 4u);
    EXPECT_EQ(CHotKeyDialog::FindStocks("6", 2).size(), 2u);
    EXPECT_TRUE(CHotKeyDialog::FindStocks("", CHotKeyDialog::kMaxMatches).empty());
}

TEST_F(HotKeyDialogTest, EnterPublishesOnceAndRoutesTheSecurityToTheOwner)
{
    NoticeCounter picked("键盘切换品种");
    Open();
    spirit.SendMessage(WM_CHAR, 'p', 0);   // the frame hands the first letter over
    CTestHooks::TypeText("FY");             // the user goes on typing in the window
    spirit.SetInputText("H");               // and the input method adds the rest
    EXPECT_EQ(spirit.GetInputText(), "pFYH");
    ASSERT_EQ(Codes(spirit.GetMatches()), std::vector<std::string>{"600000"});

    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_EQ(picked.count, 1);
    EXPECT_EQ(picked.stock.GetCode(), "600000");
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].route, "行情.键盘精灵切换品种");
    EXPECT_EQ(host.received[0].name, "键盘精灵切换品种");
    EXPECT_EQ(host.received[0].stock.GetCode(), "600000");
    EXPECT_EQ(host.received[0].sender, &spirit);
    EXPECT_FALSE(spirit.IsWindowVisible());

    // Enter with nothing found, and Esc, pick nothing.
    Open();
    CTestHooks::TypeText("999");
    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_TRUE(spirit.IsWindowVisible());
    CTestHooks::TypeKey(VK_ESCAPE);
    EXPECT_FALSE(spirit.IsWindowVisible());
    EXPECT_EQ(picked.count, 1);
    EXPECT_EQ(host.received.size(), 1u);
}

}
