// The trade page and list page frames: which list a refresh notice reaches,
// the toggle bar hiding the tickets, "跳转菜单" on the conditional-orders page
// and, in a view, on the other pages.

#include "tests/futures/ListWindowsFixture.h"
#include "tests/futures/ViewFixture.h"

#include "trade/futures/ContractListInfoRequest.h"
#include "trade/futures/FuturesView.h"
#include "trade/futures/JyHalvaneDealWnd.h"
#include "trade/futures/JyHalvaneOrderWnd.h"
#include "trade/futures/JyHalvanePositionWnd.h"
#include "trade/futures/JyHalvaneWnd.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/QueryMaxQtyRequest.h"
#include "trade/futures/JyFuturesOrderWnd.h"
#include "trade/futures/JyFuturesSdOrderWnd.h"
#include "trade/futures/ViewTemplates.h"
#include "trade/futures/condition/JyHalvaneConditionWnd.h"

#include <functional>
#include <utility>

using namespace futures;

namespace {

using Lines = std::vector<std::string>;

class PageFramesTest : public ListWindowsFixture {
protected:
    void SetUp() override
    {
        ListWindowsFixture::SetUp();
        LoadSample();
    }
    // One position, order, deal and conditional order of CL2701.
    void LoadSample()
    {
        CHalvaneCache& cache = Cache();
        cache.Reset();
        cache.LoadHolds(List({R"({"CommodityNo":"CL","ContractNo":"2701","Direct":"B","TradeVol":"1","TradePrice":"60"})"}));
        cache.LoadOrders(List({R"({"CommodityNo":"CL","ContractNo":"2701","OrderId":"1","OrderState":"3"})"}));
        cache.LoadMatches(List({R"({"CommodityNo":"CL","ContractNo":"2701","OrderId":"1","MatchNo":"m1"})"}));
        cache.LoadConditions(List({R"({"CondId":"C1","Commodity":"CL","Contract":"2701","CondState":"0"})"}));
    }
    void TearDown() override
    {
        CFuturesView::SetPageMaker(nullptr);
        ListWindowsFixture::TearDown();
    }
    // A frame made as the view makes it: its account, its template, shown.
    template <class Frame, class... Args>
    std::unique_ptr<Frame> MakeFrame(Args&&... args)
    {
        const TFlavour& flavour = TFlavour::Futures();
        CFuturesView::RegisterTemplates(flavour);
        auto frame = std::make_unique<Frame>(std::forward<Args>(args)...);
        frame->m_account = account;
        HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(CDialogTemplates::RegisterModule(flavour.ModuleFile()));
        EXPECT_TRUE(frame->Create(flavour.view.listPage, &sink));
        AfxSetResourceHandle(before);
        frame->MoveWindow(0, 0, 600, 380, TRUE);
        frame->ShowWindow(SW_SHOW);
        return frame;
    }
    // Answers the newest contract list asked for.
    void AnswerContracts()
    {
        for (auto it = server.pending.rbegin(); it != server.pending.rend(); ++it)
            if (auto* list = dynamic_cast<CContractListInfoRequest*>(*it)) {
                server.Answer(list, FakeFuturesServer::Ok("{\"CL2701\":1,\"CL2706\":1}"));
                return;
            }
        ADD_FAILURE() << "no contract list asked for";
    }
    static std::string Picker(CWnd& ticket)
    {
        return CTestHooks::GetText(CTestHooks::FindControl(&ticket, IDC_TICKET_PICKER));
    }
    static void Notice(CTradeView& frame, const char* flags)
    {
        CCommand notice("刷新通知", CCmdVal(std::string(flags)), "");
        EXPECT_EQ(frame.OnCommandEx(nullptr, &notice), 1);
    }
};

} // namespace

