#include "app/QuoteMainView.h"

#include "tests/app/AppFixture.h"
#include "tests/app/QuoteAreaStubs.h"
#include "tests/support/MarketInitAnswer.h"

#include "engine/AlterRequestProcessor.h"
#include "engine/BlockImpl.h"
#include "engine/BlockStore.h"
#include "engine/QuoteStore.h"
#include "engine/XMLFile.h"
#include "platform/core/KeyboardState.h"
#include "platform/core/VirtualKeys.h"

#include <fstream>

namespace {

// The markets the tests know: the two indexes the keys open and two banks,
// each market's codes in order.
void LoadMarkets()
{
    CQuoteStore::GetInstance().Release();
    CQuoteStore::GetInstance().SetFolders(CSystem::GetDataDir(), CSystem::GetConfigDir());
    for (int market : {0, 1}) {
        MarketInitAnswer answer;
        answer.market = uint8_t(market);
        answer.name = market ? "深圳" : "上海";
        answer.AddStockExchangeDay();
        if (market == 0)
            answer.stocks = {{"000001", "上证指数", 0x0100, 2, 0, 100, 0, 0}, {"600036", "招商银行", 0x0200, 2, 0, 100, 0, 0}};
        else
            answer.stocks = {{"000001", "平安银行", 0x0200, 2, 0, 100, 0, 0}, {"399001", "深证成指", 0x0100, 2, 0, 100, 0, 0}};
        const std::string bytes = answer.Build();
        CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
    }
}

// Holds a key down (or toggles Caps Lock) for the scope of a test step.
class Keys {
public:
    explicit Keys(std::initializer_list<UINT> down, bool capsLock = false)
    {
        core::KeyboardState& state = core::KeyboardState::Instance();
        state.Reset();
        BYTE table[256] = {};
        for (UINT vk : down)
            table[vk] = core::KeyboardState::kDown;
        if (capsLock)
            table[VK_CAPITAL] = core::KeyboardState::kToggled;
        state.Set(table);
    }
    ~Keys() { core::KeyboardState::Instance().Reset(); }
};

class QuoteMainViewTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        CAlterRequestProcessor::GetInstance();
        LoadMarkets();
        CBlockStore::GetInstance().Reset();
        RegisterQuoteStubs();
        StubDialog::Made() = 0;
    }
    void TearDown() override
    {
        Destroy();
        CBlockStore::GetInstance().Reset();
        CQuoteStore::GetInstance().Release();
        AppFixture::TearDown();
    }

    CQuoteMainView* Create()
    {
        area = new CQuoteMainView;
        EXPECT_TRUE(area->Create(WS_CHILD | WS_VISIBLE, &frame));
        area->MoveWindow(0, 0, 800, 500);
        return area;
    }
    // The area deletes itself with its window.
    void Destroy()
    {
        if (area)
            area->DestroyWindow();
        area = nullptr;
    }
    int Send(const std::string& route, const std::string& name, const std::string& value = std::string())
    {
        CCommand command(name, CCmdVal(value), route);
        return area->OnCommandEx(&frame, &command);
    }
    // As the frame hands its key-downs over.
    void Key(UINT vk) { area->OnKeyDown(vk, 1, 0); }
    std::string Current() const { return area->GetCurrentEntry() ? area->GetCurrentEntry()->name : ""; }
    static void WriteConfig(const std::string& body)
    {
        std::ofstream(CSystem::GetConfigDir() + "Config.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT>\n" << body << "</ROOT>\n";
    }

    CQuoteMainView* area = nullptr;
};

