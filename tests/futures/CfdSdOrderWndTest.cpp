// The CFD quick ticket: its contract list from the quote database's block
// "期货", choices in the list and in quote views, the CFD order form with the
// index contracts' market rule, the double-clicked position, and what it
// leaves undone ("显示合约", "条件"). Also the CFD container's quick ticket.

#include "tests/futures/TicketFixture.h"

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "trade/cfd/JyCFDSdOrderWnd.h"
#include "trade/futures/JyFuturesOrderWnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace futures;
using corvex::CJyCFDSdOrderWnd;

namespace {

constexpr int kHongKong = 100;
constexpr int kA50 = 107;
constexpr int kYear = 201906; // the futures year the quotes carry

class CfdSdOrderWndTest : public TicketFixture {
protected:
    void SetUp() override
    {
        TicketFixture::SetUp();
        CAlterRequestProcessor::GetInstance();
        CTradeConfig config;
        config.twiceConfirm = false;
        config.priceType = CJyFuturesOrderTicket::eLast;
        config.Save();
        BuildContractBlocks();
    }

    // "期货" with two sub-blocks of three instruments each (each market's
    // codes in order, as the quote server lists them) and, between them, one
    // whose market the quote database lacks.
    void BuildContractBlocks()
    {
        std::ofstream(m_dataDir + "market.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
               "<R><港交所 MarketClass=\"100-0X0600\" ClassType=\"0X0600\"/>"
               "<EUREX MarketClass=\"104-0X0600\" ClassType=\"0X0600\"/>"
               "<中国A50指数 MarketClass=\"107-0X0600\" ClassType=\"0X0600\"/></R>";
        const std::pair<uint8_t, std::vector<std::pair<std::string, std::string>>> markets[] = {
            {kHongKong, {{"HHI06", "国企06"}, {"HSI06", "恒指06"}, {"MHI06", "小恒指06"}}},
            {kA50, {{"CN06", "A50 06"}, {"CN07", "A50 07"}, {"CN08", "A50 08"}}}};
        for (const auto& [id, codes] : markets) {
            MarketInitAnswer answer;
            answer.market = id;
            answer.name = "期货" + std::to_string(id);
            answer.AddStockExchangeDay();
            for (const auto& [code, name] : codes)
                answer.stocks.push_back({code, name, 0x0600, 1, 0, 1, 0, 0});
            std::string bytes = answer.Build();
            CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
        }
        CBlockStore::GetInstance().ReadMarketFile();
    }

    std::unique_ptr<CJyCFDSdOrderWnd> Make()
    {
        auto ticket = std::make_unique<CJyCFDSdOrderWnd>();
        EXPECT_TRUE(ticket->CreateView(&sink));
        ticket->m_account = account;
        ticket->MoveWindow(0, 0, 340, 220);
        ticket->ShowWindow(SW_SHOW);
        ticket->StartUp();
        return ticket;
    }
    static CWnd* Item(CWnd& ticket, UINT id) { return Control(&ticket, id); }
    static std::string Get(CWnd& ticket, UINT id) { return CTestHooks::GetText(Item(ticket, id)); }
    static void Press(CWnd& ticket, UINT id) { CTestHooks::Click(Item(ticket, id)); }
    static bool Checked(CWnd& ticket, UINT id) { return Item(ticket, id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }
    static bool Enabled(CWnd& ticket, UINT id) { return Item(ticket, id)->IsWindowEnabled() != FALSE; }
    static std::vector<std::string> Items(CJyCFDSdOrderWnd& ticket)
    {
        std::vector<std::string> items;
        CComboBox& list = ticket.ContractList();
        for (int i = 0; i < list.GetCount(); ++i) {
            std::string text;
            list.GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }
    static void Pick(CJyCFDSdOrderWnd& ticket, int index) { CTestHooks::ChooseItem(&ticket.ContractList(), index); }
    static void PriceMode(CWnd& ticket, int mode)
    {
        static_cast<CComboBox*>(Item(ticket, IDC_TICKET_PRICE))->SetCurSel(mode);
    }
    CEntrustRequest* Order() { return Pending<CEntrustRequest>(); }
    // The codes the openable quantities were asked for, in order.
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> codes;
        for (const CommandSink::Note& note : sink.notes)
            if (note.name == "查询最大可开")
                codes.push_back(note.value);
        return codes;
    }
};

const std::vector<std::string> kSixItems = {"国企06    HHI06", "恒指06    HSI06", "小恒指06    MHI06",
                                            "A50 06    CN06",  "A50 07    CN07",    "A50 08    CN08"};

} // namespace

TEST_F(CfdSdOrderWndTest, ListHoldsTheSubBlocksInstrumentsInBlockOrderRefilledAtEveryStart)
{
    auto ticket = Make();
    EXPECT_EQ(Items(*ticket), kSixItems);
    ASSERT_EQ(ticket->Contracts().size(), 6u);
    EXPECT_EQ(ticket->Contracts()[3].GetCode(), "CN06");
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "");
    EXPECT_EQ(int(ticket->GetInstrument().m_market), 255);
    EXPECT_EQ(CTestHooks::FindControl(ticket.get(), COrderTicketTemplates::Id(TFlavour::Cfd(), IDC_TICKET_HEDGE)),
              nullptr)
        << "no hedge box";

