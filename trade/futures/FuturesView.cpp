#include "trade/futures/FuturesView.h"

#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/TradeLogoutRequest.h"
#include "engine/TradeStatusRequest.h"
#include "outside/brennic/JyDict.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DC.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Pen.h"
#include "trade/futures/JyFuturesLogWnd.h"
#include "trade/futures/JyHalvaneDealWnd.h"
#include "trade/futures/JyHalvaneOrderWnd.h"
#include "trade/futures/JyHalvanePositionWnd.h"
#include "trade/futures/JyHalvaneWnd.h"
#include "trade/futures/ListTemplates.h"
#include "trade/futures/JyFuturesPasswordWnd.h"
#include "trade/futures/JyFuturesQueryWnd.h"
#include "trade/futures/JyFuturesTranferWnd.h"
#include "trade/futures/PlainPage.h"
#include "trade/futures/PushInsertRequest.h"
#include "trade/futures/QueryPushRequest.h"
#include "trade/futures/QueryCondRequest.h"
#include "trade/futures/QueryContractRequest.h"
#include "trade/futures/QueryHoldRequest.h"
#include "trade/futures/QueryLossRequest.h"
#include "trade/futures/QueryMatchRequest.h"
#include "trade/futures/QueryMoneyRequest.h"
#include "trade/futures/QueryOrderRequest.h"
#include "trade/futures/TradeConfig.h"
#include "trade/futures/ViewDialogs.h"
#include "trade/futures/ViewTemplates.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace futures {

namespace {

// Commands from the trade area.
const char* const kAccountCommand = "账号";
const char* const kShowCommand = "显示窗口";
const char* const kHideCommand = "隐藏窗口";
const char* const kLogoutCommand = "退出账号";
const char* const kButtonCommand = "onbuttonclick";
const char* const kRefreshButton = "刷新";
const char* const kHoldsCommand = "取持仓";
const char* const kStopLossCommand = "取止损止盈";
// Commands from the pages.
const char* const kNormalTradeRoute = "普通交易";
const char* const kSwitchMenuCommand = "切换菜单";
const char* const kJumpMenuCommand = "跳转菜单";
const char* const kUnlockCommand = "解锁";
const char* const kTradeRoute = "交易";
const char* const kConditionRoute = "条件单";

// Where the trade windows read the screen's shape back, under the empty
// account.
const char* const kScreenKey = "screen";
// Menu rows: tall ones for the smallest screen class, short ones for the
// classes 1 to 8.
constexpr SHORT kTallItem = 40;
constexpr SHORT kShortItem = 20;

// The flags of a full refresh: funds, orders, deals and positions.
constexpr int kAllChanges = 15;

// The view never arms it itself; a handler that does finds it cleared here.
constexpr UINT_PTR kRefreshTimer = 101;

struct TMenuItem {
    const char* text;
    int id;
};
const TMenuItem kMenu[] = {
    {"交易", CFuturesView::ePageTrade},         {"当日委托", CFuturesView::ePageOrders},
    {"当日成交", CFuturesView::ePageDeals},     {"持仓", CFuturesView::ePagePositions},
    {"条件单", CFuturesView::ePageConditions},  {"查询", CFuturesView::ePageQuery},
    {"参数设置", CFuturesView::ePageSettings},  {"修改密码", CFuturesView::ePagePassword},
    {"交易日志", CFuturesView::ePageLog},
};
const char* const kSettingsText = "参数设置";

// Switches the resource module for the life of the object.
class ResourceScope {
public:
    explicit ResourceScope(const std::string& module)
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

} // namespace

CFuturesView::CFuturesView(const TFlavour& flavour)
    : CTradeView(flavour.view.dialog)
    , m_flavour(flavour)
{
}

CFuturesView::~CFuturesView()
{
    DetachCache();
    // Pages first, while the view's window still exists for them.
    if (m_page && m_page->GetSafeHwnd())
        m_page->DestroyWindow();
    m_page.reset();
    for (auto& page : m_retired)
        if (page->GetSafeHwnd())
            page->DestroyWindow();
    m_retired.clear();
}

void CFuturesView::RegisterTemplates(const TFlavour& flavour)
{
    CViewTemplates::Register(flavour);
    CListTemplates::Register(flavour);
}

CFuturesView::PageMaker& CFuturesView::ListPageMaker()
{
    static PageMaker maker;
    return maker;
}

void CFuturesView::SetPageMaker(PageMaker maker)
{
    ListPageMaker() = std::move(maker);
}

std::string CFuturesView::ModuleFile() const
{
    return m_flavour.ModuleFile();
}

int CFuturesView::CreateView(CWnd* parent)
{
    ResourceScope scope(ModuleFile());
    return Create(m_flavour.view.dialog, parent);
}

void CFuturesView::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_MENU_TREE, m_tree);
}

