// The standard order ticket: the deviation checks, the price modes and the
// market rule, the refusals with their focus, the confirmation, the answer,
// one quote subscription per ticket, and the CFD build's body and checks.

#include "tests/futures/TicketFixture.h"

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "outside/brennic/JYMsgBox.h"
#include "platform/core/VirtualKeys.h"
#include "trade/futures/JyFuturesBdOrderWnd.h"
#include "trade/futures/condition/OrderTermDlg.h"
#include "trade/futures/condition/OrderTermOpener.h"

#include <gtest/gtest.h>

#include <memory>

using namespace futures;

namespace {

// The market numbers go with the codes of the quote side, which lack the year of the picker's
// codes: CL2001 is quoted as CL01, MHI1906 as MHI06.
constexpr int kCme = 103; // 纽约期货
constexpr int kHk = 100;  // 港交所期货
constexpr int kSingapore = 107;

class BdOrderWndTest : public TicketFixture {
protected:
    void SetUp() override
    {
        TicketFixture::SetUp();
        // Called for its effect alone: the processor should exist before a ticket is made, as one
        // test sends it a notification that the ticket has to receive.
        CAlterRequestProcessor::GetInstance();
    }
    // The caller owns the ticket. The account is set before StartUp and the contracts are handed
    // over last; Choose picks from them, so it works only on a ticket that has been through here.
    // The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<CJyFuturesBdOrderWnd> Make(const TFlavour& flavour = TFlavour::Futures())
    {
        auto ticket = std::make_unique<CJyFuturesBdOrderWnd>(flavour);
        EXPECT_TRUE(ticket->CreateView(&sink));
        ticket->m_account = account;
        ticket->MoveWindow(0, 0, 340, 320);
        ticket->ShowWindow(SW_SHOW);
        ticket->StartUp();
        GiveContracts(*ticket);
        return ticket;
    }
    // Chooses the contract and lets its quote come in.
    void Choose(CJyFuturesBdOrderWnd& ticket, const std::string& code)
    {
        static_cast<CFutureComboEx*>(Item(ticket, IDC_TICKET_PICKER))->SetFutureCode(code);
    }
    static CWnd* Item(CWnd& ticket, UINT id) { return Control(&ticket, id); }
    static void Set(CWnd& ticket, UINT id, const std::string& text) { CTestHooks::SetText(Item(ticket, id), text); }
    static std::string Get(CWnd& ticket, UINT id) { return CTestHooks::GetText(Item(ticket, id)); }
    // Types a price into the price box.
    static void TypePrice(CWnd& ticket, const std::string& price)
    {
        auto* box = static_cast<CComboBox*>(Item(ticket, IDC_TICKET_PRICE));
        // The selection is cleared first because a combo box empties its edit text when it is set
        // to no selection; the other way round the typed price would be wiped. Writing the text
        // does not announce typing to the ticket, so tests that depend on that send
        // kPriceTypedMessage themselves.
        box->SetCurSel(-1);
        box->SetWindowText(price);
    }
    static void Mode(CWnd& ticket, int mode)
    {
        auto* box = static_cast<CComboBox*>(Item(ticket, IDC_TICKET_PRICE));
        // The mode's number is also its place in the list. SetCurSel does not raise CBN_SELCHANGE
        // by itself, so the notification is sent by hand; without it the ticket would not learn of
        // the new mode.
        box->SetCurSel(mode);
        ticket.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TICKET_PRICE, CBN_SELCHANGE), LPARAM(box->GetSafeHwnd()));
    }
    static void Press(CWnd& ticket, UINT id) { CTestHooks::Click(Item(ticket, id)); }
    // Turns off the confirmation dialog, which would otherwise need a queued modal answer before
    // an order could go out. The setting is saved to the configuration and not to a ticket, so
    // tests call this before Make.
    static void NoConfirm()
    {
        CTradeConfig config;
        config.twiceConfirm = false;
        config.Save();
    }
    // Null when no order is waiting, which is how tests check that a press sent nothing.
    CEntrustRequest* Order() { return Pending<CEntrustRequest>(); }
};

} // namespace

