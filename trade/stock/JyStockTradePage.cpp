/*
 * Assembles a trade page from an order entry, a quote panel and two lists supplied by the derived
 * class, and passes commands between them. OnInitialUpdate creates the children first and then
 * hangs them in three nested splitter nodes. Afterwards OnCommandEx picks the receiver by command
 * name: stock changes go to the quote panel, prices and quotes to the entry, and refresh notices
 * to the derived class.
 */
#include "trade/stock/JyStockTradePage.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/stock/JyStockListPage.h"
#include "trade/stock/Mirrel.h"
#include "trade/common/ResourceScope.h"

namespace mirrel {

namespace {

const char* const kHoldingCommand = "双击持仓";
const char* const kShowStock = "切换股票";
const char* const kClearStock = "清除股票";
const char* const kPriceClickCommand = "点击价格";
const char* const kQuoteCommand = "个股行情";
const char* const kRefreshNotice = "刷新通知";
// The quote panel's look on the stock pages.
constexpr int kPanelType = 1;
// The pages' templates (dialog units).
constexpr UINT kBuyTemplate = 2010;
constexpr UINT kSellTemplate = 2011;
constexpr int kWidth = 258;
constexpr int kHeight = 142;

} // namespace

CJyStockTradePage::CJyStockTradePage(UINT templateId, int side)
    : CTradeView(templateId)
{
    // The side is fixed before the entry's window is created.
    m_entry.m_side = side;
}

void CJyStockTradePage::RegisterTemplates(HINSTANCE module)
{
    for (UINT id : {kBuyTemplate, kSellTemplate})
        CDialogTemplates::Register(module, CDialogTemplate(id, kWidth, kHeight, "宋体", 9, WS_CHILD));
}

void CJyStockTradePage::CreateList(CJyStockListPage& list, UINT templateId, bool embedded)
{
    if (embedded)
        list.m_embedded = 1;
    // The account and the embedded flag are set before Create, so they are in place for whatever
    // runs during creation.
    list.m_account = m_account;
    tradecommon::CResourceScope scope(CMirrel::kModuleName);
    if (list.Create(templateId, this))
        list.ShowWindow(SW_SHOW);
}

void CJyStockTradePage::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    {
        // The braces end this scope before CreateLists, since CreateList opens a scope of its own.
        tradecommon::CResourceScope scope(CMirrel::kModuleName);
        m_entry.m_account = m_account;
        if (m_entry.Create(CJyStockOrderWnd::IDD, this))
            m_entry.ShowWindow(SW_SHOW);
    }
    CreateLists();
    m_quote.SetType(kPanelType);
    m_quote.m_account = m_account;
    m_quote.Create(this);

    // The tree is built from the inside out: the lists are stacked, that stack stands beside the
    // quote panel, and the pair stands beside the entry. The nodes hold one another by address, so
    // they must be members that live as long as the page.
    m_listNode.Initial(kStackedLists);
    m_listNode.SetWidth(kListSeparator);
    m_listNode.SetScale(kListScale);
    m_listNode.SetItem(0, &FirstList());
    m_listNode.SetItem(1, &SecondList());
    m_quoteNode.Initial(kSideBySide);
    m_quoteNode.SetWidth(0);
    m_quoteNode.SetItem(0, &m_quote);
    m_quoteNode.SetItem(1, &m_listNode);
    m_root.Initial(kSideBySide);
    m_root.SetWidth(0);
    m_root.SetItem(0, &m_entry);
    m_root.SetItem(1, &m_quoteNode);
    SetSplit(&m_root);
}

void CJyStockTradePage::StartUp()
{
    FirstList().StartUp();
    SecondList().StartUp();
}

int CJyStockTradePage::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    const std::string& name = command->m_name;
    if (name == kHoldingCommand) {
        // A page that takes no holdings leaves the command to the base class.
        if (!TakesHolding())
            return CTradeView::OnCommandEx(sender, command);
        m_entry.OnCommandEx(this, command);
        return 1;
    }
    if (name == kShowStock || name == kClearStock) {
        // The page puts itself in place of the original sender on each forwarded command.
        m_quote.OnCommandEx(this, command);
        return 1;
    }
    if (name == kPriceClickCommand || name == kQuoteCommand) {
        m_entry.OnCommandEx(this, command);
        return 1;
    }
    if (name == kRefreshNotice) {
        // The flags travel as text, with 0 as the fallback value: "10" becomes 10, which the sell
        // page reads as 8 + 2 and so refreshes both lists.
        RouteRefresh(this, command, int(WholeOr(command->m_value.GetText(), 0)));
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

} // namespace mirrel
