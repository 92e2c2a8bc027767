#include "trade/hkstock/SablonView.h"

#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/TradeLogoutRequest.h"
#include "engine/TradeStatusRequest.h"
#include "outside/brennic/JyCheckPass.h"
#include "outside/brennic/JyDict.h"
#include "platform/core/Cursor.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/Pen.h"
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
#include "trade/hkstock/SablonResourceScope.h"
#include "trade/hkstock/SablonTemplates.h"

#include <cstdio>
#include <cstdlib>

namespace sablon {

namespace {

// Commands from the trade area.
const char* const kAccountCommand = "账号";
const char* const kShowCommand = "显示窗口";
const char* const kHideCommand = "隐藏窗口";
const char* const kLogoutCommand = "退出账号";
const char* const kHoldsCommand = "取持仓";
const char* const kStopLossCommand = "取止损止盈";
// Commands from the pages.
const char* const kNormalTradeRoute = "普通交易";
const char* const kSwitchMenuCommand = "切换菜单";
const char* const kJumpMenuCommand = "跳转菜单";
const char* const kUnlockCommand = "解锁";
// Commands the view sends.
const char* const kReloginCommand = "重新登入账号";
const char* const kTitleCommand = "标题";
const char* const kHoldingChosen = "双击持仓";
// Routes that pick an order page.
const char* const kBuyRoute = "买入";
const char* const kSellRoute = "卖出";
const char* const kChangeRoute = "改单";

// The toolbar's line for a shown account: its kind, then the client's name.
const char* const kWelcomeFormat = "[%s] %s，您好！欢迎使用Dravik证券与期货网上委托系统，请从左边选择各项功能。";
const char* const kCashAccount = "现金账号";
const char* const kCreditAccount = "信用账号";
// What the login leaves under "account_type" for a cash account.
const char* const kCashAccountType = "1";

// Where the trade windows read the screen's shape back, under the empty
// account.
const char* const kScreenKey = "screen";
// Tree rows: tall ones for the unclassified screen shape, short ones for
// the classes 1 to 8.
constexpr SHORT kTallItem = 40;
constexpr SHORT kShortItem = 20;

// The view never arms it; a handler that does finds it cleared here.
constexpr UINT_PTR kRefreshTimer = 101;

struct TTreeItem {
    const char* text;
    int id;
    bool child; // under the last parent above it
};
const TTreeItem kTree[] = {
    {"买入", CSablonView::ePageBuy, false},
    {"卖出", CSablonView::ePageSell, false},
    {"改单", CSablonView::ePageChange, false},
    {"撤单", CSablonView::ePageCancel, false},
    {"查询", CSablonView::ePageQuery, false},
    {"资金股份", CSablonView::ePageCashHold, true},
    {"币种信息", CSablonView::ePageCurrency, true},
    {"今日成交", CSablonView::ePageDeals, true},
    {"今日委托", CSablonView::ePageOrders, true},
    {"历史成交", CSablonView::ePageHisDeals, true},
    {"历史委托", CSablonView::ePageHisOrders, true},
    {"现金提现", CSablonView::ePageCashMov, true},
    {"股票往来", CSablonView::ePageStockMov, true},
    {"EIPO", CSablonView::ePageEipo, false},
    {"公开招股", CSablonView::ePageEipoPublic, true},
    {"我的申购", CSablonView::ePageEipoPurchase, true},
    {"设置", CSablonView::ePageSettings, false},
    {"修改密码", CSablonView::ePagePassword, true},
    {"日志", CSablonView::ePageLog, true},
};

// The page templates by page id (0: the id builds nothing).
UINT PageTemplate(int id)
{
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

IMPLEMENT_DYNCREATE(CSablonView, CTradeView)

CSablonView::CSablonView()
    : CTradeView(IDD)
{
}

CSablonView::~CSablonView()
{
    // Pages first, while the view's window still exists for them.
    if (m_page && m_page->GetSafeHwnd())
        m_page->DestroyWindow();
    m_page.reset();
    for (auto& page : m_retired)
        if (page->GetSafeHwnd())
            page->DestroyWindow();
    m_retired.clear();
    if (m_startPage && m_startPage->GetSafeHwnd())
        m_startPage->DestroyWindow();
    m_startPage.reset();
}

void CSablonView::RegisterTemplates()
{
    CSablonTemplates::Register();
}

int CSablonView::CreateView(CWnd* parent)
{
    CSablonResourceScope scope;
    return Create(IDD, parent);
}

void CSablonView::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_TREE, m_tree);
}

void CSablonView::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    CTradeAccount().SetData(kScreenKey, std::to_string(CJyDict::GetSystemMetricsEx()));
    FillTreeFun();
    if (m_tree.GetSafeHwnd())
        m_tree.ModifyStyle(0, TVS_SHOWSELALWAYS);
}

