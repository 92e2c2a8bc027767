/*
 * Prepares what a securities view needs in a test and takes it down again: the base fixture's
 * servers, the quote store filled from a market answer built here, and a parent window. A test
 * calls MakeView, which logs an account into a new view, then drives that view with commands sent
 * as its parent or as its current page. FromParent, FromPage and PageReceived use the shared view
 * pointer unchecked, so MakeView has to come first.
 */
#include "tests/hkstock/HkViewFixture.h"

#include "engine/EmbeddedResources.h"
#include "engine/QuoteStore.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/TestHooks.h"
#include "tests/support/MarketInitAnswer.h"
#include "trade/hkstock/JyStockBuyWnd.h"
#include "trade/hkstock/JyStockPlainPage.h"

#include <fstream>

using namespace sablon;

void HkViewFixture::SetUp()
{
    HkServerFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so it is checked again before
    // home is used.
    if (HasFatalFailure())
        return;
    const std::string data = home.File("data") + "/", config = home.File("config") + "/";
    const EmbeddedResource* pinyin = FindEmbeddedResource("py.dat");
    ASSERT_NE(pinyin, nullptr);
    // The temporary stream closes at the end of this statement, so py.dat is complete before the
    // store is given the folder.
    std::ofstream(config + "py.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(pinyin->data), std::streamsize(pinyin->size));
    CQuoteStore& store = CQuoteStore::GetInstance();
    store.Release();
    store.SetFolders(data, config);
    MarketInitAnswer market;
    market.market = 'H';
    market.name = "港股";
    market.AddStockExchangeDay();
    market.stocks = {{"00700", "腾讯控股", 0x0200, 3, 0, 100, 0, 0}};
    const std::string bytes = market.Build();
    store.ApplyInitAnswer(bytes.data(), bytes.size());

    CSablonView::RegisterTemplates();
    parent = std::make_unique<HkParent>();
    welcomeCash = "标题=[现金账号] 港股现金户，您好！欢迎使用Dravik证券与期货网上委托系统，请从左边选择各项功能。@H20001";
    welcomeCredit = "标题=[信用账号] 港股信用户，您好！欢迎使用Dravik证券与期货网上委托系统，请从左边选择各项功能。@H20002";
}

void HkViewFixture::TearDown()
{
    // The view goes before its parent, and messages still posted are dispatched once both are
    // gone. The pointer is null when a test made no view or a derived TearDown has destroyed it.
    if (view) {
        view->DestroyWindow();
        delete view;
        view = nullptr;
    }
    parent.reset();
    core::MessageQueue::Instance().DispatchPending();
    CQuoteStore::GetInstance().Release();
    CTestHooks::Reset();
    HkServerFixture::TearDown();
}

CSablonView* HkViewFixture::MakeView(const CTradeAccount& account)
{
    view = new CSablonView;
    EXPECT_TRUE(view->CreateView(parent.get()));
    view->MoveWindow(0, 0, 1100, 330);
    view->ShowWindow(SW_SHOW);
    FromParent("账号", "", account);
    SettleBuyPage();
    return view;
}

int HkViewFixture::FromParent(const std::string& word, const std::string& value, const CTradeAccount& account,
                              const CStock& stock)
{
    CCommand command(word, CCmdVal(value), "");
    command.m_account = account;
    command.m_stock = stock;
    return CCommand::SendTo(view, parent.get(), &command);
}

int HkViewFixture::FromPage(const std::string& word, const std::string& value, const std::string& route)
{
    CCommand command(word, CCmdVal(value), route);
    CWnd* page = view->GetCurrentPage();
    return CCommand::SendTo(view, page ? page : view, &command);
}

std::vector<std::string> HkViewFixture::PageReceived() const
{
    auto* page = dynamic_cast<CJyStockPlainPage*>(view->GetCurrentPage());
    // The marker makes a comparison fail visibly where an empty list could pass for a page that
    // received nothing.
    return page ? page->Received() : std::vector<std::string>{"<no plain page>"};
}

void HkViewFixture::SettleBuyPage()
{
    // The buy page's lists ask for today's orders and deals as it starts;
    // their answers come first, so answers a test queues go to its own
    // requests.
    if (auto* buy = dynamic_cast<CJyStockBuyWnd*>(view ? view->GetCurrentPage() : nullptr))
        EXPECT_TRUE(RunUntil([&] {
            return buy->OrdersList().StatusText() != CJyStockListPage::kQuerying
                && buy->DealsList().StatusText() != CJyStockListPage::kQuerying;
        }));
}

bool HkViewFixture::Settle(const std::function<bool()>& done)
{
    return RunUntil(done);
}
