// The positions window: live profit from quotes, the close actions one order
// at a time, the hand-over of a clicked row, the stop cells, the selection
// across refreshes, the CFD build's columns and orders, and the export.

#include "tests/futures/ListWindowsFixture.h"

#include "platform/core/Gbk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsReadBack.h"
#include "trade/futures/FuturesView.h"
#include "trade/futures/JyFuturesPositionWnd.h"
#include "trade/futures/condition/JyHalvaneConditionWnd.h"

#include <sys/stat.h>

using namespace futures;
using Window = CJyFuturesPositionWnd;

namespace {

using Lines = std::vector<std::string>;

std::string Hold(const char* commodity, const char* contract, const char* direct, int volume, const char* price,
                 int frozen = 0, const char* deposit = "1000", const char* decimal = "0")
{
    return std::string("{\"CommodityNo\":\"") + commodity + "\",\"ContractNo\":\"" + contract + "\",\"Direct\":\"" +
           direct + "\",\"TradeVol\":\"" + std::to_string(volume) + "\",\"TradePrice\":\"" + price +
           "\",\"FrozenVol\":\"" + std::to_string(frozen) + "\",\"Deposit\":\"" + deposit + "\",\"Decimal\":\"" +
           decimal + "\",\"Name\":\"" + commodity + "\"}";
}

std::string Loss(const char* commodity, const char* contract, const char* direct, const char* state,
                 const char* stop, const char* profit, const char* type1 = "3", const char* type2 = "4")
{
    return std::string("{\"LossId\":\"L") + commodity + state + "\",\"Commodity\":\"" + commodity +
           "\",\"Contract\":\"" + contract + "\",\"Direct\":\"" + direct + "\",\"LossState\":\"" + state +
           "\",\"LossVol\":\"2\",\"StopPrice\":\"" + stop + "\",\"ProfitPrice\":\"" + profit +
           "\",\"OrderType1\":\"" + type1 + "\",\"OrderType2\":\"" + type2 + "\"}";
}

class PositionWndTest : public ListWindowsFixture {
protected:
    void TearDown() override
    {
        Window::SetStopLossOpener(nullptr);
        ListWindowsFixture::TearDown();
    }
    // The cache holds these positions, the contracts NG (multiplier 1000)
    // and HSI (50), and these stop-loss orders.
    CHalvaneCache& Fill(const std::vector<std::string>& holds, const std::vector<std::string>& stops = {},
                        const TFlavour& flavour = TFlavour::Futures())
    {
        CHalvaneCache& cache = Cache(flavour);
        cache.Reset();
        EXPECT_TRUE(cache.LoadContracts(FakeFuturesServer::Ok(R"({"x":["NG:1000:天然气","HSI:50:恒指"]})")));
        EXPECT_TRUE(cache.LoadHolds(List(holds)));
        if (flavour.stopLossOrders)
            cache.LoadStopLosses(List(stops));
        return cache;
    }
    std::unique_ptr<Window> Open(const TFlavour& flavour = TFlavour::Futures())
    {
        auto window = Make<Window>(flavour);
        window->StartUp();
        return window;
    }
    static std::string Cell(Window& w, int row, int column) { return w.List().GetItemText(row, column); }
    static Lines Row(Window& w, int row, int from, int to)
    {
        Lines cells;
        for (int c = from; c <= to; ++c)
            cells.push_back(Cell(w, row, c));
        return cells;
    }
    static void Refresh(Window& w)
    {
        CCommand notice("刷新通知", CCmdVal(std::string("8")), "");
        w.OnCommandEx(nullptr, &notice);
    }
    void Press(Window& w, Window::EAction action)
    {
        Click(&w, TFlavour::Futures().lists.positionIds[int(ePosCloseAll) + int(action)]);
    }
    bool ActionsEnabled(Window& w)
    {
        for (int a = 0; a < Window::eActionCount; ++a)
            if (!w.ActionButton(Window::EAction(a)).IsWindowEnabled())
                return false;
        return true;
    }
};

} // namespace

