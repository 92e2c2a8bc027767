#pragma once

#include "platform/qt/ComboBox.h"
#include "platform/qt/Edit.h"
#include "trade/futures/ParamTab.h"

namespace futures {

class CStopLossSetRequest;

// "止损止盈": the account's stop-loss and take-profit trigger rules kept by
// the trade server (CStopLossSetRequest: "0" reads, "1" sends, "2" resets).
// Each answer is read by the type of its own request.
class CJyFuturesStopLossWnd : public CParamTab {
public:
    // The six rules as the controls and the server hold them.
    struct TRules {
        int lossCount = 1, lossBasis = 0, profitCount = 1, profitBasis = 0, lossOrder = 3, profitOrder = 3;
    };
    static constexpr int kMarketPrice = 3; // "市价", the default order price

    explicit CJyFuturesStopLossWnd(const TFlavour& flavour = TFlavour::Current());

    void OnInitialUpdate() override;
    void StartUp() override;
    void Reset() override;
    // Checks the two counts and sends the rules; an empty count is refused
    // with a message box and the focus on it, and nothing goes out.
    void Commit() override;
    void OnResponse(CRequest* request) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void Show(const TRules& rules);
    void Step(CEdit& edit, int delta);

    CEdit m_lossCount, m_profitCount;
    CComboBox m_lossBasis, m_profitBasis, m_lossOrder, m_profitOrder;
};

} // namespace futures
