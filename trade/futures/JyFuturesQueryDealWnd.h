#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/MFCButtonEx.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/qt/Button.h"
#include "trade/futures/CacheRecords.h"
#include "trade/futures/Flavour.h"

#include <string>
#include <vector>

namespace futures {

// Today's deals of one account on a virtual list, in one of three views:
// every deal ("成交明细"), deals summed per order ("按委托汇总") or per
// contract, side and offset ("按合约汇总"). A summary keeps the sums of
// price × volume and of volume per group and formats its price once, so
// the order of the fills never moves the average. The view chosen stays
// across refreshes.
class CJyFuturesQueryDealWnd : public CTradeView {
public:
    enum EView { eDetail, eByOrder, eByContract, eNoView };
    enum EColumn {
        eTime, eCode, eSide, eOffset, ePrice, eVolume, eOrderId, eName, eSystemNo, eMatchNo, eNextDay,
    };

    explicit CJyFuturesQueryDealWnd(const TFlavour& flavour = TFlavour::Current());
    ~CJyFuturesQueryDealWnd() override;

    int CreateView(CWnd* parent) override;
    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;

    void Refresh();
    void ShowView(EView view);
    void Export();

    // The merged rows of deals (newest first), grouped per order or per
    // contract, side and offset; each group stands where its first deal did.
    static std::vector<TMatchRecord> Summarise(const std::vector<TMatchRecord>& deals, EView view);
    // Deals as the detail view orders them: by deal number text, greatest
    // first, equal numbers keeping their order.
    static void SortDetail(std::vector<TMatchRecord>& deals);
    std::string CellText(int row, int column) const;
    int ColumnCount() const;
    EView CurrentView() const { return m_view; }
    const char* ExportName() const;

    // For the tests and the benchmarks.
    CSortListCtrl& List() { return m_list; }
    const std::vector<TMatchRecord>& Shown() const { return m_shown; }
    void ShowDeals(const std::vector<TMatchRecord>& deals);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void ShowRows();

    const TFlavour& m_flavour;
    EView m_view = eNoView;
    CButton m_radios[3];
    CMFCButtonEx m_export;
    CSortListCtrl m_list;
    std::vector<TMatchRecord> m_shown;
    std::vector<TMatchRecord> m_all;
};

} // namespace futures
