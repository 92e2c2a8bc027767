#pragma once

#include "engine/TradeView.h"
#include "platform/qt/Button.h"
#include "platform/qt/Edit.h"
#include "platform/qt/Font.h"
#include "platform/qt/RichEditCtrl.h"

#include <string>

class CRequest;

namespace mirrel {

class CQueryStockSettRequest;

// "结算单": a daily or monthly settlement statement of the sub-account,
// fetched through the chain SettMoney, SettDeal, SettPosition, SettInterest
// and shown as fixed-width text, one section more with each good answer. A
// refused answer empties the statement and ends the chain. A new "查询" or a
// change of statement kind cancels the running chain, so only the newest
// chain's sections are ever shown; each chain keeps the date and kind it
// started with.
class CJyStockSettleWnd : public CTradeView {
public:
    enum : UINT {
        IDD = 12050,
        IDC_DAILY = 12106,
        IDC_MONTHLY = 12107,
        IDC_DATE = 12118,
        IDC_HINT = 2019,
        IDC_QUERY = 12100,
        IDC_PRINT = 12101,
        IDC_TEXT = 12119,
    };
    static constexpr const char* kWrongDate = "查询日期格式错误，请重新输入！";

    CJyStockSettleWnd();
    ~CJyStockSettleWnd() override;

    static void RegisterTemplate(HINSTANCE module);

    void OnInitialUpdate() override;
    void StartUp() override {}
    void OnResponse(CRequest* request) override;

    // The date the last accepted "查询" asked for: YYYYMMDD or YYYYMM.
    int QueryDate() const { return m_queryDate; }
    const std::string& DailyHint() const { return m_dailyHint; }
    const std::string& MonthlyHint() const { return m_monthlyHint; }
    // The statement as shown.
    std::string Statement() const { return m_head + m_funds + m_deals + m_positions + m_interest; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void OnBnClickedQuery();
    void OnKind(bool daily);
    bool IsDaily() const;
    // Cancels the running chain and forgets its sections.
    void StopChain();
    void ResetEdit();
    void Commit(CQueryStockSettRequest* request);
    void Show();

    CButton m_daily;
    CButton m_monthly;
    CEdit m_date;
    CRichEditCtrl m_text;
    CFont m_font;
    std::string m_head;
    std::string m_funds;
    std::string m_deals;
    std::string m_positions;
    std::string m_interest;
    int m_queryDate = 0;
    // The running chain's date and kind ("0" daily, "1" monthly).
    int m_chainDate = 0;
    std::string m_chainType;
    std::string m_dailyHint;
    std::string m_monthlyHint;
    // The request of the running chain whose answer is awaited; 0 when none.
    int m_pending = 0;
};

} // namespace mirrel
