#include "outside/formula/FormulaManagerView.h"

IMPLEMENT_DYNCREATE(CFormulaManagerView, CFormulaPane)
