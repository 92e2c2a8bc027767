#include "app/MainFrame.h"
#include "app/QuoteMainView.h"

#include "tests/app/AppFixture.h"
#include "tests/app/QuoteAreaStubs.h"

#include "engine/AlterRequestProcessor.h"
#include "engine/BlockStore.h"
#include "engine/XMLFile.h"
#include "outside/ostrand/HotKeyDialog.h"
#include "platform/core/HotKey.h"
#include "platform/core/KeyboardState.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/InputMethod.h"
#include "tests/support/Pump.h"

#include <QString>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// A bar or trade area in the frame's place: a fixed height, and a note of
// every command with its sender.
class StubArea : public CQuoteView {
public:
    explicit StubArea(int height) : m_height(height) {}
    // Holds copies of the texts, because the command in Route is a local that is gone when the
    // test looks.
    struct Got {
        std::string route;
        std::string name;
        std::string value;
        void* sender;
    };
    std::vector<Got> got;

    int OnCommandEx(void* sender, CCommand* command) override
    {
        got.push_back({command->m_route, command->m_name, command->m_value.GetText(), sender});
        return 1;
    }

protected:
    // The layout test expects the title and status bars to get exactly this height. The trade stub
    // passes 0 and so sets no minimum of its own.
    void OnGetMinMaxInfo(MINMAXINFO* info) override { info->ptMinTrackSize.y = m_height; }

private:
    int m_height;
};

constexpr int kTitleHeight = 30;
constexpr int kStatusHeight = 20;

// The frame with stand-ins for its neighbours, its trade flags in the
// test's hands, and the system commands noted instead of run.
class TestFrame : public CMainFrame {
public:
    TTradeFlags flags;
    // Filled in by the factory methods below when the frame asks for its views; null until then.
    StubArea* title = nullptr;
    StubArea* status = nullptr;
    StubArea* trade = nullptr;
    int closes = 0;
    int restores = 0;
    int abouts = 0;

protected:
    CQuoteView* NewTitleView() override { return title = new StubArea(kTitleHeight); }
    CQuoteView* NewStatusView() override { return status = new StubArea(kStatusHeight); }
    CQuoteView* NewTradeView() override { return trade = new StubArea(0); }
    TTradeFlags GetTradeFlags() const override { return flags; }
    void RestoreDefaults() override { ++restores; }
    void ShowAbout() override { ++abouts; }
    // Does not call the base class, so the window stays open and a test can go on after 退出.
    void OnClose() override { ++closes; }
};

// Sets the held keys for one scope. The destructor resets the whole keyboard state instead of
// restoring the earlier one, so these scopes must not be nested.
class Keys {
public:
    explicit Keys(std::initializer_list<UINT> down)
    {
        // Starts all zero, so a key that is not listed counts as up.
        BYTE table[256] = {};
        for (UINT vk : down)
            table[vk] = core::KeyboardState::kDown;
        core::KeyboardState::Instance().Set(table);
    }
    ~Keys() { core::KeyboardState::Instance().Reset(); }
};

// Gives the child's rectangle in the parent's client coordinates, going through screen
// coordinates, so it can be compared with GetClientRect.
CRect ChildRect(CWnd* parent, CWnd* child)
{
    CRect r;
    child->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
}

class MainFrameTest : public AppFixture {
protected:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 800;

