/*
 * Shows the securities of one category as a table that is ranked by a column, scrolled both ways
 * and kept live. Commands and heading clicks settle what is wanted, Fill turns that into m_stocks,
 * and m_top and m_selected are indexes into it, so whatever replaces m_stocks has to set them
 * right and then call PublishSet and Resubscribe. Resubscribe keeps one live request for the rows
 * in view and a copy of their cells, against which OnReply's answers are compared to redraw what
 * differs. Ranking answers also come through OnReply and reorder m_stocks.
 */
#include "outside/lumeth/QuoteListView.h"

#include "engine/AlterRequest.h"
#include "engine/Block.h"
#include "engine/BlockStore.h"
#include "engine/Command.h"
#include "engine/Market.h"
#include "engine/MarketImpl.h"
#include "engine/NowFieldRequest.h"
#include "engine/StockNowRequestEx.h"
#include "engine/Style.h"
#include "outside/ostrand/TipsWnd.h"
#include "platform/core/Rect.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/DC.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/Pen.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const char* const kSetContents = "设置列表内容";
const char* const kChoose = "选择";
// The stock picker's 选择: the one that lends the list its securities. The
// quote area hands every command its current set, so a list that comes
// with any other 选择 is only what the list showed last.
const char* const kPickedCategory = "条件选股";
const char* const kSpiritPick = "键盘精灵切换品种";
const char* const kSetStock = "设置品种";
// As the value of 设置列表内容 this stands for no category, which Fill answers with a market.
const char* const kDontChoose = "不选择";
const char* const kGlobalRoute = "全局";
const char* const kSetStockSet = "设置品种集";
const char* const kClickTopic = "单击品种";
const char* const kChartRoute = "分析";
const char* const kChartCommand = "分时图";
// A watch list named with its parent: "自选.默认自选".
const char* const kWatchPrefix = "自选.";
// 设置列表内容's parameters: the settings file, its section, the category.
constexpr size_t kCategoryParam = 2;

const char* const kDefaultGroup = "默认";
const char* const kSelectedItem = "选中";
const char* const kBackgroundItem = "背景";
const char* const kTextItem = "文本";
const char* const kListGroup = "报价牌列表";
const char* const kRowLineItem = "横线";
const char* const kHeadGroup = "列表基类";
const char* const kHeadTextItem = "标题文本";
const char* const kHeadLineItem = "表头线";
const char* const kBarGroup = "滚动条";
const char* const kBarThumbItem = "普通颜色";
const char* const kBarDraggedItem = "选中颜色";
const char* const kBarTrackItem = "背景颜色";

// Rows one notch of the wheel moves (columns, with Shift).
constexpr int kWheelRows = 3;
constexpr int kWheelColumns = 1;
// The sideways bar under the rows, and its thumb's least width, before DPI
// scaling: enough to be seen and caught.
constexpr int kBarHeight = 10;
constexpr int kLeastThumb = 24;
// The wheel delta Windows reports for one notch.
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

// The thumb of the sideways bar: as wide as the share of the scrolled
// columns in view, placed by the share hidden on the left; empty while
// nothing is hidden.
CRect ThumbIn(const CRect& bar, const CQuoteColumns& columns)
{
    const int most = columns.MaxOffset();
    // Also keeps the division by `most` below from meeting zero.
    if (bar.IsRectEmpty() || most <= 0)
        return CRect();
    const int scrolled = std::max(1, columns.TotalWidth() - columns.FixedWidth());
    // With a bar 200 wide over 400 pixels of scrolled columns the thumb is 200 * 200 / 400 = 100
    // wide. The least width keeps it usable over many columns, and the bar's own width caps it.
    const int width = std::min(bar.Width(), std::max(CStyle::_DpiAdj(kLeastThumb), bar.Width() * bar.Width() / scrolled));
    // The thumb travels over what it leaves free of the bar: 100 wide in a bar of 200, with half
    // of the most hidden, it starts 50 from the left. DragThumb does the reverse.
    const int left = bar.left + (bar.Width() - width) * std::min(columns.Offset(), most) / most;
    return CRect(left, bar.top, left + width, bar.bottom);
}

