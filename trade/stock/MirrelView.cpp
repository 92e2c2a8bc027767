/*
 * Builds the stock sub-account view with its menu and pages, and runs the account's session behind
 * them. StartUp attaches the account's cache, sends the push requests and starts the request
 * chain. From then on the chain and the view call each other: MakeChainStep supplies the requests,
 * OnResponse and OnResponseEx pass answers and pushes in, and RebuildFromChain, OnNotify and
 * StepAnsweredAgain hand the chain the cache it works on. Requests made here carry m_account, so
 * the account has to be set before StartUp. m_cache stays null until then.
 */
#include "trade/stock/MirrelView.h"

#include "engine/Command.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/JyFuturesLogWnd.h"
#include "trade/futures/JyFuturesPasswordWnd.h"
#include "trade/futures/PushInsertRequest.h"
#include "trade/futures/QueryHoldRequest.h"
#include "trade/futures/QueryMatchRequest.h"
#include "trade/futures/QueryMoneyRequest.h"
#include "trade/futures/QueryOrderRequest.h"
#include "trade/futures/QueryPushRequest.h"
#include "trade/futures/RequestFamily.h"
#include "trade/futures/ViewTemplates.h"
#include "trade/stock/JyStockBuyWnd.h"
#include "trade/stock/JyStockCancelWnd.h"
#include "trade/stock/JyStockQueryCashHoldWnd.h"
#include "trade/stock/JyStockQueryCashWnd.h"
#include "trade/stock/JyStockQueryDealWnd.h"
#include "trade/stock/JyStockQueryHisDealWnd.h"
#include "trade/stock/JyStockQueryHisOrderWnd.h"
#include "trade/stock/JyStockQueryHoldWnd.h"
#include "trade/stock/JyStockQueryOrderWnd.h"
#include "trade/stock/JyStockSellWnd.h"
#include "trade/stock/JyStockSettleWnd.h"
#include "trade/stock/StockCache.h"

#include <cstdio>

