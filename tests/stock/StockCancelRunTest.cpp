// The cancel page against the test trade server: the cancels of a 全撤 go
// one at a time, and a refused one ends the run.

#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "trade/futures/QueryOrderRequest.h"
#include "trade/futures/RequestFamily.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/JyStockCancelWnd.h"
#include "trade/stock/JyStockQueryOrderWnd.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/MirrelView.h"
#include "trade/stock/StockCache.h"

#include "tests/stock/StockServerFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace mirrel;

namespace {

class Parent : public CWnd {
public:
    Parent() { CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 500}, nullptr, 0); }
};

class StockCancelRunTest : public StockServerFixture {
protected:
    // A resting buy of 00700 below the market; its order id.
    std::string Rest(int qty)
    {
        auto* r = new CEntrustRequest;
        r->AddRef();
        r->action = 0;
        r->trade_type = 0;
        r->order_qty = qty;
        r->order_price = 380;
        r->stock = CStock('H', "00700");
        EXPECT_TRUE(Commit(r));
        const std::string id = r->answer_order_id;
        r->Release();
        return id;
    }
    int Cancel(const std::string& id, int qty)
    {
        auto* r = new CEntrustRequest;
        r->AddRef();
        r->action = 1;
        r->trade_type = 0;
        r->order_qty = qty;
        r->order_price = 380;
        r->stock = CStock('H', "00700");
        r->order_id = id;
        EXPECT_TRUE(Commit(r));
        const int errNo = r->m_errno;
        r->Release();
        return errNo;
    }
    // The server's orders into the account's cache.
    void LoadOrders()
    {
        ASSERT_TRUE(Commit(new futures::CQueryOrderRequest(futures::TRequestFamily::Stock())));
        CStockCache* cache = CStockCache::GetCache(CStockCache::GetCacheList(), account, nullptr);
        ASSERT_TRUE(cache->ParseOrders(account.GetData("stock_order")));
    }
    size_t Deletes() const
    {
        const auto received = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
        return size_t(std::count_if(received.begin(), received.end(), [](const auto& r) {
            return r.raw.find("OrderDelete") != std::string::npos;
        }));
    }
    std::unique_ptr<CJyStockCancelWnd> MakePage()
    {
        CMirrelView::RegisterTemplates();
        auto page = std::make_unique<CJyStockCancelWnd>();
        page->m_account = account;
        HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(CDialogTemplates::RegisterModule(CMirrel::kModuleName));
        EXPECT_TRUE(page->Create(CJyStockCancelWnd::IDD, &parent));
        AfxSetResourceHandle(before);
        page->ShowWindow(SW_SHOW);
        page->StartUp();
        return page;
    }

    Parent parent;
};

} // namespace

TEST_F(StockCancelRunTest, AllCancelsGoOneByOneAndARefusalEndsTheRun)
{
    CTestHooks::Reset();
    // A partly known state: three resting orders, the middle one already
    // cancelled behind the page's back, so the server refuses it.
    Rest(100);
    Rest(200);
    Rest(300);
    LoadOrders();
    // The order the list shows in its middle row, newest first: the three
    // may have been placed across a second's turn.
    std::vector<TStockOrderRecord> listed = CStockCache::Find(CStockCache::GetCacheList(), account)->Orders();
    std::stable_sort(listed.begin(), listed.end(),
                     [](const TStockOrderRecord& x, const TStockOrderRecord& y) { return y.insertTime < x.insertTime; });
    ASSERT_EQ(listed.size(), 3u);
    const std::string b = listed[1].orderNo;
    ASSERT_EQ(Cancel(b, listed[1].orderQty), 0);
    m_expectedErrors.push_back(b);

    auto page = MakePage();
    CSortListCtrl& list = page->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 13), b);
    const size_t before = Deletes();

    CTestHooks::QueueMessageBoxAnswer(IDYES);
    CTestHooks::Click(CTestHooks::FindControl(page.get(), CJyStockCancelWnd::IDC_CANCEL_ALL));
    EXPECT_FALSE(CTestHooks::FindControl(page.get(), CJyStockCancelWnd::IDC_CANCEL)->IsWindowEnabled());
    // One cancel in flight at a time.
    EXPECT_EQ(Deletes(), before);
    ASSERT_TRUE(RunUntil([&] {
        const auto& boxes = CTestHooks::MessageBoxes();
        return std::any_of(boxes.begin(), boxes.end(), [](const auto& box) { return box.caption == "撤单提示"; });
    }));
    RunUntil([] { return false; }, 200); // nothing more goes out
    EXPECT_EQ(Deletes(), before + 2);
    EXPECT_NE(LastReceived().find(b), std::string::npos);
    const auto& box = CTestHooks::MessageBoxes().back();
    EXPECT_EQ(box.caption, "撤单提示");
    EXPECT_EQ(box.type & 0xF0, MB_ICONEXCLAMATION);
    EXPECT_TRUE(CTestHooks::FindControl(page.get(), CJyStockCancelWnd::IDC_CANCEL)->IsWindowEnabled());
    EXPECT_TRUE(CTestHooks::FindControl(page.get(), CJyStockCancelWnd::IDC_CANCEL_ALL)->IsWindowEnabled());

    // The first row's order went, the third is still resting.
    LoadOrders();
    CStockCache* cache = CStockCache::Find(CStockCache::GetCacheList(), account);
    for (const TStockOrderRecord& order : cache->Orders())
        EXPECT_EQ(order.osQty > 0, order.orderNo == list.GetItemText(2, 13)) << order.orderNo;
}

