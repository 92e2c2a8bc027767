#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/MFCButtonEx.h"
#include "outside/brennic/SortListCtrl.h"
#include "trade/futures/CacheRecords.h"

#include <string>
#include <vector>

namespace futures {

// The account's conditional orders held by the server, newest first, with
// 暂停/启动, 修改, 删除 and 立即下单 on the selected one. A snapshot of the
// account cache, taken again on "显示合约" and "刷新通知"; the selection
// follows the condition's id across such reloads. A refused state change
// shows the server's message.
class CJyFuturesConditionWnd : public CTradeView {
public:
    static constexpr int kColumnCount = 12;
    static constexpr int kIdColumn = 10;
    // Layout: the buttons' left margin and gaps, the list's margins (pixels).
    static constexpr int kButtonLeft = 10;
    static constexpr int kButtonGap = 10;
    static constexpr int kListMargin = 2;

    CJyFuturesConditionWnd();
    ~CJyFuturesConditionWnd() override;

    int CreateView(CWnd* parent) override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;

    void Reload();
    // The text of a cell as the list shows it; empty outside the records.
    std::string CellText(int row, int column) const;
    const std::vector<TCondRecord>& Records() const { return m_records; }
    CSortListCtrl& List() { return m_list; }
    // The first selected row, -1 for none.
    int SelectedRow() const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    // The selected row whose state allows the action, or -1 after telling
    // the user why not.
    int ActionRow(bool stateChecked);
    void SendState(int row, const char* state);
    void OnPause();
    void OnModify();
    void OnDelete();
    void OnTrigger();
    void Select(int row);

    CMFCButtonEx m_buttons[4]; // 暂停, 修改, 删除, 立即下单
    CSortListCtrl m_list;
    std::vector<TCondRecord> m_records;
};

} // namespace futures
