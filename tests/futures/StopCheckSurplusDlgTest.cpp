#include "tests/futures/CondWindowsFixture.h"
#include "trade/futures/AddStopProfitRequest.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/OrderLog.h"
#include "trade/futures/QueryLossRequest.h"
#include "trade/futures/condition/CondTemplates.h"
#include "trade/futures/condition/StopCheckSurplusDlg.h"

#include "engine/TradeComm.h"
#include "engine/TradeServer.h"

#include <algorithm>

using namespace futures;
using Dlg = CStopCheckSurplusDlg;

namespace {

class StopCheckSurplusDlgTest : public CondWindowsFixture {
protected:
    void SetUp() override
    {
        CondWindowsFixture::SetUp();
        SetQuote("CL01", 100, 99, 101, 1);
    }

    void Open(Dlg& dialog, const char* direction, const char* quantity)
    {
        dialog.m_account = futuresAccount;
        dialog.m_contractCode = "CL2701";
        dialog.m_direction = direction;
        dialog.m_quantity = quantity;
    }

    // Types a cell's text the way the list's editor writes it back.
    static void EditTo(Dlg& dialog, int row, int column, const std::string& text)
    {
        CWnd* editor = dialog.List().EditCell(row, column, LvCellEditor::Spin);
        ASSERT_NE(editor, nullptr);
        editor->SetWindowText(text);
        dialog.List().EndCellEdit(TRUE);
    }
    // One press of the spin of an open cell editor; the editor's text after.
    static std::string SpinCell(Dlg& dialog, int row, int column, bool up)
    {
        CWnd* editor = dialog.List().EditCell(row, column, LvCellEditor::Spin);
        if (!editor)
            return "<no editor>";
        NMUPDOWN nm;
        nm.iDelta = up ? -1 : 1;
        dialog.SendMessage(CSortListCtrl::kSpinMessage, WPARAM(editor->GetSafeHwnd()), LPARAM(&nm));
        std::string text;
        editor->GetWindowText(text);
        dialog.List().EndCellEdit(TRUE);
        return text;
    }
    static std::vector<std::string> Row(Dlg& dialog, int row)
    {
        std::vector<std::string> cells;
        for (int column = Dlg::eQuantity; column < Dlg::eColumnCount; ++column)
            cells.push_back(dialog.List().GetItemText(row, column));
        return cells;
    }
    std::string LastBox() const
    {
        const auto& boxes = CTestHooks::MessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
};

TEST(StopCheckSurplusQuoteCode, DropsTheYearDigitsAndLeavesShortCodesAlone)
{
    const std::pair<const char*, const char*> cases[] = {
        {"CL1906", "CL06"}, {"MDAX2703", "MDAX03"}, {"C2701", "C01"}, {"ABCD", "CD"}, {"ABC", "ABC"}, {"", ""}};
    for (const auto& [code, quote] : cases)
        EXPECT_EQ(Dlg::QuoteCode(code), quote) << code;
}

TEST_F(StopCheckSurplusDlgTest, PricesAreCheckedAgainstTheLastPriceAndReserveTheirRow)
{
    struct Case {
        const char* direction;
        int column;
        const char* price;
        const char* box; // the refusal, or "" when taken
    } const cases[] = {
        {"买", Dlg::eStop, "100", "止损价不能高于最新价"},   {"买", Dlg::eStop, "99", ""},
        {"买", Dlg::eProfit, "100", "止盈价不能低于最新价"}, {"买", Dlg::eProfit, "101", ""},
        {"卖", Dlg::eStop, "100", "止损价不能低于最新价"},   {"卖", Dlg::eStop, "101", ""},
        {"卖", Dlg::eProfit, "100", "止盈价不能高于最新价"}, {"卖", Dlg::eProfit, "99", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + std::to_string(c.column) + " " + c.price);
        Dlg dialog;
        Open(dialog, c.direction, "5");
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_STOP_TITLE),
                      std::string("为 CL2701 （") + (std::string(c.direction) == "买" ? "买入" : "卖出") +
                          ",投机）设置止损止盈。");
            ASSERT_EQ(dialog.List().GetItemCount(), 1);
            EXPECT_EQ(Row(dialog, 0), (std::vector<std::string>{"5", "", "", "", "当日", "", ""}));
            const size_t boxes = CTestHooks::MessageBoxes().size();
            EditTo(dialog, 0, c.column, c.price);
            if (*c.box) {
                ASSERT_EQ(CTestHooks::MessageBoxes().size(), boxes + 1);
                EXPECT_EQ(LastBox(), c.box);
                EXPECT_EQ(dialog.List().GetItemText(0, c.column), "") << "emptied";
                EXPECT_EQ(dialog.List().GetItemText(0, Dlg::eReserved), "");
                EXPECT_EQ(dialog.Remaining(), 5);
            } else {
                EXPECT_EQ(CTestHooks::MessageBoxes().size(), boxes);
                EXPECT_EQ(dialog.List().GetItemText(0, c.column), c.price);
                EXPECT_EQ(dialog.List().GetItemText(0, Dlg::eReserved), "5");
                EXPECT_EQ(dialog.Remaining(), 0);
                // Set again: the reservation is not counted twice.
                EditTo(dialog, 0, c.column, c.price);
                EXPECT_EQ(dialog.Remaining(), 0);
                // Both prices gone: the row reserves nothing.
                EditTo(dialog, 0, c.column, "");
                EXPECT_EQ(dialog.Remaining(), 5);
            }
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(Sent("LossInsert").empty());
}

TEST_F(StopCheckSurplusDlgTest, QuantityModesRebuildTheRowsAndSpinsStepByTicks)
{
    Dlg dialog;
    Open(dialog, "买", "3");
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ClickOn(d, IDC_STOP_ONE);
        ASSERT_EQ(dialog.List().GetItemCount(), 3);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(dialog.List().GetItemText(row, Dlg::eQuantity), "1");

        // A row with only a floating stop is neither sent nor kept.
        EditTo(dialog, 0, Dlg::eStop, "95");
        EditTo(dialog, 1, Dlg::eFloat, "3");
        ClickOn(d, IDC_STOP_AUTO);
        ASSERT_EQ(dialog.List().GetItemCount(), 2);
        EXPECT_EQ(Row(dialog, 0), (std::vector<std::string>{"1", "95", "", "", "当日", "", "1"}));
        EXPECT_EQ(Row(dialog, 1), (std::vector<std::string>{"2", "", "", "", "当日", "", ""}));

        // Price spins: empty takes the last price (a floating stop one tick),
        // then a tick each way, never below 0.
        EXPECT_EQ(SpinCell(dialog, 1, Dlg::eStop, true), "100");
        EXPECT_EQ(dialog.List().GetItemText(1, Dlg::eStop), "") << "a stop at the last price is refused";
        EditTo(dialog, 1, Dlg::eProfit, "101");
        EXPECT_EQ(SpinCell(dialog, 1, Dlg::eProfit, true), "102");
        EXPECT_EQ(SpinCell(dialog, 1, Dlg::eProfit, false), "101");
        EditTo(dialog, 1, Dlg::eProfit, "");
        EXPECT_EQ(SpinCell(dialog, 1, Dlg::eFloat, false), "1");
        EXPECT_EQ(SpinCell(dialog, 1, Dlg::eFloat, false), "0");
        EXPECT_EQ(SpinCell(dialog, 1, Dlg::eFloat, false), "0");
        // Quantity spin: up only within what is left, down to 0.
        EXPECT_EQ(dialog.Remaining(), 2);
        EXPECT_EQ(SpinCell(dialog, 0, Dlg::eQuantity, true), "2");
        EXPECT_EQ(SpinCell(dialog, 0, Dlg::eQuantity, true), "3");
        EXPECT_EQ(SpinCell(dialog, 0, Dlg::eQuantity, true), "3");
        EXPECT_EQ(dialog.Remaining(), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(StopCheckSurplusDlgTest, SaveSendsTheRowsOneAtATimeThenListsWhatWasRefused)
{
    // The second insert is refused; the chain still runs to its end.
    server.QueueAnswer("LossInsert", "{\"errno\":0,\"message\":\"\",\"body\":{\"loss_id\":\"501\"}}");
    server.QueueAnswer("LossInsert", "{\"errno\":3,\"message\":\"超出持仓\",\"body\":null}");
    server.QueueAnswer("LossInsert", "{\"errno\":0,\"message\":\"\",\"body\":{\"loss_id\":\"503\"}}");
    Dlg dialog;
    Open(dialog, "卖", "3");
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ClickOn(d, IDC_STOP_ONE);
        ASSERT_EQ(dialog.List().GetItemCount(), 3);
        EditTo(dialog, 0, Dlg::eStop, "105");
        EditTo(dialog, 1, Dlg::eProfit, "90");
        EditTo(dialog, 2, Dlg::eStop, "106.5");
        EditTo(dialog, 2, Dlg::eFloat, "2");
        EditTo(dialog, 2, Dlg::eProfit, "80");
        const size_t boxes = CTestHooks::MessageBoxes().size();
        ClickOn(d, IDOK);
        EXPECT_FALSE(Item(d, IDOK)->IsWindowEnabled()) << "while the chain runs";
        ASSERT_TRUE(RunUntil([&] { return CTestHooks::MessageBoxes().size() > boxes; }));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const auto sent = Sent("LossInsert");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[0].body.find("\"contract_no\":\"CL01\",\"order_mode\":\"0\",\"order_side\":\"S\",\"order_qty\":1,"
                                "\"stop_price\":\"105\",\"profit_price\":\"\",\"float_price\":\"\""),
              std::string::npos)
        << sent[0].body;
    EXPECT_NE(sent[2].body.find("\"stop_price\":\"106.5\",\"profit_price\":\"80\",\"float_price\":\"2\""),
              std::string::npos)
        << sent[2].body;
    ASSERT_FALSE(CTestHooks::MessageBoxes().empty());
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "以下止损止盈设置未成功：\r\nCL01 卖 1手 止损价 浮动止损 止盈价90：超出持仓");
}

TEST_F(StopCheckSurplusDlgTest, NothingToSendClosesAtOnceAndABadPriceStopsTheSave)
{
    Dlg dialog;
    Open(dialog, "买", "2");
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        EditTo(dialog, 0, Dlg::eStop, "98");
        SetQuote("CL01", 97, 96, 98, 1); // the market fell below the stop
        ClickOn(d, IDOK);
        EXPECT_EQ(LastBox(), "止损价不能高于最新价");
        EXPECT_TRUE(Item(d, IDOK)->IsWindowEnabled());
        EXPECT_TRUE(d.IsWindowVisible());
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    Dlg empty;
    Open(empty, "买", "2");
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) { ClickOn(d, IDOK); });
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_TRUE(Sent("LossInsert").empty());
}

