// The four settings tabs of the trade parameters dialog, each on its own,
// against a fake futures server.

#include "tests/futures/ParamFixture.h"

#include "platform/core/WinApi.h"
#include "platform/qt/ListBox.h"
#include "platform/qt/ListCtrl.h"
#include "trade/futures/AutoStopLossSetRequest.h"
#include "trade/futures/CommodityGroups.h"
#include "trade/futures/JyFuturesAutoStopLossWnd.h"
#include "trade/futures/JyFuturesOverpricedWnd.h"
#include "trade/futures/JyFuturesStopLossWnd.h"
#include "trade/futures/JyHalvaneSettingWnd.h"
#include "trade/futures/OverpricedSetRequest.h"
#include "trade/futures/StopLossSetRequest.h"
#include "trade/futures/TradeConfig.h"

#include <gtest/gtest.h>

#include <functional>

using namespace futures;

namespace {

// Joins the cells of one row with "|", so a whole row compares as one string. A blank spacer row
// in a list of six columns reads "|||||".
std::string Row(CWnd* list, int row)
{
    auto* view = static_cast<CListCtrl*>(list);
    std::string text;
    for (int c = 0; c < view->GetColumnCount(); ++c)
        text += (c ? "|" : "") + view->GetItemText(row, c);
    return text;
}

// Takes the rows in display order, so a comparison also checks sorting and spacers.
std::vector<std::string> Rows(CWnd* list)
{
    std::vector<std::string> rows;
    for (int r = 0; r < static_cast<CListCtrl*>(list)->GetItemCount(); ++r)
        rows.push_back(Row(list, r));
    return rows;
}

} // namespace

// ---- 交易界面 ----

TEST_F(ParamFixture, SettingTabShowsTheDefaultsOfAFreshFolderAndSavesAllSevenValues)
{
    // The path is set before StartUp, which reads the file, so the tab works in the test's own
    // folder. No file has been written there yet, and the values checked first are therefore the
    // defaults.
    auto tab = MakeTab<CJyHalvaneSettingWnd>();
    tab->m_path = home.File("config") + "/TradeConfig.xml";
    tab->StartUp();
    CWnd* w = tab.get();
    EXPECT_EQ(Text(w, IDC_SET_PRICE_TYPE), "对手价");
    EXPECT_EQ(tab->IsDlgButtonChecked(IDC_SET_CONFIRM_YES), 1u);
    EXPECT_EQ(tab->IsDlgButtonChecked(IDC_SET_CONFIRM_NO), 0u);
    EXPECT_EQ(tab->IsDlgButtonChecked(IDC_SET_POINT_CHECK), 1u);
    EXPECT_EQ(tab->IsDlgButtonChecked(IDC_SET_PERCENT_CHECK), 1u);
    EXPECT_EQ(Text(w, IDC_SET_POINT_VALUE), "50");
    EXPECT_EQ(Text(w, IDC_SET_PERCENT_VALUE), "1");
    EXPECT_EQ(tab->IsDlgButtonChecked(IDC_SET_HOLD_YES), 1u);
    EXPECT_EQ(tab->IsDlgButtonChecked(IDC_SET_HOLD_NO), 0u);

    // Changes: 市价, no second confirmation, no position line, the point box
    // off with a typed value (it stores its default), the percent text typed.
    CTestHooks::ChooseItem(CTestHooks::FindControl(w, IDC_SET_PRICE_TYPE), 3);
    // CheckRadioButton clears the whole range before it checks one button. The position line's
    // pair is set below with two separate calls, so both buttons must be set to keep exactly one
    // checked.
    tab->CheckRadioButton(IDC_SET_CONFIRM_YES, IDC_SET_CONFIRM_NO, IDC_SET_CONFIRM_NO);
    tab->CheckDlgButton(IDC_SET_HOLD_YES, 0);
    tab->CheckDlgButton(IDC_SET_HOLD_NO, 1);
    tab->CheckDlgButton(IDC_SET_POINT_CHECK, 0);
    SetText(w, IDC_SET_POINT_VALUE, "80");
    SetText(w, IDC_SET_PERCENT_VALUE, "3");
    tab->Commit();
    // The file is loaded into a new object, so these checks prove what reached the disk and not
    // what the controls show.
    CTradeConfig saved = CTradeConfig::Load(tab->m_path);
    EXPECT_EQ(saved.priceType, 3);
    EXPECT_FALSE(saved.twiceConfirm);
    EXPECT_FALSE(saved.showHold);
    EXPECT_FALSE(saved.pointConfirm);
    // The typed 80 is dropped because its box is off, while the percent text 3 is kept because its
    // box is still on.
    EXPECT_EQ(saved.pointValue, "50");
    EXPECT_TRUE(saved.percentConfirm);
    EXPECT_EQ(saved.percentValue, "3");

    // Loaded again as saved.
    tab->StartUp();
    EXPECT_EQ(Text(w, IDC_SET_PRICE_TYPE), "市价");
    EXPECT_EQ(tab->IsDlgButtonChecked(IDC_SET_CONFIRM_NO), 1u);
    EXPECT_EQ(tab->IsDlgButtonChecked(IDC_SET_HOLD_NO), 1u);

    // 全部复位: the defaults, saved, but the position line as shown.
    tab->Reset();
    // No Commit comes between Reset and this load, so Reset has to write the file itself.
    saved = CTradeConfig::Load(tab->m_path);
    EXPECT_EQ(saved.priceType, 0);
    EXPECT_TRUE(saved.twiceConfirm);
    EXPECT_TRUE(saved.pointConfirm);
    EXPECT_EQ(saved.pointValue, "50");
    EXPECT_EQ(saved.percentValue, "1");
    EXPECT_FALSE(saved.showHold);

    // No price type chosen stores 0, never -1.
    CTestHooks::FindControl(w, IDC_SET_PRICE_TYPE)->SendMessage(CB_SETCURSEL, WPARAM(-1));
    tab->Commit();
    EXPECT_EQ(CTradeConfig::Load(tab->m_path).priceType, 0);
    EXPECT_EQ(server.committed, 0) << "the file only, nothing to the server";
}

