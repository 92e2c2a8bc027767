#pragma once

#include "engine/Market.h"
#include "outside/formula/FormulaPane.h"

// A condition on one quote field of the field catalogue: the field's value
// (times `scale`, so that percentages read as percent) above or below a
// threshold.
struct TPickCondition {
    const char* label;
    STKFIELD_TYPE field;
    bool above;
    double threshold;
    double scale;

    // A security without a last price meets no condition.
    bool Matches(const CStock& stock) const;
};

// The formula pane registered as "条件选股": a list of conditions on the
// quote fields. Running one (Enter, a double click) follows every security
// of the current market until the quote server has sent their values (or
// for kPickWaitMs at most), picks those that meet it and shows them in the
// quote list (route 行情报价, 选择 "条件选股" with the picked securities).
class CStockPickerView : public CFormulaPane {
    DECLARE_DYNCREATE(CStockPickerView)
public:
    static constexpr const char* kViewName = "条件选股";
    // How long a run waits for the server's values.
    static constexpr UINT kPickWaitMs = 3000;

    static const std::vector<TPickCondition>& Conditions();

    std::string GetTitle() const override { return kViewName; }
    std::vector<std::string> GetHeading() const override;
    std::vector<std::vector<std::string>> GetRows() const override;

    // The market the picker works on: the quote area's current security's,
    // else the pane's security's, else the first market that has securities.
    CMarket GetMarket();
    // The securities of the market that meet the condition, in market
    // order, with the values the market database has.
    static std::vector<CStock> Matching(const CMarket& market, const TPickCondition& condition);
    const std::vector<CStock>& GetPicked() const { return m_picked; }
    // Whether a run waits for the server's values.
    bool IsPicking() const { return m_pickId != 0; }

    void OnReply(CRequest* request) override;

protected:
    void RunRow(int row) override;
    std::string GetStatus() const override;
    std::vector<int> GetColumnShares() const override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    // Picks with the values there are, shows them and stops following.
    void Finish();
    void StopFollowing();

    std::vector<CStock> m_picked;
    std::string m_status;
    int m_condition = -1;
    CMarket m_market;
    int m_pickId = 0;
    int m_notices = 0;
};