    // A second start fills the list again, without doubling it.
    Pick(*ticket, 0);
    ticket->StartUp();
    EXPECT_EQ(Items(*ticket), kSixItems);
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "");
}

TEST_F(CfdSdOrderWndTest, ChoosingAnItemShowsItsNameMakesItCurrentAndTheChartFollows)
{
    auto ticket = Make();
    Pick(*ticket, 2);
    EXPECT_EQ(CTestHooks::GetText(&ticket->ContractList()), "小恒指06");
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "MHI06");
    EXPECT_EQ(int(ticket->GetInstrument().m_market), kHongKong);
    ASSERT_EQ(sink.Count("设置品种"), 1u);
    EXPECT_EQ(sink.notes.back().value, "分时或K线");
    EXPECT_EQ(sink.notes.back().route, "行情.分析");
    EXPECT_EQ(quotes.pending.size(), 1u);

    // A quote view's instrument of any kind, an index too, becomes current;
    // the chart shows it already.
    CStock index(kA50, "CN07");
    CAlterRequest::Notify("单击品种", &index);
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "CN07");
    EXPECT_EQ(CTestHooks::GetText(&ticket->ContractList()), "A50 07    CN07");
    EXPECT_EQ(sink.Count("设置品种"), 1u);
    EXPECT_EQ(quotes.pending.size(), 1u) << "one subscription, of the new instrument";
    EXPECT_EQ(Items(*ticket), kSixItems);
}