TEST_F(StockCancelRunTest, ThreeTickedRowsAreCancelledEachAfterThePreviousAnswer)
{
    CTestHooks::Reset();
    Rest(100);
    Rest(200);
    Rest(300);
    LoadOrders();
    auto page = MakePage();
    CSortListCtrl& list = page->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int row = 0; row < 3; ++row)
        CTestHooks::TickRow(&list, row, true);
    const size_t before = Deletes();
    CTestHooks::Click(CTestHooks::FindControl(page.get(), CJyStockCancelWnd::IDC_CANCEL));
    EXPECT_EQ(Deletes(), before); // committed, answered one by one
    ASSERT_TRUE(RunUntil([&] {
        return CTestHooks::FindControl(page.get(), CJyStockCancelWnd::IDC_CANCEL)->IsWindowEnabled() != FALSE;
    }));
    EXPECT_EQ(Deletes(), before + 3);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    LoadOrders();
    for (const TStockOrderRecord& order : CStockCache::Find(CStockCache::GetCacheList(), account)->Orders())
        EXPECT_EQ(order.osQty, 0) << order.orderNo;
}

TEST_F(StockCancelRunTest, OrdersPageDoubleClickCancelsAndShowsARefusal)
{
    CTestHooks::Reset();
    const std::string open = Rest(100);
    const std::string gone = Rest(200);
    LoadOrders();
    ASSERT_EQ(Cancel(gone, 200), 0); // the page still lists it
    m_expectedErrors.push_back(gone);

    CMirrelView::RegisterTemplates();
    auto page = std::make_unique<CJyStockQueryOrderWnd>();
    page->m_account = account;
    HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(CDialogTemplates::RegisterModule(CMirrel::kModuleName));
    ASSERT_TRUE(page->Create(CJyStockQueryOrderWnd::IDD, &parent));
    AfxSetResourceHandle(before);
    page->ShowWindow(SW_SHOW);
    page->StartUp();
    CSortListCtrl& list = page->GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    const int openRow = list.GetItemText(0, 13) == open ? 0 : 1;

    // OK on an open order: its cancel goes out; success shows nothing.
    const size_t deletes = Deletes();
    CTestHooks::QueueMessageBoxAnswer(IDOK);
    CTestHooks::DoubleClickCell(&list, openRow);
    ASSERT_TRUE(RunUntil([&] { return Deletes() == deletes + 1; }));
    EXPECT_NE(LastReceived().find(open), std::string::npos);
    EXPECT_NE(LastReceived().find("OrderDelete"), std::string::npos);
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 1u); // the question only

    // OK on the order cancelled meanwhile: the refusal, information icon.
    CTestHooks::QueueMessageBoxAnswer(IDOK);
    CTestHooks::DoubleClickCell(&list, 1 - openRow);
    ASSERT_TRUE(RunUntil([&] { return CTestHooks::MessageBoxes().size() >= 3; }));
    const auto& box = CTestHooks::MessageBoxes()[2];
    EXPECT_EQ(box.caption, "撤单提示");
    EXPECT_EQ(box.type & 0xF0, MB_ICONINFORMATION);
}

// 全撤 with the list read again under the question: an order asked about is
// left out only when the account's cache, which holds every answer and
// push, says it is gone; a list refilled empty (the cache being built
// again) still cancels every order asked about.
TEST_F(StockCancelRunTest, CancelAllWithTheListReadAgainUnderTheQuestion)
{
    for (const bool filledMeanwhile : {false, true}) {
        SCOPED_TRACE(filledMeanwhile);
        CTestHooks::Reset();
        Rest(100);
        Rest(200);
        LoadOrders();
        auto page = MakePage();
        CSortListCtrl& list = page->GetList();
        ASSERT_EQ(list.GetItemCount(), 2);
        const std::vector<std::string> asked = {list.GetItemText(0, 13), list.GetItemText(1, 13)};
        const size_t before = Deletes();
        CTestHooks::QueueMessageBoxAnswer(IDYES, [&] {
            CStockCache* cache = CStockCache::Find(CStockCache::GetCacheList(), account);
            if (filledMeanwhile) {
                // The first order's fill is pushed: nothing outstanding.
                cache->QueuePush(2, "{\"Market\":\"hk\",\"StockCode\":\"00700\",\"StockName\":\"n\",\"OSQty\":\"0\","
                                    "\"OrderQty\":\"100\",\"MatchQty\":\"100\",\"StreamId\":\"999\",\"OrderNo\":\""
                                        + asked[0] + "\",\"OrderSide\":\"Buy\",\"OrderStatus\":\"4\","
                                                     "\"OrderPrice\":\"380\",\"MatchPrice\":\"380\"}");
                cache->OnTimer();
            } else {
                cache->Reset();
            }
            page->RefreshList();
            EXPECT_EQ(list.GetItemCount(), filledMeanwhile ? 1 : 0);
        });
        CTestHooks::Click(CTestHooks::FindControl(page.get(), CJyStockCancelWnd::IDC_CANCEL_ALL));
        ASSERT_TRUE(RunUntil([&] {
            return CTestHooks::FindControl(page.get(), CJyStockCancelWnd::IDC_CANCEL_ALL)->IsWindowEnabled() != FALSE;
        }));
        RunUntil([] { return false; }, 200);
        const size_t expected = filledMeanwhile ? 1 : 2;
        ASSERT_EQ(Deletes(), before + expected);
        EXPECT_NE(LastReceived().find(asked[1]), std::string::npos);
        EXPECT_TRUE(CTestHooks::MessageBoxes().size() == 1u) << CTestHooks::MessageBoxes().back().text;
        if (filledMeanwhile) { // the server still has it: cancelled here by hand
            ASSERT_EQ(Cancel(asked[0], 100), 0);
        }
    }
}