    void SetUp() override
    {
        AppFixture::SetUp();
        CAlterRequestProcessor::GetInstance();
        CBlockStore::GetInstance().Reset();
        // Must come before Open: the frame's quote area finds its views by name in the registry
        // while the frame is being set up.
        RegisterQuoteStubs();
        Open();
    }
    void TearDown() override
    {
        // The frame goes first, while what AppFixture set up is still there.
        main.reset();
        core::KeyboardState::Instance().Reset();
        AppFixture::TearDown();
    }
    // Separate from SetUp so that a test can destroy the frame and open a second one on the same
    // settings.
    void Open()
    {
        main = std::make_unique<TestFrame>();
        ASSERT_TRUE(main->CreateEx(WS_EX_WINDOWEDGE, nullptr, "Qelvar交易端",
                                   WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                   CRect(0, 0, kWidth, kHeight), nullptr, 0));
        main->ShowWindow(SW_SHOW);
    }
    // Returns the frame's answer. The command dies here, so a test that needs what the frame wrote
    // into it, such as a shortened route, builds its own CCommand.
    int Route(const std::string& route, const std::string& name, const std::string& value = std::string(),
              CWnd* sender = nullptr)
    {
        CCommand command(name, CCmdVal(value), route);
        return CCommand::SendTo(main.get(), sender, &command);
    }
    // The quote area's front window, which is the list as long as no test has brought another view
    // forward.
    CWnd* List() const { return main->GetQuoteView()->GetCurrentWindow(); }
    static std::string ReadHeight()
    {
        // Opens the file afresh and so sees what was saved; "none" tells a missing key from a
        // stored value.
        CXMLFile config(CMainFrame::ConfigPath(), 0);
        return config.GetKeyValue("Height", "JyBar", "Default", std::string("none"));
    }

    std::unique_ptr<TestFrame> main;
};

TEST_F(MainFrameTest, RouterSendsEachFirstWordOn)
{
    // 全局 with more words reaches the quote area as 全局.
    CCommand get("获取品种集", CCmdVal(), "全局.更多.词");
    EXPECT_EQ(CCommand::SendTo(main.get(), nullptr, &get), 1);
    // The frame rewrites the route in the caller's command: "全局.更多.词" is cut to its first word.
    EXPECT_EQ(get.m_route, "全局");
    EXPECT_EQ(get.m_stockList, &main->GetQuoteView()->GetStockSet());

    // 行情.分析 reaches it as 分析 (the view it made sees the route).
    EXPECT_EQ(Route("行情.分析", "分时图"), 1);
    // Sent twice, so that the second command meets a view that already exists; charts[1] is that
    // second one.
    EXPECT_EQ(Route("行情.分析", "分时图"), 1);
    auto charts = StubEvents("分析", "分时图");
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[1].route, "分析");

    // 交易 and 菜单栏 with an empty route, the frame as sender.
    EXPECT_EQ(Route("交易", "显示"), 1);
    ASSERT_EQ(main->trade->got.size(), 1u);
    EXPECT_EQ(main->trade->got[0].route, "");
    EXPECT_EQ(main->trade->got[0].name, "显示");
    EXPECT_EQ(main->trade->got[0].sender, main.get());
    EXPECT_EQ(Route("菜单栏", "显示升级菜单"), 1);
    ASSERT_EQ(main->title->got.size(), 1u);
    EXPECT_EQ(main->title->got[0].route, "");

    // 系统.
    struct SystemCase {
        const char* name;
        int closes, restores, abouts;
    };
    // The counts are running totals: 退出 brings closes to 1 and it stays 1 in the later rows. The
    // unknown word 别的 raises nothing, yet is still answered with 1.
    const SystemCase cases[] = {{"退出", 1, 0, 0}, {"恢复默认设置", 1, 1, 0}, {"关于", 1, 1, 1}, {"别的", 1, 1, 1}};
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Route("系统", c.name), 1);
        // Lets queued messages run before the counters are read.
        core::MessageQueue::Instance().PumpOnce(0);
        EXPECT_EQ(main->closes, c.closes);
        EXPECT_EQ(main->restores, c.restores);
        EXPECT_EQ(main->abouts, c.abouts);
    }

    // 外部 and words nobody knows go nowhere.
    main->trade->got.clear();
    main->title->got.clear();
    EXPECT_EQ(Route("外部.网页", "打开"), 0);
    EXPECT_EQ(Route("不认识.的词", "打开"), 0);
    EXPECT_TRUE(main->trade->got.empty());
    EXPECT_TRUE(main->title->got.empty());
}