// ---- 止损止盈 ----

TEST_F(ParamFixture, StopLossTabLoadsTheRulesAndSendsThemBack)
{
    // The text given to Find tells the requests apart: "0" is a reading, "1" a commit and "2" a
    // reset. The same request class serves all three, so a lookup without it would be ambiguous.
    auto tab = MakeTab<CJyFuturesStopLossWnd>();
    CWnd* w = tab.get();
    tab->StartUp();
    // Until the answer: empty counts, 最新价 最新价 市价 市价.
    EXPECT_EQ(Text(w, IDC_LOSS_COUNT), "");
    EXPECT_EQ(Text(w, IDC_LOSS_BASIS), "最新价");
    EXPECT_EQ(Text(w, IDC_PROFIT_ORDER), "市价");
    auto* load = server.Find<CStopLossSetRequest>("0");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->m_account, account);
    // Fields ending in 1 belong to the stop loss and those ending in 2 to the take profit. The
    // numbers pick combo entries: price1 of 1 shows 买卖价, order1 of 4 shows 止损价 and order2 of 2
    // shows 超价.
    server.Answer(load, FakeFuturesServer::Ok("{\"loss1\":\"3\",\"price1\":\"1\",\"order1\":\"4\","
                                              "\"loss2\":\"2\",\"price2\":\"0\",\"order2\":\"2\"}"));
    EXPECT_EQ(Text(w, IDC_LOSS_COUNT), "3");
    EXPECT_EQ(Text(w, IDC_PROFIT_COUNT), "2");
    EXPECT_EQ(Text(w, IDC_LOSS_BASIS), "买卖价");
    EXPECT_EQ(Text(w, IDC_PROFIT_BASIS), "最新价");
    EXPECT_EQ(Text(w, IDC_LOSS_ORDER), "止损价");
    EXPECT_EQ(Text(w, IDC_PROFIT_ORDER), "超价");
    EXPECT_FALSE(tab->IsCommitAnswered()) << "a load is no commit";

    // An answer without settings leaves the controls.
    tab->StartUp();
    // This answer succeeds but carries no body. The count must stay at 3 and not fall back to
    // empty or to a default.
    server.Answer(server.Find<CStopLossSetRequest>("0"), FakeFuturesServer::Ok(""));
    EXPECT_EQ(Text(w, IDC_LOSS_COUNT), "3");

    // The blanks around the number are typed on purpose: the request must carry 5, and the field
    // must read "5" once the commit has gone through.
    SetText(w, IDC_LOSS_COUNT, " 5 ");
    tab->Commit();
    auto* send = server.Find<CStopLossSetRequest>("1");
    ASSERT_NE(send, nullptr);
    // Only the stop-loss count was edited. The other five numbers come back as they were loaded,
    // which shows that the combo positions survive the round trip.
    EXPECT_EQ((std::vector<int>{send->loss1, send->price1, send->order1, send->loss2, send->price2, send->order2}),
              (std::vector<int>{5, 1, 4, 2, 0, 2}));
    // Between sending and the answer a commit is neither done nor failed. A caller that waits for
    // the tab depends on this staying false until the server replies.
    EXPECT_FALSE(tab->IsCommitAnswered());
    server.Answer(send, FakeFuturesServer::Ok());
    EXPECT_TRUE(tab->IsCommitAnswered());
    EXPECT_TRUE(tab->IsCommitSucceeded());
    EXPECT_EQ(Text(w, IDC_LOSS_COUNT), "5");

    // 全部复位: the defaults at once, before the server answers.
    tab->Reset();
    // The reset request is still unanswered during the checks below, so the defaults they find
    // were set by Reset itself.
    EXPECT_NE(server.Find<CStopLossSetRequest>("2"), nullptr);
    EXPECT_EQ(Text(w, IDC_LOSS_COUNT), "1");
    EXPECT_EQ(Text(w, IDC_PROFIT_COUNT), "1");
    EXPECT_EQ(Text(w, IDC_LOSS_BASIS), "最新价");
    EXPECT_EQ(Text(w, IDC_LOSS_ORDER), "市价");
}