// Without a link every insert is answered inside its commit, as one that
// never went: the save still goes through its rows and ends with the
// refusals.
TEST_F(StopCheckSurplusDlgTest, AnswersThatComeInsideTheCommitEndTheSave)
{
    server.SendLinkDrop(802);
    ASSERT_TRUE(RunUntil([&] {
        return !CTradeComm::GetInstance()->IsLogined(futuresAccount);
    }));
    Dlg dialog;
    Open(dialog, "卖", "2");
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ClickOn(d, IDC_STOP_ONE);
        ASSERT_EQ(dialog.List().GetItemCount(), 2);
        EditTo(dialog, 0, Dlg::eStop, "105");
        EditTo(dialog, 1, Dlg::eProfit, "90");
        ClickOn(d, IDOK);
        ASSERT_TRUE(RunUntil([&] { return LastBox().rfind("以下止损止盈设置未成功：", 0) == 0; }));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(LastBox(), "以下止损止盈设置未成功：\r\n连接中断，委托未发出：CL01 卖 1手 止损价105 浮动止损 止盈价\r\n"
                         "连接中断，委托未发出：CL01 卖 1手 止损价 浮动止损 止盈价90");
}

// The position's active stop-loss orders on the server, read into the cache
// as the view's start-up queries do.
class StopCheckSurplusCacheTest : public StopCheckSurplusDlgTest {
protected:
    // Places a stop-loss order on the server.
    void Place(const char* contract, const char* side, const char* quantity, const char* stop,
                      const char* profit)
    {
        auto* insert = new CAddStopProfitRequest;
        insert->AddRef();
        insert->m_account = futuresAccount;
        insert->contract_no = contract;
        insert->order_side = side;
        insert->order_qty = quantity;
        insert->order_mode = "1";
        insert->stop_price = stop;
        insert->profit_price = profit;
        EXPECT_TRUE(Commit(insert));
        EXPECT_EQ(insert->m_errno, 0) << insert->m_message;
        insert->Release();
    }
    // The long CL position's two stop-loss orders: 2 lots at 95, 1 lot at
    // 90 with a take-profit at 110.
    void PlaceThePositionsStops()
    {
        Place("CL01", "B", "2", "95", "");
        Place("CL01", "B", "1", "90", "110");
    }
    void ReadStops()
    {
        auto* query = new CQueryLossRequest;
        query->m_account = futuresAccount;
        ASSERT_TRUE(Commit(query));
        ASSERT_TRUE(FreshCache()->LoadStopLosses(futuresAccount.GetData("futures_loss")));
    }
};