TEST_F(MainFrameTest, FrameCommandsBySender)
{
    // The title bar's buttons.
    EXPECT_EQ(Route("", "还原", "", main->title), 1);
    EXPECT_TRUE(main->IsZoomed());
    // The same word toggles: the first 还原 maximises the frame, the second brings it back.
    EXPECT_EQ(Route("", "还原", "", main->title), 1);
    EXPECT_FALSE(main->IsZoomed());
    EXPECT_EQ(Route("", "最小化", "", main->title), 1);
    EXPECT_TRUE(main->IsIconic());
    main->ShowWindow(SW_RESTORE);
    EXPECT_EQ(Route("", "退出", "", main->title), 1);
    core::MessageQueue::Instance().PumpOnce(0);
    EXPECT_EQ(main->closes, 1);
    EXPECT_EQ(Route("", "重排", "", main->title), 1);
    // From the title bar even an unknown word is answered with 1.
    EXPECT_EQ(Route("", "随便", "", main->title), 1);

    // The trade area asks for a relayout and gets 0.
    EXPECT_EQ(Route("", "重排", "", main->trade), 0);

    // 更改颜色方案 from the title bar, or with 外观设置 from anyone, goes on
    // to the trade area.
    EXPECT_EQ(Route("", "更改颜色方案", "外观设置", main->status), 1);
    ASSERT_EQ(main->trade->got.size(), 1u);
    EXPECT_EQ(main->trade->got[0].name, "更改颜色方案");
    EXPECT_EQ(main->trade->got[0].value, "外观设置");
    EXPECT_EQ(main->trade->got[0].sender, main.get());
    // Neither the sender nor the value qualifies here, so nothing is passed on. The size of 2
    // checked below comes from the first command and the title bar's one.
    EXPECT_EQ(Route("", "更改颜色方案", "别的", main->status), 0);
    EXPECT_EQ(Route("", "更改颜色方案", "别的", main->title), 1);
    EXPECT_EQ(main->trade->got.size(), 2u);
    EXPECT_EQ(main->closes, 1);
}

TEST_F(MainFrameTest, LayoutOfTheFourCases)
{
    CRect client;
    main->GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    // With a client height of 790 the middle runs from 30 to 769, one pixel short of the status
    // bar at 770.
    const CRect middle(0, kTitleHeight, w, h - kStatusHeight - 1);

    struct Case {
        const char* what;
        CMainFrame::TTradeFlags flags;
        bool quote, trade, split;
    };
    // In these rows the trade area shows exactly when the first flag is set, and the last flag
    // marks the floating ones. The quote area hides in a single case: first flag set, the other
    // two clear.
    const Case cases[] = {
        {"floating, shown", {true, true, true}, true, true, false},
        {"floating, hidden", {false, true, true}, true, false, false},
        {"docked and split", {true, true, false}, true, true, true},
        {"docked, alone", {true, false, false}, false, true, false},
        {"docked, hidden", {false, true, false}, true, false, false},
    };
    CWnd* quote = main->GetQuoteView();
    CWnd* trade = main->GetTradeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One frame runs through all rows, so each also shows that visibility and split left by
        // the row before are undone.
        main->flags = c.flags;
        main->RelayoutViews();
        EXPECT_EQ(ChildRect(main.get(), main->title), CRect(0, 0, w, kTitleHeight));
        EXPECT_EQ(ChildRect(main.get(), main->status), CRect(0, h - kStatusHeight, w, h));
        EXPECT_EQ(bool(quote->IsWindowVisible()), c.quote);
        EXPECT_EQ(bool(trade->IsWindowVisible()), c.trade);
        EXPECT_EQ(main->GetActiveSplit() != nullptr, c.split);
        if (c.split) {
            const CRect top = ChildRect(main.get(), quote);
            const CRect bottom = ChildRect(main.get(), trade);
            EXPECT_EQ(top.top, middle.top);
            EXPECT_EQ(bottom.bottom, middle.bottom);   // one pixel above the status bar
            // Strictly less, so the two areas must leave a gap between them.
            EXPECT_LT(top.bottom, bottom.top);
            // No config.xml: the trade area has 40 % of the middle.
            EXPECT_NEAR(double(bottom.Height()) / middle.Height(), 0.40, 0.02);
        } else if (c.quote) {
            // While the trade area floats, its position is not checked. The last branch is reached
            // by "docked, alone" only.
            EXPECT_EQ(ChildRect(main.get(), quote), middle);
        } else {
            EXPECT_EQ(ChildRect(main.get(), trade), middle);
        }
    }
}