TEST_F(PageFramesTest, RefreshNoticesReachTheListsOfTheirBits)
{
    struct Case {
        const char* flags;
        int positions, orders;
    };
    for (const Case& c : {Case {"15", 1, 1}, Case {"2", 0, 1}, Case {"8", 1, 0}, Case {"4", 0, 0}}) {
        SCOPED_TRACE(c.flags);
        auto trade = MakeFrame<CJyHalvaneWnd>(TFlavour::Futures());
        Notice(*trade, c.flags);
        EXPECT_EQ(trade->Positions().List().GetItemCount(), c.positions);
        EXPECT_EQ(int(trade->Orders().Shown().size()), c.orders);
        // Today's orders start filtered to cancellable orders there.
        EXPECT_EQ(trade->Orders().CancellableBox().GetCheck(), BST_CHECKED);
    }
    auto deals = MakeFrame<CJyHalvaneDealWnd>(TFlavour::Futures());
    Notice(*deals, "2");
    EXPECT_TRUE(deals->Deals().Shown().empty());
    Notice(*deals, "4");
    EXPECT_EQ(deals->Deals().Shown().size(), 1u);
    auto positions = MakeFrame<CJyHalvanePositionWnd>(TFlavour::Futures());
    Notice(*positions, "8");
    EXPECT_EQ(positions->Positions().List().GetItemCount(), 1);
    auto orders = MakeFrame<CJyHalvaneOrderWnd>(TFlavour::Futures());
    Notice(*orders, "2");
    EXPECT_EQ(orders->Orders().Shown().size(), 1u);
}

TEST_F(PageFramesTest, TheToggleBarHidesAndShowsTheTickets)
{
    auto trade = MakeFrame<CJyHalvaneWnd>(TFlavour::Futures());
    CJyFuturesLineWnd& bar = trade->Bar();
    ASSERT_TRUE(trade->TicketsShown());
    EXPECT_TRUE(trade->Container().IsWindowVisible());
    CRect before;
    trade->Positions().GetWindowRect(&before);

    Click(&bar, IDC_LINE_BUTTON);
    EXPECT_EQ(CTestHooks::GetText(&bar.Button()), ">");
    EXPECT_FALSE(trade->TicketsShown());
    EXPECT_FALSE(trade->Container().IsWindowVisible());
    EXPECT_TRUE(trade->Positions().IsWindowVisible());
    CRect hidden;
    trade->Positions().GetWindowRect(&hidden);
    EXPECT_GT(hidden.Width(), before.Width()); // the lists take the room

    Click(&bar, IDC_LINE_BUTTON);
    EXPECT_EQ(CTestHooks::GetText(&bar.Button()), "<");
    EXPECT_TRUE(trade->TicketsShown());
    EXPECT_TRUE(trade->Container().IsWindowVisible());
}

// A page laid out before its view has a size (the first login: the trade
// area is still hidden) still shows the tickets and the bar at their width
// once the view gets its size, and so after every later squeeze to nothing
// (floating and docking the trade area).
TEST_F(PageFramesTest, TicketsKeepTheirWidthAfterALayoutWithoutRoom)
{
    auto sized = MakeFrame<CJyHalvaneWnd>(TFlavour::Futures());
    CRect tickets, bar;
    sized->Container().GetWindowRect(&tickets);
    sized->Bar().GetWindowRect(&bar);
    ASSERT_GT(tickets.Width(), 0);
    ASSERT_GT(bar.Width(), 0);

    auto squeezed = MakeFrame<CJyHalvaneWnd>(TFlavour::Futures());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        squeezed->MoveWindow(0, 0, 0, 0, TRUE);
        squeezed->MoveWindow(0, 0, 600, 380, TRUE);
        CRect now;
        squeezed->Container().GetWindowRect(&now);
        EXPECT_TRUE(squeezed->Container().IsWindowVisible());
        EXPECT_EQ(now.Width(), tickets.Width()) << "the tickets";
        EXPECT_GT(now.Height(), 0);
        squeezed->Bar().GetWindowRect(&now);
        EXPECT_TRUE(squeezed->Bar().IsWindowVisible());
        EXPECT_EQ(now.Width(), bar.Width()) << "the toggle bar";
    }
}

