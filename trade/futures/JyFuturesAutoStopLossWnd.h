#pragma once

#include "engine/Block.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/qt/Edit.h"
#include "platform/qt/Font.h"
#include "platform/qt/ListBox.h"
#include "platform/qt/Static.h"
#include "trade/futures/ParamTab.h"

#include <string>
#include <vector>

namespace futures {

// One commodity and side of the automatic stop-loss settings: distances in
// price steps, "0" when not set.
struct TAutoLossRow {
    std::string group, code, side, loss1 = "0", loss2 = "0", loss3 = "0";
};

// "自动止损止盈": per commodity and side, the stop-loss, take-profit and
// floating-stop distances the server applies to each new position
// (CAutoStopLossSetRequest: "0" reads, "1" sets one, "2" resets all).
class CJyFuturesAutoStopLossWnd : public CParamTab {
public:
    explicit CJyFuturesAutoStopLossWnd(const TFlavour& flavour = TFlavour::Current());

    void OnInitialUpdate() override;
    void StartUp() override;
    void Reset() override;
    // "修改": sends the chosen row's three distances.
    void Commit() override;
    // Nothing typed or stepped since the last answer or refusal.
    bool IsClean() const override { return m_nothingPending; }
    void OnResponse(CRequest* request) override;

    const std::vector<TAutoLossRow>& GetRows() const { return m_rows; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    void ShowGroup();
    void ClearChoice();
    void OnGroupChosen();
    void OnRowClicked();
    void Step(CEdit& edit, int delta);
    // Writes a control's text without taking it for the user's typing.
    void Fill(CWnd& control, const std::string& text);
    void Refuse(const char* text, CWnd* focus);

    CListBox m_groupList;
    CSortListCtrl m_list;
    CEdit m_loss, m_profit, m_float;
    CStatic m_name, m_side;
    CFont m_groupFont;

    std::vector<CBlock> m_groups;
    std::vector<TAutoLossRow> m_rows;
    std::string m_currentGroup;
    bool m_nothingPending = true;
    bool m_filling = false;
    int m_applyTop = -1; // where the button goes, from its template place
};

} // namespace futures