void CFuturesView::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    CTradeAccount().SetData(kScreenKey, std::to_string(CJyDict::GetSystemMetricsEx()));
    FillTreeFun();
    if (m_tree.GetSafeHwnd())
        m_tree.ModifyStyle(0, TVS_SHOWSELALWAYS);
    m_refreshBusy = 0;
}

void CFuturesView::FillTreeFun()
{
    if (!m_tree.GetSafeHwnd())
        return;
    const std::string ratio = CTradeAccount().GetData(kScreenKey);
    if (ratio == "0")
        m_tree.SetItemHeight(kTallItem);
    else if (ratio.size() == 1 && ratio[0] >= '1' && ratio[0] <= '8')
        m_tree.SetItemHeight(kShortItem);
    for (const TMenuItem& item : kMenu) {
        if (item.id == ePageConditions && !m_flavour.conditionOrders)
            continue;
        HTREEITEM row = m_tree.InsertItem(item.text, TVI_ROOT, TVI_LAST);
        m_tree.SetItemData(row, DWORD_PTR(item.id));
    }
    m_tree.EnsureVisible(m_tree.GetRootItem());
}

HTREEITEM CFuturesView::FindItem(const CTreeCtrl& tree, HTREEITEM start, int id)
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

void CFuturesView::HighlightItem(const int& id)
{
    if (!m_tree.GetSafeHwnd())
        return;
    if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), id)) {
        m_selectGuard = 1;
        m_tree.SelectItem(item);
        m_selectGuard = 0;
    }
}

std::unique_ptr<CTradeView> CFuturesView::MakePage(int id, UINT& dialog) const
{
    const TFlavour::TViewForm& form = m_flavour.view;
    const bool listPage = id >= ePageTrade && id <= ePageConditions;
    if (listPage && ListPageMaker() && (id != ePageConditions || m_flavour.conditionOrders)) {
        if (std::unique_ptr<CTradeView> page = ListPageMaker()(id, m_flavour)) {
            dialog = form.listPage;
            return page;
        }
    }
    switch (id) {
    case ePageTrade:
        dialog = form.listPage;
        return std::make_unique<CJyHalvaneWnd>(m_flavour);
    case ePageOrders:
        dialog = form.listPage;
        return std::make_unique<CJyHalvaneOrderWnd>(m_flavour);
    case ePageDeals:
        dialog = form.listPage;
        return std::make_unique<CJyHalvaneDealWnd>(m_flavour);
    case ePagePositions:
        dialog = form.listPage;
        return std::make_unique<CJyHalvanePositionWnd>(m_flavour);
    case ePageConditions:
        if (!m_flavour.conditionOrders)
            return nullptr;
        dialog = form.listPage;
        return std::make_unique<CPlainPage>(dialog);
    case ePageQuery:
        dialog = form.queryPage;
        return std::make_unique<CJyFuturesQueryWnd>(m_flavour);
    case ePageTransfer:
        dialog = form.transfer[0];
        return std::make_unique<CJyFuturesTranferWnd>(form.transfer);
    case ePagePassword:
        dialog = form.password.dialog;
        return std::make_unique<CJyFuturesPasswordWnd>(form.password,
                                                       CJyFuturesPasswordWnd::ChangePasswordOf(m_flavour.family));
    case ePageLog:
        dialog = form.log.dialog;
        return std::make_unique<CJyFuturesLogWnd>(form.log);
    default:
        return nullptr;
    }
}

