#pragma once

#include "engine/TradeView.h"
#include "platform/qt/Button.h"
#include "platform/qt/Edit.h"
#include "platform/qt/Font.h"
#include "platform/qt/RichEditCtrl.h"
#include "trade/futures/CacheRecords.h"
#include "trade/futures/Flavour.h"

#include <string>
#include <vector>

namespace futures {

// The "资金状况" tab of the query page: the day's funds of the account cache
// as a fixed-width table, one column per currency (the base currency and
// six others), built when "查询" is pressed. Only today can be shown: a typed
// date other than today turns the hint red and shows nothing. The CFD build
// uses this window with its own template and control ids.
class CJyFuturesQueryMoneyWnd : public CTradeView {
public:
    static constexpr const char* kDefaultName = "资金状况";
    static constexpr const char* kTodayOnly = "目前只能查询当日资金状况。";

    explicit CJyFuturesQueryMoneyWnd(const TFlavour& flavour = TFlavour::Current());

    void OnInitialUpdate() override;
    void StartUp() override {}
    // Saves the table as a text file ("资金状况" proposed).
    void SaveAsText();

    // The table of the funds records: header, separator and one line per
    // funds item.
    static std::string FundsText(const std::vector<TMoneyRecord>& rows);

    // 1 while the hint is shown, 0 while the refusal is.
    int HintFlag() const { return m_hintFlag; }
    const std::string& HintText() const { return m_hintText; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void OnQuery();

    const TFlavour& m_flavour;
    CEdit m_date;
    CRichEditCtrl m_text;
    CButton m_query;
    CButton m_print;
    CFont m_font;
    std::string m_hintText;
    int m_hintFlag = 1;
};

} // namespace futures
