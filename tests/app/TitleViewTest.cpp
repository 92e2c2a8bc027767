/*
 * Drives a CTitleView placed in the fixture's frame with mouse messages, menu answers and
 * commands, then checks the items it holds and what reached the frame. The bar's entries come from
 * MainMenu.xml in the config directory, so a test with its own menu calls WriteMenu before
 * MakeTitle. Pop-ups do not open inside the press: an answer is queued with CTestHooks first, then
 * OpenPopup presses and pumps until the menu has been recorded. Recorded menus add up over a test,
 * which is why later ones are read by index.
 */
#include "app/TitleView.h"

#include "tests/app/AppFixture.h"
#include "tests/support/Pump.h"

#include "platform/core/File.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DC.h"
#include "platform/qt/Bitmap.h"

#include <functional>

namespace {

class TitleViewTest : public AppFixture {
protected:
    // The size set here is relied on elsewhere: the drawing test renders into a bitmap of the same
    // 900 x 40. Creation is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    CTitleView* MakeTitle()
    {
        auto* title = new CTitleView;
        EXPECT_TRUE(title->Create(WS_CHILD | WS_VISIBLE, &frame));
        title->MoveWindow(0, 0, 900, 40, TRUE);
        return title;
    }
    static void WriteMenu(const std::string& body)
    {
        // Each top-level element of the body becomes one bar entry, with the tag name as its text
        // and the attributes as its command.
        const std::string xml = "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<ROOT><主菜单>" + body + "</主菜单></ROOT>\n";
        ASSERT_TRUE(core::file::WriteFile(CSystem::GetConfigDir() + "MainMenu.xml", xml));
    }
    // Looks only at the direct children of the main menu, so entries inside a pop-up are not
    // found. The result is null for an unknown text, and most callers dereference it at once, so
    // the text must be one the menu really has.
    static TitleMenuItem* Entry(CTitleView* title, const std::string& text)
    {
        TitleMenuItem* main = title->FindItem(CTitleView::ID_MAIN_MENU);
        for (auto& entry : main->m_children)
            if (entry->m_text == text)
                return entry.get();
        return nullptr;
    }
    static std::vector<std::string> EntryTexts(CTitleView* title)
    {
        std::vector<std::string> texts;
        for (auto& entry : title->FindItem(CTitleView::ID_MAIN_MENU)->m_children)
            texts.push_back(entry->m_text);
        return texts;
    }
    // Presses (and releases) the mouse on an item.
    void Click(CTitleView* title, int id)
    {
        const POINT at = Centre(title->FindItem(id)->m_rect);
        Mouse(title, WM_LBUTTONDOWN, at);
        Mouse(title, WM_LBUTTONUP, at);
    }
    // Opens the pop-up of a bar entry as a press does and waits for it.
    void OpenPopup(CTitleView* title, const std::string& entry, size_t menusBefore = 0)
    {
        // menusBefore is the number of pop-ups already recorded in this test. A second opening
        // must pass 1; with the default 0 the wait would end at once on the first menu. The ASSERT
        // leaves only this helper, not the calling test.
        Mouse(title, WM_LBUTTONDOWN, Centre(Entry(title, entry)->m_rect));
        ASSERT_TRUE(PumpUntil([&] { return CTestHooks::MenuItems().size() > menusBefore; }, 2000));
    }
    POINT ScreenCentre(CTitleView* title, TitleMenuItem* item)
    {
        // Item rectangles are in the bar's client coordinates, while the menu mouse hook is given
        // screen points.
        POINT at = Centre(item->m_rect);
        title->ClientToScreen(&at);
        return at;
    }
};

TEST_F(TitleViewTest, DefaultMenuIsNumberedInDocumentOrderWithoutTheCommentedEntries)
{
    CTitleView* title = MakeTitle();
    EXPECT_EQ(EntryTexts(title), (std::vector<std::string> {"自选", "行情", "交易", "系统"}));

    // Parents before their children, depth first through the file.
    const std::vector<std::pair<int, std::string>> ids = {
        {1000, "自选"}, {1001, "行情"}, {1002, "交易"}, {1003, "系统"}, {1004, "公式管理"},
        {1010, "时区设定"}, {1011, "交易所"}, {1012, "北京"}, {1013, "恢复默认"}, {1014, "关于"},
    };
    // The bar entries take 1000 to 1003 first; 1004 is then the first child of 系统. 时区设定 is 1010,
    // so its own two children get 1011 and 1012 before its next sibling gets 1013.
    for (const auto& [id, text] : ids) {
        TitleMenuItem* item = title->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->m_text, text) << id;
    }
    // 1014 is the last number handed out, so an entry wrongly read from an XML comment at the end
    // would show up as 1015, and one further up would shift the ids checked above.
    EXPECT_EQ(title->FindItem(1015), nullptr) << "nothing of the commented entries";
    EXPECT_EQ(title->FindItem(CTitleView::ID_CLOSE)->m_view, "系统");

