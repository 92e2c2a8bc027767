#include "tests/hkstock/HkEntryFixture.h"

#include "engine/AlterRequest.h"
#include "outside/brennic/JYMsgBox.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/ControlMessages.h"

#include <functional>

using namespace sablon;
using W = CJyStockOrderWnd;
using Lines = std::vector<std::string>;

namespace {

const CStock kTencent('H', "00700");

std::string Ok(const std::string& body)
{
    return "{\"errno\":\"0\",\"message\":\"成功\",\"body\":" + body + "}";
}

std::string Holding(const std::string& market, const std::string& code, int qty)
{
    return "{\"Market\":\"" + market + "\",\"StockCode\":\"" + code + "\",\"Qty\":\"" + std::to_string(qty) + "\"}";
}

class HkOrderEntry : public HkEntryFixture {
protected:
    // An entry with 00700 picked at 400.200 (step 0.200, unit 100), the
    // quote at 399.8/400.2 and a maximum of 10000 from the server.
    void Ready(int mode)
    {
        Make(mode);
        live.Price('H', "00700", 400.0f, 399.8f, 400.2f);
        entry->Picker().SetCurSelStock(kTencent);
        Set(W::IDC_PRICE, "400.200");
        Set(W::IDC_STEP, "0.200");
        Set(W::IDC_UNIT, "100");
        if (mode == W::eSell)
            server.QueueAnswer("Hold", Ok("{\"list\":[" + Holding("hk", "00700", 10000) + "]}"));
        else
            server.QueueAnswer("MaxQty", Ok("{\"max_num\":\"10000\"}"));
        entry->QueryMaxQty(0);
        ASSERT_TRUE(RunUntil([&] { return Text(W::IDC_MAX) == "10000"; }));
        Set(W::IDC_QTY, "1000");
    }
    // The up-down control's notice for a click on its upper or lower arrow.
    void Spin(UINT id, bool up)
    {
        NMUPDOWN change{};
        change.hdr.hwndFrom = CTestHooks::FindControl(entry.get(), id)->GetSafeHwnd();
        change.hdr.idFrom = id;
        change.hdr.code = UDN_DELTAPOS;
        change.iDelta = up ? -1 : 1;
        entry->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&change));
    }
    CWnd* Focused() const { return CWnd::GetFocus(); }
    CWnd* Item(UINT id) const { return CTestHooks::FindControl(entry.get(), id); }
};

} // namespace

TEST_F(HkOrderEntry, TradeTypeCodesFollowTheTypeAndTheSide)
{
    // Buy and sell modes take their side; change mode the loaded side text.
    const int buys[] = {0, 2, 8, 4, 6};
    for (int mode : {W::eBuy, W::eSell}) {
        Make(mode);
        for (int type = 0; type < 5; ++type) {
            entry->OrderTypes().SetCurSel(type);
            EXPECT_EQ(entry->GetTradeTypeCode(), buys[type] + mode) << mode << "/" << type;
        }
        entry->OrderTypes().SetCurSel(-1);
        EXPECT_EQ(entry->GetTradeTypeCode(), -1);
    }
    Make(W::eChange);
    for (const auto& [side, code] : {std::pair<const char*, int>{"证券买入", 6}, {"证券卖出", 7}}) {
        ToEntry("双击委托", std::string("H1;") + side + ";限价盘;400.2;1000;1000", kTencent);
        EXPECT_EQ(entry->m_mode, W::eChange);
        EXPECT_EQ(entry->GetTradeTypeCode(), code) << side;
    }
}

