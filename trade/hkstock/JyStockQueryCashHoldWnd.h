#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/ButtonEx.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/qt/ComboBox.h"
#include "trade/hkstock/HkRequest.h"
#include "trade/hkstock/HoldQuotes.h"

#include <map>
#include <string>
#include <vector>

class CDialogTemplate;

namespace sablon {

// 资金股份: the account's funds in one of its currencies (purchasing power,
// balance, total assets, credit line, margin value, the holdings' market
// value and frozen cash) over the holdings with live prices. The market
// value of all holdings is converted into the chosen currency with the
// rates of the MoneyEx answer. A page start and 刷新 ask MoneyEx, Money and
// Hold, which the server answers in that order.
class CJyStockQueryCashHoldWnd : public CTradeView {
public:
    enum : UINT {
        IDD = 3013,
        IDC_LIST = 3012,
        IDC_REFRESH = 3013,
        IDC_EXPORT = 3014,
        IDC_CURRENCY = 3019,
        IDC_POWER = 3020,
        IDC_BALANCE = 3021,
        IDC_ASSETS = 3022,
        IDC_CREDIT = 3023,
        IDC_MARGIN = 3024,
        IDC_VALUE = 3025,
        IDC_FROZEN = 3026,
    };
    // What 信用额 and 按揭价值 show outside a credit account's base currency.
    static const char* const kNotApplicable; // "N / A"

    CJyStockQueryCashHoldWnd();

    static CDialogTemplate Template();

    void OnInitialUpdate() override;
    void StartUp() override;
    void OnResponse(CRequest* request) override;
    void OnReply(CRequest* request) override;
    void OnCbnSelchangeCurrency();
    void OnNMDblclkList();
    void OnBnClickedExport();

    // The rate of a currency code; a code the MoneyEx answer did not carry counts 0.
    double RateOf(const std::string& currency);
    std::string FieldText(UINT id) const;
    CSortListCtrl& List() { return m_list; }
    CComboBox& Currencies() { return m_currency; }
    const CHoldQuotes& Quotes() const { return m_quotes; }
    int BaseIndex() const { return m_baseIndex; }
    int SelectedIndex() const { return m_selectedIndex; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void Query();
    void OnMoneyEx(CHkRequest& answer);
    void OnMoney(CHkRequest& answer);
    void OnHold(CHkRequest& answer);
    void UpdateSummary();
    void UpdateTotals();
    void SetField(UINT id, const std::string& text);

    CSortListCtrl m_list;
    CComboBox m_currency;
    CButtonEx m_refresh;
    CButtonEx m_export;

    TRow m_money;
    std::vector<TRow> m_currencies;
    std::map<std::string, std::string> m_rates;
    int m_baseIndex = -1;
    int m_selectedIndex = -1;
    std::vector<TRow> m_holds;
    CHoldQuotes m_quotes;
};

} // namespace sablon
