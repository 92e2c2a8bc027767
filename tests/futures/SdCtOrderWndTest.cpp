// The quick ticket (automatic open or close, the "平%d反%d" captions, a
// double-clicked position, reset after an order) and the click-trade ticket
// (its own checks, the confirmation it always shows, the arrow keys).

#include "tests/futures/TicketFixture.h"

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "outside/brennic/JYMsgBox.h"
#include "platform/core/VirtualKeys.h"
#include "trade/futures/JyFuturesCtOrderWnd.h"
#include "trade/futures/JyFuturesSdOrderWnd.h"

#include <gtest/gtest.h>

#include <memory>

using namespace futures;

namespace {

constexpr int kCme = 103; // 纽约期货

class SdOrderWndTest : public TicketFixture {
protected:
    void SetUp() override
    {
        TicketFixture::SetUp();
        CAlterRequestProcessor::GetInstance();
        CTradeConfig config;
        config.twiceConfirm = false;
        config.priceType = CJyFuturesOrderTicket::eLast;
        config.Save();
    }
    template <class Ticket>
    std::unique_ptr<Ticket> Make(const TFlavour& flavour = TFlavour::Futures())
    {
        auto ticket = std::make_unique<Ticket>(flavour);
        EXPECT_TRUE(ticket->CreateView(&sink));
        ticket->m_account = account;
        ticket->MoveWindow(0, 0, 340, 220);
        ticket->ShowWindow(SW_SHOW);
        GiveContracts(*ticket);
        return ticket;
    }
    static CWnd* Item(CWnd& ticket, UINT id) { return Control(&ticket, id); }
    static void Set(CWnd& ticket, UINT id, const std::string& text) { CTestHooks::SetText(Item(ticket, id), text); }
    static std::string Get(CWnd& ticket, UINT id) { return CTestHooks::GetText(Item(ticket, id)); }
    static void Press(CWnd& ticket, UINT id) { CTestHooks::Click(Item(ticket, id)); }
    static bool Checked(CWnd& ticket, UINT id) { return Item(ticket, id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }
    static bool Enabled(CWnd& ticket, UINT id) { return Item(ticket, id)->IsWindowEnabled() != FALSE; }
    static void Choose(CWnd& ticket, const std::string& code)
    {
        static_cast<CFutureComboEx*>(Item(ticket, IDC_TICKET_PICKER))->SetFutureCode(code);
    }
    CEntrustRequest* Order() { return Pending<CEntrustRequest>(); }
    // The code the openable quantities were last asked for.
    std::string LastAsked() const
    {
        for (auto note = sink.notes.rbegin(); note != sink.notes.rend(); ++note)
            if (note->name == "查询最大可开")
                return note->value;
        return std::string();
    }
};

} // namespace

TEST_F(SdOrderWndTest, AutomaticClosesWhatItCanAsOneOrderAndShowsTheSplit)
{
    auto ticket = Make<CJyFuturesSdOrderWnd>();
    Choose(*ticket, "CL2001");
    Quote(kCme, "CL01", 3515, 3510, 3520);
    Press(*ticket, IDC_TICKET_AUTO);
    EXPECT_FALSE(Enabled(*ticket, IDC_TICKET_OPEN));
    EXPECT_FALSE(Enabled(*ticket, IDC_TICKET_CLOSE));
    MaxQty(*ticket, "CL2001", 2, 0);
    Set(*ticket, IDC_TICKET_QTY, "5");
    EXPECT_EQ(ticket->GetButtonCaption(true), "平2反3");
    EXPECT_EQ(ticket->GetButtonCaption(false), "卖出");
    Press(*ticket, IDC_TICKET_BUY);
    ASSERT_EQ(PendingCount<CEntrustRequest>(), 1u);
    EXPECT_EQ(Order()->order_offset, "C");
    EXPECT_EQ(Order()->order_qty, 5);
    EXPECT_EQ(Order()->order_price, "3515.000");
    server.Answer(Order(), FakeFuturesServer::Ok());

    // Nothing closable on the sell side: a sell opens; with both 0 a buy too.
    Press(*ticket, IDC_TICKET_SELL);
    EXPECT_EQ(Order()->order_offset, "O");
    server.Answer(Order(), FakeFuturesServer::Ok());
    MaxQty(*ticket, "CL2001", 0, 0);
    Press(*ticket, IDC_TICKET_BUY);
    EXPECT_EQ(Order()->order_offset, "O");
}

// A contract whose price the quote store has already: the subscription's
// first answer comes inside its commit, and the ticket takes it.
TEST_F(SdOrderWndTest, AContractPricedAlreadyTakesTheQuoteThatComesInsideTheCommit)
{
    auto ticket = Make<CJyFuturesSdOrderWnd>();
    Quote(kCme, "CL01", 3515, 3510, 3520);
    sink.notes.clear();
    Choose(*ticket, "CL2001");
    // Its first quote asks for the maximum, at once.
    EXPECT_EQ(sink.Count("查询最大可开"), 1u);
}

TEST_F(SdOrderWndTest, DoubleClickedLongPositionLoadsAClosingSell)
{
    auto ticket = Make<CJyFuturesSdOrderWnd>();
    CCommand command("双击持仓", CCmdVal(std::string()), "");
    command.m_params = {"CL2006", "买", "3"};
    EXPECT_EQ(CCommand::SendTo(ticket.get(), &sink, &command), 1);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_PICKER), "CL2006");
    EXPECT_EQ(Get(*ticket, IDC_TICKET_QTY), "3");
    EXPECT_TRUE(Checked(*ticket, IDC_TICKET_CLOSE));
    EXPECT_FALSE(Checked(*ticket, IDC_TICKET_OPEN));
    EXPECT_FALSE(Enabled(*ticket, IDC_TICKET_BUY));
    EXPECT_TRUE(Enabled(*ticket, IDC_TICKET_SELL));
    EXPECT_EQ(sink.Count("设置品种"), 1u);

    // In automatic mode the radios and buttons stay as they were.
    auto automatic = Make<CJyFuturesSdOrderWnd>();
    Press(*automatic, IDC_TICKET_AUTO);
    CCommand again("双击持仓", CCmdVal(std::string()), "");
    again.m_params = {"CL2006", "卖", "2"};
    CCommand::SendTo(automatic.get(), &sink, &again);
    EXPECT_EQ(Get(*automatic, IDC_TICKET_QTY), "2");
    EXPECT_TRUE(Checked(*automatic, IDC_TICKET_OPEN));
    EXPECT_FALSE(Checked(*automatic, IDC_TICKET_CLOSE));
    EXPECT_TRUE(Enabled(*automatic, IDC_TICKET_BUY));
    EXPECT_TRUE(Enabled(*automatic, IDC_TICKET_SELL));
    EXPECT_FALSE(Enabled(*automatic, IDC_TICKET_OPEN));
}

