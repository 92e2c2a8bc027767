/*
 * Makes the module's two panes known to the view registry by name and runtime class; it holds no
 * state.
 */
#include "outside/formula/Formula.h"

#include "engine/ViewFactory.h"
#include "outside/formula/FormulaManagerView.h"
#include "outside/formula/StockPickerView.h"

void CFormula::Initial()
{
    CViewFactory::RegisterView(CFormulaManagerView::kViewName, RUNTIME_CLASS(CFormulaManagerView), 0);
    CViewFactory::RegisterView(CStockPickerView::kViewName, RUNTIME_CLASS(CStockPickerView), 0);
}

void CFormula::Release()
{
}
