#pragma once

#include "engine/TradeAccount.h"
#include "outside/brennic/StaticEx.h"
#include "platform/qt/Brush.h"
#include "platform/qt/Button.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/TabCtrl.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/JyFuturesAutoStopLossWnd.h"
#include "trade/futures/JyFuturesOverpricedWnd.h"
#include "trade/futures/JyFuturesStopLossWnd.h"
#include "trade/futures/JyHalvaneSettingWnd.h"

namespace futures {

// The modal "交易参数设置" dialog with its four settings tabs. The opener sets
// the account and runs it; it ends with IDOK once the current tab's settings
// are saved (the trade interface tab) or the server confirmed them (the
// other three, watched by timers 101-103). A failed or refused commit gives
// "确定" back and the dialog stays open. The CFD build inserts only the first
// tab item but still makes and starts all four pages.
class CParamDlg : public CDialog {
public:
    // Timers that wait for a page's answer, one per server tab.
    static constexpr UINT_PTR kStopLossTimer = 101;
    static constexpr UINT_PTR kAutoStopLossTimer = 102;
    static constexpr UINT_PTR kOverpricedTimer = 103;
    static constexpr UINT kTimerPeriod = 100; // milliseconds between looks

    explicit CParamDlg(CWnd* parent = nullptr, const TFlavour& flavour = TFlavour::Current());

    // Registers the build's templates and runs the dialog from its module.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // Enter does what "确定" does, never closing without the page's commit.
    void OnOK() override;

    CParamTab* GetPage(int index);
    int GetCurrentTab() const;
    // The hint below the pages and the confirmation "全部复位" asks, by tab.
    static const char* HintText(int index);
    static const char* ResetQuestion(int index);

    CTradeAccount m_account;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void ShowPage(int index);
    void OnReset();
    void OnConfirm();
    // Arms the page's timer, takes "确定" away and commits the page.
    void CommitAndWait(CParamTab& page, UINT_PTR timer);

    const TFlavour& m_flavour;
    CTabCtrl m_tab;
    CRect m_rect;
    CJyFuturesStopLossWnd m_stopLoss;
    CJyFuturesOverpricedWnd m_overpriced;
    CJyHalvaneSettingWnd m_setting;
    CJyFuturesAutoStopLossWnd m_autoStopLoss;
    CButton m_reset;
    CButton m_ok;
    CStaticEx m_hint;
    CBrush m_nullBrush;
};

} // namespace futures
