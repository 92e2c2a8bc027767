#pragma once

#include "engine/Stock.h"
#include "engine/TradeView.h"
#include "outside/brennic/CommodityInfo.h"
#include "outside/brennic/MFCButtonEx.h"
#include "outside/brennic/SortListCtrl.h"
#include "trade/common/ConfirmedRun.h"
#include "trade/futures/ButtonRows.h"
#include "trade/futures/CacheRecords.h"
#include "trade/futures/Flavour.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace futures {

class CEntrustRequest;

// The positions of one account, with the stop-loss and take-profit orders
// guarding each and a floating profit that follows the quote. Six buttons
// close, reverse or lock positions; their orders go to the account's link
// at once, which sends them one at a time, each after the answer to the one
// before, a double-click close behind them. They go out even when the
// window goes meanwhile (a page change): the account's view then tells
// their refusals. A click hands the position to the order tickets ("双击持仓"),
// a click on a stop cell opens the stop-loss dialog (futures build).
//
// Each refresh rebuilds the rows from the account cache, cancels the one
// quote subscription by id and commits a new one for the rows just built.
// The selection belongs to a position (contract and direction), not to a
// row number, so a refresh that reorders rows never makes a button act on
// another position.
class CJyFuturesPositionWnd : public CTradeView {
public:
    enum EColumn {
        eCode, eSide, eKind, eVolume, eAvailable, eStopCell, eProfitCell, eAverage,
        eLastPrice, eSpread, eFloat, eRatio, eName,
        eCommodity, eContract, // the CFD build's two extra columns
    };
    enum EAction { eCloseAll, eClose, eReverse, eLock, eClose33, eClose50, eActionCount };

    // Opens the stop-loss dialog for a position: contract text, direction
    // text ("买"/"卖") and position volume. Set by the futures plug-in.
    using StopLossOpener = std::function<void(CWnd* parent, const CTradeAccount& account, const std::string& code,
                                              const std::string& direction, const std::string& volume)>;
    static void SetStopLossOpener(StopLossOpener opener);

    // One row's quote state.
    struct TPriceRecord {
        CStock stock;
        float last = 0;
        std::string direct;
        double deposit = 0, average = 0, amount = 0;
        int volume = 0;
        int multiplier = 1;
    };

    static const char* const kExportName;   // "持仓记录"
    static const char* const kExportFailed; // "打开文件失败!"

    explicit CJyFuturesPositionWnd(const TFlavour& flavour = TFlavour::Current());
    ~CJyFuturesPositionWnd() override;

    int CreateView(CWnd* parent) override;
    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;

    void Refresh();
    void RunAction(EAction action);
    // True when the row has `lots` or more to close; else the hint
    // "可平数量不足".
    bool HasClosable(int row, int lots = 1);
    void Export();

    // The stop or take-profit cell of a contract text and direction from
    // the stop-loss records; empty without an active order.
    static std::string StopCellText(const std::vector<TCondRecord>& stops, const std::string& code,
                                    const std::string& direct, bool profit);
    // Commodity followed by the last two characters of the contract.
    static std::string ShortCode(const std::string& commodity, const std::string& contract);

    // For the tests and the benchmarks.
    CSortListCtrl& List() { return m_list; }
    CMFCButtonEx& ActionButton(EAction action) { return m_actions[action]; }
    const std::vector<TPriceRecord>& Prices() const { return m_prices; }
    int SelectedRow() const;
    void Select(int row);
    // Orders of the close actions not answered yet.
    size_t AwaitedOrders() const { return m_run.Awaited(); }
    int QuoteRequestId() const { return m_quoteId; }
    int ColumnCount() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void Rebuild();
    void Subscribe();
    void ApplyQuotes();
    void UpdateRow(size_t row, float price);
    // A close order for the row, or null when the row's contract takes a
    // limit price and has no last price yet.
    std::unique_ptr<CEntrustRequest> BuildOrder(int row, const char* offset, int quantity);
    void EnableActions(BOOL enable);
    void OnRowClick(int row, int column);
    void OnRowDoubleClick();
    std::string CellText(int row, int column) const;
    // A row's position as contract and side; empty for no row.
    std::string RowKey(int row) const;
    // The row that now shows the position, or -1.
    int RowOfKey(const std::string& key) const;

    const TFlavour& m_flavour;
    CMFCButtonEx m_actions[eActionCount];
    CMFCButtonEx m_export;
    CButtonRows m_buttonRows;
    CSortListCtrl m_list;
    tradecommon::CConfirmedRun m_run;
    std::vector<tagCommodityInfo> m_contracts;
    std::vector<THoldRecord> m_holds;
    std::vector<TCondRecord> m_stops;
    std::vector<TPriceRecord> m_prices;
    int m_quoteId = 0;
    bool m_subscribing = false;
    bool m_closeRefresh = false;
    // The position whose stop-loss dialog is open and its two cells as they
    // were, kept by refreshes meanwhile.
    std::string m_editKey;
    std::string m_savedStop, m_savedProfit;
};

} // namespace futures