TEST_F(StopCheckSurplusCacheTest, ListedOrdersAreAmendedOrDeletedAndTheRestInserted)
{
    PlaceThePositionsStops();
    Place("CL01", "S", "1", "105", "");  // the other direction
    Place("NG01", "B", "1", "3", "");    // another contract
    ReadStops();

    Dlg dialog;
    Open(dialog, "买", "5");
    std::vector<std::string> ids;
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_EQ(dialog.List().GetItemCount(), 3);
        EXPECT_EQ(Row(dialog, 0)[0], "2");
        EXPECT_EQ(Row(dialog, 0)[1], "95");
        EXPECT_EQ(Row(dialog, 0)[4], "永久");
        EXPECT_EQ(Row(dialog, 0)[6], "2") << "a listed order reserves its lots";
        EXPECT_EQ(Row(dialog, 1)[0], "1");
        EXPECT_EQ(Row(dialog, 2), (std::vector<std::string>{"2", "", "", "", "当日", "", ""}));
        EXPECT_EQ(dialog.Remaining(), 2);
        for (int row = 0; row < 2; ++row)
            ids.push_back(dialog.List().GetItemText(row, Dlg::eId));

        // A stop set twice on a listed row: the lots stay reserved once.
        EditTo(dialog, 0, Dlg::eStop, "96");
        EditTo(dialog, 0, Dlg::eStop, "97");
        EXPECT_EQ(dialog.Remaining(), 2);
        // The second listed order loses its prices; the new row gets one.
        EditTo(dialog, 1, Dlg::eStop, "");
        EditTo(dialog, 1, Dlg::eProfit, "");
        EXPECT_EQ(dialog.Remaining(), 3);
        EditTo(dialog, 2, Dlg::eProfit, "120");
        const size_t answers = COrderLog::Answers().size();
        ClickOn(d, IDOK);
        ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() >= answers + 3; }));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // One at a time, in the order of the rows, then the removed order.
    std::vector<std::string> words;
    for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
        if (r.word.rfind("Loss", 0) == 0 && r.word != "Loss")
            words.push_back(r.word);
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(words.end() - 3, words.end()),
              (std::vector<std::string>{"LossAmend", "LossInsert", "LossUpdate"}));
    EXPECT_NE(Sent("LossAmend").back().body.find("\"stop_price\":\"97\""), std::string::npos);
    EXPECT_NE(Sent("LossAmend").back().body.find("\"loss_id\":\"" + ids[0] + "\""), std::string::npos);
    EXPECT_NE(Sent("LossUpdate").back().body.find("\"loss_id\":\"" + ids[1] + "\",\"loss_state\":2"),
              std::string::npos);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty()) << CTestHooks::MessageBoxes().back().text;
}

