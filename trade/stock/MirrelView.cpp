#include "trade/stock/MirrelView.h"

#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/TradeLogoutRequest.h"
#include "engine/TradeStatusRequest.h"
#include "outside/brennic/JyCheckPass.h"
#include "outside/brennic/JyDict.h"
#include "platform/core/Cursor.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DC.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/Pen.h"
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mirrel {

namespace {

using futures::TRequestFamily;

// Commands from the trade area.
const char* const kAccountCommand = "账号";
const char* const kShowCommand = "显示窗口";
const char* const kHideCommand = "隐藏窗口";
const char* const kLogoutCommand = "退出账号";
const char* const kButtonCommand = "onbuttonclick";
const char* const kRefreshButton = "刷新";
// Commands from the pages.
const char* const kNormalTradeRoute = "普通交易";
const char* const kSwitchMenuCommand = "切换菜单";
const char* const kJumpMenuCommand = "跳转菜单";
const char* const kUnlockCommand = "解锁";
const char* const kBuyRoute = "买入";
const char* const kSellRoute = "卖出";
// Commands to the parent and the pages.
const char* const kReloginCommand = "重新登入账号";
const char* const kRefreshNotice = "刷新通知";
const char* const kTitleCommand = "标题";
const char* const kClientNameKey = "client_name";

// Where the trade windows read the screen's shape back, under the empty
// account.
const char* const kScreenKey = "screen";
// Menu rows: tall ones for the smallest screen class, short ones for the
// classes 1 to 8.
constexpr SHORT kTallItem = 40;
constexpr SHORT kShortItem = 20;

// The view never arms it itself; a handler that does finds it cleared here.
constexpr UINT_PTR kRefreshTimer = 101;

// The menu, in display order; children follow their parent.
struct TMenuItem {
    const char* text;
    int id;
    bool child;
};
const TMenuItem kMenu[] = {
    {"买入", CMirrelView::ePageBuy, false},         {"卖出", CMirrelView::ePageSell, false},
    {"撤单", CMirrelView::ePageCancel, false},      {"查询", CMirrelView::ePageQuery, false},
    {"资金持仓", CMirrelView::ePageCashHold, true}, {"币种信息", CMirrelView::ePageCash, true},
    {"今日成交", CMirrelView::ePageDeals, true},    {"今日委托", CMirrelView::ePageOrders, true},
    {"历史成交", CMirrelView::ePageHisDeals, true}, {"历史委托", CMirrelView::ePageHisOrders, true},
    {"设置", CMirrelView::ePageSettings, false},    {"修改密码", CMirrelView::ePagePassword, true},
    {"结算单", CMirrelView::ePageSettlement, true}, {"日志", CMirrelView::ePageLog, true},
};

// The chain's first query and the names of its four answers.
const char* const kChainWords[] = {"资金查询", "委托查询", "成交查询", "持仓查询"};
constexpr int kChainSteps = 4;

// Switches the resource module for the life of the object, when it is not
// the plug-in's already.
class ResourceScope {
public:
    explicit ResourceScope(const char* module)
        : m_before(AfxGetResourceHandle())
    {
        HINSTANCE wanted = CDialogTemplates::RegisterModule(module);
        if (wanted != m_before)
            AfxSetResourceHandle(wanted);
    }
    ~ResourceScope() { AfxSetResourceHandle(m_before); }

private:
    HINSTANCE m_before;
};

// The view's template.
const char* const kFace = "宋体";
constexpr int kPoint = 9;

// The shared log and password pages with this plug-in's template and ids.
const futures::TFlavour::TLogPage kLogPage {CMirrelView::IDD_LOG, 2012, 1};
const futures::TFlavour::TPasswordPage kPasswordPage {CMirrelView::IDD_PASSWORD, 2003, 2004, 2005, 2006, 2007,
                                                      2008, 2009, 2010, 2011};

} // namespace

IMPLEMENT_DYNCREATE(CMirrelView, CTradeView)

CMirrelView::CMirrelView()
    : CTradeView(IDD)
{
}

CMirrelView::~CMirrelView()
{
    // No tick may reach a view that is gone.
    CStockCache::Detach(this);
    m_cache = nullptr;
    if (m_page && m_page->GetSafeHwnd())
        m_page->DestroyWindow();
    m_page.reset();
    for (auto& page : m_retired)
        if (page->GetSafeHwnd())
            page->DestroyWindow();
    m_retired.clear();
}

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

int CMirrelView::CreateView(CWnd* parent)
{
    ResourceScope scope(CMirrel::kModuleName);
    return Create(IDD, parent);
}

void CMirrelView::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_MENU_TREE, m_tree);
}