TEST_F(PositionWndTest, ShortPositionProfitFromTheQuoteAndOneSubscriptionAcrossRefreshes)
{
    Fill({Hold("NG", "2701", "S", 1, "50.10"), Hold("NG", "2701", "S", 1, "50.30")});
    auto w = Open();
    ASSERT_EQ(w->List().GetItemCount(), 1);
    EXPECT_EQ(Row(*w, 0, 0, 7), (Lines {"NG2701", "卖", "-", "2", "2", "", "", "50.20"}));
    EXPECT_EQ(Row(*w, 0, 8, 11), (Lines {"", "", "", ""}));
    EXPECT_EQ(quotes.pending.size(), 1u);

    Quote(103, "NG01", 50.00f);
    EXPECT_EQ(Row(*w, 0, 8, 11), (Lines {"50.00", "0.40", "400.00", "40.00%"}));

    // A refresh drops the old subscription by its id and the new one's first
    // answer, straight from the commit, fills the rebuilt row.
    Refresh(*w);
    EXPECT_EQ(quotes.commits, 2);
    EXPECT_EQ(quotes.pending.size(), 1u);
    EXPECT_EQ(quotes.pending[0]->GetID(), w->QuoteRequestId());
    EXPECT_EQ(Row(*w, 0, 8, 11), (Lines {"50.00", "0.40", "400.00", "40.00%"}));

    // A long position at a loss; a zero profit has no sign.
    Fill({Hold("NG", "2701", "B", 2, "50.00")});
    Refresh(*w);
    EXPECT_EQ(Row(*w, 0, 8, 10), (Lines {"50.00", "0.00", "0.00"}));
    Quote(103, "NG01", 49.50f);
    EXPECT_EQ(Row(*w, 0, 8, 11), (Lines {"49.50", "-1.00", "-1000.00", "-100.00%"}));
}

