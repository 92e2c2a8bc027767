// The stock order entry against the test servers: the send sequence with
// scripted boxes and the exact insert body, the quote panel's price taken
// once per security, following the quote area and a double-clicked holding.

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "engine/StockNowRequestEx.h"
#include "outside/brennic/Brennic.h"
#include "outside/brennic/JYMsgBox.h"
#include "outside/brennic/PasswordVerifier.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "tests/stock/StockQuoteFixture.h"
#include "tests/support/UnlockCases.h"
#include "trade/stock/JyStockOrderWnd.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/MirrelView.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace mirrel;

namespace {

// The page the entry sits in: notes "<command>|<value>|<route>|<code>".
class Page : public CWnd {
public:
    Page() { CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400}, nullptr, 0); }
    ~Page() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    std::vector<std::string> told;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_COMMAND && lParam) {
            auto* c = reinterpret_cast<CCommand*>(lParam);
            told.push_back(c->m_name + "|" + c->m_value.GetText() + "|" + c->m_route + "|" + c->m_stock.GetCode());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StockOrderEntryTest : public StockQuoteFixture {
protected:
    void SetUp() override
    {
        StockQuoteFixture::SetUp();
        CTestHooks::Reset();
        CMirrelView::RegisterTemplates();
    }
    void TearDown() override
    {
        if (entry && entry->GetSafeHwnd())
            entry->DestroyWindow();
        entry.reset();
        CTestHooks::Reset();
        StockQuoteFixture::TearDown();
    }
    void Make(int side)
    {
        entry = std::make_unique<CJyStockOrderWnd>();
        entry->m_side = side;
        entry->m_account = account;
        HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(CDialogTemplates::RegisterModule(CMirrel::kModuleName));
        ASSERT_TRUE(entry->Create(CJyStockOrderWnd::IDD, &page));
        AfxSetResourceHandle(before);
        entry->ShowWindow(SW_SHOW);
    }
    CWnd* Item(UINT id) { return CTestHooks::FindControl(entry.get(), id); }
    std::string Text(UINT id) { return CTestHooks::GetText(Item(id)); }
    void Set(UINT id, const std::string& text) { CTestHooks::SetText(Item(id), text); }
    void Send() { CTestHooks::Click(Item(CJyStockOrderWnd::IDC_SEND)); }
    static void Notice(const CStock& stock, const char* topic = "单击品种")
    {
        CStock copy = stock;
        CAlterRequest::Notify(topic, &copy);
    }
    int Quote(const std::string& code, std::vector<std::string> params)
    {
        CCommand command("个股行情", CCmdVal(code), "");
        command.m_params = std::move(params);
        return entry->OnCommandEx(&page, &command);
    }
    bool Told(const std::string& line) const
    {
        return std::find(page.told.begin(), page.told.end(), line) != page.told.end();
    }
    // The security's live quote in the market database, as the page's quote
    // panel keeps it.
    void Live(const CStock& stock)
    {
        auto* request = new QuoteRequest::CStockNowRequestEx;
        request->m_stocks.push_back(stock);
        quotes.CommitRequest(request);
        ASSERT_TRUE(RunUntil([&] { return stock.SellPrice(0) > 0; }));
    }
    // The up-down control's notice for a click on its upper or lower arrow.
    void Spin(UINT id, bool up)
    {
        NMUPDOWN change{};
        change.hdr.hwndFrom = Item(id)->GetSafeHwnd();
        change.hdr.idFrom = id;
        change.hdr.code = UDN_DELTAPOS;
        change.iDelta = up ? -1 : 1;
        entry->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&change));
    }
    // The maximum once the server's answer shows it.
    long long Maximum()
    {
        EXPECT_TRUE(RunUntil([&] { return !Text(CJyStockOrderWnd::IDC_MAX).empty(); }));
        return std::stoll("0" + Text(CJyStockOrderWnd::IDC_MAX));
    }
    // 00700 picked and priced from its quote, with its maximum known.
    long long PickTencent()
    {
        Live(CStock('H', "00700"));
        Notice(CStock('H', "00700"));
        Quote("00700", {"388.200", "388.000", "388.400", "388.200", "100"});
        return Maximum();
    }
    size_t Boxes() const { return CTestHooks::MessageBoxes().size(); }
    const CTestHooks::MessageBoxCall& LastBox() const { return CTestHooks::MessageBoxes().back(); }

    Page page;
    CRequestDelegate quotes;
    std::unique_ptr<CJyStockOrderWnd> entry;
};

} // namespace

