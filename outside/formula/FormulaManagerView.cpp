/*
 * Supplies the formula list as table content to the base pane, which does the drawing and
 * selection. Rows are made afresh from CFormulaList on each call.
 */
#include "outside/formula/FormulaManagerView.h"

#include "outside/formula/FormulaList.h"

IMPLEMENT_DYNCREATE(CFormulaManagerView, CFormulaPane)

std::vector<std::string> CFormulaManagerView::GetHeading() const
{
    return {"名称", "说明", "参数", "公式"};
}

std::vector<std::vector<std::string>> CFormulaManagerView::GetRows() const
{
    std::vector<std::vector<std::string>> rows;
    // Rows keep the list's order with none skipped, because GetStatus uses the selected row number
    // directly as an index into the formulas.
    for (const TFormula& formula : CFormulaList::GetFormulas())
        rows.push_back({formula.name, formula.title, formula.ParamText(), formula.Text()});
    return rows;
}

std::vector<int> CFormulaManagerView::GetColumnShares() const
{
    // The text is the longest.
    return {10, 15, 25, 50};
}

std::string CFormulaManagerView::GetStatus() const
{
    const std::vector<TFormula>& formulas = CFormulaList::GetFormulas();
    const int selected = GetSelected();
    // Guards the index: with no valid selection the status is empty, and the pane then draws no
    // status line.
    if (selected < 0 || selected >= int(formulas.size()))
        return {};
    return formulas[size_t(selected)].name + "  " + formulas[size_t(selected)].Text();
}
