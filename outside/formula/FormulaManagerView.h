#pragma once

#include "outside/formula/FormulaPane.h"

// The formula pane registered as "公式管理".
class CFormulaManagerView : public CFormulaPane {
    DECLARE_DYNCREATE(CFormulaManagerView)
public:
    static constexpr const char* kViewName = "公式管理";
    std::string GetTitle() const override { return kViewName; }
};
