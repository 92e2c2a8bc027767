// Every order path of the Hong Kong pages sends exactly the order its
// confirmation showed: whatever reaches the entry while the box is open
// (the floating trade area leaves the quote area and the pages live under
// it) changes what the entry shows, never what goes out.

#include "tests/hkstock/HkEntryFixture.h"

#include "engine/AlterRequest.h"
#include "outside/brennic/JYMsgBox.h"
#include "tests/support/OrderAnswerBox.h"
#include "trade/hkstock/JyStockBuyWnd.h"
#include "trade/hkstock/JyStockChgOrderWnd.h"
#include "trade/hkstock/JyStockSellWnd.h"

#include <functional>
#include <vector>

using namespace sablon;
using W = CJyStockOrderWnd;

namespace {

// Drives the real buy, sell and change pages against the test trade server and compares two texts
// per round: what the confirmation box said and the raw request that arrived. The fixture opens
// pages and supplies the disturbances. The test fills the entry, presses send, and runs one
// disturbance from inside the modal callback, before the box is answered with OK. All rounds share
// one view and one server, so each round sets its fields anew and looks only at requests received
// after its own start.
const CStock kTencent('H', "00700");
const CStock kHsbc('H', "00005");
const CStock kApple('9', "AAPL");

class HkConfirmedOrders : public HkEntryFixture {
protected:
    void SetUp() override
    {
        HkEntryFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the setup would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        HkQuotes::AddMarket('H', "港股", {{"00005", "汇丰控股", 0x0200, 3, 0, 400, 0, 0},
                                         {"00700", "腾讯控股", 0x0200, 3, 0, 100, 0, 0}});
        quotes["hk/00700"] = {399.8f, 400.2f, 400.0f};
        quotes["hk/00005"] = {62.45f, 62.55f, 62.5f};
    }
    // Creates the view on the first call only; later calls switch the page in the same view by its
    // route. The result is null when the current page is not an order page, so callers must check
    // it.
    CJyStockOrderPage* Open(const char* route)
    {
        if (!view)
            MakeView(cash);
        FromParent("x", route, cash);
        return dynamic_cast<CJyStockOrderPage*>(view->GetCurrentPage());
    }
    static void Set(W& entry, UINT id, const std::string& text)
    {
        CTestHooks::SetText(CTestHooks::FindControl(&entry, id), text);
    }
    // What the floating trade area lets reach the entry while its box is
    // open, one kind at a time and all at once.
    struct TDisturbance {
        const char* what;
        // Runs while the confirmation is still open, on the page that opened it.
        std::function<void(CJyStockOrderPage&)> act;
    };
    // Returns nine entries: the undisturbed round, seven single kinds, and all seven in a row. The
    // closures outlive this call, so they capture notice and kinds by value; a reference to either
    // local would dangle.
    std::vector<TDisturbance> Disturbances()
    {
        const auto notice = [](const char* topic, const CStock& stock) {
            CStock copy = stock;
            CAlterRequest::Notify(topic, &copy);
        };
        std::vector<TDisturbance> kinds = {
            {"a quote click of another security", [=, this](CJyStockOrderPage&) {
                 // The switch of security is followed by a price for the new one, so the entry can
                 // take up both the code and a price of 00005.
                 notice("单击品种", kHsbc);
                 live.Price('H', "00005", 62.5f, 62.45f, 62.55f);
             }},
            {"a keyboard-sprite pick of another market", [=](CJyStockOrderPage&) { notice("键盘切换品种", kApple); }},
            {"a quote click of another market", [=](CJyStockOrderPage&) { notice("单击品种", kApple); }},
            {"the panel's price click", [](CJyStockOrderPage& page) {
                 CCommand click("点击价格", CCmdVal("62.600"), "");
                 CCommand::SendTo(&page, &page.Panel(), &click);
             }},
            {"the lists refilled", [this](CJyStockOrderPage& page) {
                 CCommand refresh("刷新通知", CCmdVal(), "");
                 refresh.m_stock = kHsbc;
                 CCommand::SendTo(&page, &page.Entry(), &refresh);
                 Idle();
             }},
            {"another order double-clicked", [](CJyStockOrderPage& page) {
                 // Only the change page has an orders list. On the buy and sell pages the cast
                 // gives null and this kind does nothing.
                 if (auto* change = dynamic_cast<CJyStockChgOrderWnd*>(&page)) {
                     // The text starts with the order number, then side, type, price and quantity.
                     // Side, type, price, quantity and security all differ from the order being
                     // changed, so a value taken over from here would show in the request.
                     CCommand load("双击委托", CCmdVal("H99;证券卖出;增强限价盘;62.550;400;400"), "");
                     load.m_stock = kHsbc;
                     CCommand::SendTo(&page, &change->OrdersList(), &load);
                 }
             }},
            {"keys typed into the fields", [](CJyStockOrderPage& page) {
                 W& entry = page.Entry();
                 // Index 1 is neither of the types the new orders choose (3 and 4), so the choice
                 // really alters the entry.
                 CTestHooks::ChooseItem(&entry.OrderTypes(), 1);
                 for (UINT id : {W::IDC_PRICE, W::IDC_QTY}) {
                     CTestHooks::FindControl(&entry, id)->SetFocus();
                     CTestHooks::TypeText("9");
                 }
             }},
        };
        std::vector<TDisturbance> all = kinds;
        // The round without a disturbance comes first, which tells a path that fails by itself
        // from one that fails only when disturbed.
        all.insert(all.begin(), {"nothing", [](CJyStockOrderPage&) {}});
        all.push_back({"all of them", [kinds](CJyStockOrderPage& page) {
                           for (const TDisturbance& kind : kinds)
                               kind.act(page);
                       }});
        return all;
    }
};

} // namespace