// An order goes for the instrument the list shows, whatever came between
// the choice and the click: text typed into the list, a double-clicked
// position.
TEST_F(CfdSdOrderWndTest, OrdersCarryTheCodeAndFuturesYearWithTheCfdTypes)
{
    struct Case {
        const char* what;
        int item;           // the contract chosen
        float last;         // 0: no quote yet
        int mode;           // price mode, or -1 for the typed price below
        const char* typed;
        bool buy;
        const char* type;   // nullptr: nothing sent
        const char* price;
        const char* listText = nullptr; // typed into the list after the choice
        const char* position = nullptr; // the contract of a long position of 2 lots double-clicked after it
        const char* sent = nullptr;     // the contract of the order (or the ticket's after a refusal): the choice's
        const char* shown = nullptr;    // the list's text then: as the choice left it
        const char* box = "获取当前合约最新价失败"; // why nothing was sent
    };
    const Case cases[] = {
        // A typed price goes in the contract's digits (here one).
        {"typed price", 1, 20000, -1, "19990", true, "1", "19990.0"},
        {"index market buy: a limit 400 above", 1, 20000, CJyFuturesOrderTicket::eMarket, "", true, "1", "20400.0"},
        {"index market sell: a limit 400 below", 2, 20000, CJyFuturesOrderTicket::eMarket, "", false, "1", "19600.0"},
        {"A50 market order keeps the rule", 3, 13000, CJyFuturesOrderTicket::eMarket, "", true, "1", "13400.0"},
        {"other code: a market order", 0, 8000, CJyFuturesOrderTicket::eMarket, "", true, "2", "市价"},
        {"index market order without a last price", 4, 0, CJyFuturesOrderTicket::eMarket, "", true, nullptr, ""},
        {.what = "the chosen contract's code typed over its name", .item = 1, .last = 20000, .mode = -1,
         .typed = "19990", .buy = true, .type = "1", .price = "19990.0", .listText = "HSI06", .shown = "HSI06"},
        {.what = "another listed contract typed: it becomes the ticket's, shown, and nothing goes before its prices",
         .item = 1, .last = 20000, .mode = -1, .typed = "19990", .buy = true, .type = nullptr, .price = "",
         .listText = "HHI06", .sent = "HHI06", .shown = "国企06    HHI06",
         .box = "合约已改为国企06    HHI06，请核对价格后再下单"},
        {.what = "typed text that names no listed contract", .item = 1, .last = 20000, .mode = -1, .typed = "19990",
         .buy = true, .type = nullptr, .price = "", .listText = "HHI07", .shown = "HHI07",
         .box = "请输入有效合约代码！"},
        {.what = "a double-clicked position: the list shows what the sell closes", .item = 1, .last = 20000,
         .mode = -1, .typed = "19990", .buy = false, .type = "1", .price = "19990.0", .position = "HHI1906",
         .sent = "HHI06", .shown = "国企06    HHI06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestHooks::Reset();
        auto ticket = Make();
        Pick(*ticket, c.item);
        const CStock& chosen = ticket->Contracts()[size_t(c.item)];
        const std::string sent = c.sent ? c.sent : chosen.GetCode();
        const std::string shown = c.shown ? c.shown : CTestHooks::GetText(&ticket->ContractList());
        if (c.last > 0) {
            for (const CStock& stock : ticket->Contracts())
                if (stock.GetCode() == chosen.GetCode() || stock.GetCode() == sent)
                    Quote(stock.m_market, stock.GetCode(), c.last, c.last - 1, c.last + 1, 1, kYear);
        }
        if (c.listText)
            CTestHooks::SetText(&ticket->ContractList(), c.listText);
        if (c.position) {
            CCommand command("双击持仓", CCmdVal(std::string()), "");
            command.m_params = {c.position, "买", "2"};
            CCommand::SendTo(ticket.get(), &sink, &command);
        }
        if (c.mode >= 0) {
            PriceMode(*ticket, c.mode);
        } else {
            CTestHooks::SetText(Item(*ticket, IDC_TICKET_PRICE), c.typed);
        }
        const int before = server.committed;
        Press(*ticket, c.buy ? IDC_TICKET_BUY : IDC_TICKET_SELL);
        EXPECT_EQ(CTestHooks::GetText(&ticket->ContractList()), shown);
        if (!c.type) {
            EXPECT_EQ(server.committed, before);
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
            EXPECT_EQ(ticket->GetInstrument().GetCode(), sent);
            continue;
        }
        ASSERT_EQ(server.committed, before + 1);
        CEntrustRequest* order = Order();
        ASSERT_TRUE(order);
        EXPECT_EQ(order->commodity_no, sent);
        EXPECT_EQ(order->contract_no, std::to_string(kYear));
        EXPECT_EQ(order->order_type, c.type);
        EXPECT_EQ(order->order_price, c.price);
        EXPECT_EQ(order->order_side, c.buy ? "B" : "S");
        EXPECT_EQ(order->order_offset, c.position ? "C" : "O");
        EXPECT_EQ(order->order_qty, c.position ? 2 : 1);
        EXPECT_EQ(order->order_mode, "");
        server.Answer(order, FakeFuturesServer::Ok());
    }
}

TEST_F(CfdSdOrderWndTest, EachNewInstrumentBringsItsQuoteAndItsOwnQuantities)
{
    // Quotes the quote server has already: it answers each subscription
    // inside the commit, and a quiet market sends nothing after.
    Quote(kHongKong, "HSI06", 20000, 19999, 20001, 1, kYear);
    Quote(kA50, "CN07", 13000, 12999, 13001, 1, kYear);
    auto ticket = Make();
    Press(*ticket, IDC_TICKET_AUTO);

    // Chosen in the list.
    Pick(*ticket, 1);
    EXPECT_EQ(ticket->GetButtonPrice(true), "20000.0");
    EXPECT_EQ(Asked(), std::vector<std::string>{"HSI06"});
    MaxQty(*ticket, "HSI06", 2, 0);
    Press(*ticket, IDC_TICKET_BUY);
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->order_offset, "C");
    server.Answer(Order(), FakeFuturesServer::Ok());
    Flush();
    // The result names the instrument, as the confirmation does.
    ASSERT_FALSE(CTestHooks::MessageBoxes().empty());
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text.rfind("合 约 代 码: HSI06\r\n", 0), 0u)
        << CTestHooks::MessageBoxes().back().text;

    // Clicked in a quote view: HSI06's closable lots say nothing of CN07.
    CStock index(kA50, "CN07");
    CAlterRequest::Notify("单击品种", &index);
    EXPECT_EQ(ticket->GetBuyClosable(), 0);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_BUY_QTY), "");
    EXPECT_EQ(ticket->GetButtonPrice(true), "13000.0");
    EXPECT_EQ(Asked(), (std::vector<std::string>{"HSI06", "CN07"}));
    // HSI06's answer, asked before the change, comes after it: it is not
    // CN07's, so a buy of CN07 still opens.
    CTestHooks::SetText(Item(*ticket, IDC_TICKET_QTY), "3");
    MaxQty(*ticket, "HSI06", 2, 0);
    EXPECT_EQ(ticket->GetBuyClosable(), 0);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_BUY_QTY), "");
    EXPECT_EQ(ticket->GetButtonCaption(true), "买入");
    Press(*ticket, IDC_TICKET_BUY);
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->commodity_no, "CN07");
    EXPECT_EQ(Order()->order_offset, "O");
    server.Answer(Order(), FakeFuturesServer::Ok());

    // A double-clicked position: its quote and its quantities.
    const size_t asked = Asked().size();
    CCommand command("双击持仓", CCmdVal(std::string()), "");
    command.m_params = {"HSI06", "买", "2"};
    CCommand::SendTo(ticket.get(), &sink, &command);
    EXPECT_EQ(ticket->GetButtonPrice(false), "20000.0");
    ASSERT_EQ(Asked().size(), asked + 1);
    EXPECT_EQ(Asked().back(), "HSI06");
    ASSERT_EQ(quotes.pending.size(), 1u);
}