TEST_F(StockOrderEntryTest, SendChecksInOrderThenConfirmsAndSendsTheExactBody)
{
    Make(0);
    // No security: the code hint, nothing sent.
    Send();
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_HINT), "请输入有效证券代码！");
    EXPECT_EQ(Boxes(), 0u);

    // A Shenzhen B share: refused with the warning box.
    Notice(CStock(1, "200001"));
    EXPECT_EQ(entry->GetMarketIndex(), 1);
    EXPECT_EQ(entry->GetCurrentStock().GetCode(), "200001");
    Set(CJyStockOrderWnd::IDC_PRICE, "10.00");
    Set(CJyStockOrderWnd::IDC_QTY, "100");
    Send();
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastBox().text, "暂时不支持B股交易！");
    EXPECT_EQ(LastBox().caption, "提示");
    EXPECT_EQ(LastBox().type & 0xF0, MB_ICONWARNING);

    // Hong Kong: the page hears of the security; no price yet.
    Live(CStock('H', "00700"));
    Notice(CStock('H', "00700"));
    EXPECT_EQ(entry->GetMarketIndex(), 0);
    EXPECT_TRUE(Told("切换股票|||00700"));
    EXPECT_TRUE(Told("设置品种|分时或K线|行情.分析|00700"));
    Set(CJyStockOrderWnd::IDC_PRICE, "0");
    Send();
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_HINT), "请输入有效价格！");

    // The quote panel's price (a buy's third value), its step and unit.
    EXPECT_EQ(Quote("00700", {"388.200", "388.000", "388.400", "388.200", "100"}), 1);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "388.400");
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_STEP), "0.200");
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_UNIT), "100");
    const long long maximum = Maximum();
    ASSERT_GT(maximum, 1500);
    EXPECT_EQ(maximum % 100, 0);

    // Ten steps above the ask: the plausibility box; Cancel stops.
    const size_t sent = Received("OrderInsert").size();
    Set(CJyStockOrderWnd::IDC_PRICE, "390.400");
    CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
    Send();
    EXPECT_EQ(LastBox().text, "委托价格可能异常，请确认输入价格！");
    EXPECT_EQ(LastBox().type & 0x0F, MB_OKCANCEL);
    // Off the tick: its own box.
    Set(CJyStockOrderWnd::IDC_PRICE, "388.300");
    Send();
    EXPECT_EQ(LastBox().text, "当前价格不满足最小价差！\r\n最近的有效价格：388.200 或 388.400");
    const size_t boxes = Boxes();

    // Quantities that are no order: the hint before any box.
    Set(CJyStockOrderWnd::IDC_PRICE, "388.400");
    for (const char* qty : {"0", "4294967396", "2147483648"}) {
        Set(CJyStockOrderWnd::IDC_QTY, qty);
        Send();
        EXPECT_EQ(Text(CJyStockOrderWnd::IDC_HINT), "委托数量不能小于0!") << qty;
    }
    EXPECT_EQ(Boxes(), boxes);

    // Above the maximum: Yes/No with No preselected; No sends nothing.
    Set(CJyStockOrderWnd::IDC_QTY, std::to_string(maximum + 100));
    CTestHooks::QueueMessageBoxAnswer(IDNO);
    Send();
    EXPECT_EQ(LastBox().text, "买入数量超过最大可买数量，委托可能不成功。");
    EXPECT_EQ(LastBox().type & 0x0F, MB_YESNO);
    EXPECT_EQ(LastBox().type & MB_DEFBUTTON2, MB_DEFBUTTON2);
    EXPECT_TRUE(CTestHooks::ModalDialogs().empty());

    // Within it: the confirmation's lines, then the exact body.
    const std::string qty = "1500";
    Set(CJyStockOrderWnd::IDC_QTY, qty);
    std::string lines;
    CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& box) {
        if (auto* confirm = dynamic_cast<CJYMsgBox*>(&box))
            lines = confirm->GetText();
    });
    Send();
    EXPECT_NE(lines.find("证 券 代 码：00700"), std::string::npos) << lines;
    EXPECT_NE(lines.find("委 托 价 格：388.400"), std::string::npos) << lines;
    EXPECT_NE(lines.find("委 托 数 量：" + qty), std::string::npos) << lines;
    EXPECT_NE(lines.find("交 易 类 型：增强限价盘"), std::string::npos) << lines;
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_QTY), "");
    ASSERT_TRUE(RunUntil([&] { return Received("OrderInsert").size() == sent + 1; }));
    EXPECT_EQ(Received("OrderInsert").back(),
              Expected("OrderInsert", ", \"market\":\"hk\", \"stock_code\":\"00700\", \"order_price\":\"388.400\", "
                                      "\"order_side\":\"Buy\", \"trade_type\":\"ELO\", \"order_qty\":" + qty));
    ASSERT_TRUE(RunUntil([&] { return Boxes() > 0 && LastBox().caption == "委托结果"; }));
    EXPECT_NE(LastBox().text.find("委 托 数 量: " + qty), std::string::npos);
    EXPECT_EQ(LastBox().type & 0xF0, MB_ICONINFORMATION);

    // 竞价盘 sends the price in the box: the confirmation shows it.
    CTestHooks::ChooseItem(Item(CJyStockOrderWnd::IDC_ORDER_TYPE), 3);
    Set(CJyStockOrderWnd::IDC_QTY, "100");
    lines.clear();
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& box) {
        if (auto* confirm = dynamic_cast<CJYMsgBox*>(&box))
            lines = confirm->GetText();
    });
    Send();
    EXPECT_NE(lines.find("委 托 价 格：388.400\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("交 易 类 型：竞价盘"), std::string::npos) << lines;
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_QTY), "100"); // cancelled: kept
}