// The securities of a category; false when it names nothing known.
bool CategoryStocks(const std::string& category, std::vector<CStock>& stocks)
{
    // Cleared first, so a false return leaves the list empty. True may come with an empty list
    // too: a known category without securities is not replaced by another.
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
    // Markets are tried before blocks, so a market wins over a block of the same name.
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
    // The category parameter wins when it is there, even if empty; the command's value counts only
    // without it.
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
        // Without securities in the command, the name alone goes to SetCategory, and Fill then
        // takes the list last lent under it, if there is one.
        if (category == kPickedCategory && command->m_stockList && !command->m_stockList->empty())
            SetList(category, *command->m_stockList);
        else
            SetCategory(category);
        return 1;
    }
    if (command->m_name == kSpiritPick || command->m_name == kSetStock) {
        // A command without a usable security still counts as handled and changes nothing.
        if (command->m_stock.IsAvailable())
            SelectStock(command->m_stock);
        return 1;
    }
    // Without a route the command ends here as not handled; the base class sees only routed ones.
    if (command->m_route.empty())
        return 0;
    return CQuoteView::OnCommandEx(sender, command);
}

// Starts a category afresh: first row at the top and selected. The steps depend on their order,
// since the selection, the published set, the rows in view and the ranking requests are all taken
// from the list Fill has just made.
void CQuoteListView::SetCategory(const std::string& category)
{
    STKFIELD_TYPE field = 0;
    std::string rest;
    // A category may carry a ranking: Parse splits it into the field and the category proper. One
    // without a ranking ends the ranking that was on.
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
    // Called with the ranking off as well, because it first cancels the requests made for the
    // previous list.
    AskRanking();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CQuoteListView::SetList(const std::string& name, const std::vector<CStock>& stocks)
{
    // The name and the securities stay after this call, so that Fill can make the same list again
    // whenever that name is wanted.
    m_listName = name;
    m_list = stocks;
    SetCategory(name);
}

void CQuoteListView::Fill()
{
    // m_wanted keeps what was asked for and m_category what is shown. They part when the wanted
    // category is not known and a market stands in; a later Refill tries m_wanted again and so
    // finds a category that has turned up since.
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

// Makes the list again after its source changed, but keeps the reader's place: the selection
// follows its security, and the scroll position stays where the new length allows. SetCategory, by
// contrast, goes back to the first row.
void CQuoteListView::Refill()
{
    const std::vector<CStock> before = m_stocks;
    const int selected = m_selected;
    Fill();
    // The ranking keeps its values: the list takes its ranked order now,
    // and the new answers move what changed.
    if (m_ranking.IsOn())
        m_stocks = m_ranking.Order(m_stocks);
    // Placed before the comparison, so that a ranked list gets fresh values even when its
    // securities are the same.
    AskRanking();
    if (m_stocks == before)
        return;
    m_selected = -1;
    if (selected >= 0 && selected < int(before.size())) {
        auto it = std::find(m_stocks.begin(), m_stocks.end(), before[size_t(selected)]);
        // When the selected security is gone, the selection stays at its row number, or at the
        // last row of a shorter list: row 5 in a list now of 3 becomes row 2.
        if (it != m_stocks.end())
            m_selected = int(it - m_stocks.begin());
        else if (!m_stocks.empty())
            m_selected = std::min(selected, int(m_stocks.size()) - 1);
    } else if (!m_stocks.empty()) {
        m_selected = 0;
    }
    // Back into range, then to the selection if it left the view.
    const int top = m_top;
    // No valid top equals -1, so ScrollTo cannot return early as unchanged and takes the rows in
    // view from the new list.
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
    // A pointer to the list itself, not a copy: what it points to changes with the next Fill or
    // ranking.
    set.m_stockList = &m_stocks;
    // Without a selection, in an empty list, the command's security is left as it was made.
    if (m_selected >= 0)
        set.m_stock = m_stocks[size_t(m_selected)];
    CCommand::SendTo(parent, this, &set);
}

void CQuoteListView::PublishSelection()
{
    // The quote area's current security is the one selected here: what
    // 自选设置 and 条件选股 act on.
    CWnd* parent = GetParent();
    // -1 means nothing is selected, and there is no security to tell of.
    if (!parent || m_selected < 0)
        return;
    CCommand set(kSetStock, CCmdVal(), kGlobalRoute);
    set.m_stock = m_stocks[size_t(m_selected)];
    CCommand::SendTo(parent, this, &set);
}

// Selects a security wherever it is listed. One outside the current list switches the list to its
// market first; if it is not there either, the list stays on what SetCategory chose, with its
// first row selected.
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
    // The height is 0 until the columns are first measured. At least 1 keeps the divisions by it
    // valid.
    return std::max(1, m_columns.RowHeight());
}

int CQuoteListView::BarHeight() const
{
    // The bar takes height from the rows, so the number of visible rows depends on the column
    // widths and the width they are laid out in.
    return m_columns.Overflows() ? CStyle::_DpiAdj(kBarHeight) : 0;
}

int CQuoteListView::GetVisibleRows() const
{
    if (!GetSafeHwnd())
        return 0;
    CRect client;
    GetClientRect(&client);
    // Whole rows only, less one for the heading: a client 210 high with a bar of 10 and rows of 20
    // gives 200 / 20 - 1 = 9.
    return std::max(0, (client.Height() - BarHeight()) / RowHeight() - 1);
}

std::vector<CStock> CQuoteListView::RowsInView() const
{
    // m_top may still belong to a longer list. With 5 securities and m_top at 8, both ends become
    // 5 and the range is empty instead of running backwards.
    const int end = std::min(int(m_stocks.size()), m_top + GetVisibleRows());
    return std::vector<CStock>(m_stocks.begin() + std::min(m_top, end), m_stocks.begin() + end);
}

CQuoteListView::TShownCell CQuoteListView::CellOf(const CStock& stock, size_t column) const
{
    TShownCell cell;
    cell.text = CQuoteColumns::CellText(stock, m_columns.Fields()[column], &cell.colour);
    return cell;
}

// Records the cells of the rows in view, which OnLive compares with later values, and fits the
// columns to them. True means a width changed, so the bar, and with it the number of rows, may
// have changed as well.
bool CQuoteListView::TakeRowsInView(const std::vector<CStock>& rows)
{
    m_shown.clear();
    for (const CStock& stock : rows) {
        TShownRow row {stock, {}};
        for (size_t c = 0; c < m_columns.Count(); ++c)
            row.cells.push_back(CellOf(stock, c));
        m_shown.push_back(std::move(row));
    }
    return m_columns.Fit(rows);
}

CRect CQuoteListView::CellRect(int row, size_t column) const
{
    const int left = m_columns.X(column);
    if (left < 0)
        return CRect();
    // `row` counts from the top of the view, not of the list; the 1 steps over the heading.
    const int top = (row + 1) * RowHeight();
    return CRect(left, top, left + m_columns.Width(column), top + RowHeight());
}

// Redraws only the cells whose values differ from those in m_shown. An entry's index there is also
// its row in the view, which holds because Resubscribe records the rows again whenever others come
// into view.
void CQuoteListView::OnLive(const std::set<CStock>& changed)
{
    std::vector<std::pair<size_t, std::string>> texts;
    std::vector<CRect> cells;
    for (size_t r = 0; r < m_shown.size(); ++r) {
        TShownRow& row = m_shown[r];
        if (!changed.count(row.stock))
            continue;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            TShownCell cell = CellOf(row.stock, c);
            if (cell == row.cells[c])
                continue;
            // The text is copied before the next line moves the cell away.
            texts.emplace_back(c, cell.text);
            row.cells[c] = std::move(cell);
            cells.push_back(CellRect(int(r), c));
        }
    }
    if (cells.empty())
        return;
    // The rectangles were taken with the old widths, so they are of no use once a column widens.
    if (m_columns.Grow(texts)) {
        // The columns moved: all of it.
        Invalidate(FALSE);
        return;
    }
    for (const CRect& cell : cells)
        if (!cell.IsRectEmpty())
            InvalidateRect(&cell, FALSE);
}