void CSablonView::FillTreeFun()
{
    if (!m_tree.GetSafeHwnd())
        return;
    const std::string ratio = CTradeAccount().GetData(kScreenKey);
    if (ratio == "0")
        m_tree.SetItemHeight(kTallItem);
    else if (ratio.size() == 1 && ratio[0] >= '1' && ratio[0] <= '8')
        m_tree.SetItemHeight(kShortItem);
    HTREEITEM parent = TVI_ROOT;
    HTREEITEM query = nullptr;
    for (const TTreeItem& item : kTree) {
        HTREEITEM row = m_tree.InsertItem(item.text, item.child ? parent : TVI_ROOT, TVI_LAST);
        m_tree.SetItemData(row, DWORD_PTR(item.id));
        if (!item.child)
            parent = row;
        if (item.id == ePageQuery)
            query = row;
    }
    if (query)
        m_tree.Expand(query, TVE_EXPAND);
    m_tree.EnsureVisible(m_tree.GetRootItem());
}

HTREEITEM CSablonView::FindItem(const CTreeCtrl& tree, HTREEITEM start, unsigned id)
{
    for (HTREEITEM item = start; item; item = tree.GetNextSiblingItem(item)) {
        if (unsigned(tree.GetItemData(item)) == id)
            return item;
        if (tree.ItemHasChildren(item))
            if (HTREEITEM hit = FindItem(tree, tree.GetChildItem(item), id))
                return hit;
    }
    return nullptr;
}

void CSablonView::HighlightItem(const int& id)
{
    if (!m_tree.GetSafeHwnd())
        return;
    if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), unsigned(id))) {
        m_selectGuard = 1;
        m_tree.SelectItem(item);
        m_selectGuard = 0;
    }
}

void CSablonView::StartUp()
{
    CTradeView::StartUp();
    if (!m_startPage) {
        m_startPage = std::make_unique<CJyStockStartPage>();
        ++m_startPages;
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
    const int length = std::snprintf(nullptr, 0, kWelcomeFormat, kind, client.c_str());
    std::string line(size_t(length > 0 ? length : 0), '\0');
    std::snprintf(line.data(), line.size() + 1, kWelcomeFormat, kind, client.c_str());
    return line;
}

void CSablonView::SendWelcome()
{
    CCommand title(kTitleCommand, CCmdVal(WelcomeLine()), "");
    title.m_account = m_account;
    SendCommand(GetParent(), &title);
}

std::unique_ptr<CTradeView> CSablonView::MakePage(int id, UINT& dialog) const
{
    dialog = PageTemplate(id);
    if (!dialog)
        return nullptr;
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

void CSablonView::SwitchTo(const int& id, const std::string& text, CCommand* command)
{
    (void)text;
    HighlightItem(id);
    m_pageId = id;

    UINT dialog = 0;
    std::unique_ptr<CTradeView> page = MakePage(id, dialog);
    if (page) {
        page->m_account = m_account;
        BOOL created = FALSE;
        {
            CSablonResourceScope scope;
            created = page->Create(dialog, this);
        }
        if (created && page->GetSafeHwnd()) {
            CRect client;
            GetClientRect(&client);
            page->MoveWindow(m_treeWidth + 1, 1, client.Width() - m_treeWidth - 1, client.Height() - 1, TRUE);
            page->ShowWindow(SW_SHOW);
            page->StartUp();
            if (command)
                SendCommand(page.get(), command);
        }
    }

    // The old page may be the one whose handler asked for this switch: it
    // is hidden now and goes once the current message has returned.
    if (m_page) {
        if (m_page->GetSafeHwnd())
            m_page->ShowWindow(SW_HIDE);
        m_retired.push_back(std::move(m_page));
        if (!m_retirePosted && GetSafeHwnd())
            m_retirePosted = PostMessage(WM_RETIRE_PAGES, 0, 0);
    }
    m_page = std::move(page);
    if (m_page && m_page->GetSafeHwnd())
        m_page->SetFocus();
}

void CSablonView::RetirePages()
{
    m_retirePosted = false;
    std::vector<std::unique_ptr<CTradeView>> gone;
    gone.swap(m_retired);
    for (auto& page : gone)
        if (page->GetSafeHwnd())
            page->DestroyWindow();
}

int CSablonView::SwitchItemCommand(CCommand* command)
{
    if (!command)
        return 0;
    int id = 0;
    if (command->m_route == kBuyRoute) {
        id = ePageBuy;
    } else if (command->m_route == kSellRoute) {
        id = ePageSell;
        if (command->m_stock.IsAvailable())
            command->m_name = kHoldingChosen;
    } else if (command->m_route == kChangeRoute) {
        id = ePageChange;
    } else {
        return 0;
    }
    if (m_tree.GetSafeHwnd())
        if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), unsigned(id)))
            SwitchTo(id, m_tree.GetItemText(item), command);
    return 1;
}

int CSablonView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return CTradeView::OnCommandEx(sender, command);
    if (sender && sender == GetParent())
        return OnParentCommand(command);
    return OnPageCommand(sender, command);
}