void CMirrelView::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    CTradeAccount().SetData(kScreenKey, std::to_string(CJyDict::GetSystemMetricsEx()));
    FillTreeFun();
    if (m_tree.GetSafeHwnd())
        m_tree.ModifyStyle(0, TVS_SHOWSELALWAYS);
    // The labels stay hidden: the banner goes to the trade area's title.
    for (UINT id : {IDC_STATIC, IDC_TITLE})
        if (CWnd* label = GetDlgItem(int(id)))
            label->ShowWindow(SW_HIDE);
    m_refreshBusy = 0;
}

void CMirrelView::FillTreeFun()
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
    for (const TMenuItem& item : kMenu) {
        HTREEITEM row = m_tree.InsertItem(item.text, item.child ? parent : TVI_ROOT, TVI_LAST);
        m_tree.SetItemData(row, DWORD_PTR(item.id));
        if (!item.child)
            parent = row;
        if (item.id == ePageQuery)
            query = row;
    }
    // "查询" open, "设置" closed.
    if (query)
        m_tree.Expand(query, TVE_EXPAND);
    m_tree.EnsureVisible(m_tree.GetRootItem());
}

HTREEITEM CMirrelView::FindItem(const CTreeCtrl& tree, HTREEITEM start, int id)
{
    for (HTREEITEM item = start; item; item = tree.GetNextSiblingItem(item)) {
        if (int(tree.GetItemData(item)) == id)
            return item;
        if (tree.ItemHasChildren(item))
            if (HTREEITEM hit = FindItem(tree, tree.GetChildItem(item), id))
                return hit;
    }
    return nullptr;
}

void CMirrelView::HighlightItem(const int& id)
{
    if (!m_tree.GetSafeHwnd())
        return;
    if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), id)) {
        m_selectGuard = 1;
        m_tree.SelectItem(item);
        m_selectGuard = 0;
    }
}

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
    case ePageBuy:
        dialog = CJyStockBuyWnd::IDD;
        return std::make_unique<CJyStockBuyWnd>();
    case ePageSell:
        dialog = CJyStockSellWnd::IDD;
        return std::make_unique<CJyStockSellWnd>();
    case ePageCashHold:
        dialog = CJyStockQueryCashHoldWnd::IDD;
        return std::make_unique<CJyStockQueryCashHoldWnd>();
    case ePageCancel:
        dialog = CJyStockCancelWnd::IDD;
        return std::make_unique<CJyStockCancelWnd>();
    case ePageCash:
        dialog = CJyStockQueryCashWnd::IDD;
        return std::make_unique<CJyStockQueryCashWnd>();
    case ePageDeals:
        dialog = CJyStockQueryDealWnd::IDD;
        return std::make_unique<CJyStockQueryDealWnd>();
    case ePageOrders:
        dialog = CJyStockQueryOrderWnd::IDD;
        return std::make_unique<CJyStockQueryOrderWnd>();
    case ePageHisDeals:
        dialog = CJyStockQueryHisDealWnd::IDD;
        return std::make_unique<CJyStockQueryHisDealWnd>();
    case ePageHisOrders:
        dialog = CJyStockQueryHisOrderWnd::IDD;
        return std::make_unique<CJyStockQueryHisOrderWnd>();
    case ePageSettlement:
        dialog = CJyStockSettleWnd::IDD;
        return std::make_unique<CJyStockSettleWnd>();
    default:
        // The order entry pages come with their own work.
        return nullptr;
    }
}

void CMirrelView::SwitchTo(const int& id, const std::string&, CCommand* command)
{
    HighlightItem(id);

    UINT dialog = 0;
    std::unique_ptr<CTradeView> page = MakePage(id, dialog);
    if (page) {
        page->m_account = m_account;
        BOOL created = FALSE;
        {
            ResourceScope scope(CMirrel::kModuleName);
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

void CMirrelView::RetirePages()
{
    m_retirePosted = false;
    std::vector<std::unique_ptr<CTradeView>> gone;
    gone.swap(m_retired);
    for (auto& page : gone)
        if (page->GetSafeHwnd())
            page->DestroyWindow();
}

int CMirrelView::SwitchItemCommand(CCommand* command)
{
    if (!command || !m_tree.GetSafeHwnd())
        return 0;
    int id = 0;
    if (command->m_route == kBuyRoute)
        id = ePageBuy;
    else if (command->m_route == kSellRoute)
        id = ePageSell;
    else
        return 0;
    if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), id))
        SwitchTo(int(m_tree.GetItemData(item)), m_tree.GetItemText(item), command);
    return 1;
}

bool CMirrelView::IsExpanded(HTREEITEM item) const
{
    TVITEM info;
    info.mask = TVIF_STATE | TVIF_HANDLE;
    info.hItem = item;
    info.stateMask = TVIS_EXPANDED;
    return m_tree.SendMessage(TVM_GETITEM, 0, LPARAM(&info)) && (info.state & TVIS_EXPANDED);
}