TEST_F(QuoteMainViewTest, StartGivesTheListItsContentsFromTheSettings)
{
    struct Case {
        const char* config;
        std::vector<std::string> params;   // "@" stands for the settings file
    };
    const Case cases[] = {
        {"<HomePage><View ViewName=\"行情报价\" /></HomePage>\n", {"不选择"}},
        {"<HomePage><View ViewName=\"首页\" /></HomePage>\n", {"@", "TabPropEx", "自选"}},
        {"", {"@", "TabPropEx", "自选"}},
        {"<TabPropEx><当前分类 Default=\"上海\" /></TabPropEx>\n", {"@", "TabPropEx", "上海"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        WriteConfig(c.config);
        StubLog().clear();
        Create();
        std::vector<std::string> expected = c.params;
        for (std::string& p : expected) {
            if (p == "@")
                p = CSystem::GetConfigDir() + "Config.xml";
        }
        const auto contents = StubEvents("行情报价", "设置列表内容");
        ASSERT_EQ(contents.size(), 1u);
        EXPECT_EQ(contents[0].params, expected);
        EXPECT_EQ(Current(), "行情报价");
        EXPECT_TRUE(area->GetCurrentWindow()->IsWindowVisible());
        Destroy();
    }
}

TEST_F(QuoteMainViewTest, AnEmptySetIsFilledFromTheHongKongBoard)
{
    Create();
    EXPECT_TRUE(area->GetStockSet().empty());   // no block: nothing to fall back on
    EXPECT_FALSE(area->GetCurrentStock().IsAvailable());
    Destroy();

    CBlockImpl* board = CBlockStore::GetInstance().AddBlock(CBlockStore::GetInstance().Root(), "香港主板");
    ASSERT_NE(board, nullptr);
    board->m_stocks = {CStock(0, "600036"), CStock(1, "000001")};
    Create();
    ASSERT_EQ(area->GetStockSet().size(), 2u);
    EXPECT_EQ(area->GetCurrentStock().ToString(), CStock(0, "600036").ToString());
}

TEST_F(QuoteMainViewTest, RouteMatchingTakesTheFirstTwoWords)
{
    struct Case {
        const char* route;
        const char* view;
        bool match;
    };
    const Case cases[] = {
        {"分析", "分析", true},         {"分析.分时图", "分析", false}, {"分析.分时图", "分析.分时图", true},
        {"分析.分时图.更多", "分析.分时图", true}, {"行情报价", "行情报价.", true}, {"", "", true},
        {"自选", "行情报价", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQuoteMainView::RouteMatches(c.route, c.view), c.match) << c.route << " / " << c.view;

    // A route one word longer than the view's name makes a view of its own.
    Create();
    Send("分析", "分时图");
    EXPECT_EQ(Send("分析.分时图", "分时图"), 1);
    ASSERT_EQ(area->GetEntryCount(), 3u);
    EXPECT_EQ(StubEvents("分析", "分时图").size(), 2u);
    EXPECT_NE(StubEvents("分析", "分时图")[0].window, StubEvents("分析", "分时图")[1].window);
}

TEST_F(QuoteMainViewTest, FirstWordsOfTheRoutingTable)
{
    Create();
    Send("分析", "分时图");
    StubLog().clear();

    // 当前窗口: the front view, with the rest of the route.
    EXPECT_EQ(Send("当前窗口.细节", "刷新"), 0);
    auto seen = StubEvents("分析", "刷新");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].route, "细节");
    // 所有窗口: every view.
    EXPECT_EQ(Send("所有窗口", "定制"), 0);
    EXPECT_EQ(StubEvents("行情报价", "定制").size(), 1u);
    EXPECT_EQ(StubEvents("分析", "定制").size(), 1u);

    // 交易 and 外部 from a view go up whole.
    frame.commands.clear();
    CWnd* chart = area->GetCurrentWindow();
    CCommand trade("显示", CCmdVal(), "交易.显示");
    EXPECT_EQ(area->OnCommandEx(chart, &trade), 1);
    CCommand outside("打开", CCmdVal(), "外部");
    EXPECT_EQ(area->OnCommandEx(chart, &outside), 1);
    ASSERT_EQ(frame.commands.size(), 2u);
    EXPECT_EQ(frame.commands[0].route, "交易.显示");
    EXPECT_EQ(frame.commands[1].route, "外部");
    EXPECT_EQ(frame.commands[0].sender, area);

    // F1成交明细 is F1 to the front view; 首页 is taken and does nothing.
    EXPECT_EQ(Send("F1成交明细", ""), 1);
    auto keys = StubEvents("分析", "key");
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys[0].key, VK_F1);
    const size_t entries = area->GetEntryCount();
    EXPECT_EQ(Send("首页", ""), 1);
    EXPECT_EQ(Send("", "随便"), 0);
    EXPECT_EQ(area->GetEntryCount(), entries);

    // An unknown word makes a view of that name; no window, no entry.
    EXPECT_EQ(Send("条件选股", ""), 1);
    EXPECT_EQ(Current(), "条件选股");
    EXPECT_EQ(Send(kNoWindowView, ""), 0);
    EXPECT_EQ(area->FindEntry(kNoWindowView), nullptr);
    EXPECT_EQ(Current(), "条件选股");
}

