// The trade log, password and bank transfer pages, as the futures view makes
// them; the password page against the test trade server's futures book.

#include "tests/futures/FuturesServerFixture.h"
#include "tests/futures/ViewFixture.h"

#include "engine/MD5_CTX.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "outside/brennic/PasswordVerifier.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/ControlMessages.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "trade/futures/ChangePwdRequest.h"
#include "trade/futures/JyFuturesLogWnd.h"
#include "trade/futures/JyFuturesPasswordWnd.h"
#include "trade/futures/JyFuturesTranferWnd.h"
#include "trade/futures/OrderLog.h"

#include <cstdlib>
#include <QImage>

using namespace futures;

namespace {

using Lines = std::vector<std::string>;
using Kind = peers::TestTradeServer::Kind;
using Check = CJyFuturesPasswordWnd::ECheck;

// The sample futures account of the test trade server's book.
class TradePagesTest : public FuturesServerFixture {
protected:
    void Configure() override
    {
        // The quote callback answers false, so this book has no prices. That is enough here, as
        // these tests place no orders.
        auto book = std::make_unique<peers::FuturesBook>(
            peers::FuturesContracts::Sample(20261217),
            [](const peers::FuturesContract&, peers::PeerQuote&) { return false; });
        AddSampleAccounts(*book, "F80001");
        server.AddBook(std::move(book));
    }
    // The hooks are reset before the server fixture starts and again after it ends, because the
    // tests compare the full list of message boxes and count them from zero.
    void SetUp() override
    {
        CTestHooks::Reset();
        FuturesServerFixture::SetUp();
    }
    void TearDown() override
    {
        // Remembered passwords are reached through static calls and would outlive the test, so the
        // account's entry is removed.
        CPasswordVerifier::Forget(int(futuresAccount.m_type), futuresAccount.m_id);
        // The view goes while the server fixture is still up, and the queue is then drained so
        // that messages posted during its destruction run before the fixture is taken down.
        view.reset();
        core::MessageQueue::Instance().DispatchPending();
        FuturesServerFixture::TearDown();
        CTestHooks::Reset();
    }
    template <class Page>
    Page& Open(int id, const TFlavour& flavour = TFlavour::Futures())
    {
        // An existing view is reused, and the flavour is then ignored. A test that wants another
        // flavour has to reset the view first, as the loop over both flavours does.
        if (!view)
            view = MakeView(flavour, parent, flavour.build == TFlavour::eFutures ? &futuresAccount : &cfdAccount);
        // Goes straight to the view by page id, which also opens the transfer page that menu, keys
        // and commands do not reach.
        view->SwitchTo(id, std::string(), nullptr);
        auto* page = dynamic_cast<Page*>(view->GetCurrentPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static CWnd* Item(CWnd* page, UINT id) { return CTestHooks::FindControl(page, id); }
    // The message boxes shown so far, as their texts.
    static Lines Boxes()
    {
        Lines texts;
        for (const auto& box : CTestHooks::MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    // The request words in the order the server lists them. Tests take the size before an action
    // and compare it afterwards to show that nothing was sent.
    Lines Words() const
    {
        Lines words;
        for (const auto& r : server.ReceivedOf(Kind::Request))
            words.push_back(r.word);
        return words;
    }

    // Declared before the view, because members are destroyed in reverse order: the view's window
    // has to go while its parent still exists.
    ViewParent parent;
    ViewPtr view;
};

} // namespace

TEST(TradeLogPage, KindTextsAndTheFirstAnswerOfARequest)
{
    // The last two rows lie just outside the known kinds on either side, 4 and -1, and give an
    // empty text instead of failing.
    const std::pair<int, const char*> kinds[] = {
        {0, "下单"}, {1, "条件单"}, {2, "止损止盈单"}, {3, "自动止损止盈设置"}, {4, ""}, {-1, ""}};
    for (const auto& [kind, text] : kinds)
        EXPECT_STREQ(CJyFuturesLogWnd::KindText(kind), text) << kind;

    CChangePwdRequest request;
    // The kind shown comes from this argument and not from the request's class: a password request
    // logged as eStopLoss reads "止损止盈单".
    COrderLog::AddRequest(request, COrderLog::eStopLoss, "止损：CL1906", nullptr);
    // Row 0 is taken to be the record just added, whatever the log already held, so the newest
    // record is expected on top.
    EXPECT_EQ(CJyFuturesLogWnd::CellText(0, CJyFuturesLogWnd::eKind), "止损止盈单");
    EXPECT_EQ(CJyFuturesLogWnd::CellText(0, CJyFuturesLogWnd::eDetail), "止损：CL1906");
    EXPECT_EQ(CJyFuturesLogWnd::CellText(0, CJyFuturesLogWnd::eResult), "");
    COrderLog::AddAnswer(request, COrderLog::eStopLoss, "成功", nullptr, "");
    // A second answer to the same request must not replace the first, so the result stays "成功".
    COrderLog::AddAnswer(request, COrderLog::eStopLoss, "重复", nullptr, "");
    EXPECT_EQ(CJyFuturesLogWnd::CellText(0, CJyFuturesLogWnd::eResult), "成功");
    // The row equal to the record count is one past the last, and its text is empty.
    EXPECT_EQ(CJyFuturesLogWnd::CellText(int(COrderLog::Requests().size()), 0), "");
}

TEST_F(TradePagesTest, TradeLogListsTheLogAndAnswersOnRedraw)
{
    auto& page = Open<CJyFuturesLogWnd>(CFuturesView::ePageLog);
    CListCtrl& list = page.GetList();
    ASSERT_EQ(list.GetColumnCount(), 4);
    // The log is static and may hold records of tests that ran earlier, so the counts below are
    // relative to this one.
    const int before = int(COrderLog::Requests().size());
    EXPECT_EQ(list.GetItemCount(), before);

    // Records added while the page is shown appear at its next start-up; an
    // answer that comes later shows when the row is drawn again.
    CChangePwdRequest request;
    COrderLog::AddRequest(request, COrderLog::eOrder, "下单：CL1906", nullptr);
    // Logging a request does not touch the list control; StartUp takes over the new count.
    EXPECT_EQ(list.GetItemCount(), before);
    page.StartUp();
    ASSERT_EQ(list.GetItemCount(), before + 1);
    // Asks the page for a cell's text as the list control does when it draws, with
    // LVN_GETDISPINFO. The buffer starts as "?", so an untouched buffer can be told from an empty
    // text. The room must not exceed the buffer's 32 bytes. With a room of 6, five bytes and the
    // terminator fit, which is two double-byte characters; the third is left out whole.
    auto cell = [&](int row, int column, LRESULT& result, int room = 32) {
        char text[32] = "?";
        NMLVDISPINFO info {};
        info.hdr.hwndFrom = list.GetSafeHwnd();
        info.hdr.idFrom = TFlavour::Futures().view.log.list;
        info.hdr.code = LVN_GETDISPINFO;
        info.item.mask = LVIF_TEXT;
        info.item.iItem = row;
        info.item.iSubItem = column;
        info.item.pszText = text;
        info.item.cchTextMax = room;
        result = page.SendMessage(WM_NOTIFY, WPARAM(info.hdr.idFrom), reinterpret_cast<LPARAM>(&info));
        return std::string(text);
    };
    LRESULT result = 99;
    EXPECT_EQ(cell(0, CJyFuturesLogWnd::eResult, result), "");
    EXPECT_EQ(result, 0);
    COrderLog::AddAnswer(request, COrderLog::eOrder, "委托成功", nullptr, "");
    // No StartUp in between: the text is fetched from the log at each request and is not stored in
    // the list.
    EXPECT_EQ(cell(0, CJyFuturesLogWnd::eResult, result), "委托成功");
    // A text longer than the buffer is cut on a character boundary.
    EXPECT_EQ(cell(0, CJyFuturesLogWnd::eDetail, result, 6), "下单");
    // Beyond the records: -1 and no text.
    EXPECT_EQ(cell(before + 1, 0, result), "?");
    // The list has before + 1 rows, numbered 0 to before, so the row asked for is the first one
    // past the end.
    EXPECT_EQ(result, -1);
}

TEST(PasswordChecks, TheChecksInTheirOrder)
{
    struct Case {
        const char* oldText;
        const char* newText;
        const char* confirm;
        Check check;
    };
    // Several rows break more than one rule, and the expected value shows which check wins: three
    // empty texts report the old one, and "same12" is refused as unchanged before its differing
    // confirmation is noticed. The length limits are tried on both sides: 5 characters fail and 6
    // pass, 20 pass and 21 fail. "abc_12" and the Chinese text have an allowed length and fail for
    // their characters.
    const Case cases[] = {
        {"", "", "", Check::eOldEmpty},
        {"old123", "", "x", Check::eNewEmpty},
        {"old123", "new123", "", Check::eConfirmEmpty},
        {"same12", "same12", "other1", Check::eSameAsOld},
        {"old123", "new123", "new124", Check::eConfirmDiffers},
        {"old123", "abcde", "abcde", Check::eBreaksRule},
        {"old123", "abcdef", "abcdef", Check::eValid},
        {"old123", "123456", "123456", Check::eValid},
        {"old123", "a1b2c3d4e5f6g7h8i9j0", "a1b2c3d4e5f6g7h8i9j0", Check::eValid},
        {"old123", "a1b2c3d4e5f6g7h8i9j0k", "a1b2c3d4e5f6g7h8i9j0k", Check::eBreaksRule},
        {"old123", "abc_12", "abc_12", Check::eBreaksRule},
        {"old123", "密码密码12", "密码密码12", Check::eBreaksRule},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJyFuturesPasswordWnd::Check(c.oldText, c.newText, c.confirm), c.check) << c.newText;
    EXPECT_STREQ(CJyFuturesPasswordWnd::CheckMessage(Check::eBreaksRule),
                 "不符合密码规则！\n\n规则：\"密码位数6位（包括）或6位以上。密码使用范围：1、纯数字；2、纯英文字母；3、数字与英文"
                 "字母结合；\"");
}

TEST_F(TradePagesTest, PasswordPageSendsDigestsAndReportsTheServersAnswer)
{
    auto& page = Open<CJyFuturesPasswordWnd>(CFuturesView::ePagePassword);
    const TFlavour::TPasswordPage& ids = TFlavour::Futures().view.password;
    // Sets the edits directly and presses nothing, so the spaces around a password reach the page
    // as given.
    auto fill = [&](const char* oldText, const char* newText, const char* confirm) {
        CTestHooks::SetText(Item(&page, ids.oldEdit), oldText);
        CTestHooks::SetText(Item(&page, ids.newEdit), newText);
        CTestHooks::SetText(Item(&page, ids.confirmEdit), confirm);
    };
    auto texts = [&] {
        return Lines {CTestHooks::GetText(Item(&page, ids.oldEdit)), CTestHooks::GetText(Item(&page, ids.newEdit)),
                      CTestHooks::GetText(Item(&page, ids.confirmEdit))};
    };

    // A refused input: its message, nothing sent, the edits kept.
    const size_t sent = Words().size();
    fill(" futures1 ", "abc_12", "abc_12");
    CTestHooks::Click(Item(&page, ids.ok));
    EXPECT_EQ(Boxes(), (Lines {CJyFuturesPasswordWnd::CheckMessage(Check::eBreaksRule)}));
    // The input was refused by the page's own checks, so no request may have been added to the
    // server's list.
    EXPECT_EQ(Words().size(), sent);
    EXPECT_EQ(texts(), (Lines {" futures1 ", "abc_12", "abc_12"}));

    // The unlock prompt knows the password of the login.
    CPasswordVerifier::Remember(int(futuresAccount.m_type), futuresAccount.m_id, "futures1");
    auto unlocks = [&](const char* password) {
        return CPasswordVerifier::Check(int(futuresAccount.m_type), futuresAccount.m_id, password);
    };

    // The server refuses the old password: its text, the edits kept.
    server.QueueAnswer("ChangePassword", R"({"errno":"1","message":"ERR001"})");
    // These texts pass the page's own checks, so the request really goes out and meets the queued
    // refusal.
    fill("wrong1", "123456", "123456");
    CTestHooks::Click(Item(&page, ids.ok));
    // The boxes are not reset within this test: the first belongs to the refused input, this is
    // the second, and the successful change brings the third.
    ASSERT_TRUE(RunUntil([&] { return CTestHooks::MessageBoxes().size() == 2; }));
    EXPECT_EQ(Boxes().back(), "旧的登录密码不正确！");
    EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "修改密码");
    EXPECT_EQ(texts(), (Lines {"wrong1", "123456", "123456"}));
    // A refused change must leave the remembered password alone, or the unlock prompt would stop
    // accepting the one still valid.
    EXPECT_TRUE(unlocks("futures1"));

    // Trimmed and hashed; success empties the edits.
    fill(" futures1", "123456 ", "123456");
    // The new password carries a trailing space and its confirmation does not. They count as equal
    // because both are trimmed before they are compared.
    CTestHooks::Click(Item(&page, ids.ok));
    ASSERT_TRUE(RunUntil([&] { return CTestHooks::MessageBoxes().size() == 3; }));
    EXPECT_EQ(Boxes().back(), "修改成功！");
    EXPECT_EQ(texts(), (Lines {"", "", ""}));
    // Unlocking now takes the new password only.
    EXPECT_TRUE(unlocks("123456"));
    EXPECT_FALSE(unlocks("futures1"));
    // Two ChangePassword requests were received, the refused one first. The loop keeps overwriting
    // the body, so the last one is checked.
    std::string body;
    for (const auto& r : server.ReceivedOf(Kind::Request))
        if (r.word == "ChangePassword")
            body = r.body;
    // The new password's digest is written out, so a fault in MD5_CTX would show here; the old
    // one's is computed with that class.
    EXPECT_NE(body.find("\"new_password\":\"e14fcd72fc01736928c70c08a0328de5\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"old_password\":\"" + MD5_CTX::HexDigest("futures1") + "\""), std::string::npos) << body;
    // No typed text goes out.
    EXPECT_EQ(body.find("123456\""), std::string::npos) << body;
    EXPECT_EQ(body.find("futures1"), std::string::npos) << body;

    // "清除" empties the three.
    fill("a", "b", "c");
    CTestHooks::Click(Item(&page, ids.clear));
    EXPECT_EQ(texts(), (Lines {"", "", ""}));

    // The new password logs in next time.
    AnswerRecorder logins;
    auto* login = new CTradeLoginRequest;
    login->m_account = futuresAccount;
    // The login request is given the plain password, not a digest.
    login->m_password = "123456";
    // The view goes before the trade connection is deleted and made anew, so the login that
    // follows does not rest on the session that changed the password.
    view.reset();
    CTradeComm::GetInstance()->Delete();
    CTradeComm::GetInstance()->Create();
    logins.CommitRequest(login);
    // Answers with errNo 1 are waited past; the first other one ends the wait, and 0 alone counts
    // as logged in.
    ASSERT_TRUE(RunUntil([&] { return !logins.answers.empty() && logins.answers.back().errNo != 1; }));
    EXPECT_EQ(logins.answers.back().errNo, 0) << logins.answers.back().message;
}

// A password change whose page goes (the trader opens another page) before
// the server answers: the change still reaches the unlock prompt, and the
// view tells the trader, as the page would have.
TEST_F(TradePagesTest, APasswordChangeReachesTheUnlockPromptWhenItsPageWentBeforeTheAnswer)
{
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        SCOPED_TRACE(flavour->build);
        CTestHooks::Reset();
        // Open would otherwise reuse the view of the previous flavour.
        view.reset();
        const CTradeAccount& account = flavour->build == TFlavour::eFutures ? futuresAccount : cfdAccount;
        // Put in by hand, so that the checks at the end can tell a replaced password from one that
        // was never remembered.
        CPasswordVerifier::Remember(int(account.m_type), account.m_id, "futures1");
        auto& page = Open<CJyFuturesPasswordWnd>(CFuturesView::ePagePassword, *flavour);
        const TFlavour::TPasswordPage& ids = flavour->view.password;
        CTestHooks::SetText(Item(&page, ids.oldEdit), "futures1");
        CTestHooks::SetText(Item(&page, ids.newEdit), "after12");
        CTestHooks::SetText(Item(&page, ids.confirmEdit), "after12");
        server.SetHoldAnswers(true);
        CTestHooks::Click(Item(&page, ids.ok));
        // The change must have reached the server before the page is left; otherwise the test
        // would not cover an answer still on its way.
        ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
        view->SwitchTo(CFuturesView::ePageLog, std::string(), nullptr);
        core::MessageQueue::Instance().DispatchPending(); // the page goes
        // The password page was not kept back to wait for its answer, so the box that follows
        // cannot be its doing.
        EXPECT_EQ(view->GetRetiredCount(), 0u);
        server.SetHoldAnswers(false);
        server.ReleaseAnswer();
        ASSERT_TRUE(RunUntil([&] { return !CTestHooks::MessageBoxes().empty(); }));
        // The boxes were cleared at the top of the loop, so exactly one is expected: the trader is
        // told once, not by page and view both.
        EXPECT_EQ(Boxes(), (Lines {"修改成功！"}));
        EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "修改密码");
        EXPECT_TRUE(CPasswordVerifier::Check(int(account.m_type), account.m_id, "after12"));
        EXPECT_FALSE(CPasswordVerifier::Check(int(account.m_type), account.m_id, "futures1"));
        // TearDown forgets the futures account alone, so the entry of the CFD account has to be
        // removed here.
        CPasswordVerifier::Forget(int(account.m_type), account.m_id);
    }
}

TEST_F(TradePagesTest, BankTransferTabsSwitchTheFormsAndNothingReachesOrCommits)
{
    // No menu item, key or page command reaches page 10.
    CFuturesView& v = *(view = MakeView(TFlavour::Futures(), parent, &futuresAccount));
    EXPECT_EQ(CFuturesView::FindItem(v.GetTree(), v.GetTree().GetRootItem(), CFuturesView::ePageTransfer), nullptr);
    // The virtual key codes of the function keys are consecutive, which lets the loop count from
    // F1 to F12.
    for (UINT key = VK_F1; key <= VK_F12; ++key) {
        if (key == VK_F8)
            continue;
        PressKey(v, key);
        EXPECT_NE(v.GetCurrentPageId(), CFuturesView::ePageTransfer) << key;
    }
    for (const char* word : {"跳转菜单", "切换菜单"}) {
        CCommand command(word, CCmdVal("10"), "");
        CCommand::SendTo(&v, v.GetCurrentPage(), &command);
        EXPECT_NE(v.GetCurrentPageId(), CFuturesView::ePageTransfer) << word;
    }

    // The view sends requests of its own when it starts. This waits for "Loss" and then runs the
    // loop a little longer, so that a late one is not counted as sent by the tabs.
    ASSERT_TRUE(RunUntil([&] { return !Words().empty() && Words().back() == "Loss"; }));
    RunUntil([] { return false; }, 200);
    auto& page = Open<CJyFuturesTranferWnd>(CFuturesView::ePageTransfer);
    ASSERT_EQ(page.GetTab().GetItemCount(), 3);
    // One digit for each form, "100" when the first is shown. It reads each form's own style bit,
    // which does not depend on whether its parents are visible.
    auto shown = [&] {
        std::string flags;
        for (int i = 0; i < CJyFuturesTranferWnd::eTabs; ++i)
            flags += (page.GetForm(i).GetStyle() & WS_VISIBLE) ? '1' : '0';
        return flags;
    };
    EXPECT_EQ(shown(), "100");
    const size_t sent = Words().size();
    // The page starts on tab 0, so in this order each step is a real change, and the last one
    // comes back to the start.
    for (int tab : {1, 2, 0}) {
        page.GetTab().SetCurSel(tab);
        // SetCurSel does not send TCN_SELCHANGE, so the notification a click would cause is sent
        // by hand.
        NMHDR header {page.GetTab().GetSafeHwnd(), CJyFuturesTranferWnd::IDC_TAB, TCN_SELCHANGE};
        page.SendMessage(WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
        EXPECT_EQ(shown(), std::string(tab == 0 ? "100" : tab == 1 ? "010" : "001"));
        // Its one button does nothing.
        CTestHooks::Click(Item(&page.GetForm(tab), 12100));
    }
    // Gives a request caused by the tabs or buttons time to reach the server before the counts are
    // compared.
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(Words().size(), sent);
    EXPECT_EQ(Boxes(), Lines {});
}

namespace {

// The visible statics under `root` that read `text`.
void CollectStatics(CWnd* root, const std::string& text, std::vector<CWnd*>& found)
{
    // Walks all descendants, depth first, and appends to what the list already holds.
    // IsWindowVisible also takes the ancestors into account, so a label on a hidden page is not
    // collected even though the walk goes into that page.
    for (HWND h = ::GetWindow(root->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* child = CWnd::FromHandle(h);
        std::string shown;
        child->GetWindowText(shown);
        if (::IsWindowVisible(h) && child->GetClassName() == "Static" && shown == text)
            found.push_back(child);
        CollectStatics(child, text, found);
    }
}

// How far left of a label its surroundings are looked at.
constexpr int kBeside = 3;

} // namespace

// Pictures of the view with its menu and a page, for the screens label.
TEST_F(TradePagesTest, ViewScreens)
{
    // An unset variable and an empty one both skip the test, so ordinary runs write no pictures.
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "pictures only for the screens label";
    const std::pair<const TFlavour*, int> shots[] = {
        {&TFlavour::Futures(), CFuturesView::ePagePassword}, {&TFlavour::Futures(), CFuturesView::ePageLog},
        {&TFlavour::Cfd(), CFuturesView::ePagePassword}};
    for (const auto& [flavour, id] : shots) {
        // Assigning alone would build the new view before the old one is destroyed, leaving two
        // under the same parent for a while.
        view.reset();
        view = MakeView(*flavour, parent, flavour->build == TFlavour::eFutures ? &futuresAccount : &cfdAccount);
        view->SwitchTo(id, std::string(), nullptr);
        const std::string path = std::string(folder) + "/" + flavour->moduleName + "View-page" + std::to_string(id) + ".png";
        ASSERT_TRUE(CTestHooks::Grab(view.get(), path));
        QImage image(QString::fromStdString(path));
        EXPECT_FALSE(image.isNull());
        // For the log page it is enough that the picture was written and loads again.
        if (id != CFuturesView::ePagePassword)
            continue;
        // The labels over the group box fill their cells in the colour
        // around them: no lighter box behind "原 密 码" (its text is set to
        // the right, so the cell's left end is blank).
        for (const char* label : {"原 密 码", "新 密 码"}) {
            std::vector<CWnd*> found;
            CollectStatics(view.get(), label, found);
            // Exactly one match is needed: with none there is no first element to measure, and
            // with two the wrong label might be measured.
            ASSERT_EQ(found.size(), 1u) << label;
            CRect at;
            found[0]->GetWindowRect(&at);
            // GetWindowRect gives screen coordinates, while the picture starts at the view's
            // corner.
            view->ScreenToClient(&at);
            const int y = at.CenterPoint().y;
            // Compares a pixel just inside the label's left edge with one outside it, at half
            // height: for a label starting at 100 these are 101 and 97.
            EXPECT_EQ(image.pixel(at.left + 1, y), image.pixel(at.left - kBeside, y))
                << label << " at " << at.left << "," << y;
        }
    }
}