TEST_F(StockOrderEntryTest, ARefusedOrderPopsItsMessage)
{
    Make(1);
    Notice(CStock(0, "600000"));
    EXPECT_EQ(entry->GetMarketIndex(), 2);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_UNIT), "100");
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_CURRENCY), " 元");
    // A sell takes the second value.
    Quote("600000", {"7.52", "7.51", "7.53", "7.50", "100"});
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "7.51");
    // Nothing of 600000 is held: the maximum is 0, and the server refuses
    // the sell the user insists on.
    EXPECT_EQ(Maximum(), 0);
    Set(CJyStockOrderWnd::IDC_QTY, "100");
    CTestHooks::QueueMessageBoxAnswer(IDYES);
    std::string lines;
    CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& box) {
        if (auto* confirm = dynamic_cast<CJYMsgBox*>(&box))
            lines = confirm->GetText();
    });
    Send();
    EXPECT_NE(lines.find("委 托 价 格：7.51\n"), std::string::npos) << lines;
    EXPECT_EQ(CTestHooks::MessageBoxes().front().text, "卖出数量超过最大可卖数量，委托可能不成功。");
    ASSERT_TRUE(RunUntil([&] { return Boxes() > 0 && LastBox().caption == "委托提示"; }));
    EXPECT_EQ(LastBox().type & 0xF0, MB_ICONWARNING);
    EXPECT_FALSE(LastBox().text.empty());
    EXPECT_NE(Received("OrderInsert").back().find("\"order_side\":\"Sell\""), std::string::npos);
}

