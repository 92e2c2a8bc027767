#include "outside/lumeth/QuoteListView.h"

#include "engine/AlterRequest.h"
#include "engine/Block.h"
#include "engine/BlockStore.h"
#include "engine/Command.h"
#include "engine/Market.h"
#include "engine/NowFieldRequest.h"
#include "engine/StockNowRequestEx.h"
#include "engine/Style.h"
#include "outside/ostrand/TipsWnd.h"
#include "platform/core/Rect.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/DC.h"
#include "platform/qt/Pen.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kSetContents = "设置列表内容";
const char* const kChoose = "选择";
// The stock picker's 选择: the one that lends the list its securities. The
// quote area hands every command its current set, so a list that comes
// with any other 选择 is only what the list showed last.
const char* const kPickedCategory = "条件选股";
const char* const kSpiritPick = "键盘精灵切换品种";
const char* const kSetStock = "设置品种";
const char* const kDontChoose = "不选择";
const char* const kGlobalRoute = "全局";
const char* const kSetStockSet = "设置品种集";
const char* const kClickTopic = "单击品种";
const char* const kChartRoute = "分析";
const char* const kChartCommand = "分时图";
// Published by Engine whenever a market's securities arrive or change.
const char* const kMarketInitTopic = "市场初始化";
// Published when the watch lists change.
const char* const kWatchListTopic = "自选更改";
// A watch list named with its parent: "自选.默认自选".
const char* const kWatchPrefix = "自选.";
// 设置列表内容's parameters: the settings file, its section, the category.
constexpr size_t kCategoryParam = 2;

const char* const kDefaultGroup = "默认";
const char* const kSelectedItem = "选中";
const char* const kListGroup = "报价牌列表";
const char* const kRowLineItem = "横线";
const char* const kHeadGroup = "列表基类";
const char* const kHeadTextItem = "标题文本";
const char* const kHeadLineItem = "表头线";

// Rows one notch of the wheel moves.
constexpr int kWheelRows = 3;
constexpr int kWheelNotch = 120;
// The timer that asks for a ranking again.
constexpr UINT_PTR kRankTimer = 5101;
// The marks of a ranked column's heading: highest first, lowest first.
const char* const kDescendingMark = "▼";
const char* const kAscendingMark = "▲";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The securities of a category; false when it names nothing known.
bool CategoryStocks(const std::string& category, std::vector<CStock>& stocks)
{
    stocks.clear();
    if (category.empty())
        return false;
    if (category == CBlockStore::kWatchBlock) {
        CBlock(CBlockStore::kWatchBlock).GetStockList(stocks, 1);
        return true;
    }
    if (StartsWith(category, kWatchPrefix)) {
        CBlock list = CBlock::WatchList(category.substr(strlen(kWatchPrefix)));
        if (!list.IsAvailable())
            return false;
        list.GetStockList(stocks, 1);
        return true;
    }
    std::vector<CMarket> markets;
    CMarket::GetMarketList(markets);
    for (const CMarket& market : markets) {
        if (market.GetName() == category) {
            market.GetStockList(stocks);
            return true;
        }
    }
    // Any other block of the tree by its name.
    CBlock block(category);
    if (block.IsAvailable()) {
        block.GetStockList(stocks, 1);
        return true;
    }
    return false;
}

}

IMPLEMENT_DYNCREATE(CQuoteListView, CQuoteView)

int CQuoteListView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    if (command->m_name == kSetContents) {
        std::string category;
        if (command->m_params.size() > kCategoryParam)
            category = command->m_params[kCategoryParam];
        else if (command->m_value.GetText() != kDontChoose)
            category = command->m_value.GetText();
        SetCategory(category);
        return 1;
    }
    if (command->m_name == kChoose) {
        const std::string category = command->m_value.GetText();
        if (category == kPickedCategory && command->m_stockList && !command->m_stockList->empty())
            SetList(category, *command->m_stockList);
        else
            SetCategory(category);
        return 1;
    }
    if (command->m_name == kSpiritPick || command->m_name == kSetStock) {
        if (command->m_stock.IsAvailable())
            SelectStock(command->m_stock);
        return 1;
    }
    if (command->m_route.empty())
        return 0;
    return CQuoteView::OnCommandEx(sender, command);
}