// A refused commit must end at once, with a message, the focus on the faulty field and nothing
// sent. An error from the server ends the same commit later, through its answer.
TEST_F(ParamFixture, StopLossTabRefusesEmptyCountsAndShowsServerErrors)
{
    auto tab = MakeTab<CJyFuturesStopLossWnd>();
    CWnd* w = tab.get();
    tab->StartUp();
    // The opening load is answered first, so that no late reading can change the controls while
    // the cases below run.
    server.Answer(server.Find<CStopLossSetRequest>("0"), FakeFuturesServer::Ok());
    const struct {
        const char* loss;
        const char* profit;
        const char* message;
        UINT focus;
    } refused[] = {
        {"", "1", "未设置止损连续笔数!", IDC_LOSS_COUNT},
        {"  ", "", "未设置止损连续笔数!", IDC_LOSS_COUNT},
        {"2", " ", "未设置止盈连续笔数!", IDC_PROFIT_COUNT},
    };
    // Blanks count as empty. In the second case both fields are blank, and only the stop-loss
    // message appears, because that field is checked first and the check ends there.
    for (const auto& c : refused) {
        // Clears the recorded message boxes, so the count of one below belongs to this case alone.
        CTestHooks::Reset();
        SetText(w, IDC_LOSS_COUNT, c.loss);
        SetText(w, IDC_PROFIT_COUNT, c.profit);
        const int before = server.committed;
        tab->Commit();
        ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u) << c.message;
        EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(::GetFocus(), CTestHooks::FindControl(w, c.focus)->GetSafeHwnd()) << c.message;
        EXPECT_EQ(server.committed, before) << "nothing sent";
        // A refusal counts as answered but not as succeeded. Without the first, a caller waiting
        // for the commit would wait for a reply to a request that was never sent.
        EXPECT_TRUE(tab->IsCommitAnswered());
        EXPECT_FALSE(tab->IsCommitSucceeded());
    }

    // "0" passes the check.
    SetText(w, IDC_LOSS_COUNT, "0");
    // The check only asks for text, not for a range: zero can be typed and sent, although the
    // spins stop at 1.
    SetText(w, IDC_PROFIT_COUNT, "0");
    tab->Commit();
    auto* send = server.Find<CStopLossSetRequest>("1");
    ASSERT_NE(send, nullptr);
    EXPECT_FALSE(tab->IsCommitAnswered());

    CTestHooks::Reset();
    // The queue is drained after the answer and before the boxes are counted, so a message that is
    // posted and not shown directly is seen too.
    server.Answer(send, FakeFuturesServer::Error(-3, "参数错误"));
    Flush();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "提示");
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "参数错误");
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].type, UINT(MB_ICONEXCLAMATION));
    EXPECT_TRUE(tab->IsCommitAnswered());
    EXPECT_FALSE(tab->IsCommitSucceeded());
}

// Without a link the answer comes inside the commit, and it is heard.
TEST_F(ParamFixture, StopLossTabHearsAnAnswerThatComesInsideItsCommit)
{
    auto tab = MakeTab<CJyFuturesStopLossWnd>();
    CWnd* w = tab.get();
    // With the link down, the test never calls Answer: the failure arrives while Commit is still
    // running. The tab must therefore know which request it is waiting for before it sends it, or
    // it would miss the reply.
    server.linked = false;
    CTestHooks::Reset();
    SetText(w, IDC_LOSS_COUNT, "2");
    SetText(w, IDC_PROFIT_COUNT, "3");
    tab->Commit();
    Flush();
    EXPECT_TRUE(tab->IsCommitAnswered());
    EXPECT_FALSE(tab->IsCommitSucceeded());
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "没有登录交易服务器！");
}