    TitleMenuItem* own = Entry(title, "自选");
    EXPECT_EQ(own->m_view, "行情.自选");
    EXPECT_EQ(own->m_cmd, "选择");
    EXPECT_EQ(own->m_par, "自选.默认自选");
    EXPECT_EQ(own->m_key, "F6");
}

TEST_F(TitleViewTest, UpgradeEntryShowsInRedOnlyAfterTheFrameAsks)
{
    WriteMenu("<自选 VIEW=\"行情.自选\" /><升级 VIEW=\"系统\" CMD=\"升级\" /><行情 VIEW=\"行情.行情报价\" />");
    CTitleView* title = MakeTitle();
    TitleMenuItem* upgrade = Entry(title, "升级");
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(upgrade->m_visible);
    EXPECT_EQ(Entry(title, "行情")->m_rect.left, Entry(title, "自选")->m_rect.right) << "hidden: it takes no room";
    // A hidden entry must not catch the mouse either: the point falls through to the caption.
    EXPECT_EQ(title->ItemFromPoint(CPoint(Centre(upgrade->m_rect))), title->FindItem(CTitleView::ID_CAPTION));

    // Only the frame may show it.
    CCommand show("显示升级菜单", CCmdVal(), "");
    // Both calls deliver the same command to the title; only the second argument, the sender,
    // differs. Sent by the title itself it changes nothing, sent by the frame it is answered with
    // 1.
    CCommand::SendTo(title, title, &show);
    EXPECT_FALSE(upgrade->m_visible);
    EXPECT_EQ(CCommand::SendTo(title, &frame, &show), 1);
    EXPECT_TRUE(upgrade->m_visible);
    EXPECT_EQ(upgrade->m_rect.left, Entry(title, "自选")->m_rect.right);
    EXPECT_EQ(Entry(title, "行情")->m_rect.left, upgrade->m_rect.right) << "the entries to its right move";

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 900, 40);
    dc.SelectObject(&bitmap);
    // The bitmap covers the whole bar from (0, 0), so item rectangles can be used directly as
    // pixel coordinates.
    title->DrawBuffered(&dc, CRect(0, 0, 900, 40));
    int red = 0;
    for (int x = upgrade->m_rect.left; x < upgrade->m_rect.right; ++x)
        for (int y = upgrade->m_rect.top; y < upgrade->m_rect.bottom; ++y) {
            const COLORREF c = dc.GetPixel(x, y);
            // The condition adds 0 or 1 per pixel. The limits are loose so that blended glyph
            // edges count too: (200, 60, 60) is counted, while white is not because its green is
            // 255. Needing more than 10 hits keeps a stray pixel from passing.
            red += GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 110;
        }
    EXPECT_GT(red, 10) << "its text is red";
}

