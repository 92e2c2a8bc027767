/*
 * Drives the condition order dialog from inside its own modal loop and checks the boxes it shows
 * and the requests it sends. Each test queues a lambda before DoModal; it runs while the dialog is
 * open, works the controls as a user would and can wait for the server's answer. If the lambda
 * returns with the dialog still open, DoModal gives back the queued code, so a different result
 * shows that the dialog ended itself. Answers to message boxes are likewise queued before the
 * click that raises them. The bodies sent are read through Sent, whose list keeps growing over the
 * rounds of a test.
 */
#include "engine/XMLFile.h"
#include "platform/core/Time.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/ComboBox.h"
#include "tests/futures/CondWindowsFixture.h"
#include "trade/futures/AddConditionRequest.h"
#include "trade/futures/OrderLog.h"
#include "trade/futures/QueryCondRequest.h"
#include "trade/futures/condition/CondTemplates.h"
#include "trade/futures/condition/OrderTermDlg.h"

#include <algorithm>
#include <ctime>

using namespace futures;

namespace {

// Compared with the whole text of the box, so a change of wording in the dialog has to be made
// here too.
const char* const kBadOrderPrice = "委托价格无效：请输入价格，或选择对手价、最新价、超价、市价";

class OrderTermDlgTest : public CondWindowsFixture {
protected:
    void SetUp() override
    {
        CondWindowsFixture::SetUp();
        // Last price 3850, best bid 3849, best ask 3851. The limits and spin results expected in
        // the tests are worked out from these three numbers, so changing one here shifts them all.
        SetQuote("CL01", 3850, 3849, 3851, 1);
    }

    // Waits until the picker holds the opener's contract.
    bool WaitForContract(CDialog& d)
    {
        // Any text at all ends the wait. Callers wrap this in ASSERT_TRUE, which leaves just the
        // lambda: DoModal then returns the queued code and the checks after it still run.
        return RunUntil([&] { return !TextOf(d, IDC_TERM_CONTRACT).empty(); });
    }

    // The index is the position in the list, counted from 0. The choice also makes the dialog
    // react: choosing another contract this way replaces the stock and its quote request.
    void Choose(CDialog& d, UINT id, int index) { CTestHooks::ChooseItem(Item(d, id), index); }

    // Presses a spin of the dialog, up or down.
    static void Spin(CDialog& d, UINT id, bool up)
    {
        NMUPDOWN nm;
        nm.hdr.hwndFrom = Item(d, id)->GetSafeHwnd();
        nm.hdr.idFrom = id;
        nm.hdr.code = UDN_DELTAPOS;
        // The sign runs against the direction: an up press is a delta of -1. With up = true a
        // quantity of 1 becomes 2.
        nm.iDelta = up ? -1 : 1;
        // SendMessage returns after the dialog has handled the press, so the new text can be read
        // at once.
        d.SendMessage(WM_NOTIFY, WPARAM(id), LPARAM(&nm));
    }

    // Measures the outer window, frame included. The layout test compares differences of two
    // heights, from which a frame of constant size drops out.
    static int ClientHeight(CDialog& d)
    {
        RECT rect{};
        d.GetWindowRect(&rect);
        return rect.bottom - rect.top;
    }

    // Gives an empty text when no box has been shown yet, so a comparison with an expected message
    // fails cleanly instead of reading the end of an empty list.
    std::string LastBox() const
    {
        const auto& boxes = CTestHooks::MessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }

    // Leaves m_condId alone: with no id the dialog sends CondInsert, with one it sends CondAmend.
    // Has to be called before DoModal, since the dialog takes its account and contract from these
    // fields.
    void NewOrder(COrderTermDlg& dialog)
    {
        dialog.m_account = futuresAccount;
        dialog.m_contractCode = "CL2701";
    }
};

TEST_F(OrderTermDlgTest, PriceConditionsAreCheckedAgainstTheQuoteBeforeAnythingIsSent)
{
    // The quantity "x" is refused after the price checks: its message shows
    // that the price passed without a word.
    const char* const kQuantityRefused = "委托数量不能小于0!";
    // One row is one press of OK against the last price 3850, bid 3849 and ask 3851. For a buy
    // with >=, 3949 (99 above the last price) passes silently and 3950 (100 above) raises a
    // question; a sell at 3950 is not asked. Downwards, a sell at 3751 passes and one at 3750 is
    // asked. A trigger equal to the last price is accepted.
    struct Case {
        int source;   // 最新价, 买一价, 卖一价
        int compare;  // >=, <=
        bool buy;
        const char* trigger;
        const char* quantity;
        const char* box; // the message shown
    } const cases[] = {
        {0, 0, true, "3840", "1", "条件价格必须大于最新价"},
        {0, 0, true, "3850", "x", kQuantityRefused},
        {0, 0, true, "3949", "x", kQuantityRefused},
        {0, 0, true, "3950", "1", "条件价高于最新价，是否确定条件设置买入。"},
        {0, 0, false, "3950", "x", kQuantityRefused},
        {0, 1, false, "3750", "1", "条件价低于最新价，是否确认条件设置卖出。"},
        {0, 1, false, "3751", "x", kQuantityRefused},
        {0, 1, true, "3860", "1", "条件价格必须小于最新价"},
        {1, 0, true, "3845", "1", "条件价格必须大于买一价"},
        {2, 1, true, "3852", "1", "条件价格必须小于卖一价"},
        {0, 0, true, "3850", "1.5", kQuantityRefused},
        {0, 0, true, "3850", "0", kQuantityRefused},
        {0, 0, true, "3850", "", kQuantityRefused},
        // A trigger that is no number fails the comparison, never read
        // as its leading digits or an exponent.
        {0, 0, true, "3950x", "1", "条件价格必须大于最新价"},
        {0, 1, true, "1e3", "1", "条件价格必须小于最新价"},
        {0, 1, true, "3e", "1", "条件价格必须小于最新价"},
        {0, 1, true, "", "1", "条件价格必须小于最新价"},
    };
    COrderTermDlg dialog;
    NewOrder(dialog);
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(WaitForContract(d));
        EXPECT_EQ(TextOf(d, IDC_TERM_CONTRACT), "CL2701");
        // The picker shows CL2701 while the stock behind it carries CL01. The request sends the
        // second code, and the quote is set under it as well.
        EXPECT_EQ(dialog.GetStock().GetCode(), "CL01");
        EXPECT_EQ(int(dialog.GetStock().m_market), int(kNewYork));
        // Brings up the order rows, among them the quantity edit that is expected to take the
        // focus when its text is refused.
        ClickOn(d, IDC_TERM_ADVANCED);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.trigger) + " " + c.quantity);
            Choose(d, IDC_TERM_SOURCE, c.source);
            Choose(d, IDC_TERM_COMPARE, c.compare);
            ClickOn(d, c.buy ? IDC_TERM_BUY : IDC_TERM_SELL);
            SetTextOf(d, IDC_TERM_PRICE_EDIT, c.trigger);
            SetTextOf(d, IDC_TERM_QTY, c.quantity);
            // The list of boxes grows over the whole loop, so each round compares with its own
            // start. Exactly one more box per press also proves that the first failed check ends
            // the checking.
            const size_t before = CTestHooks::MessageBoxes().size();
            // Among the expected texts, 是否 occurs in the questions and not in the plain refusals,
            // so it picks out the rows that need an answer. Declining keeps the list of sent
            // conditions empty for the check after the loop.
            if (std::string(c.box).find("是否") != std::string::npos)
                CTestHooks::QueueMessageBoxAnswer(IDCANCEL); // the question is declined
            ClickOn(d, IDOK);
            ASSERT_EQ(CTestHooks::MessageBoxes().size(), before + 1);
            EXPECT_EQ(LastBox(), c.box);
            if (std::string(c.box) == kQuantityRefused) {
                // A refused quantity puts the focus back on its edit, ready to be corrected.
                EXPECT_EQ(CWnd::GetFocus(), Item(d, IDC_TERM_QTY));
            }
        }
        EXPECT_TRUE(Sent("CondInsert").empty());

        // Confirmed: sent, and the dialog ends when the server has it.
        Choose(d, IDC_TERM_SOURCE, 0);
        Choose(d, IDC_TERM_COMPARE, 0);
        ClickOn(d, IDC_TERM_BUY);
        SetTextOf(d, IDC_TERM_PRICE_EDIT, "3950");
        SetTextOf(d, IDC_TERM_QTY, "2");
        SetTextOf(d, IDC_TERM_STOP, "5");
        SetTextOf(d, IDC_TERM_PROFIT, "10");
        CTestHooks::QueueMessageBoxAnswer(IDOK);
        // Taken before the click, so that an answer already in the log cannot end the wait below.
        const size_t answers = COrderLog::Answers().size();
        ClickOn(d, IDOK);
        ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() > answers; }));
        EXPECT_EQ(LastBox(), "条件价高于最新价，是否确定条件设置买入。");
    });
    // IDOK although IDCANCEL was queued: the dialog closed itself once the answer was in.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const auto sent = Sent("CondInsert");
    ASSERT_EQ(sent.size(), 1u);
    const std::string& body = sent[0].body;
    // Source and comparison are sent counting from 1, so list index 0 of both (最新价, >=) becomes
    // cond1 1 and cond2 1. The trigger travels as a string, quantity and distances as numbers. The
    // comma after order_qty 2 keeps a value such as 20 from matching. 对手价 was never typed: it is
    // the order price the dialog starts with.
    for (const char* part : {"\"contract_no\":\"CL01\"", "\"order_side\":\"B\"", "\"order_offset\":\"O\"",
                             "\"order_price\":\"对手价\"", "\"order_qty\":2,", "\"cond1\":1,\"cond2\":1,\"cond3\":\"3950\"",
                             "\"order_mode\":\"0\"", "\"stop_price\":5,\"profit_price\":10,\"float_price\":0"})
        EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
}

