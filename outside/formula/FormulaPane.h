#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"

#include <string>
#include <vector>

// A formula pane: a title line (the pane's name and the security it works
// on) over a table of rows the pane fills. The security follows every
// command that carries one; commands the pane has no use for go back to
// the sender unanswered (0) or climb when they have a route. Up and down
// move the selected row, a click selects one, Enter or a double click runs
// it (RunRow).
class CFormulaPane : public CQuoteView {
public:
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnDraw(CDC& dc) override;

    virtual std::string GetTitle() const = 0;
    const CStock& GetStock() const { return m_stock; }
    // The table: a heading and rows of cell texts, as drawn.
    virtual std::vector<std::string> GetHeading() const = 0;
    virtual std::vector<std::vector<std::string>> GetRows() const = 0;
    int GetSelected() const { return m_selected; }
    void SelectRow(int row);
    // The row at a client point; -1 for none.
    int RowAt(CPoint point) const;

protected:
    // What Enter or a double click on a row does; nothing by default.
    virtual void RunRow(int row) {}
    // A line under the table (a result); empty for none.
    virtual std::string GetStatus() const { return {}; }
    // The share of the width each column takes, in percent; empty: equal.
    virtual std::vector<int> GetColumnShares() const { return {}; }

    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    int LineHeight() const;

    CStock m_stock;
    int m_selected = 0;
};