void CQuoteListView::SetCategory(const std::string& category)
{
    STKFIELD_TYPE field = 0;
    std::string rest;
    if (CQuoteRanking::Parse(category, field, rest)) {
        m_ranking.Set(field, true);
        m_wanted = rest;
    } else {
        m_ranking.Clear();
        m_wanted = category;
    }
    Fill();
    m_top = 0;
    m_selected = m_stocks.empty() ? -1 : 0;
    PublishSet();
    Resubscribe();
    AskRanking();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CQuoteListView::SetList(const std::string& name, const std::vector<CStock>& stocks)
{
    m_listName = name;
    m_list = stocks;
    SetCategory(name);
}

void CQuoteListView::Fill()
{
    m_category = m_wanted;
    if (!m_listName.empty() && m_wanted == m_listName) {
        m_stocks.clear();
        for (const CStock& stock : m_list)
            if (stock.IsAvailable())
                m_stocks.push_back(stock);
        return;
    }
    if (CategoryStocks(m_wanted, m_stocks))
        return;
    // The first market that has securities.
    std::vector<CMarket> markets;
    CMarket::GetMarketList(markets);
    for (const CMarket& market : markets) {
        market.GetStockList(m_stocks);
        if (!m_stocks.empty()) {
            m_category = market.GetName();
            return;
        }
    }
}

void CQuoteListView::Refill()
{
    const std::vector<CStock> before = m_stocks;
    const int selected = m_selected;
    Fill();
    // The ranking keeps its values: the list takes its ranked order now,
    // and the new answers move what changed.
    if (m_ranking.IsOn())
        m_stocks = m_ranking.Order(m_stocks);
    AskRanking();
    if (m_stocks == before)
        return;
    m_selected = -1;
    if (selected >= 0 && selected < int(before.size())) {
        auto it = std::find(m_stocks.begin(), m_stocks.end(), before[size_t(selected)]);
        if (it != m_stocks.end())
            m_selected = int(it - m_stocks.begin());
        else if (!m_stocks.empty())
            m_selected = std::min(selected, int(m_stocks.size()) - 1);
    } else if (!m_stocks.empty()) {
        m_selected = 0;
    }
    // Back into range, then to the selection if it left the view.
    const int top = m_top;
    m_top = -1;
    ScrollTo(top);
    if (m_selected >= 0)
        Select(m_selected);
    PublishSet();
    Resubscribe();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CQuoteListView::PublishSet()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CCommand set(kSetStockSet, CCmdVal(), kGlobalRoute);
    set.m_stockList = &m_stocks;
    if (m_selected >= 0)
        set.m_stock = m_stocks[size_t(m_selected)];
    CCommand::SendTo(parent, this, &set);
}

void CQuoteListView::PublishSelection()
{
    // The quote area's current security is the one selected here: what
    // 自选设置 and 条件选股 act on.
    CWnd* parent = GetParent();
    if (!parent || m_selected < 0)
        return;
    CCommand set(kSetStock, CCmdVal(), kGlobalRoute);
    set.m_stock = m_stocks[size_t(m_selected)];
    CCommand::SendTo(parent, this, &set);
}

void CQuoteListView::SelectStock(const CStock& stock)
{
    auto it = std::find(m_stocks.begin(), m_stocks.end(), stock);
    if (it == m_stocks.end()) {
        SetCategory(stock.GetMarket().GetName());
        it = std::find(m_stocks.begin(), m_stocks.end(), stock);
        if (it == m_stocks.end())
            return;
    }
    Select(int(it - m_stocks.begin()));
}

int CQuoteListView::RowHeight() const
{
    return std::max(1, m_columns.RowHeight());
}

int CQuoteListView::GetVisibleRows() const
{
    if (!GetSafeHwnd())
        return 0;
    CRect client;
    GetClientRect(&client);
    return std::max(0, client.Height() / RowHeight() - 1);
}

int CQuoteListView::RowAt(CPoint point) const
{
    const int row = point.y / RowHeight() - 1;
    if (point.y < 0 || row < 0)
        return -1;
    const int index = m_top + row;
    return index < int(m_stocks.size()) && row < GetVisibleRows() ? index : -1;
}

void CQuoteListView::ScrollTo(int top)
{
    const int rows = GetVisibleRows();
    top = std::min(top, int(m_stocks.size()) - rows);
    top = std::max(top, 0);
    if (top == m_top)
        return;
    m_top = top;
    Resubscribe();
    Invalidate(FALSE);
}

void CQuoteListView::Select(int row)
{
    if (m_stocks.empty())
        return;
    row = std::clamp(row, 0, int(m_stocks.size()) - 1);
    m_selected = row;
    PublishSelection();
    const int rows = std::max(1, GetVisibleRows());
    if (row < m_top)
        ScrollTo(row);
    else if (row >= m_top + rows)
        ScrollTo(row - rows + 1);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CQuoteListView::OpenChart(int row)
{
    if (row < 0 || row >= int(m_stocks.size()))
        return;
    CCommand open(kChartCommand, CCmdVal(), kChartRoute);
    open.m_stock = m_stocks[size_t(row)];
    CCommand::SendTo(GetParent(), this, &open);
}

void CQuoteListView::Resubscribe()
{
    if (!GetSafeHwnd() || !IsWindowVisible()) {
        CancelLive();
        return;
    }
    const int end = std::min(int(m_stocks.size()), m_top + GetVisibleRows());
    std::vector<CStock> rows(m_stocks.begin() + std::min(m_top, end), m_stocks.begin() + end);
    if (m_requestId && rows == m_live)
        return;
    CancelLive();
    if (rows.empty())
        return;
    auto* request = new QuoteRequest::CStockNowRequestEx;
    request->m_stocks = rows;
    m_live = std::move(rows);
    m_requestId = CommitRequest(request);
}

void CQuoteListView::CancelLive()
{
    if (m_requestId)
        CancelRequest(m_requestId);
    m_requestId = 0;
    m_live.clear();
}

void CQuoteListView::RequestData()
{
    CancelLive();
    Resubscribe();
}

void CQuoteListView::RankBy(STKFIELD_TYPE field, bool descending)
{
    if (field && CQuoteRanking::CanRank(field))
        m_ranking.Set(field, descending);
    else
        m_ranking.Clear();
    if (m_ranking.IsOn())
        AskRanking();
    else
        Unrank();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CQuoteListView::AskRanking()
{
    CancelRanking();
    if (!m_ranking.IsOn() || m_stocks.empty())
        return;
    const std::vector<QuoteRequest::CNowFieldRequest*> requests = m_ranking.NewRequests(m_stocks);
    // An answer may come inside its commit: every id is known before.
    for (QuoteRequest::CNowFieldRequest* request : requests)
        m_rankIds.push_back(request->GetID());
    for (QuoteRequest::CNowFieldRequest* request : requests)
        CommitRequest(request);
}

void CQuoteListView::CancelRanking()
{
    for (int id : m_rankIds)
        CancelRequest(id);
    m_rankIds.clear();
}

void CQuoteListView::ApplyRanking()
{
    const CStock selected = m_selected >= 0 ? m_stocks[size_t(m_selected)] : CStock();
    std::vector<CStock> ordered = m_ranking.Order(m_stocks);
    if (ordered == m_stocks)
        return;
    m_stocks = std::move(ordered);
    auto it = std::find(m_stocks.begin(), m_stocks.end(), selected);
    m_selected = it == m_stocks.end() ? (m_stocks.empty() ? -1 : 0) : int(it - m_stocks.begin());
    PublishSet();
    Resubscribe();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CQuoteListView::Unrank()
{
    CancelRanking();
    const std::vector<CStock> before = m_stocks;
    const CStock selected = m_selected >= 0 ? m_stocks[size_t(m_selected)] : CStock();
    Fill();
    if (m_stocks == before)
        return;
    auto it = std::find(m_stocks.begin(), m_stocks.end(), selected);
    m_selected = it == m_stocks.end() ? (m_stocks.empty() ? -1 : 0) : int(it - m_stocks.begin());
    PublishSet();
    Resubscribe();
}

void CQuoteListView::ClickHeading(int x)
{
    const int column = m_columns.ColumnAt(x);
    if (column < 0)
        return;
    const STKFIELD_TYPE field = m_columns.Fields()[size_t(column)];
    // Highest first, then lowest first, then the category's own order.
    if (!CQuoteRanking::CanRank(field) || (m_ranking.GetField() == field && !m_ranking.IsDescending()))
        RankBy(0, true);
    else
        RankBy(field, m_ranking.GetField() != field);
}

void CQuoteListView::OnTimer(UINT_PTR id)
{
    if (id != kRankTimer) {
        CQuoteView::OnTimer(id);
        return;
    }
    if (IsWindowVisible() && m_rankIds.empty())
        AskRanking();
}

void CQuoteListView::OnReply(CRequest* request)
{
    if (auto* notice = dynamic_cast<CAlterRequest*>(request)) {
        if (notice->m_name == kMarketInitTopic
            || (notice->m_name == kWatchListTopic && StartsWith(m_wanted, CBlockStore::kWatchBlock)))
            Refill();
        return;
    }
    if (!request)
        return;
    const auto rank = std::find(m_rankIds.begin(), m_rankIds.end(), request->GetID());
    if (rank != m_rankIds.end()) {
        m_rankIds.erase(rank);
        auto* answer = dynamic_cast<QuoteRequest::CNowFieldRequest*>(request);
        if (answer && m_ranking.Take(*answer))
            ApplyRanking();
        return;
    }
    if (request->GetID() == m_requestId && GetSafeHwnd())
        Invalidate(FALSE);
}

int CQuoteListView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    m_columns.Fit({});
    // The markets may arrive after the list was made (a folder's first
    // start) or change later (a new trade date).
    CommitRequest(new CAlterRequest(kMarketInitTopic));
    // A watch list on screen follows its edits.
    CommitRequest(new CAlterRequest(kWatchListTopic));
    return 0;
}

void CQuoteListView::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    ScrollTo(m_top);
    Resubscribe();
}

void CQuoteListView::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    if (show) {
        Resubscribe();
        SetTimer(kRankTimer, kRankRefreshMs);
    } else {
        KillTimer(kRankTimer);
        // The live request only: the list keeps following the markets.
        CancelLive();
        CTipsWnd::GetInstance()->HideTips();
    }
}

void CQuoteListView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const int rows = std::max(1, GetVisibleRows());
    switch (key) {
    case VK_UP: Select(m_selected - 1); return;
    case VK_DOWN: Select(m_selected + 1); return;
    case VK_PRIOR: Select(m_selected - rows); return;
    case VK_NEXT: Select(m_selected + rows); return;
    case VK_HOME: Select(0); return;
    case VK_END: Select(int(m_stocks.size()) - 1); return;
    case VK_RETURN: OpenChart(m_selected); return;
    default: break;
    }
    CQuoteView::OnKeyDown(key, repeat, flags);
}