TEST_F(OrderTermDlgTest, DistancesThatAreNoWholeNumberAreRefusedNamingTheirField)
{
    // Pairs each distance edit with the message that must name it, so a box about a neighbouring
    // field fails the test.
    const struct {
        UINT edit;
        const char* box;
    } fields[] = {{IDC_TERM_STOP, "止损价差必须是整数"},
                  {IDC_TERM_FLOAT, "浮动价差必须是整数"},
                  {IDC_TERM_PROFIT, "止盈价差必须是整数"}};
    COrderTermDlg dialog;
    NewOrder(dialog);
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(WaitForContract(d));
        ClickOn(d, IDC_TERM_ADVANCED);
        // Equal to the last price, which the preset condition (最新价, >=) accepts without a
        // question, so the checks get as far as the distances.
        SetTextOf(d, IDC_TERM_PRICE_EDIT, "3850");
        SetTextOf(d, IDC_TERM_QTY, "1");
        for (const auto& field : fields) {
            // A fraction, a number with a tail, the first value above the largest 32-bit int
            // (2147483647), and an exponent. A parser that stops at the first bad character would
            // read the second as 5 and the last as 1.
            for (const char* typed : {"5.5", "5abc", "2147483648", "1e3"}) {
                SCOPED_TRACE(std::string(field.box) + " " + typed);
                // All three edits are rewritten in each round: the field under test gets the bad
                // text and the others a valid 3. Bad text left over from the round before could
                // otherwise raise the box of the wrong field.
                for (const UINT edit : {IDC_TERM_STOP, IDC_TERM_FLOAT, IDC_TERM_PROFIT})
                    SetTextOf(d, edit, edit == field.edit ? typed : "3");
                const size_t before = CTestHooks::MessageBoxes().size();
                ClickOn(d, IDOK);
                ASSERT_EQ(CTestHooks::MessageBoxes().size(), before + 1);
                EXPECT_EQ(LastBox(), field.box);
                EXPECT_EQ(CWnd::GetFocus(), Item(d, field.edit));
            }
        }
        EXPECT_TRUE(Sent("CondInsert").empty());

        // A closing order sends no distances: what its hidden edits hold
        // stops nothing.
        ClickOn(d, IDC_TERM_CLOSE);
        const size_t answers = COrderLog::Answers().size();
        ClickOn(d, IDOK);
        ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() > answers; }));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const auto sent = Sent("CondInsert");
    ASSERT_EQ(sent.size(), 1u);
    // By now the edits hold 3, 3 and, in IDC_TERM_PROFIT, the 1e3 of the last round. An opening
    // order would be refused for it; the closing order goes out with three zeros.
    EXPECT_NE(sent[0].body.find("\"stop_price\":0,\"profit_price\":0,\"float_price\":0"), std::string::npos)
        << sent[0].body;
}

TEST_F(OrderTermDlgTest, TimeConditionsForTodayMustLieAheadAndClosingOrdersSendNoDistances)
{
    // A default price outside the list leaves the price text empty.
    CXMLFile config(home.File("config") + "/TradeConfig.xml", 1);
    // The value stored is not one of the words the price box offers. It is saved before the dialog
    // is made, so that the dialog opens with it.
    config.SetKey(7, "默认下单价格", "交易界面", "PriceType");
    ASSERT_EQ(config.SaveFile(), 1);

    COrderTermDlg dialog;
    NewOrder(dialog);
    std::string expectedTime;
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(WaitForContract(d));
        EXPECT_EQ(TextOf(d, IDC_TERM_ORDER_PRICE), "");
        ClickOn(d, IDC_TERM_ADVANCED);
        ClickOn(d, IDC_TERM_TIME_COND);
        ClickOn(d, IDC_TERM_CLOSE);
        // Valid distances, typed after switching to a closing order. The body checked at the end
        // must carry 0 for all three, not 5, 6 and 7.
        SetTextOf(d, IDC_TERM_STOP, "5");
        SetTextOf(d, IDC_TERM_FLOAT, "6");
        SetTextOf(d, IDC_TERM_PROFIT, "7");

        // One second back is enough: the clock can only move further ahead before OK compares the
        // two.
        const time_t past = time_t(CTime::GetCurrentTime().GetTime()) - 1;
        struct tm local{};
        localtime_r(&past, &local);
        SYSTEMTIME st{};
        // struct tm counts years from 1900 and months from 0, SYSTEMTIME takes the full year and
        // counts months from 1. Without the two additions the picker would be given a wrong date.
        st.wYear = WORD(local.tm_year + 1900);
        st.wMonth = WORD(local.tm_mon + 1);
        st.wDay = WORD(local.tm_mday);
        st.wHour = WORD(local.tm_hour);
        st.wMinute = WORD(local.tm_min);
        st.wSecond = WORD(local.tm_sec);
        Item(d, IDC_TERM_TIME)->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&st));
        char text[16];
        // The same moment in the form the request uses for cond_time, kept outside the lambda for
        // the check of the body.
        std::strftime(text, sizeof text, "%H:%M:%S", &local);
        expectedTime = text;

        // No price at all is no order price: refused, never sent as one.
        ClickOn(d, IDOK);
        // Price and time are both unacceptable at this point and the box is about the price: the
        // time is not judged until the price is good.
        EXPECT_EQ(LastBox(), kBadOrderPrice);
        SetTextOf(d, IDC_TERM_ORDER_PRICE, "3850");
        ClickOn(d, IDOK);
        EXPECT_EQ(LastBox(), "条件单时间必须大于当前时间");
        EXPECT_TRUE(Sent("CondInsert").empty());

        // The past time stays in the picker. Only a condition valid for today has to lie ahead, so
        // with 永久 the same time is accepted and sent.
        Choose(d, IDC_TERM_VALID, 1); // 永久
        const size_t answers = COrderLog::Answers().size();
        ClickOn(d, IDOK);
        ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() > answers; }));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const auto sent = Sent("CondInsert");
    ASSERT_EQ(sent.size(), 1u);
    const std::string& body = sent[0].body;
    for (const std::string& part :
         {std::string("\"order_offset\":\"C\""), std::string("\"order_price\":\"3850\""),
          "\"cond_time\":\"" + expectedTime + "\"", std::string("\"order_mode\":\"1\""),
          std::string("\"stop_price\":0,\"profit_price\":0,\"float_price\":0")})
        EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
    // A time condition carries no trigger price fields at all, not even empty ones.
    EXPECT_EQ(body.find("cond1"), std::string::npos);
}