TEST_F(HkOrderEntry, SendingChecksInOrderAndSendsOnlyAfterOk)
{
    struct Case {
        const char* what;
        int mode;
        std::function<void()> prepare;
        std::vector<int> boxAnswers;
        Lines boxes;        // captions... texts of the boxes shown
        const char* status; // the status line afterwards
    };
    const Case cases[] = {
        {"no code", W::eBuy, [&] { entry->OnBnClickedClear(); }, {}, {}, "请输入有效证券代码！"},
        {"B share", W::eBuy,
         [&] {
             entry->Markets().SetCurSel(1);
             entry->OnSelchangeMarket();
             entry->Picker().SetCurSelStock(CStock(1, "200001"));
             Set(W::IDC_PRICE, "1.00");
             Set(W::IDC_QTY, "100");
         },
         {}, {"暂时不支持B股交易！"}, ""},
        {"no price", W::eBuy, [&] { Set(W::IDC_PRICE, "0.000"); }, {}, {}, "请输入有效价格！"},
        {"ask + 10 steps, Cancel", W::eBuy, [&] { Set(W::IDC_PRICE, "402.200"); }, {IDCANCEL},
         {"委托价格可能异常，请确认输入价格！"}, ""},
        {"off tick", W::eBuy, [&] { Set(W::IDC_PRICE, "400.100"); }, {},
         {"当前价格不满足最小价差！\r\n最近的有效价格：400.000 或 400.200"}, ""},
        {"no quantity", W::eBuy, [&] { Set(W::IDC_QTY, "0"); }, {}, {}, "委托数量不能小于0!"},
        {"beyond int", W::eBuy, [&] { Set(W::IDC_QTY, "2147483648"); }, {}, {}, "委托数量不能小于0!"},
        {"over the maximum, No", W::eBuy, [&] { Set(W::IDC_QTY, "20000"); }, {IDNO},
         {"买入数量超过最大可买数量，委托可能不成功。"}, ""},
        {"sell over the maximum, No", W::eSell, [&] { Set(W::IDC_QTY, "20000"); }, {IDNO},
         {"卖出数量超过最大可卖数量，委托可能不成功。"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ready(c.mode);
        c.prepare();
        CTestHooks::Reset();
        for (int answer : c.boxAnswers)
            CTestHooks::QueueMessageBoxAnswer(answer);
        const size_t before = ReceivedCount();
        Click(W::IDC_SEND);
        Lines shown;
        for (const auto& box : CTestHooks::MessageBoxes())
            shown.push_back(box.text);
        EXPECT_EQ(shown, c.boxes);
        if (!CTestHooks::MessageBoxes().empty()) {
            EXPECT_EQ(CTestHooks::MessageBoxes().front().caption, "提示");
        }
        if (c.what == std::string("over the maximum, No")) {
            EXPECT_EQ(CTestHooks::MessageBoxes().front().type & 0xF00u, MB_DEFBUTTON2);
        }
        EXPECT_EQ(Text(W::IDC_STATUS), c.status);
        EXPECT_TRUE(CTestHooks::ModalDialogs().empty());
        Idle();
        EXPECT_EQ(ReceivedCount(), before);
    }
}

TEST_F(HkOrderEntry, ConfirmedOrdersGoOutExactlyAndTheirAnswersPopUp)
{
    // A plausible price passes without a box; the confirmation shows the
    // price as the body carries it; OK sends the insert.
    Ready(W::eBuy);
    Lines lines;
    int side = 0;
    CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& dialog) {
        auto& box = static_cast<CJYMsgBox&>(dialog);
        lines.push_back(box.GetText());
        side = box.GetDirect();
    });
    size_t before = ReceivedCount();
    Click(W::IDC_SEND);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "证 券 代 码：00700\n委 托 价 格：400.200\n委 托 数 量：1000\n交 易 类 型：增强限价盘\n");
    EXPECT_EQ(side, CJYMsgBox::kBuy);
    ASSERT_TRUE(Received(before));
    EXPECT_EQ(LastReceived(), Expected("OrderInsert", ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_price\":"
                                                      "\"400.200\",\"order_side\":\"Buy\",\"trade_type\":\"ELO\","
                                                      "\"order_qty\":\"1000\""));
    EXPECT_EQ(Text(W::IDC_QTY), "");
    // The answer: "委托结果", a new maximum query, "刷新通知" to the page.
    ASSERT_TRUE(RunUntil([&] { return !CTestHooks::MessageBoxes().empty(); }));
    EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "委托结果");
    EXPECT_NE(CTestHooks::MessageBoxes().back().text.find("委 托 单 号: H10001"), std::string::npos);
    bool refreshed = false;
    for (const std::string& c : parent->commands)
        refreshed |= c.rfind("刷新通知=", 0) == 0;
    EXPECT_TRUE(refreshed);

    // A refusal pops "委托提示" with the server's message.
    ASSERT_TRUE(RunUntil([&] { return Text(W::IDC_MAX) != ""; }));
    EXPECT_EQ(Text(W::IDC_MAX), "1400"); // 599,800 left at 400.2, in lots of 100
    CTestHooks::Reset();
    server.QueueAnswer("OrderInsert", "{\"errno\":\"9\",\"message\":\"不在交易时段\"}");
    CTestHooks::QueueModalAnswer(IDOK);
    Set(W::IDC_QTY, "100");
    Click(W::IDC_SEND);
    ASSERT_TRUE(RunUntil([&] { return !CTestHooks::MessageBoxes().empty(); }));
    EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "委托提示");
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "不在交易时段");

    // 竞价盘 loaded in change mode: no price check, the price label alone,
    // OrderModify with the order id; a price beyond the band passes.
    Make(W::eChange);
    live.Price('H', "00700", 400.0f, 399.8f, 400.2f);
    ToEntry("双击委托", "H20;证券卖出;竞价盘;0;300;300", kTencent);
    EXPECT_FALSE(entry->Price().IsWindowEnabled());
    EXPECT_EQ(Text(W::IDC_PRICE), "");
    Set(W::IDC_QTY, "200");
    CTestHooks::Reset();
    lines.clear();
    CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& dialog) {
        auto& box = static_cast<CJYMsgBox&>(dialog);
        lines.push_back(box.GetText());
        side = box.GetDirect();
    });
    before = ReceivedCount();
    Click(W::IDC_SEND);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "证 券 代 码：00700\n委 托 价 格：\n委 托 数 量：200\n交 易 类 型：竞价盘\n委 托 单 号：H20\n");
    EXPECT_EQ(side, CJYMsgBox::kSell);
    ASSERT_TRUE(Received(before));
    EXPECT_EQ(LastReceived(), Expected("OrderModify", ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_price\":"
                                                      "\"0.000\",\"order_side\":\"Sell\",\"trade_type\":\"AO\","
                                                      "\"order_qty\":\"200\",\"order_id\":\"H20\""));

    // Change mode passes the plausibility test; Cancel in the confirmation
    // sends nothing.
    ToEntry("双击委托", "H21;证券买入;限价盘;400.2;300;300", kTencent);
    Set(W::IDC_PRICE, "420.000");
    Set(W::IDC_STEP, "0.200");
    Set(W::IDC_QTY, "100");
    CTestHooks::Reset();
    CTestHooks::QueueModalAnswer(IDCANCEL);
    before = ReceivedCount();
    Click(W::IDC_SEND);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    Idle();
    EXPECT_EQ(ReceivedCount(), before);
}