TEST_F(BdOrderWndTest, TypedPriceFarFromTheLastAsksFirst)
{
    // The point field chooses which check is under test: true for the distance in points, false
    // for the percentage.
    struct Case {
        bool point;
        const char* price;
        const char* box; // text the warning begins with; empty for none
    };
    // The last price is 3500. The point check warns on both sides: 3449 and 3551 are each 51 away,
    // past the limit of 50, while 3490 is only 10 away. One percent is 35, so 3465 sits exactly on
    // the line and warns; 3535, as far above, does not, because the percentage check looks only
    // below the market.
    const Case cases[] = {
        {true, "3490", ""},
        {true, "3449", "下单价格偏离市价 50 个点位"},
        {true, "3551", "下单价格偏离市价 50 个点位"},
        {false, "3465", "下单价格偏离市价 1%"},
        {false, "3535", ""},
    };
    for (const Case& c : cases) {
        CTestHooks::Reset();
        CTradeConfig config;
        config.twiceConfirm = false;
        config.pointConfirm = c.point;
        config.Save();
        auto ticket = Make();
        Choose(*ticket, "CL2001");
        Quote(kCme, "CL01", 3500, 3499, 3501);
        TypePrice(*ticket, c.price);
        // An OK is queued whether or not a warning is expected, so the order goes out in each case
        // and the list of boxes tells whether the user was asked.
        CTestHooks::QueueMessageBoxAnswer(IDOK);
        Press(*ticket, IDC_TICKET_BUY);
        const auto& boxes = CTestHooks::MessageBoxes();
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u) << c.price;
            EXPECT_EQ(boxes[0].caption, "安全提示");
            // rfind with position 0 tests only the start of the text, so this reads as "begins
            // with". The rest of the question is compared in full in a later test.
            EXPECT_EQ(boxes[0].text.rfind(c.box, 0), 0u) << boxes[0].text;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.price;
        }
        ASSERT_TRUE(Order()) << c.price;
        EXPECT_EQ(Order()->order_price, std::string(c.price) + ".000"); // in CL01's digits
        // Answering removes the order from the pending ones; otherwise the next case's Order()
        // could find this one.
        server.Answer(Order(), FakeFuturesServer::Ok());
    }
}

TEST_F(BdOrderWndTest, WarningCancelledSendsNothingAndFocusesThePrice)
{
    // No configuration is saved here, and it does not matter which check is on: 3449 is beyond 50
    // points and also below the one percent line at 3465.
    auto ticket = Make();
    Choose(*ticket, "CL2001");
    Quote(kCme, "CL01", 3500, 3499, 3501);
    TypePrice(*ticket, "3449");
    CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
    Press(*ticket, IDC_TICKET_BUY);
    // The refusal comes before the confirmation dialog, so no modal answer has to be queued, and
    // focus returns to the price for correction.
    EXPECT_FALSE(Order());
    EXPECT_TRUE(Focused(Item(*ticket, IDC_TICKET_PRICE)));
}

TEST_F(BdOrderWndTest, WithoutATickACheckStillRunsWhenEitherIsOn)
{
    struct Case {
        bool point, percent;
        int precision; // what the contract's record says; -1: as listed (3)
        const char* price;
        const char* box; // the question; empty for none
    };
    const char* const kPoints = "下单价格偏离市价 50 个点位,是否继续下单？";
    const char* const kPercent = "下单价格偏离市价 1%,是否继续下单？";
    // Three decimals make a step of 0.001, so 50 steps are 0.05. A price of 3499.96 is 40 steps
    // away and passes; 3000 is 500000 steps away and asks. With a precision of 200 steps cannot be
    // counted and the one percent line at 3465 decides, although the percentage check is off: 3000
    // asks and 3490 passes.
    const Case cases[] = {
        // The point check counts steps of the last decimal (0.001), above
        // the market as below it, whether or not the percent check is on
        // (that one warns only below the market: ten times the market
        // went out unasked).
        {true, true, -1, "35000", kPoints},
        {true, true, -1, "3000", kPoints},
        {true, true, -1, "3499.96", ""},
        {true, true, -1, "3500.04", ""},
        {true, false, -1, "35000", kPoints},
        {true, false, -1, "3000", kPoints},
        {true, false, -1, "3499.96", ""},
        // Only the percent check on: it judges.
        {false, true, -1, "3000", kPercent},
        // A precision no contract has: the percent threshold judges.
        {true, false, 200, "3000", kPercent},
        {true, false, 200, "3490", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.price) + (c.percent ? " with percent" : " points alone"));
        CTestHooks::Reset();
        CTradeConfig config;
        config.twiceConfirm = false;
        config.pointConfirm = c.point;
        config.percentConfirm = c.percent;
        config.Save();
        auto ticket = Make();
        Choose(*ticket, "CL2001");
        // The last argument is the tick. At 0 the point check has no tick to count in and must
        // fall back on the contract's decimals.
        Quote(kCme, "CL01", 3500, 3499, 3501, 0);
        // This is the contract's own record, not a copy, so a precision written here is what the
        // ticket reads when the button is pressed.
        TStaticRecord* record = CStock(kCme, "CL01").GetImpl()->m_static;
        const int32_t listed = record->precision;
        if (c.precision >= 0)
            record->precision = c.precision;
        TypePrice(*ticket, c.price);
        CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
        Press(*ticket, IDC_TICKET_BUY);
        // Put back before the checks, because a failing ASSERT leaves the test at once and the odd
        // precision would stay in the record.
        record->precision = listed;
        if (*c.box) {
            // Comparing the whole list also shows that only one question came, even where both
            // checks are switched on.
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
            EXPECT_FALSE(Order());
        } else {
            EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
            ASSERT_TRUE(Order());
            server.Answer(Order(), FakeFuturesServer::Ok());
        }
    }
}