TEST_F(PositionWndTest, CloseActionsTable)
{
    struct Case {
        const char* name;
        std::string hold;
        Window::EAction action;
        float hsiLast;   // 0: no quote
        bool select;
        Lines sent;      // side, type, price, qty, offset, contract of the one order; empty: none
        const char* box; // message box or pop-up shown, or null
    };
    const Case cases[] = {
        {"全部平仓 over frozen rows", Hold("NG", "2701", "B", 2, "50", 2), Window::eCloseAll, 0, false, {}, nullptr},
        {"33% of 2", Hold("NG", "2701", "B", 2, "50"), Window::eClose33, 0, true, {}, "可平数量不足"},
        {"33% of 7", Hold("NG", "2701", "B", 7, "50"), Window::eClose33, 0, true, {"S", "1", "", "2", "C", "NG01"}, nullptr},
        {"50% of 3", Hold("NG", "2701", "S", 3, "50"), Window::eClose50, 0, true, {"B", "1", "", "1", "C", "NG01"}, nullptr},
        {"反手 on 3", Hold("NG", "2701", "S", 3, "50"), Window::eReverse, 0, true, {"B", "1", "", "6", "C", "NG01"}, nullptr},
        {"锁仓 on 3", Hold("NG", "2701", "B", 3, "50"), Window::eLock, 0, true, {"S", "1", "", "3", "O", "NG01"}, nullptr},
        {"反手 on 0", Hold("NG", "2701", "B", 3, "50", 3), Window::eReverse, 0, true, {}, "可用数量不足，反手失败"},
        // Before any HSI quote exists.
        {"HSI no quote", Hold("HSI", "1906", "B", 1, "25100"), Window::eClose, 0, true, {}, "获取当前合约最新价失败"},
        {"HSI at 25000", Hold("HSI", "1906", "B", 1, "25100"), Window::eClose, 25000, true, {"S", "2", "24600", "1", "C", "HSI06"}, nullptr},
        {"HSI short", Hold("HSI", "1906", "S", 2, "25100"), Window::eClose, 25000, true, {"B", "2", "25400", "2", "C", "HSI06"}, nullptr},
        {"none selected", Hold("NG", "2701", "B", 1, "50"), Window::eClose, 0, false, {}, "请先选中合约再操作"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestHooks::Reset();
        Fill({c.hold});
        if (c.hsiLast > 0)
            Quote(100, "HSI06", c.hsiLast);
        auto w = Open();
        if (c.select)
            w->Select(0);
        Press(*w, c.action);
        Flush();
        const auto orders = Orders();
        if (c.sent.empty()) {
            EXPECT_TRUE(orders.empty());
            EXPECT_TRUE(ActionsEnabled(*w));
        } else {
            ASSERT_EQ(orders.size(), 1u);
            const CEntrustRequest& o = *orders[0];
            EXPECT_EQ((Lines {o.order_side, o.order_type, o.order_price, std::to_string(o.order_qty), o.order_offset,
                              o.contract_no}),
                      c.sent);
            EXPECT_EQ(o.action, 0);
            EXPECT_EQ(o.order_mode, "0");
            EXPECT_FALSE(ActionsEnabled(*w));
            server.Answer(orders[0], FakeFuturesServer::Ok());
            EXPECT_TRUE(ActionsEnabled(*w));
        }
        EXPECT_EQ(BoxTexts(), c.box ? Lines {c.box} : Lines {});
        w->DestroyWindow();
        w.reset(); // its requests go with it
    }
}

// The closes of an action go to the account's link together (the link sends
// them one at a time); a refusal pops, and the buttons come back once every
// one is answered. A double click goes to the link at once, behind them.
TEST_F(PositionWndTest, CloseOrdersGoToTheLinkTogetherAnErrorPopsAndADoubleClickGoesBehind)
{
    Fill({Hold("NG", "2701", "B", 2, "50"), Hold("CL", "2701", "S", 1, "60"), Hold("HSI", "1906", "B", 1, "25000")});
    auto w = Open();
    Press(*w, Window::eCloseAll); // HSI has no last price: skipped without a word
    ASSERT_EQ(Orders().size(), 2u);
    EXPECT_EQ(Orders()[0]->contract_no, "NG01");
    EXPECT_EQ(Orders()[1]->contract_no, "CL01");
    EXPECT_EQ(w->AwaitedOrders(), 2u);
    EXPECT_FALSE(ActionsEnabled(*w));

    w->Select(1);
    CTestHooks::QueueMessageBoxAnswer(IDOK);
    CTestHooks::DoubleClickCell(&w->List(), 1, 0);
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "要对 CL2701 的空头持仓,进行市价全平？");
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "平仓提示");
    ASSERT_EQ(Orders().size(), 3u);
    EXPECT_EQ(Orders()[2]->contract_no, "CL01");
    EXPECT_EQ(Orders()[2]->order_side, "B");
    EXPECT_EQ(w->AwaitedOrders(), 2u); // the buttons do not wait for it

    server.Answer(Orders()[0], FakeFuturesServer::Error(7, "保证金不足"));
    Flush();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 2u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].caption, "委托提示");
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].text, "保证金不足");
    EXPECT_FALSE(ActionsEnabled(*w));
    server.Answer(Orders()[0], FakeFuturesServer::Ok());
    EXPECT_TRUE(ActionsEnabled(*w));
    server.Answer(Orders()[0], FakeFuturesServer::Ok());
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(ActionsEnabled(*w));

    // The next refresh tells the tickets that positions were closed, once.
    sink.notes.clear();
    Refresh(*w);
    Refresh(*w);
    ASSERT_EQ(sink.notes.size(), 1u);
    EXPECT_EQ(sink.notes[0].name, "平仓刷新");
}

TEST_F(PositionWndTest, DoubleClickWithNothingAvailableSendsNothingAndSaysWhy)
{
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        SCOPED_TRACE(flavour->build);
        CTestHooks::Reset();
        Fill({Hold("NG", "2701", "B", 2, "50", 2)}, {}, *flavour); // both lots held by a close order
        auto w = Open(*flavour);
        w->Select(0);
        CTestHooks::DoubleClickCell(&w->List(), 0, 0);
        Flush();
        EXPECT_EQ(BoxTexts(), Lines {"可平数量不足"});
        EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "平仓提示");
        EXPECT_TRUE(Orders().empty());
    }
}