TEST_F(HkOrderEntry, KeysSendStepThePriceAndMoveBetweenFields)
{
    Ready(W::eBuy);
    CTestHooks::Reset();
    CTestHooks::QueueModalAnswer(IDCANCEL);
    Item(W::IDC_QTY)->SetFocus();
    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    // Right steps a Hong Kong price up by the exchange's step, Left down.
    entry->Price().SetFocus();
    CTestHooks::TypeKey(VK_RIGHT);
    EXPECT_EQ(Text(W::IDC_PRICE), "400.400");
    CTestHooks::TypeKey(VK_LEFT);
    CTestHooks::TypeKey(VK_LEFT);
    EXPECT_EQ(Text(W::IDC_PRICE), "400.000");
    // Down, Up and Enter each move on to the next field, as Tab does: the
    // quantity, past the step, 可买数量 and the unit, which only show.
    for (UINT key : {VK_TAB, VK_DOWN, VK_UP, VK_RETURN}) {
        entry->Price().SetFocus();
        CTestHooks::TypeKey(key);
        EXPECT_EQ(Focused(), Item(W::IDC_QTY)) << key;
    }
    // The code box keeps its keys for its list.
    Item(W::IDC_CODE)->SetFocus();
    CWnd* code = Focused();
    for (UINT key : {VK_DOWN, VK_UP, VK_RETURN}) {
        CTestHooks::TypeKey(key);
        EXPECT_EQ(Focused(), code) << key;
    }
    // Enter on a button clicks it: 清空 clears.
    Item(W::IDC_CLEAR)->SetFocus();
    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_TRUE(entry->GetCurrentStock().GetCode().empty());
    EXPECT_EQ(Text(W::IDC_PRICE), "");
}