TEST_F(BdOrderWndTest, QuoteAnsweredInsideTheSubscriptionReachesTheButtons)
{
    // The quote server answers a new subscription with what it has, inside
    // the commit; in a quiet market nothing follows.
    Quote(kCme, "CL01", 3500, 3499, 3501);
    // Both quotes are in place before a ticket exists and none is sent later, so the prices below
    // can only come from the answer given during Choose.
    Quote(kCme, "CL06", 3600, 3599, 3601);
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        SCOPED_TRACE(flavour->build);
        auto ticket = Make(*flavour);
        // Counted before the choice, so that requests made while the ticket started up are left
        // out. One choice with its quote must add exactly one request for quantities.
        const size_t asked = sink.Count("查询最大可开");
        Choose(*ticket, "CL2001");
        // The buy button shows the ask, 3501, and the sell button the bid, 3499.
        EXPECT_EQ(ticket->GetButtonPrice(true), "3501.000");
        EXPECT_EQ(ticket->GetButtonPrice(false), "3499.000");
        EXPECT_EQ(sink.Count("查询最大可开"), asked + 1);
        Choose(*ticket, "CL2006");
        EXPECT_EQ(ticket->GetButtonPrice(true), "3601.000");
        EXPECT_EQ(ticket->GetButtonPrice(false), "3599.000");
    }
}

// The buttons and the price spin show the chosen contract's prices in its
// own digits from its choice on: after the index contract (no decimals),
// CL2006 (three) before its first last price, and a price stepped there.
TEST_F(BdOrderWndTest, ButtonsAndSpinShowTheChosenContractsDigitsBeforeItsFirstLastPrice)
{
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        SCOPED_TRACE(flavour->build);
        Quote(kHk, "HSI06", 25000, 24999, 25001);
        // The last price is 0, meaning no trade yet, while bid and ask are there. The tick of 0.25
        // is what the spin below must move by.
        Quote(kCme, "CL06", 0, 3599.75f, 3600.25f, 0.25f);
        auto ticket = Make(*flavour);
        // The index contract comes first so that its format without decimals is in use when CL2006
        // is chosen; a format carried over would show 3600 where 3600.250 is expected.
        Choose(*ticket, "HSI1906");
        EXPECT_EQ(ticket->GetButtonPrice(true), "25001");
        Choose(*ticket, "CL2006");
        EXPECT_EQ(ticket->GetButtonPrice(true), "3600.250");
        EXPECT_EQ(ticket->GetButtonPrice(false), "3599.750");
        TypePrice(*ticket, "3600");
        // The spin's notification is built by hand. A delta of -1 is the up arrow of an up-down
        // control, so 3600 goes up one tick to 3600.250.
        NMUPDOWN up {};
        up.hdr.hwndFrom = Item(*ticket, IDC_TICKET_PRICE_SPIN)->GetSafeHwnd();
        up.hdr.idFrom = Item(*ticket, IDC_TICKET_PRICE_SPIN)->GetDlgCtrlID();
        up.hdr.code = UDN_DELTAPOS;
        up.iDelta = -1;
        ticket->SendMessage(WM_NOTIFY, WPARAM(up.hdr.idFrom), LPARAM(&up));
        EXPECT_EQ(Get(*ticket, IDC_TICKET_PRICE), "3600.250");
        // The stepped price also reaches the buttons, so what they show is what the price box
        // holds.
        EXPECT_EQ(ticket->GetButtonPrice(true), "3600.250");
        ticket->DestroyWindow();
    }
}

TEST_F(BdOrderWndTest, PriceModesAndTheMarketRule)
{
    NoConfirm();
    struct Case {
        const char* code;
        int market;
        const char* quoteCode;
        int mode;
        bool buy;
        const char* type;
        const char* price;
    };
    // With last 3515, bid 3510 and ask 3520, the opposite price is the ask for a buy and the bid
    // for a sell. The over-price and market modes send a word in place of a number. An index
    // contract's market order goes out as a limit, type "2": 3515 + 400 gives 3915.0 for a buy and
    // 3515 - 400 gives 3115.0 for a sell.
    const Case cases[] = {
        {"CL2001", kCme, "CL01", CJyFuturesOrderTicket::eOpposite, true, "2", "3520.000"},
        {"CL2001", kCme, "CL01", CJyFuturesOrderTicket::eOpposite, false, "2", "3510.000"},
        {"CL2001", kCme, "CL01", CJyFuturesOrderTicket::eLast, false, "2", "3515.000"},
        {"CL2001", kCme, "CL01", CJyFuturesOrderTicket::eOverPrice, true, "2", "OverPriced"},
        {"CL2001", kCme, "CL01", CJyFuturesOrderTicket::eMarket, true, "1", "市价"},
        // The index contracts: a limit 400 away, with one decimal.
        {"MHI1906", kHk, "MHI06", CJyFuturesOrderTicket::eMarket, true, "2", "3915.0"},
        {"MHI1906", kHk, "MHI06", CJyFuturesOrderTicket::eMarket, false, "2", "3115.0"},
        {"CN1906", kSingapore, "CN06", CJyFuturesOrderTicket::eMarket, false, "2", "3115.0"},
        // A product whose code holds "CN" is no index contract.
        {"CNH1906", kSingapore, "CNH06", CJyFuturesOrderTicket::eMarket, false, "1", "市价"},
    };
    for (const Case& c : cases) {
        auto ticket = Make();
        Choose(*ticket, c.code);
        // The quote has to be in before the press, since the opposite, last and index market
        // prices are all worked out from it.
        Quote(c.market, c.quoteCode, 3515, 3510, 3520);
        Mode(*ticket, c.mode);
        Press(*ticket, c.buy ? IDC_TICKET_BUY : IDC_TICKET_SELL);
        auto* order = Order();
        ASSERT_TRUE(order) << c.code << " " << c.mode;
        EXPECT_EQ(order->order_type, c.type) << c.mode;
        EXPECT_EQ(order->order_price, c.price) << c.mode;
        EXPECT_EQ(order->order_side, c.buy ? "B" : "S");
        EXPECT_EQ(order->order_mode, "0");
        EXPECT_EQ(order->order_offset, "O");
        // The order is checked first and answered last, as the answer takes it off the pending
        // list.
        server.Answer(order, FakeFuturesServer::Ok());
    }
}