// 取消 while 保存 is sending: the dialog goes, its batch does not. Every
// amend, insert and delete it confirmed goes out once, in order, and the
// refusal heard after the dialog went reaches the account's keeper, naming
// the stop-loss it was for.
TEST_F(StopCheckSurplusCacheTest, CancelWhileSavingSendsTheWholeBatchAndTheRefusalStillReachesTheTrader)
{
    PlaceThePositionsStops();
    ReadStops();
    struct Keeper : CRequestDelegate {
        void OnResponse(CRequest* request) override
        {
            auto* answer = static_cast<CTradeRequest*>(request);
            std::string caption, text;
            if (answer->AnswerBox(caption, text, true))
                told.push_back(caption + "|" + text);
        }
        std::vector<std::string> told;
    } keeper;
    CTradeComm::GetInstance()->FindServer(futuresAccount)->SetKeeper(&keeper);
    const size_t before = server.ReceivedOf(peers::TestTradeServer::Kind::Request).size();
    server.QueueAnswer("LossInsert", "{\"errno\":3,\"message\":\"超出持仓\",\"body\":null}");
    server.SetHoldAnswers(true);
    {
        Dlg dialog;
        Open(dialog, "买", "5");
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
            EditTo(dialog, 0, Dlg::eStop, "97");  // amend the first
            EditTo(dialog, 1, Dlg::eStop, "");    // delete the second
            EditTo(dialog, 1, Dlg::eProfit, "");
            EditTo(dialog, 2, Dlg::eProfit, "120"); // insert
            ClickOn(d, IDOK);
            // The first is on the wire, unanswered, when the trader cancels.
            ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    server.SetHoldAnswers(false);
    while (server.ReleaseAnswer()) {
    }
    ASSERT_TRUE(RunUntil([&] { return !keeper.told.empty(); }));
    RunUntil([] { return false; }, 200);
    std::vector<std::string> words;
    const auto received = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
    for (size_t i = before; i < received.size(); ++i)
        if (received[i].word.rfind("Loss", 0) == 0 && received[i].word != "Loss")
            words.push_back(received[i].word);
    EXPECT_EQ(words, (std::vector<std::string>{"LossAmend", "LossInsert", "LossUpdate"}));
    EXPECT_EQ(keeper.told,
              (std::vector<std::string>{"委托提示|CL01 买 2手 止损价 浮动止损 止盈价120\r\n超出持仓"}));
    CTradeComm::GetInstance()->FindServer(futuresAccount)->SetKeeper(nullptr);
}

TEST_F(StopCheckSurplusCacheTest, DeleteAllThenSaveDeletesEveryActiveOrder)
{
    Place("CL01", "B", "2", "95", "");
    Place("CL01", "B", "1", "", "110");
    ReadStops();
    Dlg dialog;
    Open(dialog, "买", "3");
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_EQ(dialog.List().GetItemCount(), 2);
        EXPECT_EQ(dialog.Remaining(), 0);
        CTestHooks::QueueMessageBoxAnswer(IDYES);
        ClickOn(d, IDC_STOP_DELETE_ALL);
        EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "删除所有的止损止盈设置？");
        EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "确认");
        ASSERT_EQ(dialog.List().GetItemCount(), 1);
        EXPECT_EQ(Row(dialog, 0), (std::vector<std::string>{"3", "", "", "", "当日", "", ""}));
        EXPECT_EQ(dialog.Remaining(), 3);
        const size_t answers = COrderLog::Answers().size();
        ClickOn(d, IDOK);
        ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() >= answers + 2; }));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Sent("LossUpdate").size(), 2u);
    // The server holds none of the position's any more.
    ReadStops();
    std::vector<TCondRecord> left;
    CHalvaneCache::Find(CHalvaneCache::GetCacheList(), futuresAccount)->GetStopLossList(left);
    EXPECT_TRUE(left.empty());
}