TEST_F(CfdSdOrderWndTest, PointCheckMeasuresThePriceDifferenceAndCancelSendsNothing)
{
    CTradeConfig config;
    config.twiceConfirm = false;
    config.pointConfirm = true;
    config.pointValue = "50";
    config.Save();
    auto ticket = Make();
    Pick(*ticket, 1);
    // A tick of 0.5: 40 points away are 80 ticks, still inside 50 points.
    Quote(kHongKong, "HSI06", 20000, 19999.5f, 20000.5f, 0.5f, kYear);
    CTestHooks::SetText(Item(*ticket, IDC_TICKET_PRICE), "20040");
    Press(*ticket, IDC_TICKET_BUY);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->order_price, "20040.0");
    server.Answer(Order(), FakeFuturesServer::Ok());
    CTestHooks::Reset();

    const int before = server.committed;
    CTestHooks::SetText(Item(*ticket, IDC_TICKET_PRICE), "20060");
    CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
    Press(*ticket, IDC_TICKET_BUY);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"下单价格偏离市价 50 个点位,是否继续下单？"});
    EXPECT_EQ(server.committed, before);
}

TEST_F(CfdSdOrderWndTest, DoubleClickedPositionChecksCloseAndEnablesTheOppositeButtonOnly)
{
    auto ticket = Make();
    Pick(*ticket, 3);
    sink.notes.clear();
    CCommand command("双击持仓", CCmdVal(std::string()), "");
    command.m_params = {"HSI06", "买", "3"};
    EXPECT_EQ(CCommand::SendTo(ticket.get(), &sink, &command), 1);
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "HSI06");
    EXPECT_EQ(int(ticket->GetInstrument().m_market), kHongKong);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_QTY), "3");
    EXPECT_TRUE(Checked(*ticket, IDC_TICKET_CLOSE));
    EXPECT_FALSE(Checked(*ticket, IDC_TICKET_OPEN));
    EXPECT_FALSE(Enabled(*ticket, IDC_TICKET_BUY));
    EXPECT_TRUE(Enabled(*ticket, IDC_TICKET_SELL));
    EXPECT_EQ(sink.Count("设置品种"), 1u);
    // The list shows the contract the close is for.
    EXPECT_EQ(CTestHooks::GetText(&ticket->ContractList()), "恒指06    HSI06");

    // A short position: only the buy button.
    command.m_params = {"HSI06", "卖", "1"};
    CCommand::SendTo(ticket.get(), &sink, &command);
    EXPECT_TRUE(Enabled(*ticket, IDC_TICKET_BUY));
    EXPECT_FALSE(Enabled(*ticket, IDC_TICKET_SELL));
}

