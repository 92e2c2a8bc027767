#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"
#include "outside/lumeth/QuoteColumns.h"
#include "outside/lumeth/QuoteRanking.h"

#include <set>
#include <string>
#include <vector>

// The quote list (行情报价): one row per security of a category (a watch
// list, a market or a block) with the columns of CQuoteColumns in the field
// catalogue's texts and colours, each column as wide as its texts in the
// scheme's font. Only the rows in view follow the live reports, through one
// now request that is replaced whenever they change and cancelled while the
// list is hidden. A live notice repaints only the cells whose text or
// colour it changed; the columns are measured when other rows come into
// view, or for a changed text, never at a paint. Columns wider than the
// list scroll sideways (Left and Right, the wheel with Shift, or the bar
// under the rows), the code and the name staying at the left. A click on a column's heading ranks the category by that
// field through the quote server's now-field answer (highest first, then
// lowest first, then the category's own order), asked again every few
// seconds while shown. The list shown is the quote area's security set.
class CQuoteListView : public CQuoteView {
    DECLARE_DYNCREATE(CQuoteListView)
public:
    static constexpr const char* kViewName = "行情报价";
    // How often a ranking is asked for again while the list is shown.
    static constexpr UINT kRankRefreshMs = 5000;

    int OnCommandEx(void* sender, CCommand* command) override;
    void OnReply(CRequest* request) override;
    void RequestData() override;
    void OnDraw(CDC& dc) override;
    void OnTipsTimer() override;

    // "自选" (every watch list), "自选.<list>" or a watch list's name, or a
    // market's name; an empty or unknown category shows the first market
    // that has securities. "排名.<field>.<category>" shows the category
    // ranked by the field. Publishes the list as the security set. The
    // category asked for stays the list's: every market initialisation
    // works its contents out again.
    void SetCategory(const std::string& category);
    // A list of securities of its own under a name (the stock picker's
    // 选择 条件选股 with the securities it picked).
    void SetList(const std::string& name, const std::vector<CStock>& stocks);
    // Ranks the category by the field (0: the category's own order).
    void RankBy(STKFIELD_TYPE field, bool descending);
    const CQuoteRanking& GetRanking() const { return m_ranking; }
    const CQuoteColumns& GetColumns() const { return m_columns; }
    const std::string& GetCategory() const { return m_category; }
    const std::vector<CStock>& GetStocks() const { return m_stocks; }
    // Selects the security's row (showing its market when the list lacks
    // it) and scrolls it into view.
    void SelectStock(const CStock& stock);
    int GetSelected() const { return m_selected; }
    int GetTopRow() const { return m_top; }
    // Rows that fit below the heading.
    int GetVisibleRows() const;
    // The id of the live request; 0 when none runs.
    int GetRequestId() const { return m_requestId; }
    // The row at a client point; -1 for the heading or below the last row.
    int RowAt(CPoint point) const;
    // Whether ranking requests are in flight.
    bool IsRanking() const { return !m_rankIds.empty(); }
    // Heading, the rows in view and the sideways bar, into any context:
    // only what meets its clip.
    void DrawList(CDC& dc, const RECT& area);
    // The sideways scroll bar under the rows; empty while every column fits.
    CRect GetBarRect() const;
    CRect GetThumbRect() const;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;

private:
    // A cell as the list last showed it.
    struct TShownCell {
        std::string text;
        COLORREF colour = 0;
        bool operator==(const TShownCell&) const = default;
    };
    struct TShownRow {
        CStock stock;
        std::vector<TShownCell> cells;
    };

    int RowHeight() const;
    int BarHeight() const;
    std::vector<CStock> RowsInView() const;
    // Takes the rows now in view as shown and fits the columns to them;
    // true when a width changed.
    bool TakeRowsInView(const std::vector<CStock>& rows);
    // A live notice: the cells it changed are painted again (all of the
    // list when a column had to widen).
    void OnLive(const std::set<CStock>& changed);
    TShownCell CellOf(const CStock& stock, size_t column) const;
    // A cell of a row in view (0: the first row under the heading).
    CRect CellRect(int row, size_t column) const;
    void ScrollColumns(int columns);
    void DragThumb(int x);
    void ScrollTo(int top);
    void Select(int row);
    void OpenChart(int row);
    void PublishSet();
    // Tells the quote area which security is selected.
    void PublishSelection();
    // The securities of the category asked for, or of the first market
    // that has any; sets the category shown.
    void Fill();
    // Fills again after the markets changed, keeping the selected security
    // and the scroll position where they still make sense.
    void Refill();
    // Follows the rows in view: a new request when they changed.
    void Resubscribe();
    void CancelLive();
    // Asks for the ranking's values of the category; the answer orders it.
    void AskRanking();
    void ApplyRanking();
    void CancelRanking();
    // The category's securities back in the category's order.
    void Unrank();
    void ClickHeading(int x);

    std::string m_wanted;     // the category asked for
    std::string m_category;   // the category shown
    std::vector<CStock> m_stocks;
    int m_top = 0;
    int m_selected = -1;
    int m_requestId = 0;
    std::vector<CStock> m_live;   // the rows the live request follows
    CPoint m_mouse;
    int m_tipRow = -1;
    CQuoteColumns m_columns;
    CQuoteRanking m_ranking;
    std::vector<int> m_rankIds;   // ranking requests in flight
    std::string m_listName;          // a list of its own: its name
    std::vector<CStock> m_list;      // and its securities
    std::vector<TShownRow> m_shown;  // the rows in view as last shown
    int m_dragFrom = -1;             // the thumb's grip while it is dragged
};