TEST_F(MainFrameTest, TradeHeightIsKeptInTheSettings)
{
    // The split's scale is the quote area's share in percent, while the file keeps the trade
    // area's: 60 here matches the default height of 40, and 70 is stored as 30.
    EXPECT_EQ(main->GetSplit().GetScale(), 60);
    main->GetSplit().SetScale(70);
    // Destroying the frame is what writes the height, so the file is read after this.
    main.reset();
    EXPECT_EQ(ReadHeight(), "30");
    Open();
    EXPECT_EQ(main->GetSplit().GetScale(), 70);

    struct Case {
        const char* text;
        int height;
    };
    // Whole numbers from 0 to 100 count, both ends included. Anything else, "4x" with its trailing
    // letter too, gives the default of 40.
    const Case cases[] = {{"55", 55}, {"0", 0}, {"100", 100}, {"abc", 40}, {"-5", 40}, {"250", 40}, {"", 40}, {"4x", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            // Lives in its own scope so that it is gone before ReadTradeHeight opens the file.
            CXMLFile config(CMainFrame::ConfigPath(), 0);
            config.SetKey(std::string(c.text), "Height", "JyBar", "Default");
        }
        EXPECT_EQ(CMainFrame::ReadTradeHeight(), c.height);
    }
    std::remove(CMainFrame::ConfigPath().c_str());
    EXPECT_EQ(CMainFrame::ReadTradeHeight(), 40);
}

TEST_F(MainFrameTest, TypingOpensTheKeyboardSpiritAtTheCorner)
{
    // Modified keys and other characters do not open it.
    {
        Keys control({VK_CONTROL});
        List()->SendMessage(WM_CHAR, '6', 0);
    }
    {
        Keys alt({VK_MENU});
        List()->SendMessage(WM_CHAR, '6', 0);
    }
    List()->SendMessage(WM_CHAR, '-', 0);
    // Still null, which shows that the frame makes the dialog at the first accepted input and not
    // in advance.
    EXPECT_EQ(main->GetKeyboardSpirit(), nullptr);

    // Text finished in an input method opens it too.
    qtbridge::InputMethod::Commit(List()->GetSafeHwnd(), qtbridge::GbkText::ToQString("招商"));
    ASSERT_NE(main->GetKeyboardSpirit(), nullptr);
    EXPECT_EQ(main->GetKeyboardSpirit()->GetInputText(), "招商");
    // Hidden, not destroyed: the steps below expect the same object to be shown again.
    main->GetKeyboardSpirit()->Hide();

    // A digit typed in the list climbs to the frame, which opens it once.
    CHotKeyDialog* spirit = main->GetKeyboardSpirit();
    // Moved while the dialog is hidden, so the corner checks below prove that it is placed anew
    // each time it opens, not just when it is made.
    main->MoveWindow(40, 30, 1100, 760);
    List()->SendMessage(WM_CHAR, '6', 0);
    EXPECT_EQ(main->GetKeyboardSpirit(), spirit);
    EXPECT_TRUE(spirit->IsWindowVisible());
    // Just "6", not "招商6": opening again starts with fresh text.
    EXPECT_EQ(spirit->GetInputText(), "6");
    CRect frame;
    main->GetWindowRect(&frame);
    CRect own;
    spirit->GetWindowRect(&own);
    EXPECT_EQ(own.right, frame.right - CMainFrame::SPIRIT_MARGIN);
    EXPECT_EQ(own.bottom, frame.bottom - CMainFrame::SPIRIT_MARGIN);
    // The dialog is already open, so this character is added to its text: "6" becomes "60".
    main->SendMessage(WM_CHAR, '0', 0);
    EXPECT_EQ(main->GetKeyboardSpirit(), spirit);
    EXPECT_EQ(spirit->GetInputText(), "60");
}