// Loads and commits are tracked apart. An answer to an older load changes nothing, while the
// answer to a commit still counts after a newer load has gone out.
TEST_F(ParamFixture, StopLossTabTakesOnlyTheAnswersToItsNewestRequests)
{
    auto tab = MakeTab<CJyFuturesStopLossWnd>();
    CWnd* w = tab.get();
    tab->StartUp();
    // The pointer is kept so that this load can be answered after the commit has been sent, which
    // is the late order under test.
    auto* firstLoad = server.Find<CStopLossSetRequest>("0");
    SetText(w, IDC_LOSS_COUNT, "4");
    SetText(w, IDC_PROFIT_COUNT, "6");
    tab->Commit();
    auto* send = server.Find<CStopLossSetRequest>("1");

    // The start-up answer comes late: neither the commit's success nor the controls'.
    server.Answer(firstLoad, FakeFuturesServer::Ok("{\"loss1\":\"9\",\"price1\":\"0\",\"order1\":\"0\","
                                                   "\"loss2\":\"9\",\"price2\":\"0\",\"order2\":\"0\"}"));
    // The load answer reports success and carries counts of 9. Taking it for the commit's would
    // end the wait too early, and taking its values would overwrite the typed 4.
    EXPECT_FALSE(tab->IsCommitAnswered());
    EXPECT_EQ(Text(w, IDC_LOSS_COUNT), "4");

    // The user comes back to the tab: a new load goes out; the commit's answer still counts.
    tab->StartUp();
    server.Answer(send, FakeFuturesServer::Ok());
    EXPECT_TRUE(tab->IsCommitSucceeded());
    EXPECT_EQ(Text(w, IDC_LOSS_COUNT), "4") << "the newer load has the say on the controls";
}

// A positive delta steps down and a negative one up: 5 with delta 1 gives 4, and 9 with delta -1
// gives 10.
TEST_F(ParamFixture, StopLossSpinsStepTheCountsNeverBelowOne)
{
    auto tab = MakeTab<CJyFuturesStopLossWnd>();
    CWnd* w = tab.get();
    const struct {
        UINT spin, edit;
        const char* before;
        int delta;
        const char* after;
    } steps[] = {
        {IDC_LOSS_SPIN, IDC_LOSS_COUNT, "", -1, "1"},
        {IDC_LOSS_SPIN, IDC_LOSS_COUNT, "1", 1, "1"},
        {IDC_LOSS_SPIN, IDC_LOSS_COUNT, "5", 1, "4"},
        {IDC_PROFIT_SPIN, IDC_PROFIT_COUNT, "9", -1, "10"},
        {IDC_PROFIT_SPIN, IDC_PROFIT_COUNT, "0", 1, "1"},
        {IDC_PROFIT_SPIN, IDC_PROFIT_COUNT, "9999999999999", -1, "2147483647"},
    };
    // Empty text counts as 0, so one step up gives 1. Stepping 1 or 0 down is held at 1. A number
    // too large for an int is cut to 2147483647, and the step up from there must not wrap round to
    // a negative count.
    for (const auto& s : steps) {
        SetText(w, s.edit, s.before);
        Spin(w, s.spin, s.delta);
        EXPECT_EQ(Text(w, s.edit), s.after) << s.before << " " << s.delta;
    }
}

// ---- 超价参数 ----

TEST_F(ParamFixture, CommodityGroupsComeFromTheFuturesBlockDirectlyAndOneLevelDown)
{
    // The market also has two blocks of other class types, 外汇指数 under 外盘 and 指数 at the top.
    // Neither may turn up among the groups.
    BuildMarket();
    std::vector<std::string> names;
    for (const CBlock& group : CCommodityGroups::Groups())
        names.push_back(group.GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"港交所", "CME能源", "CME金属"}));

    auto tab = MakeTab<CJyFuturesOverpricedWnd>();
    tab->StartUp();
    std::vector<std::string> records;
    for (const auto& r : tab->GetRecords())
        records.push_back(r.group + ":" + r.code + ":" + r.buy + ":" + r.sell);
    // The load has not been answered yet, so these are the starting records: group order first,
    // then the order of the codes, with a buy step of 1 and a sell step of -1.
    EXPECT_EQ(records, (std::vector<std::string>{"港交所:HSI:1:-1", "港交所:MHI:1:-1", "CME能源:CL:1:-1",
                                                 "CME能源:NG:1:-1", "CME能源:QM:1:-1", "CME金属:GC:1:-1"}))
        << "CL of two months once; CL in a later group stays with the first";
    auto* groupList = static_cast<CListBox*>(CTestHooks::FindControl(tab.get(), IDC_OVER_GROUPS));
    ASSERT_EQ(groupList->GetCount(), 3);
    EXPECT_EQ(groupList->GetCurSel(), 0);
    std::string first;
    groupList->GetText(0, first);
    EXPECT_EQ(first, "港交所");
    EXPECT_NE(server.Find<COverpricedSetRequest>("0"), nullptr);

    // The month digits at the end are cut off to get the commodity. A code of digits only leaves
    // nothing, which gives an empty name.
    EXPECT_EQ(CCommodityGroups::CommodityOf("CL06"), "CL");
    EXPECT_EQ(CCommodityGroups::CommodityOf("06"), "");
}