TEST_F(HkOrderEntry, SpinsStepThePriceByItsMarketAndTheQuantityByTheUnit)
{
    // A Hong Kong price moves by the exchange's step and shows the step of
    // the new price; the other markets keep their 0.01, spin after spin.
    struct Case {
        int market;
        CStock stock;
        const char* price;
        std::vector<bool> ups;
        const char* after;
        const char* step;
    };
    const Case cases[] = {
        {0, kTencent, "400.200", {true}, "400.400", "0.200"},
        {0, kTencent, "10.000", {true}, "10.020", "0.020"},
        {0, kTencent, "10.000", {false}, "9.990", "0.010"},
        {3, CStock('9', "AAPL"), "150.00", {true, true}, "150.02", "0.01"},
        {3, CStock('9', "AAPL"), "150.00", {false}, "149.99", "0.01"},
        {1, CStock(1, "000001"), "11.20", {true, true, false}, "11.21", "0.01"},
        {2, CStock(0, "600000"), "0.00", {false}, "0.01", "0.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stock.GetCode()) + " " + c.price);
        Make(W::eBuy);
        CTestHooks::ChooseItem(&entry->Markets(), c.market);
        entry->Picker().SetCurSelStock(c.stock);
        Set(W::IDC_PRICE, c.price);
        if (c.market == 0)
            entry->UpdatePriceStep(400.2);
        for (bool up : c.ups)
            Spin(W::IDC_PRICE_SPIN, up);
        EXPECT_EQ(Text(W::IDC_PRICE), c.after);
        EXPECT_EQ(Text(W::IDC_STEP), c.step);
        EXPECT_EQ(Focused(), &entry->Price());
    }
    // The quantity: a unit up, a unit down, never below 0.
    Make(W::eBuy);
    Set(W::IDC_UNIT, "100");
    const std::pair<bool, const char*> steps[] = {{true, "100"}, {true, "200"}, {false, "100"}, {false, "0"},
                                                  {false, "0"}};
    for (const auto& [up, quantity] : steps) {
        Spin(W::IDC_QTY_SPIN, up);
        EXPECT_EQ(Text(W::IDC_QTY), quantity);
    }
    EXPECT_EQ(Focused(), Item(W::IDC_QTY));
}

TEST_F(HkOrderEntry, ChangeModeKeepsTheLoadedOrdersSecurity)
{
    Make(W::eChange);
    live.Price('H', "00700", 400.0f, 399.8f, 400.2f);
    ToEntry("双击委托", "H7;证券买入;限价盘;388.6;800;500", kTencent);
    // A click on another security in the quote area leaves the order's.
    CStock apple('9', "AAPL");
    CAlterRequest::Notify("单击品种", &apple);
    CAlterRequest::Notify("键盘切换品种", &apple);
    EXPECT_EQ(entry->GetMarketIndex(), 0);
    EXPECT_EQ(entry->GetCurrentStock().GetCode(), "00700");
    ToEntry("个股行情", "AAPL", CStock(), {"150.000", "149.990", "150.010", "149.000", "1"});
    ToEntry("个股行情", "00700", CStock(), {"400.000", "399.800", "400.200", "398.000", "100"});
    EXPECT_EQ(Text(W::IDC_PRICE), "388.600");
    EXPECT_EQ(Text(W::IDC_QTY), "800");
    CTestHooks::Reset();
    CTestHooks::QueueMessageBoxAnswer(IDYES);
    CTestHooks::QueueModalAnswer(IDOK);
    Click(W::IDC_SEND);
    std::string modify;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
            if (r.word == "OrderModify")
                modify = r.raw;
        return !modify.empty() && !CTestHooks::MessageBoxes().empty()
            && CTestHooks::MessageBoxes().back().caption != "提示";
    }));
    EXPECT_NE(modify.find("\"stock_code\":\"00700\""), std::string::npos) << modify;
    EXPECT_NE(modify.find("\"order_id\":\"H7\""), std::string::npos) << modify;
    Idle();

    // Whatever moves the picker, a change is sent only for its order's
    // security.
    entry->Picker().SetCurSelStock(apple);
    Set(W::IDC_PRICE, "388.600");
    Set(W::IDC_QTY, "800");
    CTestHooks::Reset();
    const size_t before = ReceivedCount();
    Click(W::IDC_SEND);
    EXPECT_EQ(Text(W::IDC_STATUS), "证券代码与所改委托不符，请重新双击委托！");
    EXPECT_TRUE(CTestHooks::ModalDialogs().empty());
    Idle();
    EXPECT_EQ(ReceivedCount(), before);
}

