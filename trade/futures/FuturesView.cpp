/*
 * Runs the main window of a futures or CFD account: it picks and builds the pages, answers
 * commands from the parent and from the pages, and keeps the account's cache filled. StartUp
 * attaches the cache and then starts a chain of queries, whose steps this class creates on
 * request. Answers and pushes are handed to the chain, which calls back to rebuild the cache, and
 * the banner and the parent's position lines are read from that cache. The flavour decides which
 * pages, commands and chain steps exist. The cache pointer can be null, so its readers here check
 * it first.
 */
#include "trade/futures/FuturesView.h"

#include "engine/Command.h"
#include "platform/core/VirtualKeys.h"
#include "trade/futures/JyFuturesLogWnd.h"
#include "trade/futures/JyFuturesOrderTicket.h"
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

namespace futures {

namespace {

// Commands from the trade area.
const char* const kHoldsCommand = "取持仓";
const char* const kStopLossCommand = "取止损止盈";
// Commands from the pages.
const char* const kJumpMenuCommand = "跳转菜单";
const char* const kUnlockCommand = "解锁";
const char* const kTradeRoute = "交易";
const char* const kConditionRoute = "条件单";
const char* const kSettingsText = "参数设置";

// The transfer page and ePageNone have no row here, so they can only be reached by id. A row's id
// must be one that MakePage or RunsInstead handles.
const tradecommon::TTreeItem kMenu[] = {
    {"交易", CFuturesView::ePageTrade, false, false},
    {"当日委托", CFuturesView::ePageOrders, false, false},
    {"当日成交", CFuturesView::ePageDeals, false, false},
    {"持仓", CFuturesView::ePagePositions, false, false},
    {"条件单", CFuturesView::ePageConditions, false, false},
    {"查询", CFuturesView::ePageQuery, false, false},
    {"参数设置", CFuturesView::ePageSettings, false, false},
    {"修改密码", CFuturesView::ePagePassword, false, false},
    {"交易日志", CFuturesView::ePageLog, false, false},
};

// The chain's queries, in order; the CFD build stops after the positions.
enum EChainStep { eContracts, eMoney, eOrders, eMatches, eHolds, eConditions, eStopLosses, eChainSteps };

int ChainSteps(const TFlavour& flavour)
{
    // Both flags are needed for the long chain of 7 steps. With either one off the count is eHolds
    // + 1 = 5, so steps 0 to 4 run. This relies on the two conditional steps staying last in the
    // enum.
    return flavour.conditionOrders && flavour.stopLossOrders ? eChainSteps : eHolds + 1;
}

tradecommon::CTreePageView::TForm FormOf(const TFlavour& flavour)
{
    return {flavour.view.dialog, CFuturesView::IDC_MENU_TREE, CFuturesView::IDC_TITLE, flavour.ModuleFile(),
            kTradeRoute, true};
}

} // namespace

// The base is built before m_flavour is set, so the form and the menu are made from the parameter
// by functions that need no object. The view keeps only a reference, so the flavour must outlive
// it.
CFuturesView::CFuturesView(const TFlavour& flavour)
    : CTreePageView(FormOf(flavour), Menu(flavour))
    , m_flavour(flavour)
    , m_chain(*this, *this, ChainSteps(flavour))
{
}

CFuturesView::~CFuturesView()
{
    // No tick may reach a view that is gone.
    CHalvaneCache::Detach(this);
    // The view does not own the cache, so the pointer is dropped and nothing is deleted.
    m_cache = nullptr;
}

std::vector<tradecommon::TTreeItem> CFuturesView::Menu(const TFlavour& flavour)
{
    std::vector<tradecommon::TTreeItem> menu;
    for (const tradecommon::TTreeItem& item : kMenu)
        if (item.id != ePageConditions || flavour.conditionOrders)
            menu.push_back(item);
    return menu;
}

void CFuturesView::RegisterTemplates(const TFlavour& flavour)
{
    CViewTemplates::Register(flavour);
    CListTemplates::Register(flavour);
}

CFuturesView::PageMaker& CFuturesView::ListPageMaker()
{
    // The maker is created on first use, so SetPageMaker works even when it is called while other
    // static objects are still being built. The views share this one maker.
    static PageMaker maker;
    return maker;
}

void CFuturesView::SetPageMaker(PageMaker maker)
{
    ListPageMaker() = std::move(maker);
}

// Asks the installed maker first for pages 2 to 6, then falls back to the built-in choice when
// there is no maker or it returns null. The conditions page is refused on both paths when the
// flavour has no conditional orders. The dialog template is written only along with a page, so a
// caller must not use it after a null result.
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
        // The page takes its template from dialog, so the assignment above has to come first.
        return std::make_unique<CPlainPage>(dialog);
    case ePageQuery:
        dialog = form.queryPage;
        return std::make_unique<CJyFuturesQueryWnd>(m_flavour);
    case ePageTransfer:
        // The view starts with the first transfer template, but the page is given the whole set.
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

int CFuturesView::PageOfRoute(CCommand& command) const
{
    return command.m_route == kTradeRoute ? ePageTrade : 0;
}

int CFuturesView::JumpPage(CCommand& command) const
{
    // The two routes name their page; the value (the contract a ticket
    // jumps with) goes on to it unchanged.
    if (command.m_route == kConditionRoute)
        return ePageConditions;
    if (command.m_route == kTradeRoute)
        return ePageTrade;
    return CTreePageView::JumpPage(command);
}

bool CFuturesView::RunsInstead(int id, const std::string& text)
{
    // Either match is enough, so the settings are recognised by the menu id or by their text
    // alone. MakePage has no page for that id, which is why it has to be caught here.
    if (id != ePageSettings && text != kSettingsText)
        return false;
    RunSettings();
    return true;
}

void CFuturesView::RunSettings()
{
    // The menu keeps showing the page that stays.
    HighlightItem(GetCurrentPageId());
    // The dialog runs its own message loop, and the view may be destroyed before it returns. This
    // copy of the token outlives the view, so it can be tested without touching a member, and
    // nothing of the view may be used until it has been.
    const std::shared_ptr<const bool> alive = AliveToken();
    const INT_PTR answer = CViewDialogs::RunParameters(this, m_account, m_flavour);
    if (!*alive)
        return;
    // The setting is read back from the stored configuration only after OK. A cancelled dialog
    // leaves the value in use as it was.
    if (answer == IDOK)
        m_showHold = CTradeConfig::Load().showHold ? 1 : 0;
    // The log lists the settings requests just sent.
    if (GetCurrentPageId() == ePageLog && GetCurrentPage())
        GetCurrentPage()->StartUp();
}

BOOL CFuturesView::PreTranslateMessage(MSG* msg)
{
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
        // Keys outside the table arrive here with id 0. When the switch is not made, the message
        // goes on to the base, so the key keeps its ordinary effect.
        if (SwitchToItem(id, nullptr))
            return TRUE;
    }
    return CTreePageView::PreTranslateMessage(msg);
}