TEST_F(ParamFixture, OverpriceLoadGivesEachCommodityItsOwnSteps)
{
    using R = CJyFuturesOverpricedWnd::TRecord;
    // CL stands before C on purpose. A search that took the first code beginning with "C" would
    // return record 0, but the exact match at 1 must win.
    const std::vector<R> records = {{"g", "CL", "1", "-1"}, {"g", "C", "1", "-1"}, {"g", "NG", "1", "-1"}, {"g", "QM", "1", "-1"}};
    const struct {
        const char* commodity;
        int record;
    } cases[] = {{"C", 1}, {"CL", 0}, {"Q", 3}, {"N", 2}, {"ZZ", -1}, {"", -1}};
    // Without an exact match a record whose code begins with the text is taken, so "Q" finds QM at
    // 3 and "N" finds NG at 2. Empty text begins every code and yet must give -1, or an answer
    // without a commodity would change some record.
    for (const auto& c : cases)
        EXPECT_EQ(CJyFuturesOverpricedWnd::FindRecord(records, c.commodity), c.record) << c.commodity;

    BuildMarket();
    auto tab = MakeTab<CJyFuturesOverpricedWnd>();
    tab->StartUp();
    CWnd* list = CTestHooks::FindControl(tab.get(), IDC_OVER_LIST);
    EXPECT_EQ(static_cast<CListCtrl*>(list)->GetItemCount(), 0) << "empty until the answer";
    server.Answer(server.Find<COverpricedSetRequest>("0"),
                  FakeFuturesServer::Ok("{\"price_type\":\"1\",\"list\":[{\"commodity\":\"HSI\",\"loss1\":\"3\","
                                        "\"loss2\":\"-2\"},{\"commodity\":\"CL\",\"loss1\":\"5\",\"loss2\":\"-5\"},"
                                        "{\"commodity\":\"XX\",\"loss1\":\"9\",\"loss2\":\"-9\"}]}"));
    EXPECT_EQ(Text(tab.get(), IDC_OVER_BASE), "对手价");
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"HSI|恒指|3|-2", "MHI|小恒指|1|-1"}));
    // Record 2 is CL, after HSI and MHI. Its group is not the one shown, so the answer must reach
    // the records themselves and not just the visible rows. XX matches no record and is dropped.
    EXPECT_EQ(tab->GetRecords()[2].buy, "5");
    EXPECT_TRUE(tab->IsClean());
}

TEST_F(ParamFixture, OverpriceApplySendsTheBaseAndTheChosenCommoditysSteps)
{
    BuildMarket();
    auto tab = MakeTab<CJyFuturesOverpricedWnd>();
    CWnd* w = tab.get();
    tab->StartUp();
    server.Answer(server.Find<COverpricedSetRequest>("0"), FakeFuturesServer::Ok("{\"price_type\":\"0\",\"list\":[]}"));
    CWnd* list = CTestHooks::FindControl(w, IDC_OVER_LIST);

    // No row chosen: only the base price.
    CTestHooks::ChooseItem(CTestHooks::FindControl(w, IDC_OVER_BASE), 1);
    // Changing the base price alone makes the tab unclean, with no row chosen.
    EXPECT_FALSE(tab->IsClean());
    tab->Commit();
    auto* apply = server.Find<COverpricedSetRequest>("1");
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->price_type, "1");
    // An empty commodity marks a commit that carries only the base price, so the answer to it must
    // leave the steps in the list alone.
    EXPECT_EQ(apply->commodity, "");
    server.Answer(apply, FakeFuturesServer::Ok());
    EXPECT_TRUE(tab->IsCommitSucceeded());
    EXPECT_EQ(Rows(list)[0], "HSI|恒指|1|-1") << "records unchanged";

    // A row: its steps, moved by the spins within their bounds.
    CTestHooks::PickCell(list, 1);
    EXPECT_EQ(Text(w, IDC_OVER_GROUP), "港交所");
    EXPECT_EQ(Text(w, IDC_OVER_NAME), "小恒指");
    EXPECT_EQ(Text(w, IDC_OVER_BUY), "1");
    // Delta 1 lowers a value and -1 raises it, for both fields. Buy is held at 1 and then goes to
    // 2 and 3. Sell would reach 0 from -1 and is held, then goes down to -2.
    Spin(w, IDC_OVER_BUY_SPIN, 1);
    EXPECT_EQ(Text(w, IDC_OVER_BUY), "1") << "buy never below 1";
    Spin(w, IDC_OVER_BUY_SPIN, -1);
    Spin(w, IDC_OVER_BUY_SPIN, -1);
    EXPECT_EQ(Text(w, IDC_OVER_BUY), "3");
    Spin(w, IDC_OVER_SELL_SPIN, -1);
    EXPECT_EQ(Text(w, IDC_OVER_SELL), "-1") << "sell never above -1";
    Spin(w, IDC_OVER_SELL_SPIN, 1);
    EXPECT_EQ(Text(w, IDC_OVER_SELL), "-2");
    tab->Commit();
    apply = server.Find<COverpricedSetRequest>("1");
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->commodity, "MHI");
    EXPECT_EQ(apply->loss1, "3");
    EXPECT_EQ(apply->loss2, "-2");
    // The fields are cleared when the request goes out, before the answer, so the tab has to
    // remember the commodity and steps it sent in order to update the row afterwards.
    EXPECT_EQ(Text(w, IDC_OVER_NAME), "") << "the choice is cleared";
    server.Answer(apply, FakeFuturesServer::Ok());
    EXPECT_EQ(Rows(list)[1], "MHI|小恒指|3|-2");

    // 全部复位: every record back to 1 and -1 with the answer.
    tab->Reset();
    // The base price falls back at once, while the list is checked only after the server has
    // accepted the reset.
    EXPECT_EQ(Text(w, IDC_OVER_BASE), "最新价");
    server.Answer(server.Find<COverpricedSetRequest>("2"), FakeFuturesServer::Ok());
    EXPECT_EQ(Rows(list)[1], "MHI|小恒指|1|-1");
}