TEST_F(StopCheckSurplusCacheTest, OnlyThePositionsActiveOrdersAreListed)
{
    auto stop = [](const char* id, const char* commodity, const char* direct, const char* volume,
                   const char* state) {
        return std::string("{\"LossId\":\"") + id + "\",\"Name\":\"\",\"Commodity\":\"" + commodity +
               "\",\"Contract\":\"2701\",\"Direct\":\"" + direct + "\",\"LossVol\":\"" + volume +
               "\",\"InsertTime\":\"2026-12-17 09:00:00\",\"TriggerTime\":\"\",\"LossState\":\"" + state +
               "\",\"Remark\":\"\",\"StopPrice\":\"95\",\"ProfitPrice\":\"0\",\"FloatPrice\":\"0.00001\","
               "\"TimeInForce\":\"0\",\"OrderType1\":\"0\",\"OrderType2\":\"0\"}";
    };
    // 62 triggered and 66 deleted are done; 65 amended still guards its lot.
    ASSERT_TRUE(FreshCache()->LoadStopLosses(ListAnswer({stop("61", "CL", "B", "2", "0"), stop("62", "CL", "B", "1", "1"),
                                                         stop("63", "CL", "S", "1", "0"), stop("64", "NG", "B", "1", "0"),
                                                         stop("65", "CL", "B", "1", "3"), stop("66", "CL", "B", "1", "2")})));
    Dlg dialog;
    Open(dialog, "买", "5");
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog&) {
        ASSERT_EQ(dialog.List().GetItemCount(), 3);
        EXPECT_EQ(dialog.List().GetItemText(0, Dlg::eTime), "2026-12-17 09:00:00");
        // Prices at or below 0.0001 are left empty.
        EXPECT_EQ(Row(dialog, 0), (std::vector<std::string>{"2", "95", "", "", "当日", "61", "2"}));
        EXPECT_EQ(Row(dialog, 1), (std::vector<std::string>{"1", "95", "", "", "当日", "65", "1"}));
        EXPECT_EQ(Row(dialog, 2), (std::vector<std::string>{"2", "", "", "", "当日", "", ""}));
        EXPECT_EQ(dialog.Remaining(), 2);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Listed volumes are read whole: "100.0" reserves 100 lots, a volume that is
// no number ("12abc", "1e1") reserves none.
TEST_F(StopCheckSurplusCacheTest, ListedVolumesAreReadAsWholeLots)
{
    auto stop = [](const char* id, const char* volume) {
        return std::string("{\"LossId\":\"") + id +
               "\",\"Name\":\"\",\"Commodity\":\"CL\",\"Contract\":\"2701\",\"Direct\":\"B\",\"LossVol\":\"" +
               volume +
               "\",\"InsertTime\":\"2026-12-17 09:00:00\",\"TriggerTime\":\"\",\"LossState\":\"0\","
               "\"Remark\":\"\",\"StopPrice\":\"95\",\"ProfitPrice\":\"0\",\"FloatPrice\":\"0\","
               "\"TimeInForce\":\"0\",\"OrderType1\":\"0\",\"OrderType2\":\"0\"}";
    };
    ASSERT_TRUE(
        FreshCache()->LoadStopLosses(ListAnswer({stop("71", "100.0"), stop("72", "12abc"), stop("73", "1e1")})));
    Dlg dialog;
    Open(dialog, "买", "105.0");
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog&) {
        ASSERT_EQ(dialog.List().GetItemCount(), 4);
        EXPECT_EQ(dialog.Remaining(), 5);
        EXPECT_EQ(Row(dialog, 3), (std::vector<std::string>{"5", "", "", "", "当日", "", ""}));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace

// A typed cell that is no number is refused naming its field, never read
// as none or as its leading digits: a quantity that is no whole number of
// lots ("2.5", "2手"), a price that is no number ("94.5x", "94,5", "1e2", a
// full-width "９４"). The row stays as typed, to be mended, through a mode
// change too; 保存 sends nothing, and the listed order stays on the server
// as it was (a quantity read as 0 removed its row, a price read as none
// left it without prices: either deleted the order).
TEST_F(StopCheckSurplusCacheTest, ATypedQuantityOrPriceThatIsNoNumberIsRefusedAndTheListedOrderStays)
{
    const std::string kBadQuantity = "数量必须是整数手数，请修改后再保存";
    const std::string kBadStop = "止损价必须是数字，请修改后再保存";
    const std::string kBadFloat = "浮动止损必须是数字，请修改后再保存";
    const std::string kBadProfit = "止盈价必须是数字，请修改后再保存";
    Place("CL01", "B", "2", "95", "");
    ReadStops();
    auto lossWords = [&] {
        size_t count = 0;
        for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
            count += r.word.rfind("Loss", 0) == 0 && r.word != "Loss" ? 1 : 0;
        return count;
    };
    struct Case {
        int row; // 0 the listed order (2 lots, stop 95), 1 the new row (3 lots)
        int column;
        const char* typed;
        const std::string& box;
    } const cases[] = {
        {0, Dlg::eQuantity, "2.5", kBadQuantity}, {0, Dlg::eQuantity, "2手", kBadQuantity},
        {0, Dlg::eQuantity, "5abc", kBadQuantity}, {0, Dlg::eQuantity, "1e3", kBadQuantity},
        {0, Dlg::eQuantity, "-1", kBadQuantity},   {0, Dlg::eQuantity, "", kBadQuantity},
        {0, Dlg::eStop, "94.5x", kBadStop},         {0, Dlg::eStop, "94,5", kBadStop},
        {0, Dlg::eStop, "1e2", kBadStop},           {0, Dlg::eStop, "９４", kBadStop},
        {0, Dlg::eStop, "0x70", kBadStop},          {0, Dlg::eProfit, "120abc", kBadProfit},
        {0, Dlg::eFloat, "2e1", kBadFloat},         {1, Dlg::eStop, "1e3", kBadStop},
        {1, Dlg::eProfit, "9e1", kBadProfit},       {1, Dlg::eFloat, "0x2", kBadFloat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.column) + " " + c.typed);
        CTestHooks::Reset();
        const size_t before = lossWords();
        Dlg dialog;
        Open(dialog, "买", "5");
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
            ASSERT_EQ(dialog.List().GetItemCount(), 2);
            std::vector<std::string> typed = Row(dialog, c.row);
            const int remaining = dialog.Remaining();
            EditTo(dialog, c.row, c.column, c.typed);
            EXPECT_EQ(LastBox(), c.box);
            ASSERT_EQ(dialog.List().GetItemCount(), 2);
            typed[size_t(c.column - Dlg::eQuantity)] = c.typed;
            EXPECT_EQ(Row(dialog, c.row), typed) << "kept as typed, its reservation as it was";
            EXPECT_EQ(dialog.Remaining(), remaining);
            // A mode change rebuilds the rows: the refused one stays, and so
            // does the listed order's.
            ClickOn(d, IDC_STOP_ONE);
            EXPECT_EQ(Row(dialog, c.row), typed);
            EXPECT_EQ(Row(dialog, 0)[1], c.row == 0 && c.column == Dlg::eStop ? c.typed : "95");
            const size_t boxes = CTestHooks::MessageBoxes().size();
            ClickOn(d, IDOK);
            EXPECT_EQ(CTestHooks::MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(LastBox(), c.box);
            EXPECT_TRUE(Item(d, IDOK)->IsWindowEnabled());
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(lossWords(), before);
    }
}

// 保存 reads every row once: what is typed into the rows or pushed into the
// cache while its amend, insert and delete go out one at a time changes
// none of them.
TEST_F(StopCheckSurplusCacheTest, TheRowsSavedAreTheOnesSentWhateverChangesWhileTheyGo)
{
    PlaceThePositionsStops();
    ReadStops();
    Dlg dialog;
    Open(dialog, "买", "5");
    std::vector<std::string> ids;
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_EQ(dialog.List().GetItemCount(), 3);
        for (int row = 0; row < 2; ++row)
            ids.push_back(dialog.List().GetItemText(row, Dlg::eId));
        EditTo(dialog, 0, Dlg::eStop, "97");
        EditTo(dialog, 1, Dlg::eStop, "");
        EditTo(dialog, 1, Dlg::eProfit, "");
        EditTo(dialog, 2, Dlg::eProfit, "120");
        const size_t answers = COrderLog::Answers().size();
        ClickOn(d, IDOK);
        // While the first goes: the rows typed over, the position's stops
        // pushed again, the quote moved.
        EditTo(dialog, 0, Dlg::eStop, "50");
        EditTo(dialog, 0, Dlg::eQuantity, "1");
        EditTo(dialog, dialog.List().GetItemCount() - 1, Dlg::eProfit, "130");
        Place("CL01", "B", "1", "80", "");
        ReadStops();
        SetQuote("CL01", 120, 119, 121, 1);
        ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() >= answers + 3 + 1; }));
    });
    dialog.DoModal();
    SetQuote("CL01", 100, 99, 101, 1);
    ASSERT_EQ(ids.size(), 2u);
    ASSERT_FALSE(Sent("LossAmend").empty());
    const std::string amend = Sent("LossAmend").back().body;
    EXPECT_NE(amend.find("\"order_qty\":2,"), std::string::npos) << amend;
    EXPECT_NE(amend.find("\"stop_price\":\"97\""), std::string::npos) << amend;
    EXPECT_NE(amend.find("\"loss_id\":\"" + ids[0] + "\""), std::string::npos) << amend;
    // The batch's insert went ahead of the one placed meanwhile.
    const auto inserts = Sent("LossInsert");
    ASSERT_GE(inserts.size(), 2u);
    const std::string insert = inserts[inserts.size() - 2].body;
    EXPECT_NE(insert.find("\"order_qty\":2,\"stop_price\":\"\",\"profit_price\":\"120\""), std::string::npos) << insert;
    ASSERT_FALSE(Sent("LossUpdate").empty());
    EXPECT_NE(Sent("LossUpdate").back().body.find("\"loss_id\":\"" + ids[1] + "\",\"loss_state\":2"), std::string::npos);
}