// An index contract's market order needs a last price, and a limit 400
// below it that is a price: at or below 0 (shown "0.0" too) it is refused.
TEST_F(BdOrderWndTest, MarketOrderForAnIndexContractWithoutAPriceIsRefused)
{
    NoConfirm();
    struct Case {
        float last; // 0: no quote
        bool buy;
        const char* box;
    } const cases[] = {
        {0, true, "获取当前合约最新价失败"},
        {300, false, "市价委托价格（最新价减400）不大于0，请改用限价委托"},
        {400.02f, false, "市价委托价格（最新价减400）不大于0，请改用限价委托"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        CTestHooks::Reset();
        auto ticket = Make();
        Choose(*ticket, "HSI1906");
        // The quote is skipped for the row with 0, which leaves the ticket with a chosen contract
        // but no last price.
        if (c.last > 0)
            Quote(kHk, "HSI06", c.last, c.last - 1, c.last + 1);
        Mode(*ticket, CJyFuturesOrderTicket::eMarket);
        Press(*ticket, c.buy ? IDC_TICKET_BUY : IDC_TICKET_SELL);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
        EXPECT_FALSE(Order());
    }
}

TEST_F(BdOrderWndTest, RefusedEntriesFocusTheFieldToMend)
{
    NoConfirm();
    // The members with defaults stand at the end so that a row for a plain refusal can stop after
    // the focus. A row with an empty message is an accepted entry and fills in the contract and
    // price that should be sent.
    struct Case {
        const char* code;
        const char* qty;
        const char* stop;
        const char* floating;
        const char* price;
        const char* message; // empty: taken, and sent as below
        UINT focus;
        const char* profit = "";
        const char* typedCode = nullptr; // the picker's text typed over the chosen contract
        const char* contract = "CL01";   // sent
        const char* sent = "";           // the price sent
    };
    // The accepted rows show that outer blanks, a leading plus, a trailing point and surplus zeros
    // are harmless in a price: 3515.1250 goes out as 3515.125. The picker's text must name the
    // contract chosen on the ticket, so CL2006 typed over CL2001 is refused although other tests
    // choose it from the list. A stop spread of 3000000000 is all digits but does not fit a 32-bit
    // int.
    const Case cases[] = {
        // A typed contract is a listed one, case aside, sent in the list's
        // spelling; any other text is refused.
        {"CL2001", "1", "", "", "3515", "", 0, "", "Cl2001", "CL01", "3515.000"},
        {"CL2001", "1", "", "", "3515", "", 0, "", " cl2001 ", "CL01", "3515.000"},
        {"CL2001", "1", "", "", "3515", "请输入有效合约代码！", IDC_TICKET_PICKER, "", "CL2006"},
        {"CL2001", "1", "", "", "3515", "请输入有效合约代码！", IDC_TICKET_PICKER, "", "CL200"},
        // A typed price is read whole and sent in the contract's digits.
        {"CL2001", "1", "", "", "+3515", "", 0, "", nullptr, "CL01", "3515.000"},
        {"CL2001", "1", "", "", "3515.", "", 0, "", nullptr, "CL01", "3515.000"},
        {"CL2001", "1", "", "", " 3515.25 ", "", 0, "", nullptr, "CL01", "3515.250"},
        {"CL2001", "1", "", "", "3515.1250", "", 0, "", nullptr, "CL01", "3515.125"},
        // More digits than the contract's would be rounded away: refused.
        {"CL2001", "1", "", "", "3515.1255", "请输入有效价格！", IDC_TICKET_PRICE},
        {"CL2001", "1", "", "", "+-3515", "请输入有效价格！", IDC_TICKET_PRICE},
        {"CL2001", "0", "", "", "", "委托数量不能小于0!", IDC_TICKET_QTY},
        {"CL2001", "-2", "", "", "", "委托数量不能小于0!", IDC_TICKET_QTY},
        // A quantity is the whole text: never its leading digits.
        {"CL2001", "5abc", "", "", "", "委托数量不能小于0!", IDC_TICKET_QTY},
        {"CL2001", "1e3", "", "", "", "委托数量不能小于0!", IDC_TICKET_QTY},
        {"CL2001", "2.5", "", "", "", "委托数量不能小于0!", IDC_TICKET_QTY},
        {"CL2001", "1", "", "5", "", "未设置止损价差!", IDC_TICKET_FLOAT},
        // A spread goes out as the whole number confirmed, never its leading digits.
        {"CL2001", "1", "5.5", "", "", "止损价差必须是整数", IDC_TICKET_STOP},
        {"CL2001", "1", "3", "5abc", "", "浮动止损必须是整数", IDC_TICKET_FLOAT},
        {"CL2001", "1", "3000000000", "", "", "止损价差必须是整数", IDC_TICKET_STOP},
        {"CL2001", "1", "", "", "", "止盈价差必须是整数", IDC_TICKET_PROFIT, "1e3"},
        {"", "1", "", "", "", "请输入有效合约代码！", IDC_TICKET_PICKER},
        {"CL2001", "1", "", "", "abc", "请输入有效价格！", IDC_TICKET_PRICE},
        {"CL2001", "1", "", "", "-3", "请输入有效价格！", IDC_TICKET_PRICE},
        // Never an exponent or a hex number.
        {"CL2001", "1", "", "", "3.5e3", "请输入有效价格！", IDC_TICKET_PRICE},
        {"CL2001", "1", "", "", "0x10", "请输入有效价格！", IDC_TICKET_PRICE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " " + (c.typedCode ? c.typedCode : ""));
        CTestHooks::Reset();
        auto ticket = Make();
        // A row with an empty code leaves the ticket without a contract and without a quote, to
        // reach the refusal for a missing contract.
        if (*c.code) {
            Choose(*ticket, c.code);
            Quote(kCme, "CL01", 3515, 3510, 3520);
        }
        // Typed after the choice and its quote, so the ticket still holds CL2001 while the
        // picker's text says something else.
        if (c.typedCode)
            Set(*ticket, IDC_TICKET_PICKER, c.typedCode);
        Set(*ticket, IDC_TICKET_QTY, c.qty);
        Set(*ticket, IDC_TICKET_STOP, c.stop);
        Set(*ticket, IDC_TICKET_FLOAT, c.floating);
        Set(*ticket, IDC_TICKET_PROFIT, c.profit);
        // With no price given the box keeps the mode it started in, so the refusal under test
        // comes from another field.
        if (*c.price)
            TypePrice(*ticket, c.price);
        Press(*ticket, IDC_TICKET_BUY);
        // An accepted entry must raise no box at all. Its order is answered here and the loop
        // moves on, past the checks meant for refusals.
        if (!*c.message) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>());
            ASSERT_TRUE(Order());
            EXPECT_EQ(Order()->contract_no, c.contract);
            EXPECT_EQ(Order()->order_price, c.sent);
            server.Answer(Order(), FakeFuturesServer::Ok());
            continue;
        }
        // One message and no second: checking stops at the first bad field, and focus goes to that
        // field.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message}) << c.message;
        EXPECT_TRUE(Focused(Item(*ticket, c.focus))) << c.message;
        EXPECT_FALSE(Order()) << c.message;
    }
}