int CQuoteListView::RowAt(CPoint point) const
{
    // The heading is the first row height, hence the 1: with rows of 20, y = 45 gives 45 / 20 - 1
    // = 1, the second row shown.
    const int row = point.y / RowHeight() - 1;
    if (point.y < 0 || row < 0)
        return -1;
    const int index = m_top + row;
    // The part of a row left at the bottom and the sideways bar lie past the visible rows and give
    // -1, as does the space below the last security.
    return index < int(m_stocks.size()) && row < GetVisibleRows() ? index : -1;
}

void CQuoteListView::ScrollTo(int top)
{
    const int rows = GetVisibleRows();
    // The lower bound is applied last, so a list shorter than the view starts at 0: 5 securities
    // in 9 rows give -4, then 0.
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
    // Clamped here, so that callers such as the key handling may pass a row beyond either end.
    row = std::clamp(row, 0, int(m_stocks.size()) - 1);
    m_selected = row;
    PublishSelection();
    // At least one row, so that a view too low for a whole row can still scroll to the selection.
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
    // Accepts -1, which m_selected holds when nothing is selected.
    if (row < 0 || row >= int(m_stocks.size()))
        return;
    CCommand open(kChartCommand, CCmdVal(), kChartRoute);
    open.m_stock = m_stocks[size_t(row)];
    CCommand::SendTo(GetParent(), this, &open);
}

