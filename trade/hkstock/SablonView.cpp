/*
 * Runs the securities trade view: a function tree whose page ids lead, through PageTemplate and
 * MakePage, to a dialog template and a new page object. The templates must be registered before a
 * view is created, which CSablon::Initial does ahead of registering the view class. StartUp adds a
 * single start page and sends the parent a welcome line for the account. Commands are matched by
 * exact text: PageOfRoute picks an order page by route, and OnOwnParentCommand answers by name.
 */
#include "trade/hkstock/SablonView.h"

#include "engine/Command.h"
#include "trade/futures/JyFuturesLogWnd.h"
#include "trade/futures/JyFuturesPasswordWnd.h"
#include "trade/hkstock/JyStockBuyWnd.h"
#include "trade/hkstock/JyStockCancelWnd.h"
#include "trade/hkstock/JyStockChgOrderWnd.h"
#include "trade/hkstock/JyStockEIPOPublicWnd.h"
#include "trade/hkstock/JyStockEIPOPurchaseWnd.h"
#include "trade/hkstock/JyStockPlainPage.h"
#include "trade/hkstock/JyStockQueryCashHoldWnd.h"
#include "trade/hkstock/JyStockQueryHisWnd.h"
#include "trade/hkstock/JyStockQueryMovWnd.h"
#include "trade/hkstock/JyStockQueryCashWnd.h"
#include "trade/hkstock/JyStockQueryDealWnd.h"
#include "trade/hkstock/JyStockQueryWnd.h"
#include "trade/hkstock/JyStockSellWnd.h"
#include "trade/hkstock/JyStockStartPage.h"
#include "trade/hkstock/SablonTemplates.h"

#include <cstdio>