// ---- 自动止损止盈 ----

TEST_F(ParamFixture, AutoStopLossShowsABuyAndASellRowPerCommodity)
{
    // A row is known by commodity and side together, so one commodity has a buy row and a sell row
    // with distances of their own.
    BuildMarket();
    auto tab = MakeTab<CJyFuturesAutoStopLossWnd>();
    CWnd* w = tab.get();
    tab->StartUp();
    std::vector<std::string> rows;
    for (const TAutoLossRow& r : tab->GetRows())
        if (r.code == "CL")
            rows.push_back(r.group + ":" + r.side);
    EXPECT_EQ(rows, (std::vector<std::string>{"CME能源:B", "CME能源:S"})) << "CL06 and CL07 are one commodity";

    CWnd* list = CTestHooks::FindControl(w, IDC_AUTO_LIST);
    EXPECT_EQ(static_cast<CListCtrl*>(list)->GetItemCount(), 0);
    server.Answer(server.Find<CAutoStopLossSetRequest>("0"),
                  FakeFuturesServer::Ok("{\"list\":[{\"commodity\":\"HSI\",\"side\":\"S\",\"loss1\":\"4\","
                                        "\"loss2\":\"8\",\"loss3\":\"2\"},{\"commodity\":\"ZZ\",\"side\":\"B\","
                                        "\"loss1\":\"1\",\"loss2\":\"1\",\"loss3\":\"1\"}]}"));
    // The answer names only the sell side of HSI, so its buy row stays at 0. ZZ belongs to no
    // group and adds no row. The blank row separates two commodities.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"HSI|恒指|买|0|0|0", "HSI|恒指|卖|4|8|2", "|||||",
                                                    "MHI|小恒指|买|0|0|0", "MHI|小恒指|卖|0|0|0"}));

    // A group of three commodities: six rows and two spacers.
    CTestHooks::PickItem(CTestHooks::FindControl(w, IDC_AUTO_GROUPS), 1);
    const std::vector<std::string> energy = Rows(list);
    // Three commodities with two sides make six rows, and the two spacers between them make eight.
    // They sit at 2 and 5, and no spacer follows the last commodity.
    ASSERT_EQ(energy.size(), 8u);
    EXPECT_EQ(energy[0], "CL|美原油|买|0|0|0");
    EXPECT_EQ(energy[2], "|||||");
    EXPECT_EQ(energy[5], "|||||");
    EXPECT_EQ(energy[7], "QM|小原油|卖|0|0|0");
    // Sorting on a heading click would pull the buy and sell pairs apart and gather the spacers,
    // so the order has to stay fixed.
    CTestHooks::ClickHeader(list, 0);
    EXPECT_EQ(Rows(list), energy) << "a heading click keeps the order";
}