namespace mirrel {

namespace {

using futures::TRequestFamily;

// Routes that pick an order page.
const char* const kBuyRoute = "买入";
// Both routes are spelled like the menu texts of their pages, but PageOfRoute compares against
// these constants, so renaming a menu item does not change what it accepts.
const char* const kSellRoute = "卖出";
// Commands to the parent.
const char* const kTitleCommand = "标题";
const char* const kClientNameKey = "client_name";

// The menu, in display order; children follow their parent.
const tradecommon::TTreeItem kMenu[] = {
    {"买入", CMirrelView::ePageBuy, false, false},
    {"卖出", CMirrelView::ePageSell, false, false},
    {"撤单", CMirrelView::ePageCancel, false, false},
    {"查询", CMirrelView::ePageQuery, false, true},
    {"资金持仓", CMirrelView::ePageCashHold, true, false},
    {"币种信息", CMirrelView::ePageCash, true, false},
    {"今日成交", CMirrelView::ePageDeals, true, false},
    {"今日委托", CMirrelView::ePageOrders, true, false},
    {"历史成交", CMirrelView::ePageHisDeals, true, false},
    {"历史委托", CMirrelView::ePageHisOrders, true, false},
    {"设置", CMirrelView::ePageSettings, false, false},
    {"修改密码", CMirrelView::ePagePassword, true, false},
    {"结算单", CMirrelView::ePageSettlement, true, false},
    {"日志", CMirrelView::ePageLog, true, false},
};

// The chain: funds, orders, deals, holdings.
enum EChainStep { eMoney, eOrders, eMatches, eHolds, eChainSteps };

// The module name must be the one RegisterTemplates registers, and IDD the id of the template it
// adds there, or the form would name a template that was not registered.
const tradecommon::CTreePageView::TForm kForm {CMirrelView::IDD, CMirrelView::IDC_MENU_TREE, CMirrelView::IDC_TITLE,
                                               CMirrel::kModuleName, kBuyRoute, true};

// The view's template.
const char* const kFace = "宋体";
constexpr int kPoint = 9;

// The shared log and password pages with this plug-in's template and ids.
const futures::TFlavour::TLogPage kLogPage {CMirrelView::IDD_LOG, 2012, 1};
// RegisterPages takes this constant for the template and MakePage takes it for the page object, so
// an id changed here changes on both sides.
const futures::TFlavour::TPasswordPage kPasswordPage {CMirrelView::IDD_PASSWORD, 2003, 2004, 2005, 2006, 2007,
                                                      2008, 2009, 2010, 2011};

} // namespace

// Supplies the runtime class that RUNTIME_CLASS(CMirrelView) refers to at registration. Objects
// are created through it without arguments, so the class must keep its default constructor.
IMPLEMENT_DYNCREATE(CMirrelView, CTradeView)

CMirrelView::CMirrelView()
    : CTreePageView(kForm, std::vector<tradecommon::TTreeItem>(std::begin(kMenu), std::end(kMenu)))
    , m_chain(*this, *this, eChainSteps)
{
}

// Detaches whether or not StartUp ever obtained a cache. The cache is only let go of here, not
// deleted, because it outlives the view.
CMirrelView::~CMirrelView()
{
    // No tick may reach a view that is gone.
    CStockCache::Detach(this);
    m_cache = nullptr;
}

// Has to run before a view is created, since the form and the pages refer to their templates by
// id. The module is registered first because its handle is passed to most of the calls that
// follow.
void CMirrelView::RegisterTemplates()
{
    using T = TDialogItem;
    HINSTANCE module = CDialogTemplates::RegisterModule(CMirrel::kModuleName);
    CDialogTemplate view(IDD, 726, 187, kFace, kPoint, WS_CHILD);
    view.Add(T::Control(IDC_MENU_TREE, "", WC_TREEVIEW,
                        WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_TRACKSELECT,
                        0, 0, 115, 187))
        .Add(T::LText(IDC_STATIC, "Static", 610, 2, 111, 13, 0))
        .Add(T::CText(IDC_TITLE, "标题", 166, 2, 376, 14, 0));
    CDialogTemplates::Register(module, view);
    futures::CViewTemplates::RegisterPages(CMirrel::kModuleName, kLogPage, kPasswordPage);
    CJyStockListPage::RegisterTemplates(module);
    CJyStockQueryHisDealWnd::RegisterTemplate(module);
    CJyStockQueryHisOrderWnd::RegisterTemplate(module);
    CJyStockSettleWnd::RegisterTemplate(module);
    CJyStockQueryHoldWnd::RegisterTemplate(module);
    CJyStockQueryCashHoldWnd::RegisterTemplate(module);
    CJyStockOrderWnd::RegisterTemplate(module);
    CJyStockTradePage::RegisterTemplates(module);
}

void CMirrelView::OnInitialUpdate()
{
    // The base class goes first, and the labels are looked up afterwards. A label that is not
    // found is skipped.
    CTreePageView::OnInitialUpdate();
    // The labels stay hidden: the banner goes to the trade area's title.
    for (UINT id : {IDC_STATIC, IDC_TITLE})
        if (CWnd* label = GetDlgItem(int(id)))
            label->ShowWindow(SW_HIDE);
}

// Creates the page object for a menu id and reports its template through dialog. The two pages
// shared with the futures code take constructor arguments, so their template ids are set by hand;
// the others go through PageOf.
std::unique_ptr<CTradeView> CMirrelView::MakePage(int id, UINT& dialog) const
{
    switch (id) {
    case ePagePassword:
        dialog = IDD_PASSWORD;
        return std::make_unique<futures::CJyFuturesPasswordWnd>(
            kPasswordPage, futures::CJyFuturesPasswordWnd::ChangePasswordOf(TRequestFamily::Stock()));
    case ePageLog:
        dialog = IDD_LOG;
        return std::make_unique<futures::CJyFuturesLogWnd>(kLogPage);
    case ePageBuy: return PageOf<CJyStockBuyWnd>(dialog);
    case ePageSell: return PageOf<CJyStockSellWnd>(dialog);
    case ePageCashHold: return PageOf<CJyStockQueryCashHoldWnd>(dialog);
    case ePageCancel: return PageOf<CJyStockCancelWnd>(dialog);
    case ePageCash: return PageOf<CJyStockQueryCashWnd>(dialog);
    case ePageDeals: return PageOf<CJyStockQueryDealWnd>(dialog);
    case ePageOrders: return PageOf<CJyStockQueryOrderWnd>(dialog);
    case ePageHisDeals: return PageOf<CJyStockQueryHisDealWnd>(dialog);
    case ePageHisOrders: return PageOf<CJyStockQueryHisOrderWnd>(dialog);
    case ePageSettlement: return PageOf<CJyStockSettleWnd>(dialog);
    // Of the menu's ids, ePageQuery and ePageSettings end up here: they are the parent items and
    // have no page of their own. dialog keeps the value the caller gave it.
    default:
        // The order entry pages come with their own work.
        return nullptr;
    }
}

// Only the two order routes lead to a page. The result 0 means no page and cannot be mistaken for
// one, as the page ids start at 2.
int CMirrelView::PageOfRoute(CCommand& command) const
{
    if (command.m_route == kBuyRoute)
        return ePageBuy;
    if (command.m_route == kSellRoute)
        return ePageSell;
    return 0;
}

// ---------------------------------------------------------------------------
// The session

void CMirrelView::Commit(CTradeRequest* request)
{
    // The account must be on the request before CommitRequest takes it.
    request->m_account = m_account;
    CommitRequest(request);
}

void CMirrelView::StartUp()
{
    // The shell starts first, then the cache is obtained, then the requests go out, so that
    // m_cache is already set when answers and pushes arrive.
    CTreePageView::StartUp();
    m_cache = CStockCache::GetCache(CStockCache::GetCacheList(), m_account, this);
    // Without a cache there is nowhere to put pushed records, so the two push requests are left
    // out. The chain below starts in either case.
    if (m_cache) {
        Commit(new futures::CPushInsertRequest(TRequestFamily::Stock()));
        Commit(new futures::CQueryPushRequest(TRequestFamily::Stock()));
    }
    m_chain.Start();
}

void CMirrelView::Refresh()
{
    m_chain.Refresh();
}

// Turns a step index into a new request, for example 2 into a CQueryMatchRequest. The request is
// returned rather than committed, so it does not pass through Commit and needs its account set
// here. An index outside 0 to 3 gives null.
CTradeRequest* CMirrelView::MakeChainStep(int step)
{
    const TRequestFamily& family = TRequestFamily::Stock();
    CTradeRequest* request = nullptr;
    switch (step) {
    case eMoney: request = new futures::CQueryMoneyRequest(family); break;
    case eOrders: request = new futures::CQueryOrderRequest(family); break;
    case eMatches: request = new futures::CQueryMatchRequest(family); break;
    case eHolds: request = new futures::CQueryHoldRequest(family); break;
    default: return nullptr;
    }
    request->m_account = m_account;
    return request;
}

// Names the kind of record each step loads. The cases mirror those of MakeChainStep, so a step
// added to EChainStep needs a case in both, placed before eChainSteps, which serves as the count.
unsigned CMirrelView::RecordsOfStep(int step) const
{
    using Place = tradecommon::CPushPlace;
    switch (step) {
    case eMoney: return Place::eFunds;
    case eOrders: return Place::eOrders;
    case eMatches: return Place::eDeals;
    case eHolds: return Place::eHolds;
    default: return Place::eNone;
    }
}

// The step index is ignored: a failure at any step leads to the same relogin.
void CMirrelView::ChainStepFailed(int)
{
    PostRelogin();
}

void CMirrelView::OnResponse(CRequest* request)
{
    CTreePageView::OnResponse(request);
    // The cast gives null for a request that is not a trade request, and the chain then hears
    // nothing of it.
    if (auto* answer = dynamic_cast<CTradeRequest*>(request))
        m_chain.OnAnswer(*answer);
}

void CMirrelView::OnResponseEx(const int& kind, char* text, int length)
{
    m_chain.HearPush(m_cache, kind, text, length);
}

// The chain is constructed without a cache, so it passes its pushes here and gets them back
// together with m_cache. kAllChanges is passed because a rebuild is not limited to one kind of
// record.
void CMirrelView::RebuildFromChain(const std::vector<tradecommon::CSessionChain::TPush>& pushes)
{
    m_chain.Rebuild(m_cache, pushes, kAllChanges);
}

// Sorts the rows by currency, then prints one bracket per amount with the three currencies side by
// side. A single HKD row with Available 1000, CloseProfit 20 and PositionProfit -5 gives
// 港元1000.00, 港元20.00 and 港元-5.00 in the three brackets, with 0.00 for the other currencies.
std::string CMirrelView::FormatBanner(const std::string& client, const std::vector<TStockMoneyRecord>& money)
{
    // Purchasing power, close profit and position profit per currency.
    static const char* const kCurrencies[] = {"HKD", "CNY", "USD"};
    constexpr int kCount = 3;
    // The first index is the currency and the second the amount. Starting from zero makes a
    // currency without a row print as 0.00.
    double amounts[kCount][3] = {};
    for (const TStockMoneyRecord& row : money)
        for (int i = 0; i < kCount; ++i)
            if (row.CurrencyNo == kCurrencies[i]) {
                // Values are assigned, not summed: if a currency occurs twice, the later row wins.
                // A row in a currency outside the table matches nothing and is left out.
                amounts[i][0] = row.Available;
                amounts[i][1] = row.CloseProfit;
                amounts[i][2] = row.PositionProfit;
            }
    // Room for three amounts of any size.
    constexpr size_t kPartRoom = 1200;
    // The largest double prints as 309 digits, so with sign, point and two decimals an amount
    // takes at most 313 characters. Three of them make 939, which leaves ample space for the
    // labels.
    char parts[3][kPartRoom];
    for (int k = 0; k < 3; ++k)
        std::snprintf(parts[k], sizeof parts[k], "(港元%.2f 人民币%.2f 美元%.2f)", amounts[0][k], amounts[1][k],
                      amounts[2][k]);
    return client + ",您好! 您的购买力" + parts[0] + " 平仓盈亏" + parts[1] + " 持仓盈亏" + parts[2];
}

void CMirrelView::RefreshMoney()
{
    if (!m_cache)
        return;
    // A cache without funds rows still produces a banner, with zeros for the amounts.
    std::vector<TStockMoneyRecord> money;
    m_cache->GetMoney(money);
    CCommand title(kTitleCommand, CCmdVal(FormatBanner(m_account.GetData(kClientNameKey), money)), "");
    SendCommand(GetParent(), &title);
}

// Notices about the changes go out first; only then is the chain asked to check the holdings
// again. eHolds here is the chain's step index.
void CMirrelView::OnNotify(int& flags)
{
    NotifyChanges(flags);
    m_chain.AskAgainIfUnsure(m_cache, eHolds);
}

void CMirrelView::StepAnsweredAgain(int)
{
    // Takes the cache's own eHolds constant, not the chain step of the same name used in OnNotify.
    m_chain.ReloadHolds(m_cache, CStockCache::eHolds);
}

} // namespace mirrel