TEST_F(StockOrderEntryTest, FollowsTheQuoteAreaAndTakesThePriceOncePerSecurity)
{
    Make(0);
    // Quote market ids select the markets; any other id selects nothing.
    const struct {
        int id;
        const char* code;
        int index;
        const char* currency;
    } follow[] = {{1, "000001", 1, " 元"}, {0, "600000", 2, " 元"}, {'9', "AAPL", 3, "美元"}, {'H', "00005", 0, "港元"}};
    for (const auto& f : follow) {
        Notice(CStock(f.id, f.code), f.id == 0 ? "键盘切换品种" : "单击品种");
        EXPECT_EQ(entry->GetMarketIndex(), f.index) << f.code;
        EXPECT_EQ(entry->GetCurrentStock().GetCode(), f.code);
        EXPECT_EQ(Text(CJyStockOrderWnd::IDC_CURRENCY), f.currency);
    }
    Notice(CStock(65, "cu2701"));
    EXPECT_EQ(entry->GetCurrentStock().GetCode(), "00005");

    // Other codes are ignored; the first quote fills (the last price when
    // the buy's value is none), the unit comes from the fifth; the second
    // quote changes nothing.
    EXPECT_EQ(Quote("00700", {"1", "2", "3", "4", "500"}), 1);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "");
    Quote("00005", {"62.500", "62.450", "0", "62.000", "400"});
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "62.500");
    ASSERT_TRUE(RunUntil([&] { return !Text(CJyStockOrderWnd::IDC_MAX).empty(); }));
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_UNIT), "400");
    Quote("00005", {"63.000", "62.950", "63.050", "62.000", "400"});
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "62.500");

    // Choosing the market shown keeps the entry; another clears it.
    CTestHooks::ChooseItem(Item(CJyStockOrderWnd::IDC_MARKET), 0);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "62.500");
    CTestHooks::ChooseItem(Item(CJyStockOrderWnd::IDC_MARKET), 3);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "");
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_UNIT), "1");
    EXPECT_TRUE(entry->GetCurrentStock().GetCode().empty());

    // A double-clicked holding: its market, then "设置品种" up the route.
    page.told.clear();
    CCommand holding("双击持仓", CCmdVal(), "");
    holding.m_stock = CStock(1, "000001");
    EXPECT_EQ(entry->OnCommandEx(&page, &holding), 1);
    EXPECT_EQ(entry->GetMarketIndex(), 1);
    EXPECT_EQ(entry->GetCurrentStock().GetCode(), "000001");
    EXPECT_EQ(page.told.back(), "设置品种|分时或K线|行情.分析|000001");

    // Quick quantities in whole units; Enter in the quantity sends.
    Set(CJyStockOrderWnd::IDC_MAX, "1000");
    CTestHooks::Click(Item(CJyStockOrderWnd::IDC_THIRD));
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_QTY), "300");
    CTestHooks::Click(Item(CJyStockOrderWnd::IDC_ALL));
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_QTY), "1000");
    Set(CJyStockOrderWnd::IDC_QTY, "0");
    Set(CJyStockOrderWnd::IDC_PRICE, "11.20");
    Item(CJyStockOrderWnd::IDC_QTY)->SetFocus();
    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_HINT), "委托数量不能小于0!");

    // A failed maximum answer shows 0 in whole units, for a security and
    // with no security alike.
    server.QueueAnswer("MaxQty", "{\"errno\":\"7\",\"message\":\"无法计算\"}");
    const size_t asked = Received("MaxQty").size();
    entry->QueryMaxQty(11.2);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_MAX), "");
    ASSERT_TRUE(RunUntil([&] { return Text(CJyStockOrderWnd::IDC_MAX) == "0"; }));
    EXPECT_EQ(Received("MaxQty").size(), asked + 1);
    EXPECT_NE(Received("MaxQty").back().find("\"stock_code\":\"000001\""), std::string::npos);
    CTestHooks::ChooseItem(Item(CJyStockOrderWnd::IDC_MARKET), 2);
    entry->QueryMaxQty(0);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_MAX), "0");
    EXPECT_EQ(Received("MaxQty").size(), asked + 1);
}

TEST_F(StockOrderEntryTest, ClickingBuyAfterTypingAPriceHoldsTheQuantityOnlyAgainstAKnownMaximum)
{
    Make(0);
    const long long maximum = PickTencent();
    ASSERT_GT(maximum, 100);
    Set(CJyStockOrderWnd::IDC_QTY, "100");
    // The price typed again, then a new one whose maximum is not known yet:
    // the click on 买入 takes the focus from the price box, which asks the
    // maximum again and empties its field before the send reads it.
    for (const char* price : {"388.400", "388.200"}) {
        SCOPED_TRACE(price);
        Set(CJyStockOrderWnd::IDC_PRICE, price);
        const size_t asked = Received("MaxQty").size();
        CTestHooks::Reset();
        CTestHooks::QueueModalAnswer(IDCANCEL);
        // The press on the button takes the focus from the price box first.
        CWnd* priceBox = Item(CJyStockOrderWnd::IDC_PRICE);
        entry->SendMessage(WM_COMMAND, MAKEWPARAM(CJyStockOrderWnd::IDC_PRICE, EN_KILLFOCUS),
                           LPARAM(priceBox->GetSafeHwnd()));
        EXPECT_EQ(Text(CJyStockOrderWnd::IDC_MAX), "");
        Send();
        EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
        EXPECT_EQ(CTestHooks::ModalDialogs().size(), 1u);
        ASSERT_TRUE(RunUntil([&] { return Received("MaxQty").size() == asked + 1; }));
        EXPECT_GT(Maximum(), 100);
    }
    // Beyond the maximum known for the security at its price: still asked.
    Set(CJyStockOrderWnd::IDC_QTY, std::to_string(Maximum() + 100));
    CTestHooks::Reset();
    CTestHooks::QueueMessageBoxAnswer(IDNO);
    Send();
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastBox().text, "买入数量超过最大可买数量，委托可能不成功。");
    EXPECT_TRUE(CTestHooks::ModalDialogs().empty());
}