TEST_F(BdOrderWndTest, ConfirmedOrderCarriesTheCodeLessItsYearAndTheSpreads)
{
    auto ticket = Make();
    Choose(*ticket, "CL2001");
    Quote(kCme, "CL01", 3515, 3510, 3520);
    // The blanks around the 4 are part of the test: the confirmation repeats the text as typed,
    // and the order carries the number 4.
    Set(*ticket, IDC_TICKET_QTY, " 4 ");
    Set(*ticket, IDC_TICKET_STOP, "3");
    Set(*ticket, IDC_TICKET_FLOAT, "5");
    // A profit spread of 0 counts as none: its line in the confirmation is blank, and the order
    // carries 0.
    Set(*ticket, IDC_TICKET_PROFIT, "0");
    std::string lines;
    int side = 0;
    // The callback runs while the dialog is open and copies what is needed out of it, because the
    // dialog is not there to be read once Press returns. The template id checked below confirms
    // that it was the box this cast assumes.
    CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& d) {
        auto& box = static_cast<CJYMsgBox&>(d);
        lines = box.GetText();
        side = box.GetDirect();
    });
    Press(*ticket, IDC_TICKET_SELL);
    ASSERT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    EXPECT_EQ(CTestHooks::ModalDialogs()[0].templateId, UINT(CJYMsgBox::IDD));
    EXPECT_EQ(side, int(CJYMsgBox::kSell));
    // The price is the bid, 3510: no mode was chosen, and a new ticket sells at the opposite
    // price. The user sees the full code CL2001.
    EXPECT_EQ(lines, "合 约 代 码：CL2001\n买       卖：卖出\n开       仓： 4 \n委 托 价 格：3510.000\n"
                     "止 损 价 差：3\n浮 动 止 损：5\n止 盈 价 差：\n");
    auto* order = Order();
    ASSERT_TRUE(order);
    // The order names the contract as CL01, unlike the CL2001 that the user confirmed.
    EXPECT_EQ(order->contract_no, "CL01");
    EXPECT_EQ(order->order_qty, 4);
    EXPECT_EQ(order->stop_price, 3);
    EXPECT_EQ(order->float_price, 5);
    EXPECT_EQ(order->profit_price, 0);
    EXPECT_TRUE(order->m_account == account);

    // Cancelled, nothing goes.
    server.Answer(order, FakeFuturesServer::Ok());
    CTestHooks::QueueModalAnswer(IDCANCEL);
    Press(*ticket, IDC_TICKET_BUY);
    EXPECT_FALSE(Order());
    // Two dialogs in total: the second press did ask, and it was the cancel that stopped the
    // order.
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), 2u);
}