TEST_F(PageFramesTest, JumpOnTheConditionPageReachesTicketsAndListAsShowContract)
{
    auto page = MakeFrame<CJyHalvaneConditionWnd>();
    page->Container().StartUp(); // asks for the contract list
    EXPECT_TRUE(page->Conditions().Records().empty());
    // From a ticket on the page (through its container), before the
    // contract list has come: the ticket keeps the contract for it.
    CCommand jump("跳转菜单", CCmdVal(std::string("CL2701")), "条件单");
    EXPECT_EQ(CCommand::SendTo(page.get(), &page->Container(), &jump), 1);
    EXPECT_EQ(jump.m_name, "显示合约");
    EXPECT_EQ(page->Conditions().Records().size(), 1u);
    EXPECT_TRUE(sink.notes.empty());
    AnswerContracts();
    EXPECT_EQ(Picker(page->Container().Quick()), "CL2701");
    // Once the list is there, at once.
    CCommand again("跳转菜单", CCmdVal(std::string("CL2706")), "条件单");
    CCommand::SendTo(page.get(), &page->Container(), &again);
    EXPECT_EQ(Picker(page->Container().Quick()), "CL2706");
}

TEST_F(PageFramesTest, JumpFromOtherPagesSwitchesTheViewAndTheConditionPageIsBuilt)
{
    CJyHalvaneConditionWnd::Install();
    ViewParent parent;
    ViewPtr view = MakeView(TFlavour::Futures(), parent, &account);
    ASSERT_NE(dynamic_cast<CJyHalvaneWnd*>(view->GetCurrentPage()), nullptr);
    auto* trade = static_cast<CJyHalvaneWnd*>(view->GetCurrentPage());
    CCommand toConditions("跳转菜单", CCmdVal(std::string("CL2701")), "条件单");
    EXPECT_EQ(CCommand::SendTo(trade, &trade->Container(), &toConditions), 1);
    EXPECT_EQ(view->GetCurrentPageId(), CFuturesView::ePageConditions);
    auto* conditions = dynamic_cast<CJyHalvaneConditionWnd*>(view->GetCurrentPage());
    ASSERT_NE(conditions, nullptr);
    // The new page's ticket shows the contract the jump came with.
    AnswerContracts();
    EXPECT_EQ(Picker(conditions->Container().Quick()), "CL2701");

    view->SwitchTo(CFuturesView::ePageOrders, "当日委托", nullptr);
    auto* orders = dynamic_cast<CJyHalvaneOrderWnd*>(view->GetCurrentPage());
    ASSERT_NE(orders, nullptr);
    CCommand toDeals("跳转菜单", CCmdVal(std::string("4")), "");
    EXPECT_EQ(CCommand::SendTo(orders, &orders->Container(), &toDeals), 1);
    EXPECT_EQ(view->GetCurrentPageId(), CFuturesView::ePageDeals);
    EXPECT_NE(dynamic_cast<CJyHalvaneDealWnd*>(view->GetCurrentPage()), nullptr);
    view.reset();
    Flush();
}

TEST_F(PageFramesTest, TheCfdViewBuildsItsFramesWithItsOwnWindows)
{
    ViewParent parent;
    ViewPtr view = MakeView(TFlavour::Cfd(), parent, &cfdAccount);
    auto* trade = dynamic_cast<CJyHalvaneWnd*>(view->GetCurrentPage());
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->Positions().List().GetColumnCount(), 15);
    EXPECT_EQ(trade->Orders().List().GetColumnCount(), 13);
    EXPECT_TRUE(CTestHooks::FindControl(&trade->Positions(), 5038));
    view->SwitchTo(CFuturesView::ePageDeals, "当日成交", nullptr);
    auto* deals = dynamic_cast<CJyHalvaneDealWnd*>(view->GetCurrentPage());
    ASSERT_NE(deals, nullptr);
    EXPECT_EQ(deals->Deals().List().GetColumnCount(), 10);
    view.reset();
    Flush();
}