TEST_F(HkOrderEntry, AnEntryRetiredUnderItsConfirmationIsNotTouchedAgain)
{
    Ready(W::eBuy);
    CTestHooks::Reset();
    // The page goes (the link dropped) while the box is open; then the box
    // returns OK.
    CTestHooks::QueueModalAnswer(IDOK, [&](CDialog&) {
        entry->DestroyWindow();
        entry.reset();
    });
    const size_t before = ReceivedCount();
    W* sending = entry.get();
    sending->OnBnClickedSend();
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    Idle();
    EXPECT_EQ(ReceivedCount(), before);
}

TEST_F(HkOrderEntry, TheMaximumIsShownInWholeUnits)
{
    struct Case {
        const char* what;
        int mode;
        const char* unit;
        const char* word; // the answer queued
        std::string answer;
        const char* load; // a "双击委托" first (change mode)
        const char* shown;
    };
    const Case cases[] = {
        {"buy", W::eBuy, "500", "MaxQty", Ok("{\"max_num\":\"1234\"}"), nullptr, "1000"},
        {"refused", W::eBuy, "500", "MaxQty", "{\"errno\":\"3\",\"message\":\"x\"}", nullptr, "0"},
        {"no unit", W::eBuy, "", "MaxQty", Ok("{\"max_num\":\"1234\"}"), nullptr, ""},
        {"change", W::eChange, "100", "MaxQty", Ok("{\"max_num\":\"450\"}"), "H1;证券买入;限价盘;400.2;300;300",
         "700"},
        {"sell", W::eSell, "100", "Hold",
         Ok("{\"list\":[" + Holding("hk", "00700", 300) + "," + Holding("sh", "600000", 900) + ","
            + Holding("hk", "00700", 200) + "]}"),
         nullptr, "500"},
        {"sell, refused", W::eSell, "100", "Hold", "{\"errno\":\"3\",\"message\":\"x\"}", nullptr, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.mode);
        if (c.load)
            ToEntry("双击委托", c.load, kTencent);
        else
            entry->Picker().SetCurSelStock(kTencent);
        Set(W::IDC_UNIT, c.unit);
        Set(W::IDC_MAX, "junk");
        server.QueueAnswer(c.word, c.answer);
        const size_t before = ReceivedCount();
        entry->QueryMaxQty(400.2);
        EXPECT_EQ(Text(W::IDC_MAX), "");
        ASSERT_TRUE(Received(before));
        EXPECT_NE(LastReceived().find(std::string("DXR/") + c.word), std::string::npos);
        ASSERT_TRUE(RunUntil([&] { return Text(W::IDC_MAX) != "" || std::string(c.shown).empty(); }));
        Idle();
        EXPECT_EQ(Text(W::IDC_MAX), c.shown);
    }
    // Quick quantities from 1000 at unit 500: 全仓 1000, 1/2 500, 1/3 0.
    Make(W::eBuy);
    Set(W::IDC_UNIT, "500");
    Set(W::IDC_MAX, "1000");
    for (const auto& [button, qty] : {std::pair<UINT, const char*>{W::IDC_ALL, "1000"}, {W::IDC_HALF, "500"},
                                       {W::IDC_THIRD, "0"}, {W::IDC_QUARTER, "0"}}) {
        Click(button);
        EXPECT_EQ(Text(W::IDC_QTY), qty) << button;
    }
}