void CQuoteListView::OnLButtonDown(UINT flags, CPoint point)
{
    CQuoteView::OnLButtonDown(flags, point);
    if (point.y >= 0 && point.y < RowHeight()) {
        ClickHeading(point.x);
        return;
    }
    const int row = RowAt(point);
    if (row < 0)
        return;
    Select(row);
    CStock stock = m_stocks[size_t(row)];
    CAlterRequest::Notify(kClickTopic, &stock);
}

void CQuoteListView::OnLButtonDblClk(UINT flags, CPoint point)
{
    const int row = RowAt(point);
    if (row >= 0)
        OpenChart(row);
}

BOOL CQuoteListView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    const int notches = delta / kWheelNotch;
    ScrollTo(m_top - notches * kWheelRows);
    return TRUE;
}

void CQuoteListView::OnMouseMove(UINT flags, CPoint point)
{
    CQuoteView::OnMouseMove(flags, point);
    if (point.x != m_mouse.x || point.y != m_mouse.y) {
        m_mouse = point;
        if (RowAt(point) != m_tipRow)
            CTipsWnd::GetInstance()->HideTips();
        SetTipsTimer();
    }
}

void CQuoteListView::OnTipsTimer()
{
    m_tipRow = RowAt(m_mouse);
    if (m_tipRow < 0 || m_mouse.x >= m_columns.Left(2))
        return;
    const CStock& stock = m_stocks[size_t(m_tipRow)];
    CPoint at(m_mouse.x + CQuoteColumns::Padding() * 2, m_mouse.y + RowHeight());
    ClientToScreen(&at);
    CTipsWnd::GetInstance()->ShowTips(stock.GetCode() + " " + stock.GetName(), at);
}