TEST_F(MainFrameTest, KeysBetweenTheWindows)
{
    // F10 opens no menu: the quote area gets it as a key-down.
    MSG f10 {};
    f10.hwnd = List()->GetSafeHwnd();
    // Windows reports F10 as a system key. StubPane logs WM_KEYDOWN but not WM_SYSKEYDOWN, so the
    // entry below shows that the message was turned into a plain key-down.
    f10.message = WM_SYSKEYDOWN;
    f10.wParam = VK_F10;
    EXPECT_TRUE(core::MessageQueue::PreTranslate(f10));
    auto keys = StubEvents("行情报价", "key");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, VK_F10);

    // A list that passes keys and the wheel back does not start a loop.
    StubLog().clear();
    // The frame hands the key down to the list, whose base class lets it climb back up; one entry
    // per key means the round trip ended.
    main->SendMessage(WM_KEYDOWN, 'Z', 1);
    List()->SendMessage(WM_KEYDOWN, 'Y', 1);
    // StubPane does not log key-ups; this step is here to show that the call returns.
    main->SendMessage(WM_KEYUP, 'Z', 1);
    // The high word is the wheel movement; 120 is one notch.
    main->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    std::vector<WPARAM> seen;
    for (const StubEvent& e : StubEvents("行情报价", "key"))
        seen.push_back(e.key);
    EXPECT_EQ(seen, (std::vector<WPARAM>{'Z', 'Y'}));
    EXPECT_FALSE(StubEvents("行情报价", "wheel").empty());
    // Up to two, because StubPane logs each wheel message it receives, while a key-down that
    // returns during its own handling is left out.
    EXPECT_LE(StubEvents("行情报价", "wheel").size(), 2u);

    // The accelerator table's five chords are eaten wherever they are typed.
    struct Chord {
        std::initializer_list<UINT> held;
        UINT message;
        UINT key;
        bool eaten;
    };
    // The last three rows are near misses: another letter, Alt missing, and Enter without Alt.
    const Chord chords[] = {
        {{VK_MENU}, WM_SYSKEYDOWN, VK_RETURN, true},
        {{VK_CONTROL, VK_MENU}, WM_KEYDOWN, 'C', true},
        {{VK_CONTROL, VK_MENU}, WM_KEYDOWN, 'D', true},
        {{VK_CONTROL, VK_MENU}, WM_KEYDOWN, 'X', true},
        {{VK_CONTROL, VK_MENU}, WM_KEYDOWN, 'G', true},
        {{VK_CONTROL, VK_MENU}, WM_KEYDOWN, 'Q', false},
        {{VK_CONTROL}, WM_KEYDOWN, 'C', false},
        {{}, WM_KEYDOWN, VK_RETURN, false},
    };
    for (const Chord& c : chords) {
        SCOPED_TRACE(c.key);
        // The message carries the key alone, so the modifiers have to be in the keyboard state
        // while PreTranslate runs.
        Keys held(c.held);
        MSG msg {};
        msg.hwnd = List()->GetSafeHwnd();
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(core::MessageQueue::PreTranslate(msg), c.eaten);
    }
}

TEST_F(MainFrameTest, HotKeyAndSizeLimits)
{
    const HWND hwnd = main->GetSafeHwnd();
    // Captures the handle by value, because it is called once more after the frame is gone. The
    // handle is just compared, never used as a window.
    auto registered = [hwnd] {
        for (const core::HotKeyRecord& r : core::RegisteredHotKeys()) {
            if (r.hwnd == hwnd && r.id == CMainFrame::HOTKEY_ID)
                return r.modifiers == MOD_ALT && r.vk == 'Q';
        }
        return false;
    };
    EXPECT_TRUE(registered());

    // The frame cannot be made smaller than 1000 by 700 (scaled) ...
    main->MoveWindow(10, 10, 500, 400);
    CRect rect;
    main->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), CStyle::_DpiAdj(CMainFrame::MIN_TRACK_WIDTH));
    EXPECT_EQ(rect.Height(), CStyle::_DpiAdj(CMainFrame::MIN_TRACK_HEIGHT));
    // ... and maximised it asks for no more than a maximised window's height.
    MINMAXINFO info;
    // Asks the frame directly, without maximising it.
    main->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxSize.y, GetSystemMetrics(SM_CYMAXIMIZED));

    // Destroying the frame must also remove its hot key, or the record would name a window that no
    // longer exists.
    main.reset();
    EXPECT_FALSE(registered());
}

}