// The box's loop runs cache ticks, and a tick fills the rows again: what is
// closed after 确定 is the position asked about, found by contract and side,
// and the order is the one made before the box: its lots and price.
TEST_F(PositionWndTest, DoubleClickClosesThePositionAskedAboutWhateverTheRowsBecomeMeanwhile)
{
    struct Case {
        const char* name;
        std::vector<std::string> meanwhile; // the positions after the tick
        Lines sent;                         // side, quantity, contract of the order; empty: none
        Lines told;                         // what the window says after the box
    };
    // Asked about row 1: CL, short, 1 lot.
    const std::vector<std::string> asked = {Hold("NG", "2701", "S", 2, "50"), Hold("CL", "2701", "S", 1, "60")};
    const Case cases[] = {
        {"nothing changed", asked, {"B", "1", "CL01"}, {}},
        {"another position stands in its row",
         {Hold("CL", "2701", "S", 1, "60"), Hold("GC", "2701", "B", 3, "2400")}, {"B", "1", "CL01"}, {}},
        {"it grew, part of it held by an order: the lot asked about",
         {Hold("NG", "2701", "S", 2, "50"), Hold("GC", "2701", "B", 3, "2400"), Hold("CL", "2701", "S", 4, "60", 1)},
         {"B", "1", "CL01"}, {}},
        {"it was closed", {Hold("NG", "2701", "S", 2, "50"), Hold("CL", "2701", "B", 3, "60")}, {},
         {"该持仓已不存在，未发出平仓委托"}},
        {"all of it held by an order", {Hold("GC", "2701", "B", 3, "2400"), Hold("CL", "2701", "S", 1, "60", 1)}, {},
         {"可平数量不足"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestHooks::Reset();
        Fill(asked);
        auto w = Open();
        w->Select(1);
        CTestHooks::QueueMessageBoxAnswer(IDOK, [&] {
            Fill(c.meanwhile);
            Refresh(*w);
        });
        CTestHooks::DoubleClickCell(&w->List(), 1, 0);
        Flush();
        Lines told = BoxTexts();
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.front(), "要对 CL2701 的空头持仓,进行市价全平？");
        told.erase(told.begin());
        EXPECT_EQ(told, c.told);
        const auto orders = Orders();
        if (c.sent.empty()) {
            EXPECT_TRUE(orders.empty());
        } else {
            ASSERT_EQ(orders.size(), 1u);
            EXPECT_EQ((Lines {orders[0]->order_side, std::to_string(orders[0]->order_qty), orders[0]->contract_no}),
                      c.sent);
            server.Answer(orders[0], FakeFuturesServer::Ok());
        }
        w->DestroyWindow();
        w.reset();
    }
}

// The first click on a stop cell runs the stop-loss dialog; the rest of the
// double click comes while it is open, and the list behind it takes none of
// it: no second dialog, no question to close, no order.
TEST_F(PositionWndTest, ADoubleClickOnAStopCellOpensTheStopDialogAndNothingElse)
{
    CJyHalvaneConditionWnd::Install();
    Fill({Hold("NG", "2701", "B", 2, "50")});
    auto w = Open();
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog&) {
        CTestHooks::DoubleClickCell(&w->List(), 0, Window::eStopCell);
        Flush();
    });
    CTestHooks::PickCell(&w->List(), 0, Window::eStopCell);
    Flush();
    ASSERT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    EXPECT_TRUE(Orders().empty());

    // Once it is closed the list takes clicks again.
    CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
    CTestHooks::DoubleClickCell(&w->List(), 0, 0);
    EXPECT_EQ(BoxTexts(), Lines {"要对 NG2701 的多头持仓,进行市价全平？"});
    CFuturesView::SetPageMaker(nullptr);
}

TEST_F(PositionWndTest, SelectionFollowsThePositionAcrossARefreshThatReordersRows)
{
    Fill({Hold("NG", "2701", "S", 2, "50"), Hold("CL", "2701", "B", 4, "60")});
    auto w = Open();
    w->Select(1);
    Fill({Hold("CL", "2701", "B", 4, "60"), Hold("NG", "2701", "S", 2, "50"), Hold("CL", "2701", "S", 1, "61")});
    Refresh(*w);
    EXPECT_EQ(w->SelectedRow(), 0);
    Press(*w, Window::eClose);
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0]->contract_no, "CL01");
    EXPECT_EQ(Orders()[0]->order_side, "S");
    EXPECT_EQ(Orders()[0]->order_qty, 4);
}