void CQuoteListView::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    DrawList(dc, client);
}

void CQuoteListView::DrawList(CDC& dc, const RECT& area)
{
    const CRect whole(area);
    if (m_columns.RowHeight() == 0)
        m_columns.Fit({});   // a list drawn before it has a window
    const int before = m_columns.RowHeight();
    const int end = std::min(int(m_stocks.size()), m_top + std::max(0, whole.Height() / RowHeight() - 1));
    m_columns.Fit(std::vector<CStock>(m_stocks.begin() + std::min(m_top, end), m_stocks.begin() + end));
    if (m_columns.RowHeight() != before)
        Resubscribe();   // a new font: other rows fit
    const int height = RowHeight();
    const int padding = CQuoteColumns::Padding();
    const std::vector<STKFIELD_TYPE>& columns = m_columns.Fields();
    dc.SetBkMode(TRANSPARENT);

    // The heading; a ranked column carries its direction.
    dc.SetTextColor(CStyle::GetColor(kHeadGroup, kHeadTextItem));
    int x = whole.left;
    for (size_t c = 0; c < columns.size(); ++c) {
        const int width = m_columns.Width(c);
        CRect cell(x + padding, whole.top, x + width - padding, whole.top + height);
        std::string name = CStock::GetFieldName(columns[c]);
        if (m_ranking.IsOn() && m_ranking.GetField() == columns[c])
            name = (m_ranking.IsDescending() ? kDescendingMark : kAscendingMark) + name;
        dc.DrawText(name, &cell, (CQuoteColumns::IsText(c) ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
        x += width;
    }
    CPen headPen(PS_SOLID, 1, CStyle::GetColor(kHeadGroup, kHeadLineItem));
    CPen* oldPen = dc.SelectObject(&headPen);
    dc.MoveTo(whole.left, whole.top + height - 1);
    dc.LineTo(whole.right, whole.top + height - 1);

    CPen rowPen(PS_SOLID, 1, CStyle::GetColor(kListGroup, kRowLineItem));
    CPen selectedPen(PS_SOLID, 1, CStyle::GetColor(kDefaultGroup, kSelectedItem));
    const int rows = std::max(0, whole.Height() / height - 1);
    COLORREF colour = 0;
    for (int r = 0; r < rows && m_top + r < int(m_stocks.size()); ++r) {
        const CStock& stock = m_stocks[size_t(m_top + r)];
        const int top = whole.top + (r + 1) * height;
        x = whole.left;
        for (size_t c = 0; c < columns.size(); ++c) {
            const int width = m_columns.Width(c);
            const std::string text = CQuoteColumns::CellText(stock, columns[c], &colour);
            dc.SetTextColor(colour);
            CRect cell(x + padding, top, x + width - padding, top + height);
            dc.DrawText(text, &cell,
                        (CQuoteColumns::IsText(c) ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            x += width;
        }
        dc.SelectObject(&rowPen);
        dc.MoveTo(whole.left, top + height - 1);
        dc.LineTo(whole.right, top + height - 1);
        if (m_top + r == m_selected) {
            dc.SelectObject(&selectedPen);
            dc.MoveTo(whole.left, top);
            dc.LineTo(x - 1, top);
            dc.LineTo(x - 1, top + height - 1);
            dc.LineTo(whole.left, top + height - 1);
            dc.LineTo(whole.left, top);
        }
    }
    dc.SelectObject(oldPen);
}