TEST_F(ParamFixture, AutoStopLossRefusesAndSendsTheParsedDistances)
{
    BuildMarket();
    auto tab = MakeTab<CJyFuturesAutoStopLossWnd>();
    CWnd* w = tab.get();
    tab->StartUp();
    server.Answer(server.Find<CAutoStopLossSetRequest>("0"), FakeFuturesServer::Ok("{\"list\":[]}"));
    CWnd* list = CTestHooks::FindControl(w, IDC_AUTO_LIST);

    // No row is chosen yet, so there is no commodity to send. The commit is refused, and it still
    // counts as answered.
    tab->Commit();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "请先选择合约!");
    EXPECT_TRUE(tab->IsCommitAnswered());

    // Row 1 is the sell row of HSI, which is why the requests below carry HSI and "S".
    CTestHooks::PickCell(list, 1);
    EXPECT_EQ(Text(w, IDC_AUTO_NAME), "恒指");
    EXPECT_EQ(Text(w, IDC_AUTO_SIDE), "卖");
    EXPECT_TRUE(tab->IsClean()) << "showing a row is no change";
    // Only the third distance is filled in. The stop-loss distance is required, so this commit is
    // refused as well.
    SetText(w, IDC_AUTO_FLOAT, "5");
    EXPECT_FALSE(tab->IsClean()) << "typing is a change to send";
    tab->Commit();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 2u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].text, "未设置止损价差!");
    EXPECT_EQ(::GetFocus(), CTestHooks::FindControl(w, IDC_AUTO_FLOAT)->GetSafeHwnd());
    // The refusal drops the pending change, so the tab is clean again although nothing was sent.
    // The opening load was already answered, which leaves no request to count.
    EXPECT_TRUE(tab->IsClean());
    EXPECT_EQ(server.Count<CAutoStopLossSetRequest>(), 0u);

    const struct {
        const char *loss, *profit, *floating;
        const char *loss1, *loss2, *loss3;
    } sends[] = {
        {" 5abc ", "", "-3", "5", "0", "-3"},
        {"99999999999", "+4", "-99999999999", "2147483647", "4", "-2147483648"},
        {"2", "7", "4", "2", "7", "4"},
    };
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 5abc " gives 5. Empty profit text gives 0, and a sign is accepted. Values out of range are
    // cut to the limits of an int on both sides, not wrapped.
    for (const auto& s : sends) {
        // The row is picked again in each pass because the commit before it cleared the choice.
        CTestHooks::PickCell(list, 1);
        SetText(w, IDC_AUTO_LOSS, s.loss);
        SetText(w, IDC_AUTO_PROFIT, s.profit);
        SetText(w, IDC_AUTO_FLOAT, s.floating);
        tab->Commit();
        auto* send = server.Find<CAutoStopLossSetRequest>("1");
        ASSERT_NE(send, nullptr) << s.loss;
        EXPECT_EQ(send->commodity, "HSI");
        EXPECT_EQ(send->side, "S");
        EXPECT_EQ(send->loss1 + "," + send->loss2 + "," + send->loss3,
                  std::string(s.loss1) + "," + s.loss2 + "," + s.loss3);
        EXPECT_EQ(Text(w, IDC_AUTO_NAME), "");
        server.Answer(send, FakeFuturesServer::Ok());
        EXPECT_TRUE(tab->IsCommitSucceeded());
        // After the answer the row shows the parsed numbers and not the typed text, so the list
        // agrees with what was sent.
        EXPECT_EQ(Row(list, 1), std::string("HSI|恒指|卖|") + s.loss1 + "|" + s.loss2 + "|" + s.loss3);
    }

    // Spins: up from empty is 1, down from 1 is 0.
    Spin(w, IDC_AUTO_PROFIT_SPIN, -1);
    EXPECT_EQ(Text(w, IDC_AUTO_PROFIT), "1");
    // These distances may go down to 0, unlike the counts on the stop-loss tab, which stop at 1.
    Spin(w, IDC_AUTO_PROFIT_SPIN, 1);
    EXPECT_EQ(Text(w, IDC_AUTO_PROFIT), "0");
    EXPECT_FALSE(tab->IsClean());

    // 全部复位: every row back to 0 with the answer.
    tab->Reset();
    // Reset goes out as its own request, and the rows are checked only once it has been accepted.
    // The tab is then clean, although the spins had changed it.
    server.Answer(server.Find<CAutoStopLossSetRequest>("2"), FakeFuturesServer::Ok());
    EXPECT_EQ(Row(list, 1), "HSI|恒指|卖|0|0|0");
    EXPECT_TRUE(tab->IsClean());
}

// A tab the user has left must not raise a message over the page now shown. The same failing load
// is therefore run twice, first visible and then hidden.
TEST_F(ParamFixture, AutoStopLossShowsAnErrorOnlyWhileVisible)
{
    BuildMarket();
    auto tab = MakeTab<CJyFuturesAutoStopLossWnd>();
    tab->StartUp();
    server.Answer(server.Find<CAutoStopLossSetRequest>("0"), FakeFuturesServer::Error(-1, "未知错误"));
    Flush();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "提示");
    // A failed load leaves the list empty, so starting values of 0 are not passed off as the
    // server's settings.
    EXPECT_EQ(static_cast<CListCtrl*>(CTestHooks::FindControl(tab.get(), IDC_AUTO_LIST))->GetItemCount(), 0);

    tab->ShowWindow(SW_HIDE);
    tab->StartUp();
    server.Answer(server.Find<CAutoStopLossSetRequest>("0"), FakeFuturesServer::Error(-1, "未知错误"));
    Flush();
    // The recorded boxes were not cleared in between, so a count still at 1 means the hidden tab
    // added none.
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 1u);
}

