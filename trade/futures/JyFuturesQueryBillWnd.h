#pragma once

#include "engine/TradeView.h"
#include "platform/qt/Button.h"
#include "platform/qt/Edit.h"
#include "platform/qt/Font.h"
#include "platform/qt/RichEditCtrl.h"
#include "trade/futures/Flavour.h"

#include <string>

class CRequest;

namespace futures {

class CQuerySettDealRecordRequest;
class CQuerySettMoneyRecordRequest;
class CQuerySettPosDetailRequest;

// The "结算单" tab of the query page: a daily or monthly settlement statement
// fetched through the chain SettMoney, SettDeal, SettPosition and printed as
// fixed-width text, one section added per answer. A new "查询" or a change
// of statement kind starts a new chain; answers of an older one are
// ignored. A failed answer clears the text, shows the server's message and
// ends the chain. The CFD build uses this window with its own template,
// control ids and codes.
class CJyFuturesQueryBillWnd : public CTradeView {
public:
    static constexpr const char* kWrongDate = "查询日期格式错误，请重新输入！";
    // A daily statement of today or later: the day is not settled yet.
    static constexpr const char* kNotSettled = "该日尚未结算，请输入之前的日期！";

    explicit CJyFuturesQueryBillWnd(const TFlavour& flavour = TFlavour::Current());
    ~CJyFuturesQueryBillWnd() override;

    void OnInitialUpdate() override;
    void StartUp() override {}
    void OnResponse(CRequest* request) override;
    // Saves the statement as a text file ("结算单(日结)" or "结算单(月结)"
    // proposed).
    void SaveAsText();
    std::string DefaultName() const;

    // The date the last "查询" asked for: yyyymmdd or yyyymm.
    int QueryDate() const { return m_queryDate; }
    const std::string& DailyHint() const { return m_dailyHint; }
    const std::string& MonthlyHint() const { return m_monthlyHint; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void OnQuery();
    void OnKind(bool daily);
    bool IsDaily() const;
    // Forgets the running chain and its sections, and empties the text.
    void ClearStatement();
    // Puts the edit's focus back after emptying it.
    void ResetEdit();
    // Tells why the date typed is not queried, then empties the edit.
    void RefuseDate(const char* why);
    void Commit(class CQuerySettRequest* request);
    void OnMoney(CQuerySettMoneyRecordRequest& answer);
    void OnDeals(CQuerySettDealRecordRequest& answer);
    void OnPositions(CQuerySettPosDetailRequest& answer);
    void Show();

    const TFlavour& m_flavour;
    CButton m_daily;
    CButton m_monthly;
    CEdit m_date;
    CRichEditCtrl m_text;
    CButton m_query;
    CButton m_print;
    CFont m_font;
    std::string m_head;
    std::string m_funds;
    std::string m_deals;
    std::string m_positions;
    std::string m_statementDate;
    std::string m_statementType;
    int m_queryDate = 0;
    std::string m_dailyHint;
    std::string m_monthlyHint;
    // The request of the running chain whose answer is awaited; 0 when none.
    int m_pending = 0;
};

} // namespace futures
