/*
 * Keeps a set of windows, shows one view at a time and passes commands and keys on to them. A
 * command is answered here, goes to the entry its route matches, or has its first word read as an
 * order or as the name of a view to create. The view reached comes to the front and the former one
 * goes on a back stack that Esc unwinds. One current stock and one stock list are shared, and
 * commands replace them or pick them up on the way. m_current and the back stack point to entries
 * that m_entries owns.
 */
#include "app/QuoteMainView.h"

#include "app/RouteWord.h"
#include "engine/Block.h"
#include "engine/Command.h"
#include "engine/System.h"
#include "engine/XMLFile.h"
#include "platform/core/Rect.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/Dialog.h"

#include <algorithm>

namespace {

// The quote list: the first view, and the one Esc never leaves.
const char* const kQuoteList = "行情报价";
const char* const kChart = "分析";
const char* const kGlobal = "全局";

// Words of the routes and commands the area answers itself.
const char* const kSetStockSet = "设置品种集";
const char* const kGetStockSet = "获取品种集";
const char* const kSetStock = "设置品种";
const char* const kGetWindowPointer = "获取窗口指针";
const char* const kCurrentWindow = "当前窗口";
const char* const kAllWindows = "所有窗口";
const char* const kLook = "外观设置";
const char* const kTrade = "交易";
const char* const kOutside = "外部";
const char* const kDealDetail = "F1成交明细";
const char* const kHomePage = "首页";
const char* const kSpiritPick = "键盘精灵切换品种";
const char* const kHidden = "隐藏窗口";

// The start: the list's contents and where its category is kept.
const char* const kSetContents = "设置列表内容";
const char* const kDontChoose = "不选择";
const char* const kConfigFile = "Config.xml";
const char* const kCategorySection = "TabPropEx";
const char* const kCategoryKey = "当前分类";
const char* const kDefaultCategory = "自选";
// The set the area falls back to when no view filled one at start.
const char* const kFallbackBlock = "香港主板";

// The keys' commands.
const char* const kMultiCharts = "多股同列";
const char* const kStockPicker = "条件选股";
const char* const kWatchEdit = "自选设置";
const char* const kMinutes = "分时图";
const char* const kChoose = "选择";
const char* const kDefaultWatch = "自选.默认自选";
const char* const kShow = "显示";
// The indexes F3 and F4 open: market and code.
constexpr int kShanghaiMarket = 0;
const char* const kShanghaiIndex = "000001";
constexpr int kShenzhenMarket = 1;
const char* const kShenzhenIndex = "399001";

// GetKeyState sets the top bit of its signed result while the key is down, hence the test for a
// negative value.
bool KeyDown(int vk)
{
    return GetKeyState(vk) < 0;
}

// Packs the two values back into a key message's lParam: flags in the high word, repeat count in
// the low. Repeat 1 with flags 0x1D gives 0x001D0001.
LPARAM KeyData(UINT repeat, UINT flags)
{
    return LPARAM((flags << 16) | (repeat & 0xFFFF));
}

// A null window gives false, so callers need no null check of their own.
bool IsDialog(CWnd* window)
{
    return dynamic_cast<CDialog*>(window) != nullptr;
}

}

IMPLEMENT_DYNCREATE(CQuoteMainView, CQuoteView)

CQuoteMainView::CQuoteMainView() = default;

CQuoteMainView::~CQuoteMainView() = default;

// Only the first two words count: routes that differ from the third word on reach the same entry.
bool CQuoteMainView::RouteMatches(const std::string& route, const std::string& viewName)
{
    return RouteWordAt(route, 0) == RouteWordAt(viewName, 0) && RouteWordAt(route, 1) == RouteWordAt(viewName, 1);
}

const CQuoteMainView::TEntry* CQuoteMainView::FindEntry(const std::string& name) const
{
    for (const auto& entry : m_entries) {
        if (entry->name == name)
            return entry.get();
    }
    return nullptr;
}

// Entries are tried in the order they were added, so the first match wins.
CQuoteMainView::TEntry* CQuoteMainView::MatchEntry(const std::string& route) const
{
    for (const auto& entry : m_entries) {
        if (RouteMatches(route, entry->name))
            return entry.get();
    }
    return nullptr;
}