// Three kinds of mix-up are tried in turn: an old load arriving after a change, a new load going
// out during a commit, and a failed commit answered after that load.
TEST_F(ParamFixture, OverpriceTakesNoStaleAnswerForItsChangeOrItsCommit)
{
    BuildMarket();
    auto tab = MakeTab<CJyFuturesOverpricedWnd>();
    CWnd* w = tab.get();
    tab->StartUp();
    // Two loads are open after the second StartUp. The first is held here for its late answer, and
    // the lookup that follows has to yield the second.
    auto* firstLoad = server.Find<COverpricedSetRequest>("0");
    tab->StartUp();
    server.Answer(server.Find<COverpricedSetRequest>("0"), FakeFuturesServer::Ok("{\"price_type\":\"0\",\"list\":[]}"));
    CTestHooks::PickCell(CTestHooks::FindControl(w, IDC_OVER_LIST), 0);
    Spin(w, IDC_OVER_BUY_SPIN, -1);
    ASSERT_FALSE(tab->IsClean());

    // The first reading's answer comes late: the change is still to be sent.
    server.Answer(firstLoad, FakeFuturesServer::Ok("{\"price_type\":\"1\",\"list\":[{\"commodity\":\"HSI\","
                                                   "\"loss1\":\"9\",\"loss2\":\"-9\"}]}"));
    EXPECT_FALSE(tab->IsClean());
    EXPECT_EQ(Text(w, IDC_OVER_BASE), "最新价");
    // The spin only changed the edit field, so the record is still 1. The late answer's 9 must not
    // show up here, nor its base price in the combo.
    EXPECT_EQ(tab->GetRecords()[0].buy, "1");

    tab->Commit();
    auto* apply = server.Find<COverpricedSetRequest>("1");
    ASSERT_NE(apply, nullptr);
    tab->StartUp(); // the user comes back to the tab while the change is out
    // The load sent just before must not make the tab forget its commit: this error still ends it
    // as answered and failed. The tab is clean afterwards, so the failed change is no longer
    // pending.
    server.Answer(apply, FakeFuturesServer::Error(-2, "超价设置失败"));
    EXPECT_TRUE(tab->IsCommitAnswered());
    EXPECT_FALSE(tab->IsCommitSucceeded());
    EXPECT_TRUE(tab->IsClean());
}

TEST_F(ParamFixture, AClickOnACommodityGroupShowsItsCommodities)
{
    // The group's first commodity in each tab's list: the rows after the
    // load answer (港交所 chosen), then after a click on CME能源 and on
    // CME金属 in the group list.
    struct Tab {
        // Both tabs are handled as plain CWnd pointers, so one loop can drive two classes that
        // share no list or group control ids.
        const char* name;
        UINT groups;
        UINT list;
        std::function<std::unique_ptr<CWnd>()> make;
        std::function<void()> answer;
    };
    // The table is filled before the market exists, which works because these functions run only
    // inside the loop, after BuildMarket.
    const Tab tabs[] = {
        {"自动止损止盈", IDC_AUTO_GROUPS, IDC_AUTO_LIST,
         [&] {
             auto tab = MakeTab<CJyFuturesAutoStopLossWnd>();
             tab->StartUp();
             return std::unique_ptr<CWnd>(std::move(tab));
         },
         [&] { server.Answer(server.Find<CAutoStopLossSetRequest>("0"), FakeFuturesServer::Ok("{\"list\":[]}")); }},
        {"超价参数", IDC_OVER_GROUPS, IDC_OVER_LIST,
         [&] {
             auto tab = MakeTab<CJyFuturesOverpricedWnd>();
             tab->StartUp();
             return std::unique_ptr<CWnd>(std::move(tab));
         },
         [&] { server.Answer(server.Find<COverpricedSetRequest>("0"), FakeFuturesServer::Ok("{\"list\":[]}")); }},
    };
    BuildMarket();
    for (const Tab& t : tabs) {
        SCOPED_TRACE(t.name);
        std::unique_ptr<CWnd> tab = t.make();
        // The load has to be answered before the rows are read, because both lists stay empty
        // until then.
        t.answer();
        CWnd* list = CTestHooks::FindControl(tab.get(), t.list);
        CWnd* groups = CTestHooks::FindControl(tab.get(), t.groups);
        std::vector<std::string> codes;
        // Reduces the rows to commodity codes. Rows that begin with "|" are spacers and are
        // skipped, and a code equal to the last one kept is dropped, so the buy and sell rows of
        // HSI count once. This lets both tabs be held to the same lists.
        const auto firstCodes = [&] {
            std::vector<std::string> shown;
            for (const std::string& row : Rows(list))
                if (row.rfind("|", 0) != 0 && (shown.empty() || shown.back() != row.substr(0, row.find('|'))))
                    shown.push_back(row.substr(0, row.find('|')));
            return shown;
        };
        EXPECT_EQ(firstCodes(), (std::vector<std::string>{"HSI", "MHI"}));
        CTestHooks::PickItem(groups, 1);
        EXPECT_EQ(static_cast<CListBox*>(groups)->GetCurSel(), 1);
        EXPECT_EQ(firstCodes(), (std::vector<std::string>{"CL", "NG", "QM"}));
        CTestHooks::PickItem(groups, 2);
        // CME金属 also trades CL08, but CL already belongs to CME能源, so only GC is left here.
        EXPECT_EQ(firstCodes(), (std::vector<std::string>{"GC"}));
        // The window goes before its object does, and before the next pass puts another tab into
        // the same frame.
        tab->DestroyWindow();
    }
}