TEST_F(SdOrderWndTest, QuoteAnsweredInsideTheSubscriptionReachesTheButtons)
{
    Quote(kCme, "CL01", 3500, 3499, 3501);
    auto ticket = Make<CJyFuturesSdOrderWnd>();
    Choose(*ticket, "CL2001");
    EXPECT_EQ(ticket->GetButtonPrice(true), "3500.000");
    EXPECT_EQ(sink.Count("查询最大可开"), 1u);
}

// A click or a key on a futures contract in a quote view: the ticket takes
// the contract when the account trades it, its year read from the quote's
// year-month as the quote server sends it (201906) or as a bare year (19);
// any other contract leaves the ticket's contract and prices as they are.
TEST_F(SdOrderWndTest, QuoteSideContractIsTakenOnlyWhenTheAccountTradesIt)
{
    constexpr int kHk = 100; // 港交所期货
    auto ticket = Make<CJyFuturesSdOrderWnd>();
    Quote(kHk, "HSI06", 25000, 24999, 25001, 1, 201906);
    Choose(*ticket, "HSI1906");
    ASSERT_EQ(ticket->GetButtonPrice(true), "25000");
    struct Case {
        int market;
        const char* code;
        int yearMonth;
        const char* contract; // the ticket's afterwards
        const char* price;    // its buy price
    } const cases[] = {
        {kHk, "HSI06", 201906, "HSI1906", "25000"}, // its own contract
        {kCme, "CL01", 202101, "HSI1906", "25000"}, // CL2101: not the account's
        {kCme, "CL06", 202006, "CL2006", "3500.000"},
        {kHk, "MHI06", 19, "MHI1906", "20010"},
    };
    for (const Case& c : cases) {
        const float last = c.market == kCme ? 3500 : std::string(c.code) == "MHI06" ? 20010 : 25000;
        Quote(c.market, c.code, last, last - 1, last + 1, 1, c.yearMonth);
        CStock clicked(c.market, c.code);
        CAlterRequest::Notify("单击品种", &clicked);
        EXPECT_EQ(Get(*ticket, IDC_TICKET_PICKER), c.contract) << c.code;
        EXPECT_EQ(ticket->GetButtonPrice(true), c.price) << c.code;
    }
}