TEST_F(OrderTermDlgTest, LayoutsSpinsAndContractChoice)
{
    COrderTermDlg dialog;
    NewOrder(dialog);
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(WaitForContract(d));
        // New orders start simple: the summary instead of the order rows.
        EXPECT_EQ(dialog.GetLayout(), COrderTermDlg::eSimple);
        // The summary is built from the order rows that are hidden in this layout, here with their
        // starting values.
        EXPECT_EQ(TextOf(d, IDC_TERM_SUMMARY), "CL2701，价格 对手价，数量 1");
        EXPECT_EQ(TextOf(d, IDC_TERM_ADVANCED), "高级");
        EXPECT_TRUE(Item(d, IDC_TERM_SUMMARY)->IsWindowVisible());
        EXPECT_FALSE(Item(d, IDC_TERM_CONTRACT)->IsWindowVisible());
        EXPECT_FALSE(Item(d, IDC_TERM_QTY)->IsWindowVisible());
        const int simple = ClientHeight(d);
        // In the simple layout 平仓 only changes the radio.
        ClickOn(d, IDC_TERM_CLOSE);
        EXPECT_EQ(dialog.GetLayout(), COrderTermDlg::eSimple);
        // Back to an opening order before the full layout is opened, which is then expected to be
        // eOpening.
        ClickOn(d, IDC_TERM_OPEN);

        ClickOn(d, IDC_TERM_ADVANCED);
        EXPECT_EQ(dialog.GetLayout(), COrderTermDlg::eOpening);
        EXPECT_EQ(TextOf(d, IDC_TERM_ADVANCED), "简化");
        EXPECT_TRUE(Item(d, IDC_TERM_STOP)->IsWindowVisible());
        EXPECT_FALSE(Item(d, IDC_TERM_SUMMARY)->IsWindowVisible());
        const int opening = ClientHeight(d);
        // Both shrink constants are measured from the opening layout: the simple one is
        // kSimpleShrink shorter, and the closing one further down kClosingShrink shorter.
        EXPECT_EQ(opening - simple, COrderTermDlg::kSimpleShrink);

        ClickOn(d, IDC_TERM_CLOSE);
        EXPECT_EQ(dialog.GetLayout(), COrderTermDlg::eClosing);
        EXPECT_TRUE(Item(d, IDC_TERM_QTY)->IsWindowVisible());
        EXPECT_FALSE(Item(d, IDC_TERM_STOP)->IsWindowVisible());
        EXPECT_EQ(opening - ClientHeight(d), COrderTermDlg::kClosingShrink);
        ClickOn(d, IDC_TERM_OPEN);
        EXPECT_EQ(dialog.GetLayout(), COrderTermDlg::eOpening);

        // Spins: whole lots never below 1, distances down to 0, prices by ticks.
        Spin(d, IDC_TERM_QTY_SPIN, false);
        // A press down at 1 changes nothing, which is the lower limit of the quantity. The
        // distances go one further: the stop below steps from 1 to 0.
        EXPECT_EQ(TextOf(d, IDC_TERM_QTY), "1");
        Spin(d, IDC_TERM_QTY_SPIN, true);
        EXPECT_EQ(TextOf(d, IDC_TERM_QTY), "2");
        SetTextOf(d, IDC_TERM_STOP, "1");
        Spin(d, IDC_TERM_STOP_SPIN, false);
        EXPECT_EQ(TextOf(d, IDC_TERM_STOP), "0");
        Spin(d, IDC_TERM_PROFIT_SPIN, true);
        EXPECT_EQ(TextOf(d, IDC_TERM_PROFIT), "1");
        Spin(d, IDC_TERM_PRICE_SPIN, true); // empty: the last price and a tick
        EXPECT_EQ(TextOf(d, IDC_TERM_PRICE_EDIT), "3851");
        Spin(d, IDC_TERM_ORDER_SPIN, true); // 对手价 of a buy: the best ask
        EXPECT_EQ(TextOf(d, IDC_TERM_ORDER_PRICE), "3851");
        // The press before only turned the word 对手价 into its price, the ask of 3851, without
        // adding a tick. Now the box holds a number and moves by one tick, to 3850.
        Spin(d, IDC_TERM_ORDER_SPIN, false);
        EXPECT_EQ(TextOf(d, IDC_TERM_ORDER_PRICE), "3850");

        // Escape does not close the dialog.
        CTestHooks::TypeKey(VK_ESCAPE);
        EXPECT_TRUE(d.IsWindowVisible());

        // Another contract: its quote replaces the first.
        const int firstQuote = dialog.GetQuoteRequestId();
        auto* picker = Item(d, IDC_TERM_CONTRACT);
        CComboBox* combo = static_cast<CComboBox*>(picker);
        // The entry is looked up by its text, so the test does not depend on the order of the
        // list; -1 stands for not found and stops the test before anything is chosen.
        int ng = -1;
        for (int i = 0; i < combo->GetCount(); ++i) {
            std::string text;
            combo->GetLBText(i, text);
            if (text == "NG2701")
                ng = i;
        }
        ASSERT_GE(ng, 0);
        CTestHooks::ChooseItem(picker, ng);
        EXPECT_EQ(dialog.GetStock().GetCode(), "NG01");
        EXPECT_NE(dialog.GetQuoteRequestId(), firstQuote);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Sent("CondInsert").empty());
}