TEST_F(BdOrderWndTest, SuccessShowsTheResultRefreshesAndAsksForQuantitiesASecondLater)
{
    NoConfirm();
    auto ticket = Make();
    Choose(*ticket, "CL2001");
    Quote(kCme, "CL01", 3515, 3510, 3520);
    // The count so far is the base for the checks below, which look only at the requests that
    // follow the order.
    const size_t asked = sink.Count("查询最大可开");
    EXPECT_EQ(asked, 1u); // the first quote asks
    Press(*ticket, IDC_TICKET_BUY);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    EXPECT_TRUE(CTestHooks::ModalDialogs().empty());
    server.Answer(Order(), FakeFuturesServer::Ok("{\"order_id\":\"9\"}"));
    // The box is looked for after Flush, so a result that is shown through a posted message is
    // counted too.
    Flush();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "委托结果");
    // The contract as the picker and the confirmation named it.
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "合 约 代 码: CL2001\r\n委 托 价 格: 3520.000\r\n委 托 数 量: 1\r\n");
    // A successful order tells the host once to refresh its query window, apart from the request
    // for quantities that comes later.
    EXPECT_EQ(sink.Count("刷新查询窗口"), 1u);
    // Stopping at 999 and then moving by 1 fixes the delay at 1000 milliseconds: one step too
    // early there is no new request, and at the full second there is one.
    scope.Advance(999);
    EXPECT_EQ(sink.Count("查询最大可开"), asked);
    scope.Advance(1);
    EXPECT_EQ(sink.Count("查询最大可开"), asked + 1);
    EXPECT_EQ(sink.notes.back().value, "CL2001");
    // Three more seconds bring nothing further, so the delayed request is made once and does not
    // repeat.
    scope.Advance(3000);
    EXPECT_EQ(sink.Count("查询最大可开"), asked + 1);

    Press(*ticket, IDC_TICKET_BUY);
    // A refused order shows the server's own text under a different caption from that of a
    // success.
    server.Answer(Order(), FakeFuturesServer::Error(77, "资金不足"));
    Flush();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 2u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].caption, "委托提示");
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].text, "资金不足");
}

// The openable lots shown are the contract's on the ticket: another
// contract's, whether shown before the change or answered after it, never.
TEST_F(BdOrderWndTest, OpenableLotsShownAreTheChosenContractsOnly)
{
    auto ticket = Make();
    Choose(*ticket, "CL2001");
    // An answer for the contract on the ticket, to put a number on the button labels that the
    // change below has to remove.
    MaxQty(*ticket, "CL2001", 0, 0);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_BUY_QTY), "可开<=9");

    Choose(*ticket, "CL2006");
    // Both labels are cleared by the choice itself, before any answer for CL2006 has come.
    EXPECT_EQ(Get(*ticket, IDC_TICKET_BUY_QTY), "");
    EXPECT_EQ(Get(*ticket, IDC_TICKET_SELL_QTY), "");
    // This stands for a late answer: it was asked for CL2001 and arrives when the ticket already
    // shows CL2006, so it must not fill the labels.
    MaxQty(*ticket, "CL2001", 0, 0);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_BUY_QTY), "");
    MaxQty(*ticket, "CL2006", 0, 0);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_SELL_QTY), "可开<=9");
}