// What the tickets can open and close moves with the account's deals,
// orders and positions, on every page that shows them: a deal of the quick
// ticket's contract (可平 after a fill), a change of its positions' lots (a
// close order placed or ended), and any order placed or ended (margin taken
// or freed, as when 全部撤单 cancels resting opens) ask its lots again; a
// notice with nothing new, or another contract's deal or position, asks
// nothing.
TEST_F(PageFramesTest, WhatTheTicketsLotsStandOnChangingAsksThemAgain)
{
    const std::string first = R"({"CommodityNo":"CL","ContractNo":"2701","OrderId":"1","MatchNo":"m1"})";
    const std::string fill = R"({"CommodityNo":"CL","ContractNo":"2701","OrderId":"2","MatchNo":"m2"})";
    const std::string otherDeal = R"({"CommodityNo":"NG","ContractNo":"2701","OrderId":"3","MatchNo":"m3"})";
    const std::string held = R"({"CommodityNo":"CL","ContractNo":"2701","Direct":"B","TradeVol":"1","FrozenVol":"1"})";
    const std::string freed = R"({"CommodityNo":"CL","ContractNo":"2701","Direct":"B","TradeVol":"1","FrozenVol":"0"})";
    const std::string otherHeld = R"({"CommodityNo":"NG","ContractNo":"2701","Direct":"S","TradeVol":"2"})";
    const std::string done = R"({"CommodityNo":"CL","ContractNo":"2701","OrderId":"1","OrderState":"B"})";
    const auto open = [](const char* id, const char* state) {
        return std::string(R"({"CommodityNo":"NG","ContractNo":"2701","Direct":"B","Offset":"O","OrderVol":"1",)")
            + R"("MatchVol":"0","OrderId":")" + id + R"(","OrderState":")" + state + R"("})";
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* flags;
        bool asks;
    };
    const Step steps[] = {
        {"a deal of the contract", [&] { Cache().LoadMatches(List({first, fill})); }, "4", true},
        {"the same deals again", [] {}, "4", false},
        {"no order changed", [] {}, "2", false},
        {"another contract's deal", [&] { Cache().LoadMatches(List({first, fill, otherDeal})); }, "4", false},
        {"a close order freezes a lot", [&] { Cache().LoadHolds(List({held})); }, "10", true},
        {"the close order cancelled", [&] { Cache().LoadHolds(List({freed})); }, "10", true},
        {"the same positions again", [] {}, "8", false},
        {"another contract's position", [&] { Cache().LoadHolds(List({freed, otherHeld})); }, "8", false},
        {"two resting opens of another contract",
         [&] { Cache().LoadOrders(List({done, open("5", "3"), open("6", "3")})); }, "2", true},
        {"全部撤单 cancels them", [&] { Cache().LoadOrders(List({done, open("5", "9"), open("6", "9")})); }, "2",
         true},
    };
    const std::pair<const char*, std::function<std::unique_ptr<CJyHalvaneFrame>()>> pages[] = {
        {"交易", [&] { return MakeFrame<CJyHalvaneWnd>(TFlavour::Futures()); }},
        {"当日委托", [&] { return MakeFrame<CJyHalvaneOrderWnd>(TFlavour::Futures()); }},
    };
    for (const auto& [name, make] : pages) {
        SCOPED_TRACE(name);
        LoadSample();
        auto page = make();
        page->Container().StartUp();
        AnswerContracts();
        CWnd& quick = page->Container().Quick();
        static_cast<CFutureComboEx*>(CTestHooks::FindControl(&quick, IDC_TICKET_PICKER))->SetFutureCode("CL2701");
        auto asked = [&] {
            size_t count = 0;
            for (CTradeRequest* request : server.pending)
                if (auto* maxQty = dynamic_cast<CQueryMaxQtyRequest*>(request))
                    count += maxQty->code == "CL2701" ? 1 : 0;
            return count;
        };
        Notice(*page, "4");
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const size_t before = asked();
            step.change();
            Notice(*page, step.flags);
            EXPECT_EQ(asked(), before + (step.asks ? 1 : 0));
        }
        page->DestroyWindow();
    }
}