namespace sablon {

namespace {

// Commands from the trade area.
const char* const kShowCommand = "显示窗口";
// This command and the next are answered with 1, but the view does nothing for them.
const char* const kHoldsCommand = "取持仓";
const char* const kStopLossCommand = "取止损止盈";
// Commands the view sends.
const char* const kTitleCommand = "标题";
// PageOfRoute also gives this name to a sell command that carries a security.
const char* const kHoldingChosen = "双击持仓";
// Routes that pick an order page.
const char* const kBuyRoute = "买入";
const char* const kSellRoute = "卖出";
const char* const kChangeRoute = "改单";

// The toolbar's line for a shown account: its kind, then the client's name.
const char* const kWelcomeFormat = "[%s] %s，您好！欢迎使用Dravik证券与期货网上委托系统，请从左边选择各项功能。";
const char* const kCashAccount = "现金账号";
// Used for every account type other than "1".
const char* const kCreditAccount = "信用账号";
// What the login leaves under "account_type" for a cash account.
const char* const kCashAccountType = "1";

// Row order matters: the items with the first flag set follow their parent, 查询, EIPO or 设置. The
// ids must match the cases in PageTemplate and MakePage.
const tradecommon::TTreeItem kTree[] = {
    {"买入", CSablonView::ePageBuy, false, false},
    {"卖出", CSablonView::ePageSell, false, false},
    {"改单", CSablonView::ePageChange, false, false},
    {"撤单", CSablonView::ePageCancel, false, false},
    {"查询", CSablonView::ePageQuery, false, true},
    {"资金股份", CSablonView::ePageCashHold, true, false},
    {"币种信息", CSablonView::ePageCurrency, true, false},
    {"今日成交", CSablonView::ePageDeals, true, false},
    {"今日委托", CSablonView::ePageOrders, true, false},
    {"历史成交", CSablonView::ePageHisDeals, true, false},
    {"历史委托", CSablonView::ePageHisOrders, true, false},
    {"现金提现", CSablonView::ePageCashMov, true, false},
    {"股票往来", CSablonView::ePageStockMov, true, false},
    {"EIPO", CSablonView::ePageEipo, false, false},
    {"公开招股", CSablonView::ePageEipoPublic, true, false},
    {"我的申购", CSablonView::ePageEipoPurchase, true, false},
    {"设置", CSablonView::ePageSettings, false, false},
    {"修改密码", CSablonView::ePagePassword, true, false},
    {"日志", CSablonView::ePageLog, true, false},
};

// No cache: "刷新" and "显示窗口" are this view's own.
const tradecommon::CTreePageView::TForm kForm {CSablonView::IDD, CSablonView::IDC_TREE, CSablonView::IDC_TITLE,
                                               CSablon::kModuleName, kBuyRoute, false};

// The page templates by page id (0: the id builds nothing).
UINT PageTemplate(int id)
{
    // Each number must be one that CSablonTemplates::Register registers, directly or through the
    // shared pages. The parents 查询, EIPO and 设置 (7, 16 and 19) fall to the default and give 0.
    switch (id) {
    case CSablonView::ePageBuy: return 3014;
    case CSablonView::ePageSell: return 3016;
    case CSablonView::ePageChange: return 3018;
    case CSablonView::ePageCancel: return 3019;
    case CSablonView::ePageCashHold: return 3013;
    case CSablonView::ePageCurrency: return 3012;
    case CSablonView::ePageDeals: return 3006;
    case CSablonView::ePageOrders: return 3011;
    case CSablonView::ePageHisDeals: return 3008;
    case CSablonView::ePageHisOrders: return 3007;
    case CSablonView::ePageCashMov: return 3005;
    case CSablonView::ePageStockMov: return 3004;
    case CSablonView::ePageEipoPublic: return 3020;
    case CSablonView::ePageEipoPurchase: return 3021;
    case CSablonView::ePagePassword: return 3002;
    case CSablonView::ePageLog: return 3003;
    default: return 0;
    }
}

} // namespace

// Lets the view be created through its runtime class, which CSablon::Initial registers; this needs
// the constructor without arguments.
IMPLEMENT_DYNCREATE(CSablonView, CTradeView)

CSablonView::CSablonView()
    : CTreePageView(kForm, std::vector<tradecommon::TTreeItem>(std::begin(kTree), std::end(kTree)))
{
}

// Defined here, where CJyStockStartPage is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
CSablonView::~CSablonView()
{
    // The start page is a child window of this view, so its window goes while both objects still
    // exist. The handle check covers a page whose window was never made or is already gone.
    if (m_startPage && m_startPage->GetSafeHwnd())
        m_startPage->DestroyWindow();
    m_startPage.reset();
}

void CSablonView::RegisterTemplates()
{
    CSablonTemplates::Register();
}

void CSablonView::StartUp()
{
    CTreePageView::StartUp();
    // A repeated StartUp keeps the first start page and does not raise the count, but it does send
    // the welcome line again.
    if (!m_startPage) {
        m_startPage = std::make_unique<CJyStockStartPage>();
        ++m_startPages;
        // The account is set before the window is created and started, so the page has it from its
        // first step.
        m_startPage->m_account = m_account;
        m_startPage->CreatePage(this);
        m_startPage->StartUp();
    }
    SendWelcome();
}

std::string CSablonView::WelcomeLine() const
{
    const char* kind = m_account.GetData("account_type") == kCashAccountType ? kCashAccount : kCreditAccount;
    const std::string client = m_account.GetData("client_name");
    // The first call only measures: with no buffer, snprintf returns the length in bytes without
    // the terminator. The client's name can be of any length, so no fixed buffer is used.
    const int length = std::snprintf(nullptr, 0, kWelcomeFormat, kind, client.c_str());
    std::string line(size_t(length > 0 ? length : 0), '\0');
    // The extra byte is the string's own terminator slot, where snprintf writes its zero. If
    // measuring failed, the line is empty and only that zero is written.
    std::snprintf(line.data(), line.size() + 1, kWelcomeFormat, kind, client.c_str());
    return line;
}

void CSablonView::SendWelcome()
{
    CCommand title(kTitleCommand, CCmdVal(WelcomeLine()), "");
    // The command carries the account along with the text, so the receiver can tell which account
    // the title belongs to.
    title.m_account = m_account;
    SendCommand(GetParent(), &title);
}

std::unique_ptr<CTradeView> CSablonView::MakePage(int id, UINT& dialog) const
{
    // The caller's dialog number is set even when no page is made; it is then 0.
    dialog = PageTemplate(id);
    if (!dialog)
        return nullptr;
    // A new page id needs a case here as well as in PageTemplate: with a template alone it becomes
    // a plain page, and without a template it is null.
    switch (id) {
    case ePageCurrency: return std::make_unique<CJyStockQueryCashWnd>();
    case ePageCashHold: return std::make_unique<CJyStockQueryCashHoldWnd>();
    case ePageBuy: return std::make_unique<CJyStockBuyWnd>();
    case ePageSell: return std::make_unique<CJyStockSellWnd>();
    case ePageChange: return std::make_unique<CJyStockChgOrderWnd>();
    case ePageCancel: return std::make_unique<CJyStockCancelWnd>();
    case ePageDeals: return std::make_unique<CJyStockQueryDealWnd>();
    case ePageOrders: return std::make_unique<CJyStockQueryWnd>();
    case ePageHisDeals: return std::make_unique<CJyStockQueryHisDealWnd>();
    case ePageHisOrders: return std::make_unique<CJyStockQueryHisOrderWnd>();
    case ePageCashMov: return std::make_unique<CJyStockQueryCMovWnd>();
    case ePageStockMov: return std::make_unique<CJyStockQuerySMovWnd>();
    case ePageEipoPublic: return std::make_unique<CJyStockEIPOPublicWnd>();
    case ePageEipoPurchase: return std::make_unique<CJyStockEIPOPurchaseWnd>();
    // The shared password page checks what is typed and sends nothing: this
    // plug-in has no password request.
    case ePagePassword:
        return std::make_unique<futures::CJyFuturesPasswordWnd>(CSablonTemplates::kPasswordPage,
                                                                futures::CJyFuturesPasswordWnd::TRequestMaker());
    // The shared log page; this plug-in's order log stays empty.
    case ePageLog: return std::make_unique<futures::CJyFuturesLogWnd>(CSablonTemplates::kLogPage);
    default: break;
    }
    // The order, list and IPO pages take this place until they are built;
    // each keeps the commands it is handed.
    return std::make_unique<CJyStockPlainPage>(dialog);
}

// Returns 0 when the route names none of the three order pages. The command is not const because a
// sell may be renamed on the way.
int CSablonView::PageOfRoute(CCommand& command) const
{
    if (command.m_route == kBuyRoute)
        return ePageBuy;
    if (command.m_route == kChangeRoute)
        return ePageChange;
    if (command.m_route != kSellRoute)
        return 0;
    // A sell that carries a security loads it into the order entry.
    if (command.m_stock.IsAvailable())
        command.m_name = kHoldingChosen;
    // A sell without a security keeps its name and still opens the sell page.
    return ePageSell;
}

// Returns 1 for the commands this view answers itself and -1 for every other name.
int CSablonView::OnOwnParentCommand(CCommand* command)
{
    const std::string& name = command->m_name;
    // Showing the window again repeats the welcome line, so the parent's title returns to this
    // account.
    if (name == kShowCommand) {
        SendWelcome();
        return 1;
    }
    if (name == kHoldsCommand || name == kStopLossCommand)
        return 1;
    return -1;
}

} // namespace sablon
