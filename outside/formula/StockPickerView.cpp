#include "outside/formula/StockPickerView.h"

IMPLEMENT_DYNCREATE(CStockPickerView, CFormulaPane)