int CMirrelView::OnTvnClickTree()
{
    if (m_selectGuard || !m_tree.GetSafeHwnd())
        return 0;
    POINT point {};
    GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM item = m_tree.HitTest(point, &flags);
    if (!item || !m_tree.ItemHasChildren(item))
        return 0;
    if (flags & TVHT_ONITEMBUTTON)
        return 1;
    m_tree.Expand(item, IsExpanded(item) ? TVE_COLLAPSE : TVE_EXPAND);
    return 0;
}

void CMirrelView::OnTvnSelchangedTree()
{
    if (m_selectGuard || !m_tree.GetSafeHwnd())
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item && !m_tree.ItemHasChildren(item))
        SwitchTo(int(m_tree.GetItemData(item)), m_tree.GetItemText(item), nullptr);
}

BOOL CMirrelView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_MENU_TREE) {
        if (header->code == TVN_SELCHANGED) {
            OnTvnSelchangedTree();
            if (result)
                *result = 0;
            return TRUE;
        }
        if (header->code == NM_CLICK) {
            const int handled = OnTvnClickTree();
            if (result)
                *result = handled;
            return TRUE;
        }
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

BOOL CMirrelView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_TRADE_RELOGIN && msg->hwnd == m_hWnd) {
        m_reloginPosted = false;
        SetFocus();
        CCommand command(kReloginCommand, CCmdVal(), "");
        command.m_account = m_account;
        SendCommand(GetParent(), &command);
        return TRUE;
    }
    return CTradeView::PreTranslateMessage(msg);
}

LRESULT CMirrelView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RETIRE_PAGES) {
        RetirePages();
        return 0;
    }
    return CTradeView::WindowProc(message, wParam, lParam);
}

int CMirrelView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return CTradeView::OnCommandEx(sender, command);
    if (sender && sender == GetParent())
        return OnParentCommand(command);
    return OnPageCommand(sender, command);
}

int CMirrelView::OnParentCommand(CCommand* command)
{
    const std::string& name = command->m_name;
    if (name == kAccountCommand) {
        m_account = command->m_account;
        StartUp();
        m_selectGuard = 0;
        command->m_route = kBuyRoute;
        SwitchItemCommand(command);
        auto* status = new CTradeStatusRequest;
        Commit(status);
        return 1;
    }
    if (name == kButtonCommand) {
        if (command->m_value.GetText() == kRefreshButton && !m_refreshBusy)
            CommitChainStart();
        return CTradeView::OnCommandEx(GetParent(), command);
    }
    if (name == kShowCommand) {
        int flags = CStockCache::eAll;
        OnNotify(flags);
        return 1;
    }
    if (name == kHideCommand)
        return 1;
    if (name == kLogoutCommand) {
        Commit(new CTradeLogoutRequest);
        return 1;
    }
    command->m_route = command->m_value.GetText();
    SwitchItemCommand(command);
    return 1;
}

int CMirrelView::OnPageCommand(void* sender, CCommand* command)
{
    if (command->m_route == kNormalTradeRoute)
        return CTradeView::OnCommandEx(sender, command);
    const std::string& name = command->m_name;
    if (name == kSwitchMenuCommand)
        return SwitchItemCommand(command);
    if (name == kJumpMenuCommand) {
        const int id = std::atoi(command->m_value.GetText().c_str());
        if (m_tree.GetSafeHwnd())
            if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), id))
                SwitchTo(int(m_tree.GetItemData(item)), m_tree.GetItemText(item), command);
        return 1;
    }
    if (name == kUnlockCommand)
        return Unlock();
    return SendCommand(GetParent(), command);
}

int CMirrelView::Unlock()
{
    CJyCheckPass prompt(this, "交易解锁", "交易已锁定，请输入交易密码解锁。", "密码输入有误，必须重新确认。", m_account);
    return prompt.DoModal() == IDOK ? 1 : 0;
}

void CMirrelView::OnBnClickedQuery()
{
    if (m_refreshBusy)
        return;
    m_refreshBusy = 1;
    CommitChainStart();
}

void CMirrelView::OnTimer(UINT_PTR id)
{
    CTradeView::OnTimer(id);
    if (id == kRefreshTimer) {
        KillTimer(kRefreshTimer);
        m_refreshBusy = 0;
    }
}

void CMirrelView::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (!m_tree.GetSafeHwnd())
        return;
    m_tree.MoveWindow(0, 1, m_treeWidth, cy - 1, TRUE);
    if (m_page && m_page->GetSafeHwnd())
        m_page->MoveWindow(m_treeWidth, 1, cx - m_treeWidth, cy - 1, TRUE);
}

void CMirrelView::OnPaint()
{
    CPaintDC dc(this);
}

BOOL CMirrelView::OnEraseBkgnd(CDC* dc)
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