TEST_F(SdOrderWndTest, DoubleClickedPositionAsksForItsQuantitiesOnce)
{
    Quote(kCme, "CL06", 3600, 3599, 3601);
    auto ticket = Make<CJyFuturesSdOrderWnd>();
    Press(*ticket, IDC_TICKET_AUTO);
    Choose(*ticket, "CL2006");
    ASSERT_EQ(sink.Count("查询最大可开"), 1u); // the first quote asks
    MaxQty(*ticket, "CL2006", 0, 2);
    // The chosen contract's position: its lots start again from 0 and are asked for.
    CCommand command("双击持仓", CCmdVal(std::string()), "");
    command.m_params = {"CL2006", "卖", "2"};
    CCommand::SendTo(ticket.get(), &sink, &command);
    EXPECT_EQ(ticket->GetSellClosable(), 0);
    ASSERT_EQ(sink.Count("查询最大可开"), 2u);
    EXPECT_EQ(LastAsked(), "CL2006");
    // Another contract's position: asked for once, by its first quote.
    Quote(kCme, "CL01", 3500, 3499, 3501);
    command.m_params = {"CL2001", "买", "1"};
    CCommand::SendTo(ticket.get(), &sink, &command);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_PICKER), "CL2001");
    EXPECT_EQ(sink.Count("查询最大可开"), 3u);
}

TEST_F(SdOrderWndTest, AnswerForTheContractLeftIsNotTakenForTheOneChosen)
{
    Quote(kCme, "CL01", 3500, 3499, 3501);
    Quote(kCme, "CL06", 3600, 3599, 3601);
    auto ticket = Make<CJyFuturesSdOrderWnd>();
    Press(*ticket, IDC_TICKET_AUTO);
    Choose(*ticket, "CL2001");
    MaxQty(*ticket, "CL2001", 2, 0);
    Set(*ticket, IDC_TICKET_QTY, "3");
    EXPECT_EQ(ticket->GetButtonCaption(true), "平2反1");

    // A quick change to CL2006: CL2001's lots go with it, and CL2001's
    // answer to a later question, arriving now, is not CL2006's.
    Choose(*ticket, "CL2006");
    Set(*ticket, IDC_TICKET_QTY, "3");
    EXPECT_EQ(ticket->GetBuyClosable(), 0);
    MaxQty(*ticket, "CL2001", 2, 0);
    EXPECT_EQ(ticket->GetBuyClosable(), 0);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_BUY_QTY), "");
    EXPECT_EQ(ticket->GetButtonCaption(true), "买入");
    Press(*ticket, IDC_TICKET_BUY);
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->contract_no, "CL06");
    EXPECT_EQ(Order()->order_offset, "O");
    server.Answer(Order(), FakeFuturesServer::Ok());

    // CL2006's own answer counts.
    Set(*ticket, IDC_TICKET_QTY, "3");
    MaxQty(*ticket, "CL2006", 1, 0);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_BUY_QTY), "可开<=9  可平 1");
    EXPECT_EQ(ticket->GetButtonCaption(true), "平1反2");
}