TEST_F(TitleViewTest, MissingOrBrokenMenuFileLeavesTheButtonsWorking)
{
    ASSERT_TRUE(core::file::DeleteFile(CSystem::GetConfigDir() + "MainMenu.xml"));
    CTitleView* bare = MakeTitle();
    EXPECT_TRUE(EntryTexts(bare).empty());
    Click(bare, CTitleView::ID_CLOSE);
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].route, "系统");
    bare->DestroyWindow();

    WriteMenu("<自选 VIEW=\"行情.自选\" /><行情 />");
    CTitleView* title = MakeTitle();
    ASSERT_EQ(EntryTexts(title).size(), 2u);
    // The first text is not well-formed XML and the second has no 主菜单 element. Reloading must
    // replace the entries only once a usable menu has been read, so the two from the good file
    // stay after each attempt.
    for (const char* broken : {"<ROOT><主菜单><自选 </ROOT>", "<ROOT/>", ""}) {
        ASSERT_TRUE(core::file::WriteFile(CSystem::GetConfigDir() + "MainMenu.xml", broken));
        title->LoadMainMenu();
        EXPECT_EQ(EntryTexts(title), (std::vector<std::string> {"自选", "行情"})) << "kept after: " << broken;
    }
}

TEST_F(TitleViewTest, EntriesAndButtonsSendTheirCommandsToTheFrame)
{
    WriteMenu("<自选 VIEW=\"行情.自选\" CMD=\"选择\" PAR=\"自选.默认自选\" />"
              "<工具 VIEW=\"行情\" CMD=\"打开或关闭工具条\" PAR=\"1\" />");
    CTitleView* title = MakeTitle();
    struct Case {
        int id;
        // WM_LBUTTONDOWN marks bar entries, whose command is caused by the press but arrives
        // later; WM_LBUTTONUP marks window buttons, which send on release.
        UINT message;  // the mouse message that sends it
        struct {
            std::string route;
            std::string name;
            std::string value;
        } sent;
    };
    const Case cases[] = {
        {Entry(title, "自选")->m_id, WM_LBUTTONDOWN, {"行情.自选", "选择", "自选.默认自选"}},
        {Entry(title, "工具")->m_id, WM_LBUTTONDOWN, {"行情", "打开或关闭工具条", "0"}},
        {CTitleView::ID_CLOSE, WM_LBUTTONUP, {"系统", "退出", ""}},
        {CTitleView::ID_MINIMIZE, WM_LBUTTONUP, {"", "最小化", ""}},
        {CTitleView::ID_RESTORE, WM_LBUTTONUP, {"", "还原", ""}},
    };
    for (const Case& c : cases) {
        frame.commands.clear();
        const POINT at = Centre(title->FindItem(c.id)->m_rect);
        // The mouse comes over the item first, which captures it.
        Mouse(title, WM_MOUSEMOVE, at);
        ASSERT_EQ(::GetCapture(), title->GetSafeHwnd());
        Mouse(title, WM_LBUTTONDOWN, at);
        EXPECT_TRUE(frame.commands.empty()) << c.sent.name << ": never inside the press";
        Mouse(title, WM_LBUTTONUP, at);
        // A button has sent exactly one command by now. A bar entry has still sent none; its
        // command comes only when the clock is advanced by 0 below, and the count of 1 after that
        // also shows that a button does not send twice.
        EXPECT_EQ(frame.commands.size(), c.message == WM_LBUTTONUP ? 1u : 0u) << c.sent.name << " on release";
        time.Advance(0);
        ASSERT_EQ(frame.commands.size(), 1u) << c.sent.name;
        if (c.message == WM_LBUTTONDOWN)
            EXPECT_EQ(frame.commands[0].capture, nullptr) << c.sent.name << ": the mouse let go first";
        EXPECT_EQ(frame.commands[0].route, c.sent.route);
        EXPECT_EQ(frame.commands[0].name, c.sent.name);
        EXPECT_EQ(frame.commands[0].value, c.sent.value);
        EXPECT_EQ(frame.commands[0].sender, title);
    }
}

