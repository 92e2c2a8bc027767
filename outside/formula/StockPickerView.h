#pragma once

#include "outside/formula/FormulaPane.h"

// The formula pane registered as "条件选股".
class CStockPickerView : public CFormulaPane {
    DECLARE_DYNCREATE(CStockPickerView)
public:
    static constexpr const char* kViewName = "条件选股";
    std::string GetTitle() const override { return kViewName; }
};