TEST_F(StockOrderEntryTest, SpinsStepThePriceByItsMarketAndTheQuantityByTheUnit)
{
    Make(0);
    PickTencent();
    // Hong Kong: the exchange's step for the price and the direction, and
    // the step box follows the new price.
    const struct {
        const char* price;
        bool up;
        const char* after;
        const char* step;
    } hongKong[] = {{"388.400", true, "388.600", "0.200"}, {"10.000", true, "10.020", "0.020"},
                    {"10.000", false, "9.990", "0.010"}};
    for (const auto& c : hongKong) {
        Set(CJyStockOrderWnd::IDC_PRICE, c.price);
        Spin(CJyStockOrderWnd::IDC_PRICE_SPIN, c.up);
        EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), c.after) << c.price;
        EXPECT_EQ(Text(CJyStockOrderWnd::IDC_STEP), c.step) << c.price;
    }
    // The quantity by the unit the quote gave, never below 0.
    Set(CJyStockOrderWnd::IDC_QTY, "");
    const std::pair<bool, const char*> quantities[] = {{true, "100"}, {true, "200"}, {false, "100"}, {false, "0"}};
    for (const auto& [up, quantity] : quantities) {
        Spin(CJyStockOrderWnd::IDC_QTY_SPIN, up);
        EXPECT_EQ(Text(CJyStockOrderWnd::IDC_QTY), quantity);
    }
    // A US price keeps its step of 0.01, spin after spin.
    Notice(CStock('9', "AAPL"));
    Set(CJyStockOrderWnd::IDC_PRICE, "190.50");
    for (int i = 0; i < 2; ++i)
        Spin(CJyStockOrderWnd::IDC_PRICE_SPIN, true);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "190.52");
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_STEP), "0.01");
    Spin(CJyStockOrderWnd::IDC_QTY_SPIN, true);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_QTY), "1");
}

TEST_F(StockOrderEntryTest, ArrowsStepThePriceAndMoveBetweenFieldsEnterClicksButtons)
{
    Make(0);
    PickTencent();
    CWnd* price = Item(CJyStockOrderWnd::IDC_PRICE);
    price->SetFocus();
    CTestHooks::TypeKey(VK_RIGHT);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "388.600");
    CTestHooks::TypeKey(VK_LEFT);
    CTestHooks::TypeKey(VK_LEFT);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "388.200");
    EXPECT_EQ(CWnd::GetFocus(), price);
    // Down, Up and Enter each move on to the next field, as Tab does: from
    // the price to the quantity, past the step, 可买数量 and the unit, which
    // only show.
    for (UINT key : {VK_TAB, VK_DOWN, VK_UP, VK_RETURN}) {
        price->SetFocus();
        CTestHooks::TypeKey(key);
        EXPECT_EQ(CWnd::GetFocus(), Item(CJyStockOrderWnd::IDC_QTY)) << key;
    }
    // The code box keeps its keys for its list.
    Item(CJyStockOrderWnd::IDC_CODE)->SetFocus();
    CWnd* code = CWnd::GetFocus();
    for (UINT key : {VK_DOWN, VK_UP, VK_RETURN}) {
        CTestHooks::TypeKey(key);
        EXPECT_EQ(CWnd::GetFocus(), code) << key;
    }
    // Enter on a button clicks it: 卖出交易, then 清空.
    Item(CJyStockOrderWnd::IDC_SELL)->SetFocus();
    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_EQ(entry->m_side, 1);
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_SEND), "卖出");
    Item(CJyStockOrderWnd::IDC_CLEAR)->SetFocus();
    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_TRUE(entry->GetCurrentStock().GetCode().empty());
    EXPECT_EQ(Text(CJyStockOrderWnd::IDC_PRICE), "");
}

TEST_F(StockOrderEntryTest, AnEntryRetiredUnderItsConfirmationIsNotTouchedAgain)
{
    Make(0);
    PickTencent();
    Set(CJyStockOrderWnd::IDC_QTY, "100");
    const size_t sent = Received("OrderInsert").size();
    // The page goes (the link dropped) while the box is open; then the box
    // returns OK.
    CTestHooks::QueueModalAnswer(IDOK, [&](CDialog&) {
        entry->DestroyWindow();
        entry.reset();
    });
    CJyStockOrderWnd* sending = entry.get();
    sending->OnBnClickedSend();
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(Received("OrderInsert").size(), sent);
}

TEST_F(StockOrderEntryTest, UnlockFromInsideTheViewAnswersOneOnlyForTheTradingPassword)
{
    Make(0);
    CBrennic::Initial();
    CPasswordVerifier::Remember(account.m_type, account.m_id, "trade9");
    CMirrelView view;
    ASSERT_TRUE(view.CreateView(&page));
    view.m_account = account;
    // From a window inside the view (here the order entry).
    ExpectUnlockTakesOnlyThePassword("trade9", [&] {
        CCommand unlock("解锁", CCmdVal(), "");
        return CCommand::SendTo(&view, entry.get(), &unlock);
    });
    CPasswordVerifier::Forget(account.m_type, account.m_id);
    view.DestroyWindow();
}