// Returns 1 for a command answered here and -1 for one it does not know. A flavour without parent
// commands skips the names below and uses the plain trade view's handling.
int CFuturesView::OnOwnParentCommand(CCommand* command)
{
    if (!m_flavour.view.parentCommands)
        return CTradeView::OnCommandEx(GetParent(), command);
    const std::string& name = command->m_name;
    if (name == kHoldsCommand) {
        // With the display of positions switched off the command still counts as answered, so the
        // caller gets 1 and no lines. The stop-loss command below follows the same rule.
        if (m_showHold)
            AppendHoldLines(command);
        return 1;
    }
    if (name == kStopLossCommand) {
        if (m_showHold)
            AppendStopLossLines(command);
        return 1;
    }
    return -1;
}

int CFuturesView::OnOwnPageCommand(CCommand* command)
{
    const std::string& name = command->m_name;
    // The tickets' contracts, kept from one page to the next.
    if ((name == CJyFuturesOrderTicket::kKeepContract || name == CJyFuturesOrderTicket::kKeptContract) &&
        !command->m_params.empty()) {
        // The first parameter is the key. Asking for a contract that was never kept creates an
        // empty entry, so the ticket gets an empty text. The front element exists because the
        // condition above rejects an empty list.
        std::string& kept = m_ticketContracts[command->m_params.front()];
        if (name == CJyFuturesOrderTicket::kKeepContract)
            kept = command->m_value.GetText();
        else
            command->m_value = CCmdVal(kept);
        return 1;
    }
    // Without page commands in the flavour these two are passed up to the parent, and its result
    // becomes the answer.
    if (!m_flavour.view.pageCommands && (name == kJumpMenuCommand || name == kUnlockCommand))
        return SendCommand(GetParent(), command);
    return -1;
}

} // namespace futures