// Each entry has its own heap allocation, so the pointer returned here, and those in m_current and
// the back stack, stay valid while m_entries grows.
CQuoteMainView::TEntry* CQuoteMainView::AddEntry(const std::string& name, CWnd* window)
{
    auto entry = std::make_unique<TEntry>();
    entry->name = name;
    entry->window = window;
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

BOOL CQuoteMainView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CQuoteView::PreCreateWindow(cs))
        return FALSE;
    // Cleared after the base call, so that these bits go even if the base has set them.
    cs.style &= ~(WS_BORDER | WS_SYSMENU);
    return TRUE;
}

int CQuoteMainView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    SetUpStart();
    return 0;
}

// Opens the quote list by an ordinary command to the area itself. If the home page setting names
// the list, the one parameter is 不选择; otherwise there are three: the config path, the section and
// the saved category, or 自选 when none is saved.
void CQuoteMainView::SetUpStart()
{
    CCommand contents(kSetContents, CCmdVal(), kQuoteList);
    const std::string configPath = CSystem::GetConfigDir() + kConfigFile;
    {
        // The inner block ends the config object's life before the command carries the same path
        // to a view.
        CXMLFile config(configPath, 0);
        if (config.GetKeyValue("View", "HomePage", "ViewName", std::string()) == kQuoteList) {
            contents.m_params.push_back(kDontChoose);
        } else {
            contents.m_params.push_back(configPath);
            contents.m_params.push_back(kCategorySection);
            contents.m_params.push_back(config.GetKeyValue(kCategoryKey, kCategorySection, "Default",
                                                           std::string(kDefaultCategory)));
        }
    }
    SendToSelf(contents);

    // Checked only after the command, which may have filled the list on its way. The current stock
    // is replaced as well: by the block's first, or by an empty CStock if the block has none.
    if (m_stocks.empty()) {
        CBlock(kFallbackBlock).GetStockList(m_stocks, 0);
        m_stock = m_stocks.empty() ? CStock() : m_stocks.front();
    }
}

// Works both ways: what the command brings becomes the area's, and what it lacks is filled in from
// the area. An empty list counts as lacking.
void CQuoteMainView::ExchangeSecurity(CCommand* command)
{
    if (command->m_stock.IsAvailable())
        m_stock = command->m_stock;
    else
        command->m_stock = m_stock;
    if (command->m_stockList && !command->m_stockList->empty()) {
        // The command may already point at m_stocks from an earlier exchange; copying the list
        // onto itself would be pointless.
        if (command->m_stockList != &m_stocks)
            m_stocks = *command->m_stockList;
    } else {
        // The command gets the area's own list, not a copy, so a receiver that changes it changes
        // it for the whole area.
        command->m_stockList = &m_stocks;
    }
}

void CQuoteMainView::BringToFront(CWnd* window)
{
    CRect client;
    GetClientRect(&client);
    // Sized before it is shown, so the window does not appear at an old size first.
    window->MoveWindow(client.left, client.top, client.Width(), client.Height());
    window->ShowWindow(SW_SHOW);
    window->UpdateWindow();
    if (auto* pane = dynamic_cast<CQuoteView*>(window))
        pane->SetFocus();
    else
        window->SetFocus();
}

// Brings a view forward or shows a dialog. A command whose value reads 隐藏窗口 leaves its window as
// it is; as callers get here after the window has had the command, a value set in its answer
// counts too.
void CQuoteMainView::ShowStep(TEntry* entry, const CCommand* command)
{
    if (!entry || !entry->window || (command && command->m_value.GetText() == kHidden))
        return;
    // Only CQuoteView windows become current or go on the back stack. From list to chart leaves
    // the stack holding the list; a command back to the list then adds the chart, so the stack
    // follows the steps taken and may hold an entry twice.
    if (entry != m_current && dynamic_cast<CQuoteView*>(entry->window)) {
        if (m_current) {
            m_backStack.push_back(m_current);
            if (m_current->window)
                m_current->window->ShowWindow(SW_HIDE);
        }
        m_current = entry;
        BringToFront(entry->window);
    } else if (IsDialog(entry->window)) {
        entry->window->ShowWindow(SW_SHOW);
    }
}