TEST_F(QuoteMainViewTest, LookSettingsGoToTheFrontViewOrOpenTheDialog)
{
    Create();
    StubPane::LookAnswer() = 1;
    EXPECT_EQ(Send("外观设置", ""), 0);
    EXPECT_EQ(StubEvents("行情报价", "外观设置").size(), 1u);
    EXPECT_EQ(area->FindEntry("外观设置"), nullptr);

    StubPane::LookAnswer() = 0;
    EXPECT_EQ(Send("外观设置", ""), 1);
    const auto* look = area->FindEntry("外观设置");
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->window->IsWindowVisible());
    // A dialog is shown but never comes to the front or onto the back stack.
    EXPECT_EQ(Current(), "行情报价");
    EXPECT_EQ(area->GetBackStackSize(), 0u);
    EXPECT_EQ(StubDialog::Alive(), 1);
    // Asked again, the dialog shows again; once its window has gone, a new
    // one is made in its place.
    Send("外观设置", "");
    EXPECT_EQ(StubDialog::Made(), 1);
    look->window->DestroyWindow();
    EXPECT_EQ(Send("外观设置", ""), 1);
    EXPECT_EQ(StubDialog::Made(), 2);
    EXPECT_EQ(StubDialog::Alive(), 1);
    ASSERT_NE(area->FindEntry("外观设置"), nullptr);
    EXPECT_TRUE(area->FindEntry("外观设置")->window->IsWindowVisible());
    Destroy();
    EXPECT_EQ(StubDialog::Alive(), 0);   // the area deletes the dialogs it keeps
}

TEST_F(QuoteMainViewTest, KeyboardSpiritPickGoesToTheListOrTheChart)
{
    Create();
    CCommand pick("键盘精灵切换品种", CCmdVal(), "键盘精灵切换品种");
    pick.m_stock = CStock(0, "600036");
    EXPECT_EQ(area->OnCommandEx(&frame, &pick), 1);
    auto seen = StubEvents("行情报价", "键盘精灵切换品种");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].stock, CStock(0, "600036").ToString());
    EXPECT_EQ(Current(), "行情报价");

    // With another view in front the pick opens the chart of the security.
    Send("条件选股", "");
    CCommand again("键盘精灵切换品种", CCmdVal(), "键盘精灵切换品种");
    again.m_stock = CStock(1, "399001");
    area->OnCommandEx(&frame, &again);
    seen = StubEvents("分析", "键盘精灵切换品种");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].stock, CStock(1, "399001").ToString());
    EXPECT_EQ(Current(), "分析");
    EXPECT_EQ(area->GetCurrentStock().ToString(), CStock(1, "399001").ToString());
}

TEST_F(QuoteMainViewTest, BackStackFollowsTheViewsInFront)
{
    Create();
    Key(VK_F3);
    EXPECT_EQ(Current(), "分析");
    auto opened = StubEvents("分析", "分时图");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].stock, CStock(0, "000001").ToString());
    EXPECT_EQ(area->GetBackStackSize(), 1u);
    EXPECT_FALSE(area->FindEntry("行情报价")->window->IsWindowVisible());

    // The chart has Esc first; it climbs back and the area goes back.
    Key(VK_ESCAPE);
    EXPECT_EQ(StubEvents("分析", "key").size(), 1u);
    EXPECT_EQ(Current(), "行情报价");
    EXPECT_EQ(area->GetBackStackSize(), 0u);
    EXPECT_TRUE(area->GetCurrentWindow()->IsWindowVisible());
    // Esc in the list stays there.
    Key(VK_ESCAPE);
    EXPECT_EQ(Current(), "行情报价");

    // 隐藏窗口 makes (or reaches) a view without bringing it forward.
    EXPECT_EQ(Send("多股同列", "设置品种", "隐藏窗口"), 1);
    ASSERT_NE(area->FindEntry("多股同列"), nullptr);
    EXPECT_FALSE(area->FindEntry("多股同列")->window->IsWindowVisible());
    EXPECT_EQ(Current(), "行情报价");
    EXPECT_EQ(area->GetBackStackSize(), 0u);

    // Reaching the hidden view later brings it forward.
    Send("多股同列", "设置品种");
    EXPECT_EQ(Current(), "多股同列");
    EXPECT_EQ(area->GetBackStackSize(), 1u);
}