TEST_F(BdOrderWndTest, OneQuoteSubscriptionPerTicketAndQuotesMoveTheButtons)
{
    auto ticket = Make();
    Choose(*ticket, "CL2001");
    Choose(*ticket, "CL2006");
    Choose(*ticket, "MHI1906");
    // Three choices leave one pending subscription, the ticket's own: each new choice replaces the
    // one before it.
    ASSERT_EQ(quotes.pending.size(), 1u);
    EXPECT_EQ(quotes.pending[0]->GetID(), ticket->GetQuoteRequestId());
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "MHI06");
    Quote(kHk, "MHI06", 20000, 19999, 20001);
    EXPECT_EQ(ticket->GetButtonPrice(true), "20001");
    EXPECT_EQ(ticket->GetButtonPrice(false), "19999");
    // A typed price stops the following.
    TypePrice(*ticket, "19990");
    // Setting the text alone does not stop the following; this message tells the ticket that the
    // user typed a price.
    ticket->SendMessage(CPriceComboEx::kPriceTypedMessage, IDC_TICKET_PRICE, 0);
    EXPECT_FALSE(ticket->IsFollowing());
    Quote(kHk, "MHI06", 20010, 20009, 20011);
    // The market has moved by 10 since, to an ask of 20011, yet the button keeps the typed 19990.
    EXPECT_EQ(ticket->GetButtonPrice(true), "19990");
    ticket->DestroyWindow();
    ticket.reset();
    // With the ticket gone its subscription must be gone too, or quotes would still be delivered
    // for a window that no longer exists.
    EXPECT_TRUE(quotes.pending.empty());
}

// A typed price shows on the buttons as the order would carry it, or not at
// all when the send would refuse it: never rounded to the contract's digits.
TEST_F(BdOrderWndTest, ButtonsShowATypedPriceOnlyAsItWouldBeSent)
{
    struct Case {
        const char* contract;
        const char* typed;
        const char* shown;
    } const cases[] = {
        {"CL2001", "3515", "3515.000"},
        {"CL2001", " 3515.1250 ", "3515.125"},
        {"CL2001", "3515.1255", ""}, // more digits than CL's three
        {"HSI1906", "25000.5", ""},  // the index has none
        {"HSI1906", "25000", "25000"},
        {"CL2001", "abc", ""},
        {"CL2001", "-3", ""},
    };
    // Both contracts have their quotes before the loop, so each choice finds a price at once and
    // an empty button can only come from the typed text.
    Quote(kCme, "CL01", 3515, 3510, 3520);
    Quote(kHk, "HSI06", 25000, 24999, 25001);
    // One ticket serves all rows, so each row also replaces the contract and typed price left by
    // the row before.
    auto ticket = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Choose(*ticket, c.contract);
        TypePrice(*ticket, c.typed);
        ticket->SendMessage(CPriceComboEx::kPriceTypedMessage, IDC_TICKET_PRICE, 0);
        EXPECT_EQ(ticket->GetButtonPrice(true), c.shown);
        // A typed price holds for both sides, so the two buttons agree here, unlike the bid and
        // ask they show while following the market.
        EXPECT_EQ(ticket->GetButtonPrice(false), c.shown);
    }
}

TEST_F(BdOrderWndTest, QuoteSideClickSetsThePickerWithTheFuturesYear)
{
    auto ticket = Make();
    // The code CL06 has no year in it. The 20 given with the quote supplies it, and the picker
    // ends up with CL2006.
    Quote(kCme, "CL06", 3500, 3499, 3501, 1, 20);
    CStock stock(kCme, "CL06");
    // The ticket is not called directly. It has to hear of the click through this notification and
    // set both its picker and its instrument.
    CAlterRequest::Notify("单击品种", &stock);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_PICKER), "CL2006");
    EXPECT_EQ(ticket->GetInstrument().GetCode(), "CL06");
}

TEST_F(BdOrderWndTest, CfdBodyCodesAndPriceDifference)
{
    // The limit is written out here because the CFD build takes the same 50 as a difference in
    // price and not as a number of ticks.
    CTradeConfig config;
    config.twiceConfirm = false;
    config.pointConfirm = true;
    config.pointValue = "50";
    config.Save();
    struct Case {
        const char* price;
        bool warns;
    };
    // Tick 0.01: 30 ticks would warn in the futures build; as a price
    // difference 0.3 is far inside 50, and 60 beyond it.
    const Case cases[] = {{"3499.7", false}, {"3440", true}};
    for (const Case& c : cases) {
        CTestHooks::Reset();
        auto ticket = Make(TFlavour::Cfd());
        Choose(*ticket, "CL2001");
        Quote(kCme, "CL01", 3500, 3499, 3501, 0.01f);
        TypePrice(*ticket, c.price);
        CTestHooks::QueueMessageBoxAnswer(IDOK);
        Press(*ticket, IDC_TICKET_BUY);
        EXPECT_EQ(CTestHooks::MessageBoxes().size(), c.warns ? 1u : 0u) << c.price;
        ASSERT_TRUE(Order());
        // The CFD build swaps the type codes: a limit order is "1" here and a market order "2"
        // further down, while the futures build sends "2" for a limit and "1" for a market order.
        EXPECT_EQ(Order()->order_type, "1");
        server.Answer(Order(), FakeFuturesServer::Ok());
    }
    auto ticket = Make(TFlavour::Cfd());
    Choose(*ticket, "CL2001");
    Quote(kCme, "CL01", 3500, 3499, 3501);
    Mode(*ticket, CJyFuturesOrderTicket::eMarket);
    Press(*ticket, IDC_TICKET_BUY);
    ASSERT_TRUE(Order());
    EXPECT_EQ(Order()->order_type, "2");
    EXPECT_EQ(Order()->order_price, "市价");
    server.Answer(Order(), FakeFuturesServer::Ok());
    Mode(*ticket, CJyFuturesOrderTicket::eMarket);
    Choose(*ticket, "MHI1906");
    Quote(kHk, "MHI06", 20000, 19999, 20001);
    // The mode is set again after the contract changed, so the check does not depend on whether a
    // change of contract keeps the mode.
    Mode(*ticket, CJyFuturesOrderTicket::eMarket);
    Press(*ticket, IDC_TICKET_SELL);
    ASSERT_TRUE(Order());
    // The index rule holds in the CFD build too: the market order becomes a limit, which is "1"
    // here, at 20000 - 400 = 19600.0.
    EXPECT_EQ(Order()->order_type, "1");
    EXPECT_EQ(Order()->order_price, "19600.0");
}