// Brings the live request in line with the rows in view. To be called after a change of the list,
// the top row, the size or the visibility; a call that finds the same rows already requested costs
// nothing.
void CQuoteListView::Resubscribe()
{
    // A list out of sight holds no live request; OnShowWindow asks again when it comes back.
    if (!GetSafeHwnd() || !IsWindowVisible()) {
        CancelLive();
        return;
    }
    std::vector<CStock> rows = RowsInView();
    if (m_requestId && rows == m_live)
        return;
    // Other rows in view: the one fit, and all of it drawn again. Columns
    // only widen while the font stays, so a bar that comes takes a row
    // once, and then stays.
    if (TakeRowsInView(rows)) {
        // The wider columns may have brought the sideways bar, which leaves, say, 8 rows where
        // there were 9, so the rows are taken once more.
        rows = RowsInView();
        TakeRowsInView(rows);
    }
    Invalidate(FALSE);
    // Comes before the test for no rows, so that an emptied list also drops its old request.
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
    // With the id at 0, the next Resubscribe makes a new request even for the same rows.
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
    // Field 0, or one that cannot be ranked, turns the ranking off.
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
    // Answers still due belong to an earlier field, direction or list; with their ids dropped,
    // OnReply no longer takes them as ranking answers.
    CancelRanking();
    if (!m_ranking.IsOn() || m_stocks.empty())
        return;
    const std::vector<QuoteRequest::CNowFieldRequest*> requests = m_ranking.NewRequests(m_stocks);
    // An answer may come inside its commit: every id is known before.
    for (QuoteRequest::CNowFieldRequest* request : requests)
        m_rankIds.push_back(request->GetID());
    // Goes over the local list, not m_rankIds, because OnReply erases from m_rankIds when an
    // answer comes inside the commit.
    for (QuoteRequest::CNowFieldRequest* request : requests)
        CommitRequest(request);
}

void CQuoteListView::CancelRanking()
{
    for (int id : m_rankIds)
        CancelRequest(id);
    m_rankIds.clear();
}

// Puts the list in the order of the values received so far. The selection stays with its security
// and moves to that security's new row, while m_top stays, so the view does not jump after it.
void CQuoteListView::ApplyRanking()
{
    // Copied before the reorder, after which the index would point at another security.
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
    // Reads the category again, so securities may have come or gone besides the change of order;
    // hence the search for the selected one below.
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
    // Waits until the last round is answered. AskRanking cancels what is due, so asking at every
    // tick could keep slow answers from ever being used.
    if (IsWindowVisible() && m_rankIds.empty())
        AskRanking();
}

void CQuoteListView::OnReply(CRequest* request)
{
    if (auto* notice = dynamic_cast<CAlterRequest*>(request)) {
        // Edits of the watch lists matter only while one is wanted. The test uses m_wanted, so it
        // also holds while a market stands in for a list not found.
        if (notice->m_name == kMarketInitTopic
            || (notice->m_name == kWatchListTopic && StartsWith(m_wanted, CBlockStore::kWatchBlock)))
            Refill();
        return;
    }
    if (!request)
        return;
    const auto rank = std::find(m_rankIds.begin(), m_rankIds.end(), request->GetID());
    if (rank != m_rankIds.end()) {
        // Taken off whatever the answer holds; an id left behind would stop the timer from asking
        // again.
        m_rankIds.erase(rank);
        auto* answer = dynamic_cast<QuoteRequest::CNowFieldRequest*>(request);
        if (answer && m_ranking.Take(*answer))
            ApplyRanking();
        return;
    }
    // Answers to a live request replaced since then carry another id and are passed over.
    if (request->GetID() == m_requestId && GetSafeHwnd())
        if (auto* live = dynamic_cast<QuoteRequest::CStockNowRequestEx*>(request))
            OnLive(live->m_changed);
}