void CFuturesView::SwitchTo(const int& id, const std::string& text, CCommand* command)
{
    if (id == ePageSettings || text == kSettingsText) {
        RunSettings();
        return;
    }
    m_pageId = id;
    HighlightItem(id);

    UINT dialog = 0;
    std::unique_ptr<CTradeView> page = MakePage(id, dialog);
    if (page) {
        page->m_account = m_account;
        BOOL created = FALSE;
        {
            ResourceScope scope(ModuleFile());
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
        if (!m_retirePosted && GetSafeHwnd()) {
            m_retirePosted = PostMessage(WM_RETIRE_PAGES, 0, 0);
        }
    }
    m_page = std::move(page);
    if (m_page && m_page->GetSafeHwnd())
        m_page->SetFocus();
}

void CFuturesView::RetirePages()
{
    m_retirePosted = false;
    std::vector<std::unique_ptr<CTradeView>> gone;
    gone.swap(m_retired);
    for (auto& page : gone)
        if (page->GetSafeHwnd())
            page->DestroyWindow();
}

void CFuturesView::RunSettings()
{
    if (m_tree.GetSafeHwnd())
        if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), m_pageId)) {
            m_selectGuard = 1;
            m_tree.SelectItem(item);
            m_selectGuard = 0;
        }
    if (CViewDialogs::RunParameters(this, m_account, m_flavour) == IDOK) {
        m_showHold = CTradeConfig::Load().showHold ? 1 : 0;
    }
    // The log lists the settings requests just sent.
    if (m_pageId == ePageLog && m_page)
        m_page->StartUp();
}

int CFuturesView::SwitchItemCommand(CCommand* command)
{
    if (!command || command->m_route != kTradeRoute || !m_tree.GetSafeHwnd())
        return 0;
    HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), ePageTrade);
    if (!item)
        return 0;
    SwitchTo(int(ePageTrade), m_tree.GetItemText(item), command);
    return 1;
}

BOOL CFuturesView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_MENU_TREE && header->code == TVN_SELCHANGED) {
        if (!m_selectGuard) {
            HTREEITEM item = m_tree.GetSelectedItem();
            if (item && !m_tree.ItemHasChildren(item))
                SwitchTo(int(m_tree.GetItemData(item)), m_tree.GetItemText(item), nullptr);
            if (result)
                *result = 0;
        }
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

BOOL CFuturesView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_TRADE_RELOGIN && msg->hwnd == m_hWnd) {
        m_reloginPosted = false;
        SetFocus();
        CCommand command("重新登入账号", CCmdVal(), "");
        command.m_account = m_account;
        SendCommand(GetParent(), &command);
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN) {
        int id = 0;
        switch (msg->wParam) {
        case VK_F1: id = ePageTrade; break;
        case VK_F2: id = ePageOrders; break;
        case VK_F3: id = ePageDeals; break;
        case VK_F4: id = ePagePositions; break;
        case VK_F6: id = ePageQuery; break;
        case VK_F8: id = ePageSettings; break;
        case VK_F9: id = ePageNone; break;
        default: break;
        }
        if (id && m_tree.GetSafeHwnd())
            if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), id)) {
                SwitchTo(id, m_tree.GetItemText(item), nullptr);
                return TRUE;
            }
    }
    return CTradeView::PreTranslateMessage(msg);
}

LRESULT CFuturesView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RETIRE_PAGES) {
        RetirePages();
        return 0;
    }
    return CTradeView::WindowProc(message, wParam, lParam);
}

int CFuturesView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return CTradeView::OnCommandEx(sender, command);
    if (sender && sender == GetParent())
        return OnParentCommand(command);
    return OnPageCommand(sender, command);
}