TEST_F(OrderTermDlgTest, AmendmentWithoutACacheSendsCondAmendAndARefusalKeepsTheDialogOpen)
{
    COrderTermDlg dialog;
    dialog.m_account = futuresAccount;
    dialog.m_contractCode = "CL2701";
    // An id known neither to a cache nor to the server. Without a held record the dialog still
    // opens, in the full layout and with the contract open to choice.
    dialog.m_condId = "C9";
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(WaitForContract(d));
        EXPECT_EQ(dialog.GetLayout(), COrderTermDlg::eOpening);
        EXPECT_EQ(TextOf(d, IDC_TERM_ADVANCED), "简化");
        EXPECT_TRUE(Item(d, IDC_TERM_CONTRACT)->IsWindowEnabled());
        // Ten above the last price of 3850: high enough for >= and too near for the question, so
        // OK sends straight away.
        SetTextOf(d, IDC_TERM_PRICE_EDIT, "3860");
        ClickOn(d, IDOK);
        // The box comes with the server's answer and not inside the click, so it has to be waited
        // for.
        ASSERT_TRUE(RunUntil([&] { return !CTestHooks::MessageBoxes().empty(); }));
        EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "条件单不存在：C9");
        EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "提示");
        EXPECT_TRUE(d.IsWindowVisible()) << "a refused order is not saved";
        EXPECT_TRUE(Item(d, IDOK)->IsWindowEnabled()) << "and may be sent again";
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const auto sent = Sent("CondAmend");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("\"cond_id\":\"C9\",\"contract_no\":\"CL01\""), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[0].body.find("\"cond1\":1,\"cond2\":1,\"cond3\":\"3860\""), std::string::npos);
}

TEST_F(OrderTermDlgTest, SecondOkBeforeTheAnswerSendsNothing)
{
    COrderTermDlg dialog;
    NewOrder(dialog);
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(WaitForContract(d));
        SetTextOf(d, IDC_TERM_PRICE_EDIT, "3860");
        const size_t answers = COrderLog::Answers().size();
        ClickOn(d, IDOK);
        // The button is off from the first press until the answer. The test of the refused
        // amendment checks that it comes on again.
        EXPECT_FALSE(Item(d, IDOK)->IsWindowEnabled());
        ClickOn(d, IDOK);
        // A disabled button swallows a click, but a command sent to the dialog itself still
        // reaches the handler. This one therefore tests that the handler refuses on its own while
        // a request is under way.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); // Enter
        ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() > answers; }));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Sent("CondInsert").size(), 1u);
}