TEST_F(QuoteMainViewTest, ShortcutsWithAndWithoutTheirModifiers)
{
    Create();
    for (bool caps : {false, true}) {
        SCOPED_TRACE(caps ? "Caps Lock on" : "Caps Lock off");
        StubLog().clear();
        {
            Keys alt({VK_MENU}, caps);
            Key('M');
        }
        EXPECT_EQ(StubEvents("其他", "设置品种").size(), 1u);
        EXPECT_EQ(Current(), "多股同列");
        {
            Keys control({VK_CONTROL}, caps);
            Key('T');
        }
        EXPECT_EQ(Current(), "条件选股");
        const size_t entries = area->GetEntryCount();
        const int made = StubDialog::Made();
        {
            Keys alt({VK_MENU}, caps);
            Key('X');
        }
        EXPECT_EQ(StubDialog::Made(), made + 1);
        EXPECT_EQ(area->GetEntryCount(), entries);   // not kept
        Key(VK_F6);
        EXPECT_EQ(Current(), "行情报价");
    }
    // Without their modifiers the letters are the front view's.
    StubLog().clear();
    {
        Keys caps({}, true);
        Key('M');
        Key('T');
        Key('X');
    }
    std::vector<WPARAM> keys;
    for (const StubEvent& e : StubEvents("行情报价", "key"))
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<WPARAM>{'M', 'T', 'X'}));
    // Nobody keeps the watch-list editors (the module frees them).
    StubDialog::DeleteAll();
}

TEST_F(QuoteMainViewTest, FunctionKeys)
{
    Create();
    Key(VK_F4);
    auto opened = StubEvents("分析", "分时图");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].stock, CStock(1, "399001").ToString());

    StubLog().clear();
    Key(VK_F6);
    auto chosen = StubEvents("行情报价", "选择");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].value, "自选.默认自选");
    EXPECT_EQ(Current(), "行情报价");

    StubLog().clear();
    frame.commands.clear();
    Key(VK_F7);
    EXPECT_TRUE(StubLog().empty());
    Key(VK_F12);
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].route, "交易");
    EXPECT_EQ(frame.commands[0].name, "显示");

    // Alt+F9 and Ctrl+F5 are the front view's keys.
    {
        Keys alt({VK_MENU});
        Key(VK_F9);
    }
    {
        Keys control({VK_CONTROL});
        Key(VK_F5);
    }
    std::vector<WPARAM> keys;
    for (const StubEvent& e : StubEvents("行情报价", "key"))
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_F9, VK_F5}));
}

TEST_F(QuoteMainViewTest, SetsAndWindowPointersRoundTrip)
{
    Create();
    const std::vector<CStock> mine = {CStock(1, "000001"), CStock(0, "600036")};
    CCommand set("设置品种集", CCmdVal(), "全局");
    set.m_stock = mine[1];
    set.m_stockList = const_cast<std::vector<CStock>*>(&mine);
    EXPECT_EQ(area->OnCommandEx(&frame, &set), 1);

    CCommand get("获取品种集", CCmdVal(), "全局");
    area->OnCommandEx(&frame, &get);
    ASSERT_NE(get.m_stockList, nullptr);
    EXPECT_EQ(get.m_stockList, &area->GetStockSet());
    ASSERT_EQ(get.m_stockList->size(), 2u);
    EXPECT_EQ((*get.m_stockList)[0].ToString(), mine[0].ToString());
    EXPECT_EQ(get.m_stock.ToString(), mine[1].ToString());

    // The set a view got back can be handed in again unchanged.
    CCommand back("设置品种集", CCmdVal(), "全局");
    back.m_stockList = get.m_stockList;
    area->OnCommandEx(&frame, &back);
    EXPECT_EQ(area->GetStockSet().size(), 2u);

    // A view's pointer as a whole 64-bit number.
    CCommand pointer("获取窗口指针", CCmdVal(), "行情报价");
    EXPECT_EQ(area->OnCommandEx(&frame, &pointer), 1);
    const auto address = reinterpret_cast<uintptr_t>(area->GetCurrentWindow());
    ASSERT_GT(uint64_t(address), uint64_t(0xFFFFFFFFu)) << "the heap of this run lies below 4 GiB";
    EXPECT_EQ(reinterpret_cast<CWnd*>(intptr_t(INT64(pointer.m_value))), area->GetCurrentWindow());
    CCommand none("获取窗口指针", CCmdVal("未变"), "没有");
    area->OnCommandEx(&frame, &none);
    EXPECT_EQ(none.m_value.GetText(), "未变");
}

}