int CFuturesView::OnParentCommand(CCommand* command)
{
    const std::string& name = command->m_name;
    if (name == kAccountCommand) {
        m_account = command->m_account;
        StartUp();
        m_selectGuard = 0;
        command->m_route = kTradeRoute;
        SwitchItemCommand(command);
        auto* status = new CTradeStatusRequest;
        status->m_account = m_account;
        CommitRequest(status);
        return 1;
    }
    if (name == kHideCommand)
        return 1;
    if (name == kLogoutCommand) {
        auto* logout = new CTradeLogoutRequest;
        logout->m_account = m_account;
        CommitRequest(logout);
        return 1;
    }
    if (!m_flavour.view.parentCommands)
        return CTradeView::OnCommandEx(GetParent(), command);
    if (name == kButtonCommand) {
        if (command->m_value.GetText() == kRefreshButton && !m_refreshBusy)
            CommitChainQuery(0);
        return CTradeView::OnCommandEx(GetParent(), command);
    }
    if (name == kShowCommand) {
        int flags = kAllChanges;
        OnNotify(flags);
        return 1;
    }
    if (name == kHoldsCommand) {
        if (m_showHold)
            AppendHoldLines(command);
        return 1;
    }
    if (name == kStopLossCommand) {
        if (m_showHold)
            AppendStopLossLines(command);
        return 1;
    }
    command->m_route = command->m_value.GetText();
    SwitchItemCommand(command);
    return 1;
}

int CFuturesView::OnPageCommand(void* sender, CCommand* command)
{
    if (command->m_route == kNormalTradeRoute)
        return CTradeView::OnCommandEx(sender, command);
    const std::string& name = command->m_name;
    if (name == kSwitchMenuCommand)
        return SwitchItemCommand(command);
    if (m_flavour.view.pageCommands) {
        if (name == kJumpMenuCommand) {
            // The two routes name their page; the value (the contract a
            // ticket jumps with) goes on to it unchanged.
            const int id = command->m_route == kConditionRoute ? ePageConditions
                           : command->m_route == kTradeRoute   ? ePageTrade
                                                               : std::atoi(command->m_value.GetText().c_str());
            if (m_tree.GetSafeHwnd())
                if (HTREEITEM item = FindItem(m_tree, m_tree.GetRootItem(), id))
                    SwitchTo(id, m_tree.GetItemText(item), command);
            return 1;
        }
        if (name == kUnlockCommand)
            return Unlock();
    }
    return SendCommand(GetParent(), command);
}

int CFuturesView::Unlock()
{
    return CViewDialogs::RunUnlock(this, m_account) ? 1 : 0;
}

void CFuturesView::OnBnClickedQuery()
{
    if (m_refreshBusy)
        return;
    m_refreshBusy = 1;
    CommitChainQuery(0);
}

void CFuturesView::OnTimer(UINT_PTR id)
{
    CTradeView::OnTimer(id);
    if (id == kRefreshTimer) {
        KillTimer(kRefreshTimer);
        m_refreshBusy = 0;
    }
}

void CFuturesView::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (m_tree.GetSafeHwnd())
        m_tree.MoveWindow(0, 1, m_treeWidth, cy - 1, TRUE);
    if (m_page && m_page->GetSafeHwnd())
        m_page->MoveWindow(m_treeWidth, 1, cx - m_treeWidth, cy - 1, TRUE);
}

void CFuturesView::OnPaint()
{
    CPaintDC dc(this);
}

BOOL CFuturesView::OnEraseBkgnd(CDC* dc)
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

HBRUSH CFuturesView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CTradeView::OnCtlColor(dc, wnd, ctlColor);
    if (dc && wnd && wnd->GetDlgCtrlID() == int(IDC_TITLE))
        dc->SetTextColor(CStyle::GetColor("交易标题栏", "选中文本"));
    return brush;
}

} // namespace futures

// The session: the push listener, the chain of standing queries, the cache
// rebuild and the refresh notices.