TEST_F(SdOrderWndTest, IndexMarketOrderBeforeAnyQuoteIsRefused)
{
    auto ticket = Make<CJyFuturesSdOrderWnd>();
    Choose(*ticket, "HSI1906");
    auto* box = static_cast<CComboBox*>(Item(*ticket, IDC_TICKET_PRICE));
    box->SetCurSel(CJyFuturesOrderTicket::eMarket);
    Press(*ticket, IDC_TICKET_SELL);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"获取当前合约最新价失败"});
    EXPECT_FALSE(Order());
}

TEST_F(SdOrderWndTest, SuccessResetsQuantityAndMode)
{
    auto ticket = Make<CJyFuturesSdOrderWnd>();
    Choose(*ticket, "CL2001");
    Quote(kCme, "CL01", 3515, 3510, 3520);
    Set(*ticket, IDC_TICKET_QTY, "4");
    auto* box = static_cast<CComboBox*>(Item(*ticket, IDC_TICKET_PRICE));
    box->SetCurSel(CJyFuturesOrderTicket::eOpposite);
    Press(*ticket, IDC_TICKET_CLOSE);
    Press(*ticket, IDC_TICKET_SELL);
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->order_offset, "C");
    EXPECT_EQ(Order()->order_price, "3510.000");
    server.Answer(Order(), FakeFuturesServer::Ok());
    Flush();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text.rfind("合 约 代 码: CL2001\r\n", 0), 0u) << "the contract as chosen";
    EXPECT_EQ(Get(*ticket, IDC_TICKET_QTY), "1");
    EXPECT_EQ(box->GetCurSel(), int(CJyFuturesOrderTicket::eLast));
    EXPECT_TRUE(Checked(*ticket, IDC_TICKET_OPEN));
    EXPECT_TRUE(ticket->IsFollowing());
}