TEST_F(TitleViewTest, SystemPopUpShowsKeysTicksTheZoneAndSetsIt)
{
    CTitleView* title = MakeTitle();
    const int exchange = 1011;
    bool openWhileShown = false;
    // The answer is queued before the menu opens, and the callback runs while it is shown. That is
    // the only moment IsMenuOpen can be seen as true, so the result is kept in a local and checked
    // later.
    CTestHooks::QueueMenuAnswer(UINT(exchange), [&] { openWhileShown = title->IsMenuOpen(); });
    OpenPopup(title, "系统");
    EXPECT_TRUE(openWhileShown);
    const auto& items = CTestHooks::MenuItems()[0];
    // Nine items are ids 1004 to 1010, 1013 and 1014. The missing 1011 and 1012 sit one level
    // deeper, in the pop-up of 时区设定, which is therefore item 6 (1010 - 1004).
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].text, "公式管理\tCtrl+Alt+G");
    EXPECT_EQ(items[3].text, "通讯设置");
    const auto& zone = items[6];
    EXPECT_EQ(zone.text, "时区设定");
    ASSERT_EQ(zone.popup.size(), 2u);
    EXPECT_FALSE(zone.popup[0].flags & MF_CHECKED) << "交易所";
    EXPECT_TRUE(zone.popup[1].flags & MF_CHECKED) << "北京 under zone 8";

    // The choice arrives as WM_COMMAND: the zone changes, nothing is sent.
    ASSERT_TRUE(PumpUntil([] { return CSystem::GetTimeZone() == 0; }, 2000));
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_FALSE(title->IsMenuOpen());
    std::string saved;
    ASSERT_TRUE(core::file::ReadFile(CSystem::GetConfigDir() + "system.xml", saved));
    // Reading the file above only proves that it was written; its text is not examined. The zone
    // is static, so it must still be 0 after another CSystem has been constructed.
    CSystem reread;
    EXPECT_EQ(CSystem::GetTimeZone(), 0);

    // Chosen from the menu, an ordinary entry is sent to the frame.
    CTestHooks::QueueMenuAnswer(1014);
    OpenPopup(title, "系统", 1);
    // Index 1 is the second menu opened in this test. The tick has moved from the second zone
    // entry to the first, so the ticks are worked out anew for each opening.
    EXPECT_TRUE(CTestHooks::MenuItems()[1][6].popup[0].flags & MF_CHECKED) << "交易所 now";
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }, 2000));
    EXPECT_EQ(frame.commands[0].route, "系统");
    EXPECT_EQ(frame.commands[0].name, "关于");
}

TEST_F(TitleViewTest, LongPopUpBreaksIntoColumnsOfThirty)
{
    std::string many;
    for (int i = 0; i < 65; ++i)
        many += "<项" + std::to_string(i) + " VIEW=\"行情\" />";
    WriteMenu("<多>" + many + "</多>");
    CTitleView* title = MakeTitle();
    OpenPopup(title, "多");
    const auto& items = CTestHooks::MenuItems()[0];
    ASSERT_EQ(items.size(), 65u);
    std::vector<size_t> breaks;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].flags & MF_MENUBARBREAK)
            breaks.push_back(i);
    // 65 items give columns of 30, 30 and 5. The break flag sits on the first item of a new
    // column, so item 0 has none.
    EXPECT_EQ(breaks, (std::vector<size_t> {30, 60}));
}

// With a pop-up open the bar still follows the mouse: onto another entry
// with a pop-up it switches, onto one without it only highlights.
TEST_F(TitleViewTest, MovingOverTheBarWithAPopUpOpenSwitchesPopUps)
{
    WriteMenu("<甲><甲一 VIEW=\"行情\" /><甲二 VIEW=\"行情\" /></甲><乙><乙一 VIEW=\"行情\" /></乙>"
              "<丙 VIEW=\"行情\" />");
    CTitleView* title = MakeTitle();
    TitleMenuItem* second = Entry(title, "乙");
    TitleMenuItem* plain = Entry(title, "丙");
    bool stillOpenOverPlain = false;
    size_t menusOverPlain = 0;
    // Answer 0 chooses nothing. While the first pop-up is up, the callback moves over 丙, which has
    // no children, and notes the state there before going on to 乙; afterwards that state would be
    // gone.
    CTestHooks::QueueMenuAnswer(0, [&] {
        CTestHooks::MenuMouse(WM_MOUSEMOVE, ScreenCentre(title, plain));
        stillOpenOverPlain = title->IsMenuOpen() && title->GetHoverId() == plain->m_id;
        menusOverPlain = CTestHooks::MenuItems().size();
        CTestHooks::MenuMouse(WM_MOUSEMOVE, ScreenCentre(title, second));
    });
    OpenPopup(title, "甲");
    EXPECT_TRUE(stillOpenOverPlain);
    EXPECT_EQ(menusOverPlain, 1u);

    // The second pop-up is waited for rather than expected at once, because switching first has to
    // close the one whose callback made the move.
    ASSERT_TRUE(PumpUntil([] { return CTestHooks::MenuItems().size() == 2; }, 2000));
    ASSERT_EQ(CTestHooks::MenuItems()[1].size(), 1u);
    EXPECT_EQ(CTestHooks::MenuItems()[1][0].text, "乙一");
    EXPECT_EQ(title->GetHoverId(), second->m_id);
    EXPECT_TRUE(frame.commands.empty()) << "moving chooses nothing";
}