TEST_F(OrderTermDlgTest, AmendmentsAreFilledFromTheCache)
{
    // A time condition (CondType 1): sell, closing, 3 lots at 最新价, to fire at 09:30:15. Commodity
    // and Contract are joined for display, giving CL2701.
    const std::string row =
        "{\"CondId\":\"41\",\"Name\":\"美原油2701\",\"Commodity\":\"CL\",\"Contract\":\"2701\",\"Direct\":\"S\","
        "\"Offset\":\"C\",\"OrderType\":\"最新价\",\"OrderVol\":\"3\",\"InsertTime\":\"2026-12-17 09:00:00\","
        "\"TriggerTime\":\"\",\"CondState\":\"0\",\"CondType\":\"1\",\"CondTime\":\"09:30:15\",\"Remark\":\"\","
        "\"StopPrice\":\"0\",\"ProfitPrice\":\"0\",\"FloatPrice\":\"0\",\"TimeInForce\":\"1\"}";
    // A price condition (CondType 0). CondPriceType 3 and CondCondition 2 count from 1 and select
    // the third source, 卖一价, and the second comparison, <=.
    const std::string price =
        "{\"CondId\":\"42\",\"Name\":\"美原油2701\",\"Commodity\":\"CL\",\"Contract\":\"2701\",\"Direct\":\"B\","
        "\"Offset\":\"O\",\"OrderType\":\"3860\",\"OrderVol\":\"2\",\"InsertTime\":\"2026-12-17 09:00:01\","
        "\"TriggerTime\":\"\",\"CondState\":\"0\",\"CondType\":\"0\",\"CondPriceType\":\"3\",\"CondCondition\":\"2\","
        "\"CondPrice\":\"3870\",\"Remark\":\"\",\"StopPrice\":\"5\",\"ProfitPrice\":\"0\",\"FloatPrice\":\"2\","
        "\"TimeInForce\":\"0\"}";
    // Loaded before the dialogs open, since they look their condition up by id alone: no contract
    // is given to them.
    ASSERT_TRUE(FreshCache()->LoadConditions(ListAnswer({row, price})));

    COrderTermDlg timed;
    timed.m_account = futuresAccount;
    timed.m_condId = "41";
    // There is no wait for the contract here: the fields come from the held record and are
    // expected as soon as the dialog is open.
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        EXPECT_EQ(timed.GetLayout(), COrderTermDlg::eClosing);
        EXPECT_FALSE(Item(d, IDC_TERM_CONTRACT)->IsWindowEnabled());
        EXPECT_EQ(TextOf(d, IDC_TERM_SUMMARY), "CL2701，价格 最新价，数量 3");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_TERM_TIME_COND), UINT(BST_CHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_TERM_SELL), UINT(BST_CHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_TERM_CLOSE), UINT(BST_CHECKED));
        SYSTEMTIME st{};
        Item(d, IDC_TERM_TIME)->SendMessage(DTM_GETSYSTEMTIME, 0, LPARAM(&st));
        // Packs the time into one number: 9 * 10000 + 30 * 100 + 15 = 93015.
        EXPECT_EQ(st.wHour * 10000 + st.wMinute * 100 + st.wSecond, 93015);
        EXPECT_EQ(TextOf(d, IDC_TERM_VALID), "永久");
        EXPECT_EQ(TextOf(d, IDC_TERM_ORDER_PRICE), "最新价");
        EXPECT_EQ(TextOf(d, IDC_TERM_QTY), "3");
        // Back to simple and out again: the held order's offset comes back.
        ClickOn(d, IDC_TERM_ADVANCED);
        // Pressed in the simple layout, where it changes the radio and not the layout. Opening the
        // full layout again has to undo it.
        ClickOn(d, IDC_TERM_OPEN);
        ClickOn(d, IDC_TERM_ADVANCED);
        EXPECT_EQ(timed.GetLayout(), COrderTermDlg::eClosing);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_TERM_CLOSE), UINT(BST_CHECKED));
    });
    EXPECT_EQ(timed.DoModal(), IDCANCEL);

    COrderTermDlg priced;
    priced.m_account = futuresAccount;
    priced.m_condId = "42";
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        EXPECT_EQ(priced.GetLayout(), COrderTermDlg::eOpening);
        EXPECT_EQ(TextOf(d, IDC_TERM_SOURCE), "卖一价");
        EXPECT_EQ(TextOf(d, IDC_TERM_COMPARE), "<=");
        EXPECT_EQ(TextOf(d, IDC_TERM_PRICE_EDIT), "3870");
        EXPECT_EQ(TextOf(d, IDC_TERM_STOP), "5");
        EXPECT_EQ(TextOf(d, IDC_TERM_FLOAT), "2");
        // A held distance of 0 is shown as an empty edit, while 5 and 2 appear as numbers.
        EXPECT_EQ(TextOf(d, IDC_TERM_PROFIT), "");
        EXPECT_EQ(TextOf(d, IDC_TERM_VALID), "当日");
    });
    EXPECT_EQ(priced.DoModal(), IDCANCEL);
}

} // namespace