// Returns to the view before, dropping the one left instead of stacking it. The name test is for a
// prefix, so an entry such as 行情报价.X stops Esc as well.
void CQuoteMainView::GoBack()
{
    if (!m_current || m_current->name.rfind(kQuoteList, 0) == 0 || m_backStack.empty())
        return;
    if (m_current->window)
        m_current->window->ShowWindow(SW_HIDE);
    m_current = m_backStack.back();
    m_backStack.pop_back();
    if (m_current->window)
        BringToFront(m_current->window);
}

// Frees dialogs whose window is gone and erases their entries. No pointer in m_current or the back
// stack is left dangling, since ShowStep puts only CQuoteView windows there.
void CQuoteMainView::DropClosedDialogs()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        CWnd* window = (*it)->window;
        if (IsDialog(window) && !window->GetSafeHwnd()) {
            delete window;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Tries in turn the 全局 orders, the pointer query, the entries already open and last the first word
// of the route. The order matters: an open view is reused before RouteByFirstWord can create one.
int CQuoteMainView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    DropClosedDialogs();
    if (command->m_route == kGlobal) {
        if (command->m_name == kSetStockSet) {
            if (command->m_stock.IsAvailable())
                m_stock = command->m_stock;
            // Unlike in ExchangeSecurity, an empty list is taken too and clears the area's.
            if (command->m_stockList && command->m_stockList != &m_stocks)
                m_stocks = *command->m_stockList;
        } else if (command->m_name == kGetStockSet) {
            command->m_stock = m_stock;
            command->m_stockList = &m_stocks;
        } else if (command->m_name == kSetStock) {
            if (command->m_stock.IsAvailable())
                m_stock = command->m_stock;
        }
        return SenderResult(sender);
    }
    // A query never creates a view: if no entry matches, m_value stays as it came.
    if (!command->m_route.empty() && command->m_name == kGetWindowPointer) {
        // The whole pointer: 64 bits, as readers take it.
        if (TEntry* entry = MatchEntry(command->m_route))
            command->m_value = CCmdVal(static_cast<INT64>(reinterpret_cast<intptr_t>(entry->window)));
        return SenderResult(sender);
    }
    if (TEntry* entry = MatchEntry(command->m_route)) {
        ExchangeSecurity(command);
        const int result = SendCommand(entry->window, command);
        ShowStep(entry, command);
        return result;
    }
    return RouteByFirstWord(sender, command);
}

// Cuts the first word off the command's own route, so a window that gets the command sees only the
// rest. Words with no meaning of their own here are taken as the name of a view to create.
int CQuoteMainView::RouteByFirstWord(void* sender, CCommand* command)
{
    const std::string word = CutFirstRouteWord(command->m_route);
    if (word.empty())
        return 0;
    if (word == kCurrentWindow) {
        // The window's answer is dropped: the sender gets 0 whether or not a view was in front.
        if (m_current)
            SendCommand(m_current->window, command);
        return 0;
    }
    if (word == kAllWindows) {
        // A window may answer by adding entries: walk by index.
        for (size_t i = 0; i < m_entries.size(); ++i)
            SendCommand(m_entries[i]->window, command);
        return 0;
    }
    if (word == kLook) {
        if (m_current) {
            // The view in front is asked first, by a fresh command with an empty route. Only if it
            // answers 0, or there is none, does the area create its own window for this.
            CCommand look(kLook, CCmdVal(), std::string());
            if (SendCommand(m_current->window, &look))
                return 0;
        }
        CWnd* window = CViewFactory::CreateSubView(kLook, this, nullptr, 0);
        if (!window)
            return 0;
        ShowStep(AddEntry(kLook, window), nullptr);
        return SenderResult(sender);
    }
    if (word == kTrade || word == kOutside) {
        // The word is put back before the base class routes the command on: with A.B left over, 交易
        // makes the route 交易.A.B again.
        command->m_route = command->m_route.empty() ? word : word + "." + command->m_route;
        return CQuoteView::OnCommandEx(sender, command);
    }
    if (word == kDealDetail) {
        if (m_current && m_current->window)
            m_current->window->SendMessage(WM_KEYDOWN, VK_F1, 0);
        return 1;
    }
    if (word == kHomePage)
        return 1;
    // The quote list takes the pick itself when in front under exactly that name. From any other
    // view the command starts over with 分析 as its route, keeping its name and stock.
    if (word == kSpiritPick) {
        if (m_current && m_current->name == kQuoteList) {
            command->m_name = kSpiritPick;
            return SendCommand(m_current->window, command);
        }
        command->m_route = kChart;
        return SendToSelf(*command);
    }
    // Done before creation, so the new view already finds the area's stock and list in a command
    // that named none.
    ExchangeSecurity(command);
    CWnd* window = CViewFactory::CreateSubView(word, this, command, 0);
    if (!window)
        return 0;
    ShowStep(AddEntry(word, window), command);
    return SenderResult(sender);
}