TEST_F(PositionWndTest, ARowClickHandsThePositionOnAndStopCellsOpenTheDialog)
{
    Fill({Hold("NG", "2701", "S", 3, "50", 1), Hold("CL", "2701", "B", 1, "60"), Hold("X", "1", "B", 1, "1")},
         {Loss("CL", "2701", "B", "1", "58", "0"), Loss("NG", "2701", "S", "0", "3500", "0"),
          Loss("NG", "2701", "S", "0", "0", "3300", "0", "4")});
    std::vector<Lines> opened;
    Window* self = nullptr;
    Lines duringDialog;
    Window::SetStopLossOpener([&](CWnd* parent, const CTradeAccount&, const std::string& code,
                                  const std::string& direction, const std::string& volume) {
        opened.push_back({code, direction, volume});
        EXPECT_EQ(parent, self);
        // A refresh while the dialog is open keeps the row's two cells.
        Fill({Hold("NG", "2701", "S", 3, "50", 1)}, {Loss("NG", "2701", "S", "0", "3600", "0")});
        Refresh(*self);
        duringDialog = Row(*self, 0, 5, 6);
    });
    auto w = Open();
    self = w.get();
    EXPECT_EQ(Row(*w, 0, 5, 6), (Lines {"3500/2/市价", "3300/2/止盈价"}));
    EXPECT_EQ(Row(*w, 1, 5, 6), (Lines {"", ""})); // triggered: no cell

    CTestHooks::PickCell(&w->List(), 0, 2);
    ASSERT_EQ(sink.notes.size(), 1u);
    EXPECT_EQ(sink.notes[0].name, "双击持仓");
    EXPECT_EQ(sink.notes[0].params, (Lines {"NG2701", "卖", "2"}));
    CTestHooks::PickCell(&w->List(), 2, 0); // "X1": no contract
    EXPECT_EQ(sink.notes.size(), 1u);

    CTestHooks::PickCell(&w->List(), 0, 5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (Lines {"NG2701", "卖", "3"}));
    EXPECT_EQ(duringDialog, (Lines {"3500/2/市价", "3300/2/止盈价"}));
    EXPECT_EQ(sink.notes.size(), 1u);
    Refresh(*w);
    EXPECT_EQ(Row(*w, 0, 5, 6), (Lines {"3600/2/市价", ""}));
}

TEST(PositionStopCells, AnAmendedStopStillGuardsThePosition)
{
    const char* const states[] = {"0", "1", "2", "3"};
    const char* const cells[] = {"3500/2/市价", "", "", "3500/2/市价"};
    for (size_t i = 0; i < std::size(states); ++i) {
        TCondRecord stop;
        stop.Code = "NG2701";
        stop.Direct = "S";
        stop.State = states[i];
        stop.OrderVol = "2";
        stop.StopPrice = "3500";
        stop.OrderType1 = "3";
        EXPECT_EQ(Window::StopCellText({stop}, "NG2701", "S", false), cells[i]) << states[i];
    }
}

TEST_F(PositionWndTest, CfdRowHasFifteenColumnsAUnitSpreadAndItsOwnOrders)
{
    const TFlavour& cfd = TFlavour::Cfd();
    Fill({Hold("NG", "2701", "S", 1, "50.10"), Hold("NG", "2701", "S", 1, "50.30")}, {}, cfd);
    auto w = Open(cfd);
    ASSERT_EQ(w->ColumnCount(), 15);
    EXPECT_EQ(w->List().GetColumnCount(), 15);
    EXPECT_EQ(Row(*w, 0, 0, 4), (Lines {"NG2701", "卖", "-", "2", "2"}));
    EXPECT_EQ(Row(*w, 0, 12, 14), (Lines {"NG", "NG", "2701"}));
    Quote(103, "NG01", 50.00f);
    EXPECT_EQ(Row(*w, 0, 8, 10), (Lines {"50.00", "0.20", "400.00"}));

    // Any cell hands the row on, the stop cells too.
    CTestHooks::PickCell(&w->List(), 0, 5);
    ASSERT_EQ(sink.notes.size(), 1u);
    EXPECT_EQ(sink.notes[0].params, (Lines {"NG2701", "卖", "2"}));

    Click(w.get(), cfd.lists.positionIds[ePosClose]);
    ASSERT_EQ(Orders().size(), 1u);
    const CEntrustRequest& o = *Orders()[0];
    EXPECT_EQ((Lines {o.commodity_no, o.contract_no, o.order_type, o.order_side, o.order_price}),
              (Lines {"", "NG01", "2", "B", ""}));
}