int CSablonView::OnParentCommand(CCommand* command)
{
    const std::string& name = command->m_name;
    if (name == kAccountCommand) {
        m_account = command->m_account;
        StartUp();
        m_selectGuard = 0;
        command->m_route = kBuyRoute;
        SwitchItemCommand(command);
        auto* status = new CTradeStatusRequest;
        status->m_account = m_account;
        CommitRequest(status);
        return 1;
    }
    if (name == kShowCommand) {
        SendWelcome();
        return 1;
    }
    if (name == kHideCommand || name == kHoldsCommand || name == kStopLossCommand)
        return 1;
    if (name == kLogoutCommand) {
        auto* logout = new CTradeLogoutRequest;
        logout->m_account = m_account;
        CommitRequest(logout);
        return 1;
    }
    command->m_route = command->m_value.GetText();
    SwitchItemCommand(command);
    return 1;
}

int CSablonView::OnPageCommand(void* sender, CCommand* command)
{
    if (command->m_route == kNormalTradeRoute)
        return CTradeView::OnCommandEx(sender, command);
    const std::string& name = command->m_name;
    if (name == kSwitchMenuCommand)
        return SwitchItemCommand(command);
    if (name == kJumpMenuCommand) {
        const int id = std::atoi(command->m_value.GetText().c_str());
        if (id > 0 && m_tree.GetSafeHwnd())
            if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), unsigned(id)))
                SwitchTo(id, m_tree.GetItemText(item), command);
        return 1;
    }
    if (name == kUnlockCommand)
        return Unlock();
    return SendCommand(GetParent(), command);
}

int CSablonView::Unlock()
{
    CJyCheckPass prompt(this, "交易解锁", "交易已锁定，请输入交易密码解锁。", "密码输入有误，必须重新确认。", m_account);
    return prompt.DoModal() == IDOK ? 1 : 0;
}

void CSablonView::OnResponse(CRequest* request)
{
    if (request && request->m_name == CTradeStatusRequest::kName && GetSafeHwnd())
        PostMessage(WM_TRADE_RELOGIN, 0, 0);
}

BOOL CSablonView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_TRADE_RELOGIN && msg->hwnd == m_hWnd) {
        SetFocus();
        CCommand command(kReloginCommand, CCmdVal(), "");
        command.m_account = m_account;
        SendCommand(GetParent(), &command);
        return TRUE;
    }
    return CTradeView::PreTranslateMessage(msg);
}

LRESULT CSablonView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RETIRE_PAGES) {
        RetirePages();
        return 0;
    }
    return CTradeView::WindowProc(message, wParam, lParam);
}

LRESULT CSablonView::OnTvnClickTree(CPoint point)
{
    if (m_selectGuard || !m_tree.GetSafeHwnd())
        return 0;
    UINT flags = 0;
    HTREEITEM item = m_tree.HitTest(point, &flags);
    if (!item || !m_tree.ItemHasChildren(item))
        return 0;
    if (flags & TVHT_ONITEMBUTTON)
        return 1;
    m_tree.Expand(item, TVE_TOGGLE);
    return 0;
}

BOOL CSablonView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_TREE && header->code == TVN_SELCHANGED) {
        if (!m_selectGuard) {
            HTREEITEM item = m_tree.GetSelectedItem();
            if (item && !m_tree.ItemHasChildren(item))
                SwitchTo(int(m_tree.GetItemData(item)), m_tree.GetItemText(item), nullptr);
        }
        if (result)
            *result = 0;
        return TRUE;
    }
    if (header && header->idFrom == IDC_TREE && header->code == NM_CLICK) {
        POINT cursor {};
        GetCursorPos(&cursor);
        m_tree.ScreenToClient(&cursor);
        const LRESULT r = OnTvnClickTree(CPoint(cursor.x, cursor.y));
        if (result)
            *result = r;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CSablonView::OnTimer(UINT_PTR id)
{
    CTradeView::OnTimer(id);
    if (id == kRefreshTimer)
        KillTimer(kRefreshTimer);
}

void CSablonView::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (!m_tree.GetSafeHwnd())
        return;
    m_tree.MoveWindow(0, 1, m_treeWidth, cy - 1, TRUE);
    if (m_page && m_page->GetSafeHwnd())
        m_page->MoveWindow(m_treeWidth, 1, cx - m_treeWidth, cy - 1, TRUE);
}

void CSablonView::OnPaint()
{
    CPaintDC dc(this);
}

BOOL CSablonView::OnEraseBkgnd(CDC* dc)
{
    if (!m_tree.GetSafeHwnd() || !dc)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    if (m_page && m_page->GetSafeHwnd()) {
        CRect page;
        m_page->GetWindowRect(&page);
        ScreenToClient(&page);
        client.bottom = page.top;
    }
    dc->FillSolidRect(client, CStyle::GetColor("标题栏", "菜单背景"));
    CPen pen(PS_SOLID, 1, CStyle::GetColor("标题栏", "间隔线"));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(0, 0);
    dc->LineTo(width, 0);
    dc->MoveTo(0, client.bottom - 1);
    dc->LineTo(width, client.bottom - 1);
    dc->SelectObject(old);
    return TRUE;
}

HBRUSH CSablonView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CTradeView::OnCtlColor(dc, wnd, ctlColor);
    if (dc && wnd && wnd->GetDlgCtrlID() == int(IDC_TITLE))
        dc->SetTextColor(CStyle::GetColor("交易标题栏", "选中文本"));
    return brush;
}

} // namespace sablon