namespace futures {

namespace {

// The chain's queries, in order; the CFD build stops after the positions.
enum EChainStep { eContracts, eMoney, eOrders, eMatches, eHolds, eConditions, eStopLosses, eChainSteps };

const char* const kRefreshNotice = "刷新通知";
const char* const kTitleCommand = "标题";
const char* const kClientNameKey = "client_name";

} // namespace

void CFuturesView::StartUp()
{
    CTradeView::StartUp();
    AttachCache();
    CommitChainQuery(eContracts);
}

void CFuturesView::CommitChainQuery(int step)
{
    const TRequestFamily& family = m_flavour.family;
    CTradeRequest* request = nullptr;
    switch (step) {
    case eContracts: request = new CQueryContractRequest(family); break;
    case eMoney: request = new CQueryMoneyRequest(family); break;
    case eOrders: request = new CQueryOrderRequest(family); break;
    case eMatches: request = new CQueryMatchRequest(family); break;
    case eHolds: request = new CQueryHoldRequest(family); break;
    case eConditions: request = new CQueryCondRequest(family); break;
    case eStopLosses: request = new CQueryLossRequest(family); break;
    default: return;
    }
    if (step == eContracts) {
        // A new run of the chain: remember the pushes heard until its
        // rebuild.
        m_chainRunning = true;
        m_chainPushes.clear();
    }
    request->m_account = m_account;
    CommitRequest(request);
}

void CFuturesView::PostRelogin()
{
    if (!GetSafeHwnd() || m_reloginPosted)
        return;
    m_reloginPosted = true;
    PostMessage(WM_TRADE_RELOGIN, 0, 0);
}

void CFuturesView::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<CTradeRequest*>(request);
    if (!answer)
        return;
    if (answer->m_name == CTradeStatusRequest::kName) {
        PostRelogin();
        return;
    }
    const TRequestFamily& family = m_flavour.family;
    const bool ok = answer->m_errno == 0;
    // The last step: the stop-loss orders, or the positions where the build
    // has no conditional and stop-loss orders.
    const int last = m_flavour.conditionOrders && m_flavour.stopLossOrders ? eStopLosses : eHolds;
    static const char* const kWords[eChainSteps] = {"商品查询", "资金查询", "委托查询", "成交查询",
                                                    "持仓查询", "条件单查询", "止损止盈查询"};
    for (int step = eContracts; step <= last; ++step) {
        if (answer->m_name != family.Name(kWords[step]))
            continue;
        if (!ok) {
            // A failed positions query stops the chain quietly, except where
            // it is the chain's last step.
            if (step != eHolds || step == last)
                PostRelogin();
        } else if (step == last) {
            RefreshCache();
        } else {
            CommitChainQuery(step + 1);
        }
        return;
    }
}

void CFuturesView::OnResponseEx(const int& kind, char* text, int length)
{
    if (!m_cache || !text || length < 0)
        return;
    // Read within the length the server gave, whatever follows it.
    std::string push(text, strnlen(text, size_t(length)));
    if (m_chainRunning)
        m_chainPushes.push_back(TPushItem {kind, std::string(), push});
    m_cache->QueuePush(kind, push);
}

void CFuturesView::AttachCache()
{
    CHalvaneCache::CCacheList& list = CHalvaneCache::GetCacheList();
    m_cache = CHalvaneCache::GetCache(list, m_account, this, m_flavour);
    if (!m_cache)
        return;
    auto* subscribe = new CPushInsertRequest(m_flavour.family);
    subscribe->m_account = m_account;
    CommitRequest(subscribe);
    auto* listener = new CQueryPushRequest(m_flavour.family);
    listener->m_account = m_account;
    CommitRequest(listener);
}

void CFuturesView::DetachCache()
{
    CHalvaneCache::Detach(this);
    m_cache = nullptr;
}