TEST_F(TitleViewTest, CaptionAndLogoMaximiseRestoreAndDrag)
{
    CTitleView* title = MakeTitle();
    for (int id : {CTitleView::ID_CAPTION, CTitleView::ID_LOGO}) {
        frame.sysCommands.clear();
        frame.captionPresses.clear();
        const POINT at = Centre(title->FindItem(id)->m_rect);

        Mouse(title, WM_LBUTTONDOWN, at);
        // The press reaches the frame only after messages have been pumped. It carries HTCAPTION
        // and the screen position, in the form a non-client button press has, which lets the frame
        // start the drag.
        ASSERT_TRUE(PumpUntil([&] { return !frame.captionPresses.empty(); }, 2000)) << id;
        POINT screen = at;
        title->ClientToScreen(&screen);
        EXPECT_EQ(frame.captionPresses[0].first, WPARAM(HTCAPTION));
        EXPECT_EQ(frame.captionPresses[0].second, MAKELPARAM(screen.x, screen.y));
        Mouse(title, WM_LBUTTONDBLCLK, at);
        EXPECT_EQ(frame.sysCommands, std::vector<WPARAM> {SC_MAXIMIZE});

        frame.ShowWindow(SW_SHOWMAXIMIZED);
        ASSERT_TRUE(frame.IsZoomed());
        Mouse(title, WM_LBUTTONDOWN, at);
        // The condition is never true, so this pumps for the full 50 ms and gives an unwanted drag
        // time to arrive. The count of 1 that follows is the press made before maximising.
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(frame.captionPresses.size(), 1u) << "no drag while maximised";
        Mouse(title, WM_LBUTTONDBLCLK, at);
        EXPECT_EQ(frame.sysCommands, (std::vector<WPARAM> {SC_MAXIMIZE, SC_RESTORE}));
        // The next item in the loop starts with a drag, which needs a frame that is not maximised.
        frame.ShowWindow(SW_RESTORE);
    }
}

} // namespace

namespace {

// Command ids 0x2000 + n pick the n-th colour scheme, and the three after
// the schemes pick the font size of the current one.
TEST_F(TitleViewTest, SchemeCommandsPickTheSchemeOrTheFontSize)
{
    CTitleView* title = MakeTitle();
    std::vector<std::string> names;
    CStyle::GetStyles(names);
    ASSERT_FALSE(names.empty());
    const std::string current = CStyle::GetCurStyleName();
    for (int size : {2, 1, 0}) {
        // With 3 schemes, for example, 0x2000 to 0x2002 would be the schemes and 0x2003 to 0x2005
        // the font sizes 0 to 2.
        title->SendMessage(WM_COMMAND, WPARAM(0x2000 + names.size() + size));
        EXPECT_EQ(CStyle::GetFontSize(), size);
        EXPECT_EQ(CStyle::GetCurStyleName(), current);
    }
    // The loop ended on size 0. Setting 2 first makes the last check meaningful, since a scheme
    // change that reset the size to 0 would otherwise go unnoticed.
    title->SendMessage(WM_COMMAND, WPARAM(0x2000 + names.size() + 2));
    title->SendMessage(WM_COMMAND, WPARAM(0x2000));
    EXPECT_EQ(CStyle::GetCurStyleName(), names[0]);
    EXPECT_EQ(CStyle::GetFontSize(), 2) << "a scheme keeps the font size";
    EXPECT_TRUE(frame.commands.empty());
}

} // namespace
