/*
 * Lists the indexes the market database holds and draws their quotes side by side. FillEntries
 * builds the list, LayoutEntries gives each entry an equal share of the width, and RequestData
 * follows their securities with a single request whose id is kept in m_requestId. Replies just
 * cause a repaint, and OnDraw reads the field values from the entries' stocks. Showing the bar
 * starts the request and hiding it cancels it.
 */
#include "app/IndexBar.h"

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "engine/StockNowRequestEx.h"
#include "engine/Style.h"
#include "platform/core/Rect.h"
#include "platform/qt/DC.h"

namespace {

const char* const STYLE_GROUP = "指数栏";
const char* const TEXT_ITEM = "文本";
const char* const SEPARATOR_ITEM = "分隔";

// The indexes the bar lists, when the market database holds them.
struct IndexEntry {
    const char* name;
    int market;
    const char* code;
};
constexpr IndexEntry INDEXES[] = {
    {"上证指数", 0, "000001"},
    {"深证成指", 1, "399001"},
};

// Fields shown after the name: last price, change, change in percent;
// then the turnover, only where it fits.
constexpr STKFIELD_TYPE SHOWN_FIELDS[] = {4, 5, 3};
constexpr STKFIELD_TYPE TURNOVER_FIELD = 14;
// The separator sits this far left of an entry's right edge.
constexpr int SEPARATOR_INSET = 4;

// A double-click opens the chart of the entry.
const char* const CHART_ROUTE = "行情.分析";
const char* const SET_STOCK_COMMAND = "设置品种";
const char* const CHART_VALUE = "分时或K线";
// Published when markets are (re)initialised: the indexes may have arrived.
const char* const MARKET_INIT_TOPIC = "市场初始化";

} // namespace

int CIndexBar::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    FillEntries();
    // On a folder's first start the markets arrive after the bar is made.
    CommitRequest(new CAlterRequest(MARKET_INIT_TOPIC));
    return 0;
}

void CIndexBar::FillEntries()
{
    std::vector<Entry> entries;
    for (const IndexEntry& index : INDEXES) {
        CStock stock(index.market, index.code);
        if (stock.IsAvailable())
            entries.push_back(Entry {index.name, RECT {}, stock});
    }
    // Both lists follow the order of INDEXES, and the names there differ, so equal names mean
    // equal securities. An unchanged list keeps its rectangles.
    if (entries.size() == m_entries.size()) {
        bool same = true;
        for (size_t i = 0; i < entries.size() && same; ++i)
            same = entries[i].name == m_entries[i].name;
        if (same)
            return;
    }
    // The new entries carry empty rectangles, so they must be laid out before they can be drawn or
    // clicked.
    m_entries = std::move(entries);
    CRect client;
    GetClientRect(&client);
    LayoutEntries(client.Width(), client.Height());
}

void CIndexBar::RequestData()
{
    // The database may have gained the indexes since the bar was made.
    FillEntries();
    // The old request goes first, so repeated calls never leave two running.
    CancelQuotes();
    auto* request = new QuoteRequest::CStockNowRequestEx;
    for (const Entry& entry : m_entries)
        request->m_stocks.push_back(entry.stock);
    m_requestId = CommitRequest(request);
}

void CIndexBar::CancelQuotes()
{
    // Zero means that no request is running.
    if (m_requestId)
        CancelRequest(m_requestId);
    m_requestId = 0;
}

void CIndexBar::OnReply(CRequest* request)
{
    auto* notice = dynamic_cast<CAlterRequest*>(request);
    if (notice && notice->m_name == MARKET_INIT_TOPIC) {
        // A hidden bar can ignore the notice, because OnShowWindow calls RequestData, which fills
        // the list again.
        if (IsWindowVisible())
            RequestData();
        return;
    }
    Invalidate();
}

void CIndexBar::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    if (show)
        RequestData();
    else
        CancelQuotes();
}

void CIndexBar::LayoutEntries(int cx, int cy)
{
    const int n = int(m_entries.size());
    // An empty list would divide by zero below.
    if (n == 0)
        return;
    // Whole pixels: a width of 401 with two entries gives 200 each and leaves the last pixel
    // unused.
    const int w = cx / n;
    for (int e = 0; e < n; ++e)
        m_entries[size_t(e)].rect = RECT {w * e, 0, w * (e + 1), cy};
}

void CIndexBar::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    LayoutEntries(cx, cy);
}

void CIndexBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    for (const Entry& entry : m_entries) {
        const RECT& r = entry.rect;
        // Left and top are inside, right and bottom outside, so a point on a shared edge belongs
        // to the entry on its right.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
            CCommand command(SET_STOCK_COMMAND, CCmdVal(CHART_VALUE), CHART_ROUTE);
            command.m_stock = entry.stock;
            SendCommand(GetParent(), &command);
            break;
        }
    }
    Default();
}

void CIndexBar::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CQuoteView::OnGetMinMaxInfo(info);
    if (!info)
        return;
    const CSize unit = GetFontSize(CStyle::GetFont(STYLE_GROUP, TEXT_ITEM), "字");
    // Asks for room for one character only; the entries make do with the width the layout gives.
    info->ptMinTrackSize.x = unit.cx;
    info->ptMinTrackSize.y = unit.cy;
}

void CIndexBar::OnDraw(CDC& dc)
{
    const int gap = CStyle::_DpiAdj(8);
    dc.SetBkMode(TRANSPARENT);
    const size_t count = m_entries.size();
    for (size_t e = 0; e < count; ++e) {
        const Entry& entry = m_entries[e];
        const RECT& r = entry.rect;
        int x = r.left;
        // Draws one text at x and moves x past it. The cell reaches to the entry's right edge, so
        // later texts get whatever room is left.
        auto put = [&](const std::string& text, COLORREF colour) {
            RECT cell {x, r.top, r.right, r.bottom};
            dc.SetTextColor(colour);
            dc.DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            x += dc.GetTextExtent(text).cx + gap;
        };
        put(entry.name, CStyle::GetColor(STYLE_GROUP, TEXT_ITEM));
        for (STKFIELD_TYPE field : SHOWN_FIELDS) {
            std::string text;
            COLORREF colour = 0;
            // A field without a value takes no room, and the next one moves up.
            if (entry.stock.GetFieldStrValue(field, text, colour))
                put(text, colour);
        }
        std::string turnover;
        COLORREF colour = 0;
        if (entry.stock.GetFieldStrValue(TURNOVER_FIELD, turnover, colour)) {
            // With x at 150, a right edge at 200 and a turnover 60 wide, 210 is past the edge. The
            // jump also passes over the separator below.
            if (x + dc.GetTextExtent(turnover).cx > r.right)
                continue;  // no room: the rest of this entry is left out
            put(turnover, colour);
        }
        // The last entry has no neighbour to be separated from.
        if (e + 1 < count)
            dc.FillSolidRect(r.right - SEPARATOR_INSET, r.top, 1, r.bottom - r.top,
                             CStyle::GetColor(STYLE_GROUP, SEPARATOR_ITEM));
    }
}