// A listed stop that fires while the dialog is open is not armed again.
// Once the cache has heard, 保存 sends it nothing and says so; before it
// has, its amend goes and the server refuses it, as it refuses anything but
// a delete of a fired stop. Either way the stop stays fired.
TEST_F(StopCheckSurplusCacheTest, AStopThatFiresUnderTheDialogIsNotArmedAgain)
{
    auto moveTo = [&](float last) { MoveServerQuote("CL01", last, 0.01f); };
    for (const bool cacheHears : {true, false}) {
        SCOPED_TRACE(cacheHears ? "the cache heard it fire" : "the cache has not heard yet");
        CTestHooks::Reset();
        moveTo(70);
        auto* buy = new CEntrustRequest;
        buy->m_account = futuresAccount;
        buy->action = 0;
        buy->contract_no = "CL01";
        buy->order_mode = "0";
        buy->order_type = "1";
        buy->order_side = "B";
        buy->order_price = "市价";
        buy->order_offset = "O";
        buy->order_qty = 2;
        ASSERT_TRUE(Commit(buy));
        ASSERT_EQ(window.answers.back().errNo, 0) << window.answers.back().message;
        Place("CL01", "B", "2", "69", "");
        ReadStops();

        Dlg dialog;
        Open(dialog, "买", "2");
        std::string id;
        const size_t amends = Sent("LossAmend").size();
        CTestHooks::QueueModalAnswer(IDABORT, [&](CDialog& d) {
            ASSERT_EQ(dialog.List().GetItemCount(), 1);
            id = dialog.List().GetItemText(0, Dlg::eId);
            moveTo(68.5f);
            if (cacheHears)
                ReadStops();
            const size_t boxes = CTestHooks::MessageBoxes().size();
            ClickOn(d, IDOK);
            ASSERT_TRUE(RunUntil([&] { return CTestHooks::MessageBoxes().size() > boxes; }));
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        if (cacheHears) {
            EXPECT_EQ(LastBox(), "以下止损止盈设置未成功：\r\n编号" + id + "：已触发，未修改");
            EXPECT_EQ(Sent("LossAmend").size(), amends);
        } else {
            EXPECT_NE(LastBox().find("：止损止盈单已触发：" + id), std::string::npos) << LastBox();
        }
        EXPECT_TRUE(Sent("LossUpdate").empty());
        ReadStops();
        std::vector<TCondRecord> stops;
        CHalvaneCache::Find(CHalvaneCache::GetCacheList(), futuresAccount)->GetStopLossList(stops);
        const auto held = std::find_if(stops.begin(), stops.end(), [&](const TCondRecord& s) { return s.Id == id; });
        ASSERT_NE(held, stops.end());
        EXPECT_EQ(held->State, "1");
    }
}