// The order price is one of the box's words or a price: any other text
// is refused naming the field, and nothing is sent; a price is sent
// without the blanks around it.
TEST_F(OrderTermDlgTest, AnOrderPriceThatIsNoPriceIsRefusedAndNothingIsSent)
{
    struct Case {
        const char* typed;
        const char* sent; // nullptr: refused
    };
    // A number must be the whole text and above 0. The words count only when exact, so 对手价x is
    // refused like 12abc. " 3850.5 " is accepted and sent as 3850.5.
    const Case cases[] = {
        {"12abc", nullptr}, {"1e3", nullptr}, {"-5", nullptr}, {" 3850x", nullptr}, {"0", nullptr},
        {"对手价x", nullptr}, {"", nullptr},   {"市价", "市价"},   {" 3850.5 ", "3850.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CTestHooks::Reset();
        // The list of sent requests outlives the Reset above, so each round measures from its own
        // starting count.
        const size_t before = Sent("CondInsert").size();
        COrderTermDlg dialog;
        NewOrder(dialog);
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
            ASSERT_TRUE(WaitForContract(d));
            ClickOn(d, IDC_TERM_ADVANCED);
            SetTextOf(d, IDC_TERM_PRICE_EDIT, "3850");
            SetTextOf(d, IDC_TERM_ORDER_PRICE, c.typed);
            const size_t answers = COrderLog::Answers().size();
            ClickOn(d, IDOK);
            if (!c.sent) {
                EXPECT_EQ(LastBox(), kBadOrderPrice);
                CWnd* focus = CWnd::GetFocus();
                CWnd* box = Item(d, IDC_TERM_ORDER_PRICE);
                // The focus may sit on the box itself or on the edit inside it, whose parent is
                // the box; either one counts.
                EXPECT_TRUE(focus && (focus == box || ::GetParent(focus->GetSafeHwnd()) == box->GetSafeHwnd()));
                // Leaves the dialog open, so DoModal returns the queued IDCANCEL. Waiting here
                // would be in vain, as nothing was sent.
                return;
            }
            ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() > answers; }));
        });
        EXPECT_EQ(dialog.DoModal(), c.sent ? IDOK : IDCANCEL);
        const auto sent = Sent("CondInsert");
        if (!c.sent) {
            EXPECT_EQ(sent.size(), before);
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1);
        // The closing quote is part of the search, so a price sent with a trailing blank would not
        // match.
        EXPECT_NE(sent.back().body.find(std::string("\"order_price\":\"") + c.sent + "\""), std::string::npos)
            << sent.back().body;
    }
}

// A condition, new or amended, is read whole before its question: whatever
// reaches the dialog while the question is open (the fields typed, another
// contract chosen, the quote moved), 确定 sends the condition asked about,
// byte for byte the body of the undisturbed one.
TEST_F(OrderTermDlgTest, TheConditionAskedAboutIsTheOneSentWhateverChangesWhileTheQuestionIsOpen)
{
    // The empty id makes a new order. C9 makes an amendment that the server refuses, which does
    // not matter here: the body sent is what is compared.
    for (const char* amended : {"", "C9"}) {
        const std::string word = *amended ? "CondAmend" : "CondInsert";
        // The undisturbed round has to come first, since its body is the one the disturbed round
        // is compared with.
        for (const bool disturb : {false, true}) {
            SCOPED_TRACE(word + (disturb ? " disturbed" : " control"));
            CTestHooks::Reset();
            COrderTermDlg dialog;
            NewOrder(dialog);
            dialog.m_condId = amended;
            std::string question;
            CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
                ASSERT_TRUE(WaitForContract(d));
                // An amendment opens in the full layout already; the same click would fold it into
                // the simple one.
                if (!*amended)
                    ClickOn(d, IDC_TERM_ADVANCED);
                // 3950 is 100 above the last price, the nearest trigger that raises the question
                // for a buy.
                SetTextOf(d, IDC_TERM_PRICE_EDIT, "3950");
                SetTextOf(d, IDC_TERM_ORDER_PRICE, "3951");
                SetTextOf(d, IDC_TERM_QTY, "2");
                SetTextOf(d, IDC_TERM_STOP, "5");
                // The callback runs while the question is on screen and before IDOK is handed
                // back. Whatever it changes lies between reading the fields and sending.
                CTestHooks::QueueMessageBoxAnswer(IDOK, [&] {
                    question = LastBox();
                    if (!disturb)
                        return;
                    SetTextOf(d, IDC_TERM_PRICE_EDIT, "4100");
                    // Neither this text nor the x put in the stop below would pass the checks.
                    // Fields read again after the question would lead to a refusal or another
                    // body.
                    SetTextOf(d, IDC_TERM_ORDER_PRICE, "12abc");
                    SetTextOf(d, IDC_TERM_QTY, "9");
                    SetTextOf(d, IDC_TERM_STOP, "x");
                    ClickOn(d, IDC_TERM_SELL);
                    ClickOn(d, IDC_TERM_CLOSE);
                    SetQuote("CL01", 3000, 2999, 3001, 1);
                    auto* picker = static_cast<CComboBox*>(Item(d, IDC_TERM_CONTRACT));
                    for (int i = 0; i < picker->GetCount(); ++i) {
                        std::string text;
                        picker->GetLBText(i, text);
                        if (text == "NG2701")
                            CTestHooks::ChooseItem(picker, i);
                    }
                });
                const size_t answers = COrderLog::Answers().size();
                ClickOn(d, IDOK);
                ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() > answers; }));
            });
            // The result differs by round and is not checked: an accepted insert ends with IDOK,
            // while the refused amendment stays open and returns the queued code.
            dialog.DoModal();
            // Undoes the move to 3000 made during the question, so that the next round starts from
            // the same quote.
            SetQuote("CL01", 3850, 3849, 3851, 1);
            EXPECT_EQ(question, "条件价高于最新价，是否确定条件设置买入。");
            const auto sent = Sent(word);
            // The control round has sent one request and the disturbed round adds a second, also
            // across the Reset between them.
            ASSERT_EQ(sent.size(), disturb ? 2u : 1u);
            if (disturb)
                EXPECT_EQ(sent[1].body, sent[0].body);
            for (const char* part : {"\"contract_no\":\"CL01\"", "\"order_side\":\"B\"", "\"order_offset\":\"O\"",
                                     "\"order_price\":\"3951\"", "\"order_qty\":2,", "\"cond3\":\"3950\"",
                                     "\"stop_price\":5,"})
                EXPECT_NE(sent.back().body.find(part), std::string::npos) << part << " in " << sent.back().body;
        }
    }
}