void CQuoteMainView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // A case that returns keeps the key; one that breaks, such as M without Alt, lets it go on to
    // the front window below.
    CWnd* front = GetCurrentWindow();
    switch (key) {
    case VK_ESCAPE: {
        auto* pane = dynamic_cast<CQuoteView*>(front);
        if (pane && !pane->IsKeyDownProced())
            break;   // the pane has its say first; what it leaves climbs back
        GoBack();
        return;
    }
    case 'M':
        if (KeyDown(VK_MENU)) {
            CCommand multi(kSetStock, CCmdVal(), kMultiCharts);
            SendToSelf(multi);
            return;
        }
        break;
    case 'T':
        if (KeyDown(VK_CONTROL)) {
            CCommand picker(std::string(), CCmdVal(), kStockPicker);
            SendToSelf(picker);
            return;
        }
        break;
    case 'X':
        if (KeyDown(VK_MENU)) {
            CViewFactory::CreateSubView(kWatchEdit, this, nullptr, 0);
            return;
        }
        break;
    case VK_F3:
    case VK_F4: {
        CCommand chart(kMinutes, CCmdVal(), kChart);
        // The index travels as the command's stock, so ExchangeSecurity also makes it the area's
        // current stock once it counts as available.
        chart.m_stock = key == VK_F3 ? CStock(kShanghaiMarket, kShanghaiIndex) : CStock(kShenzhenMarket, kShenzhenIndex);
        SendToSelf(chart);
        return;
    }
    case VK_F6: {
        CCommand watch(kChoose, CCmdVal(kDefaultWatch), kQuoteList);
        SendToSelf(watch);
        return;
    }
    // Swallowed: the front window does not see this key.
    case VK_F7:
        return;
    case VK_F12: {
        CCommand trade(kShow, CCmdVal(), kTrade);
        // Sent to the parent, because the trade area is not one of this area's entries.
        SendCommand(GetParent(), &trade);
        return;
    }
    default:
        break;
    }
    if (front)
        front->SendMessage(WM_KEYDOWN, key, KeyData(repeat, flags));
}

void CQuoteMainView::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (CWnd* front = GetCurrentWindow())
        front->SendMessage(WM_KEYUP, key, KeyData(repeat, flags));
}

BOOL CQuoteMainView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    CWnd* front = GetCurrentWindow();
    if (!front)
        return CQuoteView::OnMouseWheel(flags, delta, point);
    // The wheel message goes on with its original parameters, taken from the message being
    // handled, so nothing is lost in repacking flags, delta and point.
    const MSG* message = GetCurrentMessage();
    return BOOL(front->SendMessage(WM_MOUSEWHEEL, message->wParam, message->lParam));
}

void CQuoteMainView::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    // Hidden views are resized too and so fit when they come back; dialogs keep their own size and
    // place.
    for (const auto& entry : m_entries) {
        if (entry->window && entry->window->GetSafeHwnd() && !IsDialog(entry->window))
            entry->window->MoveWindow(0, 0, cx, cy);
    }
}

void CQuoteMainView::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    // Only the front window follows the area; those on the back stack stay hidden.
    if (CWnd* front = GetCurrentWindow())
        front->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CQuoteMainView::OnPaint()
{
    // The sub-views cover the area.
    ValidateRect(nullptr);
}

void CQuoteMainView::OnDestroy()
{
    // The dialogs are destroyed and deleted here, before their entries go; other windows are only
    // dropped from the list.
    for (const auto& entry : m_entries) {
        if (!IsDialog(entry->window))
            continue;
        if (entry->window->GetSafeHwnd())
            entry->window->DestroyWindow();
        delete entry->window;
        entry->window = nullptr;
    }
    // The raw pointers are cleared before the entries they point to are freed.
    m_current = nullptr;
    m_backStack.clear();
    m_entries.clear();
    CQuoteView::OnDestroy();
}
