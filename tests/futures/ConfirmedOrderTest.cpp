// An order is what the trader confirmed: every ticket's order is opened to
// its box, everything a floating trade area leaves live behind the box is
// disturbed (quote clicks and keyboard-sprite picks of other contracts and
// markets, pushes that refill the lists and move the quotes, typing into
// the ticket), and 确定 must send the body of the undisturbed order, byte
// for byte, with a result that names what was sent. The undisturbed order
// carries its price in its own contract's digits, however the contract came
// to the ticket (chosen at once, or after another contract of other digits:
// from the list, by a quote click, by a double-clicked position, after a
// typed price, before the contract's first last price).

#include "tests/futures/TicketFixture.h"

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/BlockStore.h"
#include "outside/brennic/JYMsgBox.h"
#include "platform/core/Str.h"
#include "trade/cfd/JyCFDSdOrderWnd.h"
#include "trade/futures/JyFuturesBdOrderWnd.h"
#include "trade/futures/JyFuturesCtOrderWnd.h"
#include "trade/futures/JyFuturesSdOrderWnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

using namespace futures;
using corvex::CJyCFDSdOrderWnd;

namespace {

constexpr int kHongKong = 100;
constexpr int kCme = 103;
constexpr int kCfdYear = 201906;

enum EPath { eQuick, eStandard, eClick, eCfdQuick };

// How the order's contract came to the ticket. Every way but the first
// comes after the Hong Kong index contract (no decimals) was the ticket's.
enum EArrival {
    eChosen,       // chosen at once
    eFromList,     // picked in the ticket's list
    eQuoteClick,   // 单击品种 of its instrument
    ePositionClick, // 双击持仓 of a short position in it
    eTypedFirst,   // "25000" typed for the index, then the contract picked, then the mode
    eNoLastYet,    // picked while its quote has a bid and an ask but no last price
};

// Each order path with the order it is opened to.
struct TOrderCase {
    const char* name;
    EPath path;
    const char* contract; // the futures contract, or the CFD list's code
    int mode;             // a price mode, or -1 for the typed price
    const char* price;
    const char* quantity;
    bool buy;
    bool autoClose;       // the quick ticket's "自动" with lots to close
    bool confirm;         // the settings' confirmation; off: the deviation box is the one asked
    const char* sent;     // the order's price, in the contract's digits
    EArrival arrival = eChosen;
};

constexpr int kOpposite = CJyFuturesOrderTicket::eOpposite;
constexpr int kLast = CJyFuturesOrderTicket::eLast;
constexpr int kMarket = CJyFuturesOrderTicket::eMarket;

const TOrderCase kOrders[] = {
    {"quick, 自动, closing CL2001", eQuick, "CL2001", -1, "3515", "2", false, true, true, "3515.000"},
    {"quick, index market rule", eQuick, "HSI1906", kMarket, "", "1", true, false, true, "25400.0"},
    {"quick, 对手价", eQuick, "CL2001", kOpposite, "", "1", true, false, true, "3520.000"},
    {"standard, typed sell with spreads", eStandard, "CL2001", -1, "3515", "3", false, false, true, "3515.000"},
    {"standard, far price asked without a confirmation", eStandard, "CL2001", -1, "35000", "1", true, false,
     false, "35000.000"},
    {"click-trade", eClick, "CL2001", -1, "3515", "1", true, false, true, "3515.000"},
    {"CFD quick, typed", eCfdQuick, "HSI06", -1, "25000", "1", true, false, true, "25000"},
    {"CFD quick, index market rule", eCfdQuick, "HSI06", kMarket, "", "2", true, false, true, "25400.0"},
    // A contract of three decimals after the index contract.
    {"quick, CL2006 picked after HSI1906", eQuick, "CL2006", kOpposite, "", "1", true, false, true, "3600.250",
     eFromList},
    {"quick, CL2006 picked before its last price", eQuick, "CL2006", kOpposite, "", "1", true, false, true,
     "3600.250", eNoLastYet},
    {"quick, CL2006 by a quote click", eQuick, "CL2006", kOpposite, "", "1", false, false, true, "3599.750",
     eQuoteClick},
    {"quick, CL2006 by a double-clicked position", eQuick, "CL2006", kLast, "", "1", true, false, true,
     "3600.000", ePositionClick},
    {"quick, CL2006 picked after a typed price", eQuick, "CL2006", kOpposite, "", "1", true, false, true,
     "3600.250", eTypedFirst},
    {"standard, CL2006 picked before its last price", eStandard, "CL2006", kOpposite, "", "1", false, false,
     true, "3599.750", eNoLastYet},
    {"standard, CL2006 by a quote click", eStandard, "CL2006", kLast, "", "1", true, false, true, "3600.000",
     eQuoteClick},
    {"standard, CL2006 by a double-clicked position", eStandard, "CL2006", -1, "3601.5", "1", true, false, true,
     "3601.500", ePositionClick},
    {"click-trade, CL2006 picked after HSI1906", eClick, "CL2006", -1, "3601.5", "1", true, false, true,
     "3601.500", eFromList},
    {"CFD quick, CL06 picked after HSI06", eCfdQuick, "CL06", kOpposite, "", "1", true, false, true, "3600.250",
     eFromList},
    {"CFD quick, CL06 picked after a typed price", eCfdQuick, "CL06", kOpposite, "", "1", true, false, true,
     "3600.250", eTypedFirst},
    {"CFD quick, CL06 picked before its last price", eCfdQuick, "CL06", kOpposite, "", "1", false, false, true,
     "3599.750", eNoLastYet},
    {"CFD quick, CL06 by a quote click", eCfdQuick, "CL06", kLast, "", "1", true, false, true, "3600.000",
     eQuoteClick},
    {"CFD quick, CL06 by a double-clicked position", eCfdQuick, "CL06", -1, "3601.5", "1", true, false, true,
     "3601.500", ePositionClick},
};

// What the floating trade area lets reach the ticket while its box is open.
enum EDisturb : unsigned {
    eQuoteClickSameMarket = 1,   // 单击品种 of CL06
    eQuoteClickOtherMarket = 2,  // 单击品种 of MHI06
    eSpritePick = 4,             // 键盘切换品种 of CL06, then of HSI06
    ePushes = 8,                 // the contract list again, new lots, a deal, every quote moved
    eTyping = 16,                // quantity and price typed, another contract chosen, the radios
};

struct TDisturbance {
    const char* name;
    unsigned what;
};

const TDisturbance kDisturbances[] = {
    {"a quote click, same market", eQuoteClickSameMarket},
    {"a quote click, another market", eQuoteClickOtherMarket},
    {"keyboard-sprite picks, both markets", eSpritePick},
    {"pushes", ePushes},
    {"typing into the ticket", eTyping},
    {"everything", eQuoteClickSameMarket | eQuoteClickOtherMarket | eSpritePick | ePushes | eTyping},
};

// The order's body as the server reads it: every member the request
// writes, in its order.
std::string Body(const CEntrustRequest& r)
{
    return core::str::Format("commodity_no=%s|contract_no=%s|order_mode=%s|order_type=%s|order_side=%s|"
                             "order_price=%s|order_qty=%d|order_offset=%s|stop=%d|float=%d|profit=%d|action=%d",
                             r.commodity_no, r.contract_no, r.order_mode, r.order_type, r.order_side, r.order_price,
                             r.order_qty, r.order_offset, r.stop_price, r.float_price, r.profit_price, r.action);
}

// What one run left: the box's text, the body sent, the result's text.
struct TRun {
    std::string asked;
    std::string body;
    std::string result;
    bool operator==(const TRun&) const = default;
};

class ConfirmedOrderTest : public TicketFixture {
protected:
    void SetUp() override
    {
        TicketFixture::SetUp();
        CAlterRequestProcessor::GetInstance();
        // The CFD list: the Hong Kong and the New York contracts.
        std::ofstream(m_dataDir + "market.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
               "<R><港交所 MarketClass=\"100-0X0600\" ClassType=\"0X0600\"/>"
               "<CME MarketClass=\"103-0X0600\" ClassType=\"0X0600\"/></R>";
        CBlockStore::GetInstance().ReadMarketFile();
    }

    void QuoteAll(float move)
    {
        Quote(kCme, "CL01", 3515 + move, 3510 + move, 3520 + move, 1, 20);
        Quote(kCme, "CL06", 3600 + move, 3599.75f + move, 3600.25f + move, 1, 20);
        Quote(kHongKong, "HSI06", 25000 + move, 24999 + move, 25001 + move, 1, kCfdYear);
        Quote(kHongKong, "MHI06", 20010 + move, 20009 + move, 20011 + move, 1, kCfdYear);
    }

    std::unique_ptr<CTradeView> Open(const TOrderCase& c)
    {
        CTradeConfig config;
        config.twiceConfirm = c.confirm;
        config.Save();
        std::unique_ptr<CTradeView> ticket;
        switch (c.path) {
        case eQuick: ticket = std::make_unique<CJyFuturesSdOrderWnd>(TFlavour::Futures()); break;
        case eStandard: ticket = std::make_unique<CJyFuturesBdOrderWnd>(TFlavour::Futures()); break;
        case eClick: ticket = std::make_unique<CJyFuturesCtOrderWnd>(TFlavour::Futures()); break;
        case eCfdQuick: ticket = std::make_unique<CJyCFDSdOrderWnd>(); break;
        }
        EXPECT_TRUE(ticket->CreateView(&sink));
        ticket->m_account = account;
        ticket->MoveWindow(0, 0, 340, 220);
        ticket->ShowWindow(SW_SHOW);
        QuoteAll(0);
        if (c.path == eCfdQuick) {
            static_cast<CJyCFDSdOrderWnd&>(*ticket).StartUp();
        } else if (c.path == eClick) {
            GiveContracts(static_cast<CJyFuturesCtOrderWnd&>(*ticket));
        } else {
            GiveContracts(static_cast<CJyFuturesOrderTicket&>(*ticket));
        }
        Arrive(*ticket, c);
        if (c.autoClose) {
            CTestHooks::Click(Control(ticket.get(), IDC_TICKET_AUTO));
            MaxQty(*ticket, c.contract, 2, 2);
        }
        CTestHooks::SetText(Control(ticket.get(), IDC_TICKET_QTY), c.quantity);
        if (c.path == eStandard) {
            CTestHooks::SetText(Control(ticket.get(), IDC_TICKET_STOP), "3");
            CTestHooks::SetText(Control(ticket.get(), IDC_TICKET_FLOAT), "5");
        }
        if (c.path == eClick && !c.buy)
            CTestHooks::Click(Control(ticket.get(), IDC_CLICK_SELL));
        CWnd* price = Control(ticket.get(), IDC_TICKET_PRICE);
        if (c.path != eClick)
            static_cast<CComboBox*>(price)->SetCurSel(c.mode);
        if (c.mode < 0)
            CTestHooks::SetText(price, c.price);
        return ticket;
    }

    static CFutureComboEx* Picker(CWnd& ticket)
    {
        return static_cast<CFutureComboEx*>(Control(&ticket, IDC_TICKET_PICKER));
    }

    // Picks the contract in the ticket's list as the trader does.
    static void Pick(CTradeView& ticket, const TOrderCase& c, const std::string& contract)
    {
        if (c.path == eCfdQuick) {
            auto& cfd = static_cast<CJyCFDSdOrderWnd&>(ticket);
            for (size_t i = 0; i < cfd.Contracts().size(); ++i)
                if (cfd.Contracts()[i].GetCode() == contract)
                    CTestHooks::ChooseItem(&cfd.ContractList(), int(i));
            return;
        }
        CFutureComboEx* picker = Picker(ticket);
        for (int i = 0; i < picker->GetCount(); ++i) {
            std::string item;
            picker->GetLBText(i, item);
            if (item == contract)
                CTestHooks::ChooseItem(picker, i);
        }
    }

    // Brings the case's contract to the ticket the case's way.
    void Arrive(CTradeView& ticket, const TOrderCase& c)
    {
        if (c.arrival == eChosen) {
            if (c.path == eCfdQuick)
                Pick(ticket, c, c.contract);
            else
                Picker(ticket)->SetFutureCode(c.contract);
            return;
        }
        Pick(ticket, c, c.path == eCfdQuick ? "HSI06" : "HSI1906");
        ASSERT_EQ(ContractOf(ticket, c), c.path == eCfdQuick ? "HSI06" : "HSI1906");
        CWnd* price = Control(&ticket, IDC_TICKET_PRICE);
        if (c.arrival == eTypedFirst) {
            static_cast<CComboBox*>(price)->SetCurSel(-1);
            CTestHooks::SetText(price, "25000");
            ticket.SendMessage(CPriceComboEx::kPriceTypedMessage, WPARAM(price->GetDlgCtrlID()),
                               LPARAM(price->GetSafeHwnd()));
        }
        if (c.arrival == eNoLastYet)
            Quote(kCme, "CL06", 0, 3599.75f, 3600.25f, 1, 20);
        CStock crudeJune(kCme, "CL06");
        switch (c.arrival) {
        case eFromList:
        case eTypedFirst:
        case eNoLastYet:
            Pick(ticket, c, c.contract);
            break;
        case eQuoteClick:
            CAlterRequest::Notify("单击品种", &crudeJune);
            break;
        case ePositionClick: {
            CCommand position("双击持仓", CCmdVal(), "");
            position.m_params = {"CL2006", "卖", c.quantity};
            CCommand::SendTo(&ticket, &sink, &position);
            break;
        }
        case eChosen:
            break;
        }
        ASSERT_EQ(ContractOf(ticket, c), c.contract);
        if (c.arrival == eTypedFirst) {
            // The mode picked after the contract: the buttons take it.
            static_cast<CComboBox*>(price)->SetCurSel(c.mode);
            ticket.SendMessage(WM_COMMAND, MAKEWPARAM(price->GetDlgCtrlID(), CBN_SELCHANGE),
                               LPARAM(price->GetSafeHwnd()));
        }
    }

    static std::string ContractOf(CTradeView& ticket, const TOrderCase& c)
    {
        if (c.path == eCfdQuick)
            return static_cast<CJyCFDSdOrderWnd&>(ticket).GetInstrument().GetCode();
        return Picker(ticket)->GetCode();
    }

    // Everything the floating area lets reach the ticket while its box is open.
    void Disturb(CTradeView& ticket, const TOrderCase& c, unsigned what)
    {
        CStock crudeJune(kCme, "CL06");
        CStock miniIndex(kHongKong, "MHI06");
        if (what & eQuoteClickSameMarket)
            CAlterRequest::Notify("单击品种", &crudeJune);
        if (what & eQuoteClickOtherMarket)
            CAlterRequest::Notify("单击品种", &miniIndex);
        if (what & eSpritePick) {
            CStock index(kHongKong, "HSI06");
            CAlterRequest::Notify("键盘切换品种", &crudeJune);
            CAlterRequest::Notify("键盘切换品种", &index);
        }
        if (what & ePushes) {
            QuoteAll(150);
            if (c.path != eClick && c.path != eCfdQuick)
                GiveContracts(static_cast<CJyFuturesOrderTicket&>(ticket));
            for (const char* code : {c.contract, "CL2006", "MHI06", "HSI1906"})
                MaxQty(ticket, code, 0, 0);
            CCommand deal("刷新通知", CCmdVal(std::string("4")), "");
            CCommand::SendTo(&ticket, &sink, &deal);
        }
        if (what & eTyping) {
            CWnd* quantity = Control(&ticket, IDC_TICKET_QTY);
            quantity->SetFocus();
            CTestHooks::TypeText("7");
            CTestHooks::SetText(Control(&ticket, IDC_TICKET_PRICE), "3600");
            if (c.path == eCfdQuick) {
                auto& cfd = static_cast<CJyCFDSdOrderWnd&>(ticket);
                CTestHooks::ChooseItem(&cfd.ContractList(), int(cfd.Contracts().size()) - 1);
            } else {
                Picker(ticket)->SetFutureCode("CL2006");
            }
            if (c.path == eClick) {
                CTestHooks::Click(Control(&ticket, c.buy ? IDC_CLICK_SELL : IDC_CLICK_BUY));
                CTestHooks::Click(Control(&ticket, IDC_CLICK_CLOSE));
            } else if (c.path != eStandard) {
                CTestHooks::Click(Control(&ticket, IDC_TICKET_AUTO));
                CTestHooks::Click(Control(&ticket, IDC_TICKET_CLOSE));
            } else {
                CTestHooks::SetText(Control(&ticket, IDC_TICKET_STOP), "9");
            }
        }
    }

    TRun Run(const TOrderCase& c, unsigned what)
    {
        CTestHooks::Reset();
        std::unique_ptr<CTradeView> ticket = Open(c);
        TRun run;
        CTradeView& shown = *ticket;
        if (c.confirm) {
            CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& d) {
                run.asked = static_cast<CJYMsgBox&>(d).GetText();
                Disturb(shown, c, what);
            });
        } else {
            CTestHooks::QueueMessageBoxAnswer(IDOK, [&] { Disturb(shown, c, what); });
        }
        const UINT press = c.path == eClick ? IDC_CLICK_ORDER : c.buy ? IDC_TICKET_BUY : IDC_TICKET_SELL;
        CTestHooks::Click(Control(ticket.get(), press));
        if (!c.confirm && !CTestHooks::MessageBoxes().empty())
            run.asked = CTestHooks::MessageBoxes().front().text;
        CEntrustRequest* order = nullptr;
        for (CTradeRequest* request : server.pending)
            if (auto* entrust = dynamic_cast<CEntrustRequest*>(request); entrust && !order)
                order = entrust;
        EXPECT_TRUE(order);
        if (!order)
            return run;
        run.body = Body(*order);
        const size_t boxes = CTestHooks::MessageBoxes().size();
        server.Answer(order, FakeFuturesServer::Ok());
        Flush();
        if (CTestHooks::MessageBoxes().size() > boxes)
            run.result = CTestHooks::MessageBoxes().back().text;
        for (CTradeRequest* request : std::vector<CTradeRequest*>(server.pending))
            if (dynamic_cast<CEntrustRequest*>(request))
                server.Answer(request, FakeFuturesServer::Ok());
        ticket->DestroyWindow();
        return run;
    }
};

} // namespace

TEST_F(ConfirmedOrderTest, EveryPathSendsTheOrderItsBoxAskedAboutWhateverReachesTheTicketMeanwhile)
{
    for (const TOrderCase& c : kOrders) {
        SCOPED_TRACE(c.name);
        const TRun control = Run(c, 0);
        ASSERT_FALSE(control.body.empty());
        ASSERT_FALSE(control.asked.empty());
        // The control's result names what went: the contract asked about,
        // at its price in the contract's digits (a market order by its word).
        EXPECT_NE(control.result.find(c.contract), std::string::npos) << control.result;
        EXPECT_NE(control.body.find(std::string("|order_price=") + c.sent + "|"), std::string::npos) << control.body;
        const std::string price = c.mode == kMarket ? "市价" : c.sent;
        EXPECT_NE(control.result.find("委 托 价 格: " + price + "\r\n"), std::string::npos) << control.result;
        for (const TDisturbance& d : kDisturbances) {
            SCOPED_TRACE(d.name);
            const TRun disturbed = Run(c, d.what);
            EXPECT_EQ(disturbed.asked, control.asked);
            EXPECT_EQ(disturbed.body, control.body);
            EXPECT_EQ(disturbed.result, control.result);
        }
    }
}