// A condition that fires while its 修改 dialog is open is not armed again.
// Once the cache has heard, 确定 sends nothing, says so and ends the
// dialog; before it has, the amend goes and the server refuses it, as its
// state change refuses all but a delete of a fired condition. Either way the
// condition stays fired (armed again, it fired a second order).
TEST_F(OrderTermDlgTest, AConditionThatFiresUnderItsDialogIsNotArmedAgain)
{
    auto moveTo = [&](float last) { MoveServerQuote("CL01", last, 1); };
    // Asks the server for its conditions and loads the answer into the cache. The dialog learns of
    // a firing only through this call, which makes it the switch between the two rounds.
    auto readConditions = [&] {
        auto* query = new CQueryCondRequest;
        query->m_account = futuresAccount;
        ASSERT_TRUE(Commit(query));
        ASSERT_TRUE(FreshCache()->LoadConditions(futuresAccount.GetData("futures_cond")));
    };
    // Returns a copy of the list. Called after readConditions, which fills the cache looked up
    // here.
    auto conditions = [&] {
        std::vector<TCondRecord> held;
        CHalvaneCache::Find(CHalvaneCache::GetCacheList(), futuresAccount)->GetConditionList(held);
        return held;
    };
    for (const bool cacheHears : {true, false}) {
        SCOPED_TRACE(cacheHears ? "the cache heard it fire" : "the cache has not heard yet");
        CTestHooks::Reset();
        // Well below the trigger of 3860. The first round leaves the price at 3861, where the
        // condition of the second would be met as soon as it is inserted.
        moveTo(70);
        // Buy 2 at 3861 once the last price reaches 3860.
        auto* insert = new CAddConditionRequest;
        insert->m_account = futuresAccount;
        insert->contract_no = "CL01";
        insert->order_side = "B";
        insert->order_offset = "O";
        insert->order_price = "3861";
        insert->order_qty = "2";
        insert->cond1 = "1";
        insert->cond2 = "1";
        insert->cond3 = "3860";
        insert->order_mode = "1";
        ASSERT_TRUE(Commit(insert));
        ASSERT_EQ(window.answers.back().errNo, 0) << window.answers.back().message;
        readConditions();
        // The condition just inserted is the last of the list; in the second round the fired one
        // of the first is still held as well.
        const std::string id = conditions().back().Id;
        ASSERT_EQ(conditions().back().State, "0");

        COrderTermDlg dialog;
        dialog.m_account = futuresAccount;
        dialog.m_condId = id;
        const size_t amends = Sent("CondAmend").size();
        // IDABORT is queued because the dialog itself ends with IDCANCEL when the cache has heard.
        // With the same code for both, a closed dialog could not be told from an open one.
        CTestHooks::QueueModalAnswer(IDABORT, [&](CDialog& d) {
            ASSERT_TRUE(WaitForContract(d));
            EXPECT_EQ(TextOf(d, IDC_TERM_PRICE_EDIT), "3860");
            // 3861 meets the condition of at least 3860, so it fires on the server while the
            // dialog still shows it as waiting.
            moveTo(3861);
            if (cacheHears)
                readConditions();
            const size_t boxes = CTestHooks::MessageBoxes().size();
            ClickOn(d, IDOK);
            ASSERT_TRUE(RunUntil([&] { return CTestHooks::MessageBoxes().size() > boxes; }));
        });
        if (cacheHears) {
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
            EXPECT_EQ(LastBox(), "条件单" + id + "已触发，未修改");
            EXPECT_EQ(Sent("CondAmend").size(), amends);
        } else {
            EXPECT_EQ(dialog.DoModal(), IDABORT) << "the refusal keeps the dialog open";
            EXPECT_EQ(LastBox(), "条件单已触发：" + id);
        }
        // Read again in both rounds: where the cache had not heard, it still holds the state from
        // before the firing.
        readConditions();
        std::vector<TCondRecord> held = conditions();
        // State 0 is waiting and 1 is fired. The id is searched for because other conditions may
        // be in the list.
        const auto fired = std::find_if(held.begin(), held.end(), [&](const TCondRecord& c) { return c.Id == id; });
        ASSERT_NE(fired, held.end());
        EXPECT_EQ(fired->State, "1");
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(server.Errors().empty()) << server.Errors().front();
}