TEST_F(HkOrderEntry, TheHoldingsListsSellableQuantityIsTheSecuritysItNames)
{
    // Told after the entry moved on from that security: the entry's box
    // and the send check keep the shown security's maximum.
    Ready(W::eSell);
    EXPECT_EQ(ToEntry("刷新可卖数量", "300", CStock('H', "00005")), 0);
    EXPECT_EQ(Text(W::IDC_MAX), "10000");
    Set(W::IDC_QTY, "2000");
    CTestHooks::Reset();
    CTestHooks::QueueModalAnswer(IDCANCEL);
    Click(W::IDC_SEND);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    // The shown security's own, in whole units; the send holds to it.
    EXPECT_EQ(ToEntry("刷新可卖数量", "1250", kTencent), 0);
    EXPECT_EQ(Text(W::IDC_MAX), "1200");
    CTestHooks::Reset();
    CTestHooks::QueueMessageBoxAnswer(IDNO);
    Click(W::IDC_SEND);
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "卖出数量超过最大可卖数量，委托可能不成功。");
}

TEST_F(HkOrderEntry, AHongKongPriceIsTestedAgainstTheTickOfThePriceSent)
{
    // The quote at 499.800 left the step box at 0.200; from 500 on the
    // exchange's step is 0.500.
    Ready(W::eBuy);
    live.Price('H', "00700", 499.8f, 499.6f, 500.0f);
    Set(W::IDC_STEP, "0.200");
    // Off a step by less than the step's own decimals is off it too; the
    // box names the nearest valid prices.
    const struct {
        const char* price;
        const char* nearest; // nullptr: on a step
    } cases[] = {{"500.400", "500.000 或 500.500"}, {"500.500", nullptr}, {"500.000", nullptr}, {"499.800", nullptr},
                 {"499.700", "499.600 或 499.800"}, {"499.810", "499.800 或 500.000"},
                 {"500.010", "500.000 或 500.500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        Set(W::IDC_PRICE, c.price);
        CTestHooks::Reset();
        CTestHooks::QueueModalAnswer(IDCANCEL);
        Click(W::IDC_SEND);
        if (!c.nearest) {
            EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
            EXPECT_EQ(CTestHooks::ModalDialogs().size(), 1u);
        } else {
            ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
            EXPECT_EQ(CTestHooks::MessageBoxes()[0].text,
                      std::string("当前价格不满足最小价差！\r\n最近的有效价格：") + c.nearest);
            EXPECT_TRUE(CTestHooks::ModalDialogs().empty());
        }
    }
}

TEST_F(HkOrderEntry, QuotesFillThePriceOncePerPick)
{
    struct Case {
        const char* what;
        int mode;
        Lines params; // p0-p4
        const char* price;
        const char* unit;
    };
    const Case cases[] = {
        {"buy takes the ask", W::eBuy, {"400.000", "399.800", "400.200", "398.000", "100"}, "400.200", "100"},
        {"buy without an ask takes the last", W::eBuy, {"400.000", "399.800", "0.000", "398.000", "500"}, "400.000",
         "500"},
        {"buy without either takes the close", W::eBuy, {"0.000", "399.800", "0.000", "398.000", "100"}, "398.000",
         "100"},
        {"sell takes the bid", W::eSell, {"400.000", "399.800", "400.200", "398.000", "100"}, "399.800", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.mode);
        entry->Picker().SetCurSelStock(kTencent);
        // Another code is ignored.
        ToEntry("个股行情", "00005", CStock(), c.params);
        EXPECT_EQ(Text(W::IDC_PRICE), "");
        ToEntry("个股行情", "00700", CStock(), c.params);
        EXPECT_EQ(Text(W::IDC_PRICE), c.price);
        EXPECT_EQ(Text(W::IDC_UNIT), c.unit);
        // Once per pick.
        ToEntry("个股行情", "00700", CStock(), {"1.000", "1.000", "1.000", "1.000", "100"});
        EXPECT_EQ(Text(W::IDC_PRICE), c.price);
    }
    // Nothing usable: the next quote may fill.
    Make(W::eBuy);
    entry->Picker().SetCurSelStock(kTencent);
    ToEntry("个股行情", "00700", CStock(), {"0", "0", "0", "0", "100"});
    EXPECT_EQ(entry->IsQuoteFilled(), 0);
    // Change mode takes the loaded price and quantity.
    Make(W::eChange);
    ToEntry("双击委托", "H3;证券买入;限价盘;388.6;800;500", kTencent);
    ToEntry("个股行情", "00700", CStock(), {"400.000", "399.800", "400.200", "398.000", "100"});
    EXPECT_EQ(Text(W::IDC_PRICE), "388.600");
    EXPECT_EQ(Text(W::IDC_QTY), "800");
    // The same order's security loaded again takes the next order's values.
    ToEntry("双击委托", "H4;证券买入;限价盘;390;600;600", kTencent);
    ToEntry("个股行情", "00700", CStock(), {"400.000", "399.800", "400.200", "398.000", "100"});
    EXPECT_EQ(Text(W::IDC_PRICE), "390.000");
    EXPECT_EQ(Text(W::IDC_QTY), "600");
}

TEST_F(HkOrderEntry, OrdersLoadOnlyFromSixSoundFields)
{
    Make(W::eChange);
    ToEntry("双击委托", "H1;证券卖出;增强限价盘;400.2;1000;600", kTencent);
    EXPECT_EQ(entry->Loaded().id, "H1");
    EXPECT_EQ(entry->m_mode, W::eChange);
    EXPECT_EQ(Text(W::IDC_SEND), "卖出");
    EXPECT_EQ(Text(W::IDC_MAX_LABEL), "可卖数量");
    EXPECT_EQ(Text(W::IDC_QTY_LABEL), "卖出数量");
    EXPECT_EQ(CStock(entry->GetCurrentStock()).GetCode(), "00700");
    EXPECT_TRUE(Item(W::IDC_SEND)->IsWindowEnabled());
    // Anything else, an order type of none of the five among it, loads
    // nothing and unloads the order before: the trader asked to change
    // another one. 改单 is not offered until an order is loaded; neither
    // the button nor Enter in the quantity sends a change of H1.
    for (const char* bad : {"H2;证券买入;限价盘;400.2;1000", "H2;证券买入;限价盘;400.2;1000;600;x",
                            "H2;证券买入;限;价盘;400.2;1000;600", "H2;证券买入;限价盘;abc;1000;600",
                            "H2;证券买入;限价盘;400.2;1e3;600", "H2;证券买入;限价盘;400.2;1000;",
                            "H2;证券买入;碎股盘;400.2;1000;600", "H2;证券买入;;400.2;1000;600",
                            ";证券买入;限价盘;400.2;1000;600"}) {
        SCOPED_TRACE(bad);
        ToEntry("双击委托", "H1;证券卖出;增强限价盘;400.2;1000;600", kTencent);
        ToEntry("个股行情", "00700", CStock(), {"400.000", "399.800", "400.200", "398.000", "100"});
        Set(W::IDC_STATUS, "");
        EXPECT_EQ(ToEntry("双击委托", bad, kTencent), 1);
        EXPECT_EQ(entry->Loaded().id, "");
        EXPECT_EQ(Text(W::IDC_SEND), "改单");
        EXPECT_FALSE(Item(W::IDC_SEND)->IsWindowEnabled());
        EXPECT_EQ(entry->OrderTypes().GetCurSel(), 0);
        EXPECT_EQ(Text(W::IDC_STATUS), "无法识别该委托，不能改单！");
        // The 改单 of a trader who did not see the line: nothing goes out.
        entry->Picker().SetCurSelStock(kTencent);
        Set(W::IDC_PRICE, "400.200");
        Set(W::IDC_QTY, "600");
        CTestHooks::Reset();
        CTestHooks::QueueMessageBoxAnswer(IDYES);
        CTestHooks::QueueModalAnswer(IDOK);
        entry->OnBnClickedSend();
        EXPECT_TRUE(CTestHooks::ModalDialogs().empty());
        EXPECT_EQ(Text(W::IDC_STATUS), "请先双击要改的委托！");
        Idle();
        for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
            EXPECT_NE(r.word, "OrderModify");
    }
    // A change mode that has loaded nothing yet offers no 改单 either.
    Make(W::eChange);
    EXPECT_FALSE(Item(W::IDC_SEND)->IsWindowEnabled());
    ToEntry("双击委托", "H1;证券卖出;增强限价盘;400.2;1000;600", kTencent);
    EXPECT_TRUE(Item(W::IDC_SEND)->IsWindowEnabled());
    // 竞价盘: the price and its spin are disabled until 清空.
    ToEntry("双击委托", "H5;证券买入;竞价盘;0;100;100", kTencent);
    EXPECT_EQ(entry->OrderTypes().GetCurSel(), 3);
    EXPECT_FALSE(entry->Price().IsWindowEnabled());
    EXPECT_FALSE(CTestHooks::FindControl(entry.get(), W::IDC_PRICE_SPIN)->IsWindowEnabled());
    EXPECT_EQ(Text(W::IDC_SEND), "买入");
    // A limit order loaded next can be priced again.
    ToEntry("双击委托", "H6;证券买入;限价盘;400.2;100;100", kTencent);
    EXPECT_TRUE(entry->Price().IsWindowEnabled());
    ToEntry("双击委托", "H5;证券买入;竞价盘;0;100;100", kTencent);
    EXPECT_FALSE(entry->Price().IsWindowEnabled());
    entry->OnBnClickedClear();
    EXPECT_TRUE(entry->Price().IsWindowEnabled());
    EXPECT_TRUE(CTestHooks::FindControl(entry.get(), W::IDC_PRICE_SPIN)->IsWindowEnabled());
}

TEST_F(HkOrderEntry, MarketsSetDecimalsStepsCurrencyAndUnit)
{
    struct Case {
        int index;
        int decimals;
        const char* step;
        const char* currency;
        const char* unit;
    };
    const Case cases[] = {{1, 2, "0.01", " 元", "100"}, {2, 2, "0.01", " 元", "100"}, {3, 2, "0.01", "美元", "1"},
                          {0, 3, "", "港元", ""}};
    Make(W::eBuy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CTestHooks::ChooseItem(&entry->Markets(), c.index);
        EXPECT_EQ(entry->GetMarketIndex(), c.index);
        EXPECT_EQ(entry->Price().GetDecimalBits(), c.decimals);
        EXPECT_EQ(Text(W::IDC_STEP), c.step);
        EXPECT_EQ(Text(W::IDC_CURRENCY), c.currency);
        EXPECT_EQ(Text(W::IDC_UNIT), c.unit);
    }
    // The same index changes nothing: the pick and the quantity stay.
    entry->Picker().SetCurSelStock(kTencent);
    Set(W::IDC_QTY, "300");
    CTestHooks::ChooseItem(&entry->Markets(), 0);
    EXPECT_EQ(Text(W::IDC_QTY), "300");
    EXPECT_EQ(entry->Picker().GetSelectedStockCode(), "00700");
    // A quote-area notice of a US security switches the market.
    CStock apple('9', "AAPL");
    ASSERT_TRUE(apple.IsAvailable());
    CAlterRequest::Notify("单击品种", &apple);
    EXPECT_EQ(entry->GetMarketIndex(), 3);
    EXPECT_EQ(entry->Picker().GetSelectedStockCode(), "AAPL");
    EXPECT_EQ(entry->Picker().GetSelectedMarket(), '9');
}