TEST_F(CfdSdOrderWndTest, ShowContractKeepsTheListAndConditionDoesNothing)
{
    auto ticket = Make();
    Pick(*ticket, 0);
    CCommand show("显示合约", CCmdVal(std::string("CL2001")), "");
    CCommand::SendTo(ticket.get(), &sink, &show);
    const size_t notes = sink.notes.size();
    EXPECT_EQ(CTestHooks::GetText(&ticket->ContractList()), "国企06");
    EXPECT_EQ(Items(*ticket), kSixItems);
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "HHI06");

    const int committed = server.committed;
    Press(*ticket, IDC_TICKET_CONDITION);
    EXPECT_EQ(server.committed, committed);
    EXPECT_TRUE(CTestHooks::ModalDialogs().empty());
    EXPECT_EQ(sink.notes.size(), notes);
}

TEST_F(CfdSdOrderWndTest, CfdContainerHoldsTheCfdQuickTicketOnceInstalled)
{
    CJyCFDSdOrderWnd::Install();
    auto wnd = std::make_unique<CJyFuturesOrderWnd>(TFlavour::Cfd());
    ASSERT_TRUE(wnd->CreateView(&sink));
    wnd->m_account = account;
    wnd->StartUp();
    auto* quick = dynamic_cast<CJyCFDSdOrderWnd*>(&wnd->Quick());
    ASSERT_TRUE(quick);
    EXPECT_EQ(Items(*quick), kSixItems);
    // The futures build keeps its own.
    CJyFuturesOrderWnd futuresWnd(TFlavour::Futures());
    EXPECT_EQ(dynamic_cast<CJyCFDSdOrderWnd*>(&futuresWnd.Quick()), nullptr);
    wnd.reset();
    CJyFuturesOrderWnd::SetQuickMaker(TFlavour::Cfd(), nullptr);
    CJyFuturesOrderWnd plain(TFlavour::Cfd());
    EXPECT_EQ(dynamic_cast<CJyCFDSdOrderWnd*>(&plain.Quick()), nullptr);
}

// A position names its contract with the year ("HSI1906"); the quote
// database names it "HSI06" with the futures year 201906. The ticket finds
// it there, keeps its prices and sends; a contract with no quote leaves
// the ticket as it was, and says so.
TEST_F(CfdSdOrderWndTest, APositionsContractIsFoundByItsCommodityAndYearMonth)
{
    Quote(kHongKong, "HSI06", 20000, 19999, 20001, 1, kYear);
    auto ticket = Make();
    Pick(*ticket, 2);
    CCommand command("双击持仓", CCmdVal(std::string()), "");
    command.m_params = {"HSI1906", "买", "2"};
    CCommand::SendTo(ticket.get(), &sink, &command);
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "HSI06");
    EXPECT_EQ(ticket->GetButtonPrice(false), "20000.0");
    EXPECT_EQ(Asked().back(), "HSI06");
    Press(*ticket, IDC_TICKET_SELL);
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->commodity_no, "HSI06");
    EXPECT_EQ(Order()->contract_no, std::to_string(kYear));
    EXPECT_EQ(Order()->order_offset, "C");
    EXPECT_EQ(Order()->order_qty, 2);
    server.Answer(Order(), FakeFuturesServer::Ok());
    Flush();

    CTestHooks::Reset();
    CTestHooks::SetText(Item(*ticket, IDC_TICKET_QTY), "4");
    command.m_params = {"HSI2712", "卖", "5"};
    CCommand::SendTo(ticket.get(), &sink, &command);
    Flush();
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "HSI06");
    EXPECT_EQ(Get(*ticket, IDC_TICKET_QTY), "4");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"行情中没有合约HSI2712，请在合约列表中选择。"});
    Press(*ticket, IDC_TICKET_BUY);
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->commodity_no, "HSI06");
}
