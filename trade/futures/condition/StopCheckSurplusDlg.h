#pragma once

#include "engine/RequestDelegate.h"
#include "engine/Stock.h"
#include "engine/TradeAccount.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/qt/DialogEx.h"
#include "trade/common/ConfirmedRun.h"
#include "trade/futures/CacheRecords.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace futures {

class CAddStopProfitRequest;

// "止损止盈设置": splits one position (contract and direction) into rows of
// quantity, stop-loss, floating stop and take-profit price and validity. On
// 保存 it sends the rows one at a time: new rows are inserted, listed orders
// amended, and the position's active orders the user removed deleted. The
// batch goes to the account's link at once, which sends it one at a time
// and keeps it when the dialog ends first (取消 while it goes): the
// account's view then tells each refusal. After the last answer one
// message lists what the server refused, then the dialog ends with IDOK.
// A typed price or quantity that is no number is refused and kept; a listed
// order that fired or went while the dialog was open is sent nothing, and
// the message says so.
class CStopCheckSurplusDlg : public CDialogEx, public CRequestDelegate {
public:
    enum EColumn { eTime, eQuantity, eStop, eFloat, eProfit, eValidity, eId, eReserved, eColumnCount };
    // Quantity modes of the radio group.
    enum EMode { eAuto, eOneLot, eDefaultLots };
    // Posted to itself at the end of a chain with refusals, so that their box
    // opens from the message loop rather than inside the last answer's
    // socket notice.
    static constexpr UINT kShowRefused = WM_APP + 1;

    explicit CStopCheckSurplusDlg(CWnd* parent = nullptr);
    ~CStopCheckSurplusDlg() override;

    INT_PTR DoModal() override;
    void OnResponse(CRequest* request) override;

    // Set by the opener.
    CTradeAccount m_account;
    std::string m_contractCode; // commodity and contract, "CL1906"
    std::string m_direction;    // "买" long, "卖" short
    std::string m_quantity;     // the position's lots

    // The quote code of a contract code: without its third- and fourth-last
    // characters ("CL1906" gives "CL06"); a code shorter than 4 unchanged.
    static std::string QuoteCode(const std::string& code);

    // For the tests.
    CSortListCtrl& List() { return m_list; }
    int Remaining() const { return m_remaining; }
    const CStock& GetStock() const { return m_stock; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool IsLong() const { return m_direction == "买"; }
    std::string Now() const;
    void AddNewRow(const std::string& quantity);
    // The price rule of the column for a price text; empty when it passes.
    std::string PriceProblem(int column, const std::string& text, float last) const;
    void OnEndEdit(int row, int column);
    // The first price cell of the row that is neither empty nor a number;
    // -1 when there is none.
    int BadPriceColumn(int row);
    LRESULT OnCellSpin(CWnd* edit, NMUPDOWN* updown, int row, int column);
    void Rebuild();
    void OnDeleteAll();
    // Takes out of the save the listed orders that fired or went meanwhile.
    void DropSettled();
    // Adds the deletes of the listed orders no row sends again and hands
    // the batch to the link.
    void SendBatch();
    void Finish();
    void ShowRefused();

    CSortListCtrl m_list;
    CStock m_stock;
    int m_mode = eAuto;
    int m_remaining = 0;
    std::vector<TCondRecord> m_existing;
    std::deque<std::unique_ptr<CAddStopProfitRequest>> m_pending; // built by 保存
    tradecommon::CConfirmedRun m_batch;                           // handed to the link
    std::vector<std::string> m_refused;
};

} // namespace futures