// The session: the push listener, the chain of standing queries, the cache
// rebuild and the refresh notices.

namespace futures {

namespace {

const char* const kTitleCommand = "标题";
const char* const kClientNameKey = "client_name";

} // namespace

void CFuturesView::StartUp()
{
    // The stored settings hold from the start, not from the first time the
    // parameters dialog is confirmed.
    m_showHold = CTradeConfig::Load().showHold ? 1 : 0;
    CTreePageView::StartUp();
    // The cache must be in place before the chain starts, because RebuildFromChain passes m_cache
    // on when the answers are in.
    AttachCache();
    m_chain.Start();
}

void CFuturesView::Refresh()
{
    m_chain.Refresh();
}

// Creates a new request for the step and gives it the account; the caller receives the bare
// pointer. A step number outside the enum yields null. The cases must stay in line with
// RecordsOfStep, which tells what records the same step brings.
CTradeRequest* CFuturesView::MakeChainStep(int step)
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
    default: return nullptr;
    }
    request->m_account = m_account;
    return request;
}

unsigned CFuturesView::RecordsOfStep(int step) const
{
    using Place = tradecommon::CPushPlace;
    // Several enums share names such as eHolds. The case labels are step numbers of the chain,
    // while the returned values are the record kinds of CPushPlace, so the two must not be
    // swapped.
    switch (step) {
    case eContracts: return Place::eContracts;
    case eMoney: return Place::eFunds;
    case eOrders: return Place::eOrders;
    case eMatches: return Place::eDeals;
    case eHolds: return Place::eHolds;
    case eConditions: return Place::eConditions;
    case eStopLosses: return Place::eStopLosses;
    default: return Place::eNone;
    }
}

void CFuturesView::ChainStepFailed(int step)
{
    // A failed positions query stops the chain quietly, except where it is
    // the chain's last step.
    if (step != eHolds || step == ChainSteps(m_flavour) - 1)
        PostRelogin();
}

void CFuturesView::OnResponse(CRequest* request)
{
    CTreePageView::OnResponse(request);
    // Only trade requests belong to the chain. The cast gives null for other kinds, which the base
    // alone has then dealt with.
    if (auto* answer = dynamic_cast<CTradeRequest*>(request))
        m_chain.OnAnswer(*answer);
}

void CFuturesView::OnResponseEx(const int& kind, char* text, int length)
{
    m_chain.HearPush(m_cache, kind, text, length);
}

void CFuturesView::AttachCache()
{
    CHalvaneCache::CCacheList& list = CHalvaneCache::GetCacheList();
    m_cache = CHalvaneCache::GetCache(list, m_account, this, m_flavour);
    // Without a cache there is nowhere to put pushed records, so neither push request is sent.
    if (!m_cache)
        return;
    // The subscription is committed before the listener. Both are handed to CommitRequest and not
    // deleted here.
    auto* subscribe = new CPushInsertRequest(m_flavour.family);
    subscribe->m_account = m_account;
    CommitRequest(subscribe);
    auto* listener = new CQueryPushRequest(m_flavour.family);
    listener->m_account = m_account;
    CommitRequest(listener);
}