int CQuoteListView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    // Gives the heading and row height before any row is there; without it RowHeight would count 1
    // pixel a row.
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
    // The layout goes first: whether the columns overflow decides if the bar takes height, and so
    // how many rows ScrollTo counts.
    m_columns.Place(cx);
    ScrollTo(m_top);
    // ScrollTo returns early when the top stays, yet a higher window shows more rows that need
    // requesting.
    Resubscribe();
}

void CQuoteListView::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    if (show) {
        Resubscribe();
        // The timer runs only while the list is shown; it keeps the ranking fresh through OnTimer.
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
    // A page is the number of visible rows, and at least one, so that the page keys move in a very
    // low view too.
    const int rows = std::max(1, GetVisibleRows());
    switch (key) {
    case VK_UP: Select(m_selected - 1); return;
    case VK_DOWN: Select(m_selected + 1); return;
    case VK_PRIOR: Select(m_selected - rows); return;
    case VK_NEXT: Select(m_selected + rows); return;
    case VK_HOME: Select(0); return;
    // An empty list gives -1 here, which Select ignores.
    case VK_END: Select(int(m_stocks.size()) - 1); return;
    case VK_RETURN: OpenChart(m_selected); return;
    case VK_LEFT: ScrollColumns(-1); return;
    case VK_RIGHT: ScrollColumns(1); return;
    default: break;
    }
    CQuoteView::OnKeyDown(key, repeat, flags);
}

void CQuoteListView::OnLButtonDown(UINT flags, CPoint point)
{
    CQuoteView::OnLButtonDown(flags, point);
    // The bar is tested first, then the heading, then the rows; a click acts on one of them.
    if (GetBarRect().PtInRect(point)) {
        const CRect thumb = GetThumbRect();
        if (thumb.PtInRect(point)) {
            // Where in the thumb it was caught, so that it does not jump to the pointer. A value
            // of 0 or more also marks a drag in progress, -1 none.
            m_dragFrom = point.x - thumb.left;
            // With the capture, moves and the release reach the list even when the pointer leaves
            // it.
            SetCapture();
            InvalidateRect(&thumb, FALSE);
        } else {
            // A click on the track moves one column towards the pointer.
            ScrollColumns(point.x < thumb.left ? -1 : 1);
        }
        return;
    }
    if (point.y >= 0 && point.y < RowHeight()) {
        ClickHeading(point.x);
        return;
    }
    const int row = RowAt(point);
    if (row < 0)
        return;
    Select(row);
    // A copy, so the address handed to the listeners stays good if one of them changes the list.
    CStock stock = m_stocks[size_t(row)];
    CAlterRequest::Notify(kClickTopic, &stock);
}

void CQuoteListView::OnLButtonUp(UINT flags, CPoint point)
{
    CQuoteView::OnLButtonUp(flags, point);
    if (m_dragFrom >= 0) {
        // Reset before the bar is redrawn, so that the thumb gets its ordinary colour back.
        m_dragFrom = -1;
        ::ReleaseCapture();
        const CRect bar = GetBarRect();
        InvalidateRect(&bar, FALSE);
    }
}

void CQuoteListView::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The heading and the bar give -1, so a double-click there opens nothing.
    const int row = RowAt(point);
    if (row >= 0)
        OpenChart(row);
}

BOOL CQuoteListView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // Positive when turned away from the user, which moves towards the start: 120 takes 3 rows off
    // the top, and -120 adds 3. With Shift it moves one column a notch.
    const int notches = delta / kWheelNotch;
    if (flags & MK_SHIFT)
        ScrollColumns(-notches * kWheelColumns);
    else
        ScrollTo(m_top - notches * kWheelRows);
    return TRUE;
}

