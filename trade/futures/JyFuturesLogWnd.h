#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/SortListCtrl.h"
#include "trade/futures/Flavour.h"

#include <string>

namespace futures {

// The trade log page: the orders, conditional and stop-loss orders and
// automatic stop-loss settings this plug-in sent in this run, newest first,
// each with the server's first answer to it. A virtual list over the order
// log; the row count is taken at each StartUp. Template and list id come
// from the plug-in, so the stock plug-ins show their own (empty) log.
class CJyFuturesLogWnd : public CTradeView {
public:
    enum EColumn { eTime, eKind, eDetail, eResult, eColumns };

    explicit CJyFuturesLogWnd(const TFlavour::TLogPage& ids);

    void OnInitialUpdate() override;
    void StartUp() override;

    // The text of a cell, as the list asks for it.
    static std::string CellText(int row, int column);
    // The kind's text in the "类型" column.
    static const char* KindText(int kind);
    CSortListCtrl& GetList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    TFlavour::TLogPage m_ids;
    CSortListCtrl m_list;
};

} // namespace futures