void CFuturesView::RefreshCache()
{
    if (m_refreshGuard)
        return;
    m_refreshGuard = 1;
    if (m_cache) {
        m_cache->Reload();
        // Pushes heard while the chain ran may be missing from the answers
        // it stored: they go again after the stored ones, and the cache
        // drops what it already has.
        for (const TPushItem& item : m_chainPushes)
            m_cache->QueuePush(item.kind, item.json);
        if (m_cache->TakeChanged())
            if (CCacheOwner* owner = m_cache->Owner()) {
                int flags = kAllChanges;
                owner->OnNotify(flags);
            }
    }
    m_chainPushes.clear();
    m_chainRunning = false;
    m_refreshGuard = 0;
}

std::string CFuturesView::FormatBanner(const std::string& client, const std::vector<TMoneyRecord>& money)
{
    // Available funds, close profit and position profit per currency shown.
    enum { eBase, eUsd, eHkd, eEur, eCurrencies };
    static const char* const kCurrencies[eCurrencies] = {"Base", "USD", "HKD", "EUR"};
    double amounts[eCurrencies][3] = {};
    for (const TMoneyRecord& row : money)
        for (int i = 0; i < eCurrencies; ++i)
            if (row.CurrencyNo == kCurrencies[i]) {
                amounts[i][0] = row.Available;
                amounts[i][1] = row.CloseProfit;
                amounts[i][2] = row.PositionProfit;
            }
    char others[3][kBannerRoom];
    for (int k = 0; k < 3; ++k)
        std::snprintf(others[k], sizeof others[k], "(美元%.2f 港元%.2f 欧元%.2f)", amounts[eUsd][k], amounts[eHkd][k],
                      amounts[eEur][k]);
    std::string banner(kBannerRoom + client.size(), '\0');
    const int n = std::snprintf(banner.data(), banner.size(),
                                "%s,您好!    您的可用资金 %.2f %s      平仓盈亏 %.2f %s      持仓盈亏 %.2f %s",
                                client.c_str(), amounts[eBase][0], others[0], amounts[eBase][1], others[1],
                                amounts[eBase][2], others[2]);
    banner.resize(n > 0 ? std::min(size_t(n), banner.size() - 1) : 0);
    return banner;
}

void CFuturesView::RefreshMoney()
{
    if (!m_cache)
        return;
    std::vector<TMoneyRecord> money;
    m_cache->GetMoneyList(money);
    CCommand title(kTitleCommand, CCmdVal(FormatBanner(m_account.GetData(kClientNameKey), money)), "");
    SendCommand(GetParent(), &title);
}

void CFuturesView::OnNotify(int& flags)
{
    if (IsWindowVisible() && (flags & CHalvaneCache::eMoney))
        RefreshMoney();
    if (m_page) {
        CCommand notice(kRefreshNotice, CCmdVal(std::to_string(flags)), "");
        SendCommand(m_page.get(), &notice);
    }
}

void CFuturesView::AppendHoldLines(CCommand* command) const
{
    if (!m_cache)
        return;
    std::vector<THoldRecord> holds;
    m_cache->GetHoldList(holds);
    char line[kLineRoom];
    for (const THoldRecord& hold : holds) {
        // The short code: the commodity and the contract's last two characters.
        const std::string& contract = hold.ContractNo;
        const std::string code = hold.CommodityNo + (contract.size() > 2 ? contract.substr(contract.size() - 2) : contract);
        std::snprintf(line, sizeof line, "%s|%s|%.5f|%d", code.c_str(), hold.Direct.c_str(), hold.TradePrice,
                      hold.TradeVol);
        command->m_params.emplace_back(line);
    }
}

void CFuturesView::AppendStopLossLines(CCommand* command) const
{
    if (!m_cache)
        return;
    std::vector<TCondRecord> stops;
    m_cache->GetStopLossList(stops);
    for (const TCondRecord& stop : stops)
        command->m_params.push_back(stop.Code + "|" + stop.Direct + "|" + stop.StopPrice + "|" + stop.ProfitPrice + "|" +
                                    stop.OrderVol);
}

} // namespace futures