TEST_F(SdOrderWndTest, ClickTicketChecksItsPriceAndAlwaysConfirms)
{
    auto ticket = Make<CJyFuturesCtOrderWnd>();
    EXPECT_FALSE(Enabled(*ticket, IDC_CLICK_CONDITION));
    Choose(*ticket, "CL2001");
    Set(*ticket, IDC_TICKET_PICKER, "  CL2001 ");
    // A pasted price is its whole text, never its leading digits.
    for (const char* pasted : {"0.001", "12abc", "1e3", "", "-5"}) {
        CTestHooks::Reset();
        Set(*ticket, IDC_TICKET_PRICE, pasted);
        Press(*ticket, IDC_CLICK_ORDER);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"请输入有效价格！"}) << pasted;
        EXPECT_TRUE(Focused(Item(*ticket, IDC_TICKET_PRICE))) << pasted;
        EXPECT_TRUE(CTestHooks::ModalDialogs().empty()) << pasted;
        EXPECT_FALSE(Order()) << pasted;
    }

    // The quantity is its whole text, never its leading digits.
    Set(*ticket, IDC_TICKET_PRICE, "0.002");
    for (const char* typed : {"5abc", "1e3"}) {
        CTestHooks::Reset();
        Set(*ticket, IDC_TICKET_QTY, typed);
        Press(*ticket, IDC_CLICK_ORDER);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"委托数量不能小于0!"}) << typed;
        EXPECT_TRUE(Focused(Item(*ticket, IDC_TICKET_QTY))) << typed;
        EXPECT_FALSE(Order()) << typed;
    }
    Set(*ticket, IDC_TICKET_QTY, "1");

    CTestHooks::Reset();
    Press(*ticket, IDC_CLICK_SELL);
    EXPECT_FALSE(ticket->ShowsBuyColours());
    std::string lines;
    int side = 0;
    CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& d) {
        lines = static_cast<CJYMsgBox&>(d).GetText();
        side = static_cast<CJYMsgBox&>(d).GetDirect();
    });
    Press(*ticket, IDC_CLICK_ORDER);
    ASSERT_EQ(CTestHooks::ModalDialogs().size(), 1u); // twice-confirm is off, the box still comes
    EXPECT_EQ(lines, "合 约 代 码：CL2001\n买       卖：卖出\n开       仓：1\n委 托 价 格：0.002\n");
    EXPECT_EQ(side, int(CJYMsgBox::kSell));
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->contract_no, "CL2001");
    EXPECT_EQ(Order()->order_type, "2");
    EXPECT_EQ(Order()->order_side, "S");
    EXPECT_EQ(Order()->order_price, "0.002");
    EXPECT_EQ(Order()->order_offset, "O");
    server.Answer(Order(), FakeFuturesServer::Ok());
    EXPECT_EQ(sink.Count("刷新查询窗口"), 1u);

    CTestHooks::QueueModalAnswer(IDCANCEL);
    Press(*ticket, IDC_CLICK_ORDER);
    EXPECT_FALSE(Order());

    // The box shows the price and the contract as they are sent: the price
    // read whole in the contract's digits, the contract in the list's
    // spelling; a text that is not the contract chosen is refused.
    struct Typed {
        const char* contract;
        const char* price;
        const char* sent;    // the price sent; null: refused with the message
        const char* message = nullptr;
    };
    const Typed typed[] = {
        {" cl2001 ", " +3515. ", "3515.000"},
        {"CL2001", "3515.25", "3515.250"},
        {"CL2001", "3515.1255", nullptr, "请输入有效价格！"},
        {"CL2006", "3515", nullptr, "请输入有效证券代码！"},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.price);
        CTestHooks::Reset();
        Set(*ticket, IDC_TICKET_PICKER, t.contract);
        Set(*ticket, IDC_TICKET_PRICE, t.price);
        std::string asked;
        if (t.sent)
            CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& d) { asked = static_cast<CJYMsgBox&>(d).GetText(); });
        Press(*ticket, IDC_CLICK_ORDER);
        if (!t.sent) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{t.message});
            EXPECT_FALSE(Order());
            continue;
        }
        EXPECT_EQ(asked, std::string("合 约 代 码：CL2001\n买       卖：卖出\n开       仓：1\n委 托 价 格：") + t.sent +
                             "\n");
        ASSERT_TRUE(Order());
        EXPECT_EQ(Order()->contract_no, "CL2001");
        EXPECT_EQ(Order()->order_price, t.sent);
        server.Answer(Order(), FakeFuturesServer::Ok());
    }

    auto cfd = Make<CJyFuturesCtOrderWnd>(TFlavour::Cfd());
    Choose(*cfd, "CL2001");
    Set(*cfd, IDC_TICKET_PRICE, "3500");
    CTestHooks::QueueModalAnswer(IDOK);
    Press(*cfd, IDC_CLICK_ORDER);
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->order_type, "1");
}

TEST_F(SdOrderWndTest, ClickTicketRightArrowStepsThePriceAndKeepsTheFocus)
{
    auto ticket = Make<CJyFuturesCtOrderWnd>();
    CWnd* price = Item(*ticket, IDC_TICKET_PRICE);
    Set(*ticket, IDC_TICKET_PRICE, "3500.50");
    price->SetFocus();
    CTestHooks::TypeKey(VK_RIGHT);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_PRICE), "3500.51");
    EXPECT_TRUE(Focused(price));
    CTestHooks::TypeKey(VK_LEFT);
    CTestHooks::TypeKey(VK_LEFT);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_PRICE), "3500.49");
    EXPECT_TRUE(Focused(price));
}

TEST(TicketSpins, IntegerStepsStayWithinIntAndStopAtZero)
{
    struct Case {
        const char* text;
        int delta;
        const char* after;
    };
    const Case cases[] = {
        {"1", 1, "0"},           {"1", -1, "2"},          {"5", 1, "4"},           {"", -1, "1"},
        {"0.5", 1, "0"},         {"-3", 1, "0"},          {"2147483647", -1, "2147483647"},
        {"99999999999999", -1, "2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJyFuturesOrderTicket::StepIntegerText(c.text, c.delta), c.after) << c.text << " " << c.delta;
}