// Runs three paths against nine disturbances, 27 rounds in all. A round passes only if the box
// text, captured before the disturbance, and the whole request both match the path's fixed values.
TEST_F(HkConfirmedOrders, WhatTheBoxConfirmedIsWhatGoesOut)
{
    // This order is the target of every change round. Its number is known only at run time and
    // goes into the expected box and body, so it must be placed before the table is built.
    const std::string changed = PlaceLimitBuy(kTencent, 390, 300);
    ASSERT_FALSE(changed.empty());
    struct Path {
        const char* what;
        const char* route;
        // An index into the entry's type list: 4 gives 限价盘, sent as LO, and 3 gives 竞价盘, sent as
        // AO. A negative value marks the change path, whose type comes from the loaded order.
        int type;          // the order type chosen (new orders)
        const char* price; // typed
        const char* quantity;
        std::string box;   // the confirmation's text
        const char* word;
        std::string members; // of the body, after the account and session
    };
    const Path paths[] = {
        {"buy, 限价盘", "买入", 4, "400.200", "1000",
         "证 券 代 码：00700\n委 托 价 格：400.200\n委 托 数 量：1000\n交 易 类 型：限价盘\n", "OrderInsert",
         ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_price\":\"400.200\",\"order_side\":\"Buy\","
         "\"trade_type\":\"LO\",\"order_qty\":\"1000\""},
        // 竞价盘 sends the price in the box, and the confirmation shows it.
        {"sell, 竞价盘", "卖出", 3, "400.200", "100",
         "证 券 代 码：00700\n委 托 价 格：400.200\n委 托 数 量：100\n交 易 类 型：竞价盘\n", "OrderInsert",
         ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_price\":\"400.200\",\"order_side\":\"Sell\","
         "\"trade_type\":\"AO\",\"order_qty\":\"100\""},
        {"change", "改单", -1, "391.000", "200",
         "证 券 代 码：00700\n委 托 价 格：391.000\n委 托 数 量：200\n交 易 类 型：限价盘\n委 托 单 号：" + changed
             + "\n",
         "OrderModify",
         ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_price\":\"391.000\",\"order_side\":\"Buy\","
         "\"trade_type\":\"LO\",\"order_qty\":\"200\",\"order_id\":\"" + changed + "\""},
    };
    for (const Path& path : paths) {
        for (const TDisturbance& disturbance : Disturbances()) {
            SCOPED_TRACE(std::string(path.what) + ", " + disturbance.what);
            CJyStockOrderPage* page = Open(path.route);
            ASSERT_NE(page, nullptr);
            W& entry = page->Entry();
            if (path.type < 0) {
                // Loads the order as a double click in the orders list would, with 390.000 and
                // 300. The path then types 391.000 and 200, so the request shows whether typed or
                // loaded values were sent.
                CCommand load("双击委托", CCmdVal(changed + ";证券买入;限价盘;390.000;300;300"), "");
                load.m_stock = kTencent;
                auto* change = dynamic_cast<CJyStockChgOrderWnd*>(page);
                ASSERT_NE(change, nullptr);
                CCommand::SendTo(page, &change->OrdersList(), &load);
            } else {
                // The view is reused, so the previous disturbance may have left another market,
                // security or type here; all three are chosen again.
                CTestHooks::ChooseItem(&entry.Markets(), 0);
                entry.Picker().SetCurSelStock(kTencent);
                CTestHooks::ChooseItem(&entry.OrderTypes(), path.type);
            }
            live.Price('H', "00700", 400.0f, 399.8f, 400.2f);
            Idle();
            // Price and quantity are typed last, so they replace whatever choosing the security or
            // the live price put into the fields.
            Set(entry, W::IDC_PRICE, path.price);
            Set(entry, W::IDC_QTY, path.quantity);
            // Drops the boxes recorded in the previous round, and has to come before this round's
            // answers are queued.
            CTestHooks::Reset();
            CTestHooks::QueueMessageBoxAnswer(IDYES); // should the maximum be below the quantity
            std::string box;
            // The callback reads the text first and disturbs the page afterwards, so box holds
            // what was shown at the moment of asking. IDOK then confirms the order.
            CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& dialog) {
                box = static_cast<CJYMsgBox&>(dialog).GetText();
                disturbance.act(*page);
            });
            // The server keeps the requests of earlier rounds, so the search below starts at this
            // index; otherwise it could find an older order with the same word.
            const size_t before = ReceivedCount();
            CTestHooks::Click(CTestHooks::FindControl(&entry, W::IDC_SEND));
            EXPECT_EQ(box, path.box);
            std::string sent;
            const std::string head = std::string("DXR/") + path.word + "\n";
            // Takes the first new request that begins with the path's word and passes over others,
            // such as queries the pages make meanwhile.
            ASSERT_TRUE(RunUntil([&] {
                const auto received = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
                for (size_t i = before; i < received.size() && sent.empty(); ++i)
                    if (received[i].raw.rfind(head, 0) == 0)
                        sent = received[i].raw;
                return !sent.empty();
            }));
            // The full text is compared, so a change in one member alone, such as the price, fails
            // the round.
            EXPECT_EQ(sent, Expected(path.word, path.members));
            // The answer names what was sent.
            ASSERT_TRUE(RunUntil([] { return OrderAnswerBox() != nullptr; }));
            // Only a box captioned 委托结果 must name the security; the text of a box with another
            // caption is not checked.
            if (OrderAnswerBox()->caption == "委托结果") {
                EXPECT_NE(OrderAnswerBox()->text.find("证 券 代 码: 00700"), std::string::npos);
            }
            Idle();
        }
    }
}