TEST_F(PositionWndTest, ExportChecksTheListAndTheNameAndWritesAWorkbook)
{
    TempFolder folder;
    Fill({});
    auto w = Open();
    const UINT exportId = TFlavour::Futures().lists.positionIds[ePosExport];
    Click(w.get(), exportId);
    EXPECT_EQ(BoxTexts(), (Lines {"列表中没有记录需要保存！"}));
    EXPECT_TRUE(CTestHooks::SaveFileNames().empty());

    Fill({Hold("NG", "2701", "S", 2, "50.10"), Hold("CL", "2701", "B", 1, "60")});
    Refresh(*w);
    CTestHooks::Reset();
    CTestHooks::QueueSaveFileAnswer(folder.File("a.csv"));
    Click(w.get(), exportId);
    EXPECT_EQ(BoxTexts(), (Lines {"保存文件格式错误，后缀名应该为“.xls”！"}));
    EXPECT_EQ(CTestHooks::SaveFileNames(), (Lines {"持仓记录"}));

    // A folder that is not there: no file, and the user is told.
    CTestHooks::Reset();
    CTestHooks::QueueSaveFileAnswer(folder.File("missing/a"));
    Click(w.get(), exportId);
    EXPECT_EQ(BoxTexts(), (Lines {"打开文件失败!"}));
    struct stat info {};
    EXPECT_NE(stat(folder.File("missing/a.xls").c_str(), &info), 0);

    CTestHooks::Reset();
    CTestHooks::QueueSaveFileAnswer(folder.File("a"));
    Click(w.get(), exportId);
    EXPECT_TRUE(BoxTexts().empty());
    const auto sheets = ReadXlsBack(folder, folder.File("a.xls"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, core::gbk::ToUtf8("导出查询表格信息"));
    ASSERT_EQ(sheets[0].rows.size(), 3u);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 13; ++column) {
            const std::string shown =
                row == 0 ? w->List().GetColumnText(column) : Cell(*w, row - 1, column);
            ASSERT_LT(size_t(column), sheets[0].rows[size_t(row)].size());
            EXPECT_EQ(sheets[0].rows[size_t(row)][size_t(column)], core::gbk::ToUtf8(shown)) << row << "," << column;
        }
    EXPECT_EQ(sheets[0].rows[1][1], "\xE5\x8D\x96"); // 卖 as Unicode
}

// An index contract closes as a limit 400 from the last price: the price of
// the quote the trader was asked under, whatever the quote does while the
// box is open.
TEST_F(PositionWndTest, DoubleClickSendsTheLimitMadeBeforeTheBox)
{
    for (const float meanwhile : {25000.0f, 26000.0f}) {
        SCOPED_TRACE(meanwhile);
        CTestHooks::Reset();
        Fill({Hold("HSI", "1906", "B", 2, "25100")});
        Quote(100, "HSI06", 25000);
        auto w = Open();
        w->Select(0);
        CTestHooks::QueueMessageBoxAnswer(IDOK, [&] {
            Quote(100, "HSI06", meanwhile);
            Refresh(*w);
        });
        CTestHooks::DoubleClickCell(&w->List(), 0, 0);
        Flush();
        const auto orders = Orders();
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ((Lines {orders[0]->order_side, std::to_string(orders[0]->order_qty), orders[0]->order_price,
                          orders[0]->contract_no}),
                  (Lines {"S", "2", "24600", "HSI06"}));
        server.Answer(orders[0], FakeFuturesServer::Ok());
        w->DestroyWindow();
        w.reset();
    }
}