TEST_F(BdOrderWndTest, ConditionOpensTheEditorInTheFuturesBuildOnlyAndJumpsAfterASave)
{
    int opened = 0;
    std::string code;
    // The opener is set on the class and not on a ticket, so it serves both tickets of this test.
    // Returning true reports a saved condition, which is what makes the ticket ask for the jump to
    // the condition page.
    CJyFuturesOrderTicket::SetConditionOpener([&](CWnd*, const CTradeAccount&, const std::string& c) {
        ++opened;
        code = c;
        return true;
    });
    auto ticket = Make();
    Press(*ticket, IDC_TICKET_CONDITION); // no instrument yet
    EXPECT_EQ(opened, 0);
    Choose(*ticket, "CL2001");
    Press(*ticket, IDC_TICKET_CONDITION);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(code, "CL2001");
    // Exactly one jump: the press without an instrument must not have sent one either.
    ASSERT_EQ(sink.Count("跳转菜单"), 1u);
    EXPECT_EQ(sink.notes.back().route, "条件单");
    EXPECT_EQ(sink.notes.back().value, "CL2001");

    // The opener is still set, so the count staying at 1 shows that the CFD ticket did not call
    // it.
    auto cfd = Make(TFlavour::Cfd());
    Choose(*cfd, "CL2001");
    Press(*cfd, IDC_TICKET_CONDITION);
    EXPECT_EQ(opened, 1);
    // The opener refers to local variables of this test and would outlive them, so it is removed
    // before the test ends.
    CJyFuturesOrderTicket::SetConditionOpener({});
}

TEST_F(BdOrderWndTest, ReturnClicksTheFocusedButtonAndStaysInTheQuantity)
{
    auto ticket = Make();
    Choose(*ticket, "CL2001");
    // Both fields get values that differ from a fresh ticket's, so that it shows whether Return
    // left them alone or reset them.
    Set(*ticket, IDC_TICKET_QTY, "7");
    Set(*ticket, IDC_TICKET_STOP, "4");
    CWnd* qty = Item(*ticket, IDC_TICKET_QTY);
    qty->SetFocus();
    CTestHooks::TypeKey(VK_RETURN);
    // Return in the quantity box does nothing: focus and text stay as they were, and no button is
    // pressed on the user's behalf.
    EXPECT_TRUE(Focused(qty));
    EXPECT_EQ(Get(*ticket, IDC_TICKET_QTY), "7");
    // On a focused button Return acts as a click. The reset puts the quantity back to 1 and
    // empties the stop spread, and no order goes out.
    Item(*ticket, IDC_TICKET_RESET)->SetFocus();
    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_EQ(Get(*ticket, IDC_TICKET_QTY), "1");
    EXPECT_EQ(Get(*ticket, IDC_TICKET_STOP), "");
    EXPECT_FALSE(Order());
}

TEST_F(BdOrderWndTest, ConditionRunsTheEditorForTheTicketsContract)
{
    // Installs the real opener in place of a test function, so the press goes all the way to the
    // editor dialog.
    COrderTermOpener::Install();
    auto ticket = Make();
    Choose(*ticket, "CL2001");
    std::string code;
    // The contract is read while the editor is open. The IDCANCEL means that nothing was saved.
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) { code = static_cast<COrderTermDlg&>(d).m_contractCode; });
    Press(*ticket, IDC_TICKET_CONDITION);
    ASSERT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    EXPECT_EQ(code, "CL2001");
    EXPECT_EQ(sink.Count("跳转菜单"), 0u); // not saved, no jump
    // Takes the installed opener off the class again, so that later tests start without one.
    CJyFuturesOrderTicket::SetConditionOpener({});
}
