#pragma once

#include "outside/formula/FormulaPane.h"

// The formula pane registered as "公式管理": the formulas the charts draw,
// each with its name, what it is, its parameters and its text.
class CFormulaManagerView : public CFormulaPane {
    DECLARE_DYNCREATE(CFormulaManagerView)
public:
    static constexpr const char* kViewName = "公式管理";
    std::string GetTitle() const override { return kViewName; }
    std::vector<std::string> GetHeading() const override;
    std::vector<std::vector<std::string>> GetRows() const override;

protected:
    std::vector<int> GetColumnShares() const override;
    // The selected formula's text in full, under the table.
    std::string GetStatus() const override;
};