HBRUSH CMirrelView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CTradeView::OnCtlColor(dc, wnd, ctlColor);
    if (dc && wnd && wnd->GetDlgCtrlID() == int(IDC_TITLE))
        dc->SetTextColor(CStyle::GetColor("交易标题栏", "选中文本"));
    return brush;
}

// ---------------------------------------------------------------------------
// The session

void CMirrelView::Commit(CTradeRequest* request)
{
    request->m_account = m_account;
    CommitRequest(request);
}

void CMirrelView::StartUp()
{
    CTradeView::StartUp();
    m_cache = CStockCache::GetCache(CStockCache::GetCacheList(), m_account, this);
    if (m_cache) {
        auto* subscribe = new futures::CPushInsertRequest(TRequestFamily::Stock());
        Commit(subscribe);
        Commit(new futures::CQueryPushRequest(TRequestFamily::Stock()));
    }
    CommitChainStart();
}

void CMirrelView::CommitChainStart()
{
    // A new run of the chain: the pushes heard until its rebuild are kept.
    m_chainRunning = true;
    m_chainPushes.clear();
    Commit(new futures::CQueryMoneyRequest(TRequestFamily::Stock()));
}

void CMirrelView::PostRelogin()
{
    if (!GetSafeHwnd() || m_reloginPosted)
        return;
    m_reloginPosted = true;
    PostMessage(WM_TRADE_RELOGIN, 0, 0);
}

void CMirrelView::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<CTradeRequest*>(request);
    if (!answer)
        return;
    if (answer->m_name == CTradeStatusRequest::kName) {
        PostRelogin();
        return;
    }
    const TRequestFamily& family = TRequestFamily::Stock();
    for (int step = 0; step < kChainSteps; ++step) {
        if (answer->m_name != family.Name(kChainWords[step]))
            continue;
        if (answer->m_errno != 0) {
            m_chainRunning = false;
            m_chainPushes.clear();
            PostRelogin();
        } else if (step == 0) {
            Commit(new futures::CQueryOrderRequest(family));
        } else if (step == 1) {
            Commit(new futures::CQueryMatchRequest(family));
        } else if (step == 2) {
            Commit(new futures::CQueryHoldRequest(family));
        } else {
            RefreshCache();
        }
        return;
    }
}

void CMirrelView::OnResponseEx(const int& kind, char* text, int length)
{
    if (!m_cache || !text || length < 0)
        return;
    // Read within the length the server gave, whatever follows it.
    std::string push(text, strnlen(text, size_t(length)));
    if (m_chainRunning)
        m_chainPushes.push_back(TStockPushEntry {kind, std::string(), push});
    m_cache->QueuePush(kind, push);
}

void CMirrelView::RefreshCache()
{
    if (m_refreshGuard)
        return;
    m_refreshGuard = 1;
    if (m_cache) {
        m_cache->Reload();
        // Pushes heard while the chain ran may be missing from the answers
        // it stored: they go again after the stored ones, and the cache
        // drops what it already has.
        for (const TStockPushEntry& item : m_chainPushes)
            m_cache->QueuePush(item.kind, item.json);
        if (m_cache->TakeChanged())
            if (futures::CCacheOwner* owner = m_cache->Owner()) {
                int flags = CStockCache::eAll;
                owner->OnNotify(flags);
            }
    }
    m_chainPushes.clear();
    m_chainRunning = false;
    m_refreshGuard = 0;
}

std::string CMirrelView::FormatBanner(const std::string& client, const std::vector<TStockMoneyRecord>& money)
{
    // Purchasing power, close profit and position profit per currency.
    static const char* const kCurrencies[] = {"HKD", "CNY", "USD"};
    constexpr int kCount = 3;
    double amounts[kCount][3] = {};
    for (const TStockMoneyRecord& row : money)
        for (int i = 0; i < kCount; ++i)
            if (row.CurrencyNo == kCurrencies[i]) {
                amounts[i][0] = row.Available;
                amounts[i][1] = row.CloseProfit;
                amounts[i][2] = row.PositionProfit;
            }
    // Room for three amounts of any size.
    constexpr size_t kPartRoom = 1200;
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
    std::vector<TStockMoneyRecord> money;
    m_cache->GetMoney(money);
    CCommand title(kTitleCommand, CCmdVal(FormatBanner(m_account.GetData(kClientNameKey), money)), "");
    SendCommand(GetParent(), &title);
}

void CMirrelView::OnNotify(int& flags)
{
    if (IsWindowVisible() && (flags & CStockCache::eMoney))
        RefreshMoney();
    if (m_page) {
        CCommand notice(kRefreshNotice, CCmdVal(std::to_string(flags)), "");
        SendCommand(m_page.get(), &notice);
    }
}

} // namespace mirrel