void CFuturesView::RefreshCache()
{
    // An empty push list makes this a rebuild from the chain's own answers alone.
    RebuildFromChain({});
}

void CFuturesView::RebuildFromChain(const std::vector<tradecommon::CSessionChain::TPush>& pushes)
{
    m_chain.Rebuild(m_cache, pushes, kAllChanges);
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
                // Values are assigned, not added, so the last row of a currency wins. A currency
                // without a row keeps 0 and shows as 0.00, and rows of other currencies are
                // ignored.
                amounts[i][0] = row.Available;
                amounts[i][1] = row.CloseProfit;
                amounts[i][2] = row.PositionProfit;
            }
    // One bracket per amount kind, not per currency: k is 0 for available funds, 1 for close
    // profit and 2 for position profit. With 20 USD available and nothing else, the first reads
    // "(美元20.00 港元0.00 欧元0.00)".
    char others[3][kBannerRoom];
    for (int k = 0; k < 3; ++k)
        std::snprintf(others[k], sizeof others[k], "(美元%.2f 港元%.2f 欧元%.2f)", amounts[eUsd][k], amounts[eHkd][k],
                      amounts[eEur][k]);
    std::string banner(kBannerRoom + client.size(), '\0');
    const int n = std::snprintf(banner.data(), banner.size(),
                                "%s,您好!    您的可用资金 %.2f %s      平仓盈亏 %.2f %s      持仓盈亏 %.2f %s",
                                client.c_str(), amounts[eBase][0], others[0], amounts[eBase][1], others[1],
                                amounts[eBase][2], others[2]);
    // snprintf returns the length it wanted, which may exceed the buffer. With an empty client
    // name the buffer is 512 bytes, so a wanted 600 is cut to the 511 really written, without the
    // terminator. An error gives an empty banner.
    banner.resize(n > 0 ? std::min(size_t(n), banner.size() - 1) : 0);
    return banner;
}

void CFuturesView::RefreshMoney()
{
    // Leaves the parent's title untouched while there is no cache, rather than showing zeros.
    if (!m_cache)
        return;
    std::vector<TMoneyRecord> money;
    m_cache->GetMoneyList(money);
    CCommand title(kTitleCommand, CCmdVal(FormatBanner(m_account.GetData(kClientNameKey), money)), "");
    SendCommand(GetParent(), &title);
}

void CFuturesView::OnNotify(int& flags)
{
    NotifyChanges(flags);
    // The second argument is a chain step, not a cache flag. It is the only step passed here, so
    // StepAnsweredAgain can ignore its parameter and reload the positions.
    m_chain.AskAgainIfUnsure(m_cache, eHolds);
}

void CFuturesView::StepAnsweredAgain(int)
{
    m_chain.ReloadHolds(m_cache, CHalvaneCache::eHolds);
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
        // Commodity "CL" with contract "2409" gives "CL09". A contract of two characters or fewer
        // is used whole, which also keeps substr within range.
        const std::string code = hold.CommodityNo + (contract.size() > 2 ? contract.substr(contract.size() - 2) : contract);
        // The parent gets code, direction, price with five decimals and volume, split by bars, for
        // example "CL09|B|75.50000|2". A line longer than 255 bytes is cut, and the buffer can be
        // reused because the list stores its own string.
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
    // These fields are already texts, so they are joined as they stand, with no rounding and no
    // length limit. The order is code, direction, stop price, profit price, volume.
    for (const TCondRecord& stop : stops)
        command->m_params.push_back(stop.Code + "|" + stop.Direct + "|" + stop.StopPrice + "|" + stop.ProfitPrice + "|" +
                                    stop.OrderVol);
}

} // namespace futures