void CQuoteListView::OnMouseMove(UINT flags, CPoint point)
{
    CQuoteView::OnMouseMove(flags, point);
    // Passes the left edge the thumb should have, not the pointer's position.
    if (m_dragFrom >= 0 && (flags & MK_LBUTTON))
        DragThumb(point.x - m_dragFrom);
    // Windows may send a move without the pointer having moved, for example when a window opens
    // under it; such a move must not hide the tip or start its timer again.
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
    const int column = m_columns.ColumnAt(m_mouse.x);
    // Tips belong to the code and name columns. m_tipRow is set even without a tip, for
    // OnMouseMove to compare with.
    if (m_tipRow < 0 || column < 0 || !CQuoteColumns::IsText(size_t(column)))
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

void CQuoteListView::OnPaint()
{
    CPaintDC dc(this);
    if (m_columns.FontChanged()) {
        // A new font size: other rows fit, measured again, all of it drawn.
        CancelLive();
        Resubscribe();
        Invalidate(FALSE);
    }
    // The window keeps what it showed: only the invalid part is drawn, on
    // the scheme's background.
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(dc.m_ps.rcPaint, CStyle::GetColor(kDefaultGroup, kBackgroundItem));
    CFont* font = CStyle::GetFont(kDefaultGroup, kTextItem);
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    DrawList(dc, client);
    if (oldFont)
        dc.SelectObject(oldFont);
}

CRect CQuoteListView::GetBarRect() const
{
    // Height 0, when the columns fit, gives an empty rectangle, in which no click can fall.
    const int height = BarHeight();
    if (!height || !GetSafeHwnd())
        return CRect();
    CRect client;
    GetClientRect(&client);
    // Under the last whole row.
    const int top = (GetVisibleRows() + 1) * RowHeight();
    return CRect(client.left + m_columns.FixedWidth(), top, client.right, top + height);
}

CRect CQuoteListView::GetThumbRect() const
{
    return ThumbIn(GetBarRect(), m_columns);
}

void CQuoteListView::ScrollColumns(int columns)
{
    // Sideways scrolling leaves the rows in view as they are, so the live request stays and a
    // redraw is enough.
    if (!m_columns.Scroll(columns))
        return;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CQuoteListView::DragThumb(int x)
{
    const CRect bar = GetBarRect();
    // The way the thumb can travel; without any there is nothing to drag, and the division below
    // would fail.
    const int room = bar.Width() - GetThumbRect().Width();
    if (room <= 0)
        return;
    // The thumb's place in its travel becomes the same share of the most that can be hidden: 25 of
    // 100 pixels with 200 at most gives 50. ScrollToOffset then settles on the nearest column, so
    // the thumb moves in steps.
    const int offset = (std::clamp(x, bar.left, bar.left + room) - bar.left) * m_columns.MaxOffset() / room;
    if (m_columns.ScrollToOffset(offset))
        Invalidate(FALSE);
}

// Draws heading, rows and bar into `area`, leaving out what the context's clip misses; after
// OnLive this comes down to the changed cells. The font is the one selected by the caller.
void CQuoteListView::DrawList(CDC& dc, const RECT& area)
{
    const CRect whole(area);
    if (m_columns.RowHeight() == 0)
        m_columns.Fit({});   // a list drawn before it has a window
    // Laid out for the width being drawn, which need not be the client's.
    m_columns.Place(whole.Width());
    const int height = RowHeight();
    const int padding = CQuoteColumns::Padding();
    const std::vector<STKFIELD_TYPE>& columns = m_columns.Fields();
    dc.SetBkMode(TRANSPARENT);
    // Each shown column's cell in a row, unless the context's clip misses
    // it: draw(column, cell).
    auto eachCell = [&](int top, auto&& draw) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const int x = m_columns.X(c);
            // Columns scrolled out on the left are skipped, as others follow; the first one past
            // the right edge ends the loop.
            if (x < 0)
                continue;
            CRect cell(whole.left + x + padding, top, whole.left + x + m_columns.Width(c) - padding, top + height);
            if (cell.left >= whole.right)
                break;
            // Tested with the padding, so that the cell covers its column's full width.
            if (dc.RectVisible(CRect(cell.left - padding, top, cell.right + padding, cell.bottom)))
                draw(c, cell);
        }
    };
    // Where the shown columns end.
    const size_t last = columns.size() - 1;
    // The selection's frame ends at the last column or at the right edge, whichever comes first.
    const int end = std::min<int>(whole.right, whole.left + m_columns.X(last) + m_columns.Width(last));

    // The heading; a ranked column carries its direction.
    if (dc.RectVisible(CRect(whole.left, whole.top, whole.right, whole.top + height))) {
        dc.SetTextColor(CStyle::GetColor(kHeadGroup, kHeadTextItem));
        eachCell(whole.top, [&](size_t c, CRect& cell) {
            std::string name = CStock::GetFieldName(columns[c]);
            if (m_ranking.IsOn() && m_ranking.GetField() == columns[c])
                name = (m_ranking.IsDescending() ? kDescendingMark : kAscendingMark) + name;
            dc.DrawText(name, &cell, (CQuoteColumns::IsText(c) ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
        });
    }
    CPen headPen(PS_SOLID, 1, CStyle::GetColor(kHeadGroup, kHeadLineItem));
    CPen* oldPen = dc.SelectObject(&headPen);
    dc.MoveTo(whole.left, whole.top + height - 1);
    dc.LineTo(whole.right, whole.top + height - 1);

    CPen rowPen(PS_SOLID, 1, CStyle::GetColor(kListGroup, kRowLineItem));
    CPen selectedPen(PS_SOLID, 1, CStyle::GetColor(kDefaultGroup, kSelectedItem));
    // Counted as GetVisibleRows does, but from the area's height.
    const int rows = std::max(0, (whole.Height() - BarHeight()) / height - 1);
    COLORREF colour = 0;
    for (int r = 0; r < rows && m_top + r < int(m_stocks.size()); ++r) {
        const int top = whole.top + (r + 1) * height;
        if (!dc.RectVisible(CRect(whole.left, top, whole.right, top + height)))
            continue;
        const CStock& stock = m_stocks[size_t(m_top + r)];
        eachCell(top, [&](size_t c, CRect& cell) {
            const std::string text = CQuoteColumns::CellText(stock, columns[c], &colour);
            dc.SetTextColor(colour);
            dc.DrawText(text, &cell,
                        (CQuoteColumns::IsText(c) ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        });
        // Selected again for each row, as the selected row leaves its own pen in the context.
        dc.SelectObject(&rowPen);
        dc.MoveTo(whole.left, top + height - 1);
        dc.LineTo(whole.right, top + height - 1);
        // The frame is drawn after the row line, so its lower edge covers that line.
        if (m_top + r == m_selected) {
            dc.SelectObject(&selectedPen);
            dc.MoveTo(whole.left, top);
            dc.LineTo(end - 1, top);
            dc.LineTo(end - 1, top + height - 1);
            dc.LineTo(whole.left, top + height - 1);
            dc.LineTo(whole.left, top);
        }
    }
    // The pens above are local: the old one goes back before they are destroyed.
    dc.SelectObject(oldPen);

    // The sideways bar: its track under the scrolled columns, the thumb in
    // the scheme's scroll bar colours (lit while it is dragged).
    if (const int barHeight = BarHeight()) {
        // The same place GetBarRect gives for a list drawn over its client; the two must agree for
        // clicks to meet the thumb that is seen.
        const int top = whole.top + (rows + 1) * height;
        const CRect bar(whole.left + m_columns.FixedWidth(), top, whole.right, top + barHeight);
        if (dc.RectVisible(bar)) {
            dc.FillSolidRect(bar, CStyle::GetColor(kBarGroup, kBarTrackItem));
            CPen trackPen(PS_SOLID, 1, CStyle::GetColor(kHeadGroup, kHeadLineItem));
            dc.SelectObject(&trackPen);
            dc.MoveTo(bar.left, bar.top);
            dc.LineTo(bar.right, bar.top);
            // Put back inside the block, where trackPen ends.
            dc.SelectObject(oldPen);
            CRect thumb = ThumbIn(bar, m_columns);
            // Leaves the track's top line visible above the thumb and one pixel free below it.
            thumb.DeflateRect(0, 2, 0, 1);
            dc.FillSolidRect(thumb, CStyle::GetColor(kBarGroup, m_dragFrom >= 0 ? kBarDraggedItem : kBarThumbItem));
        }
    }
}
