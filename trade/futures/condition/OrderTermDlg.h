#pragma once

#include "engine/RequestDelegate.h"
#include "engine/Stock.h"
#include "engine/TradeAccount.h"
#include "outside/brennic/FutureComboEx.h"
#include "outside/brennic/PriceComboEx.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/DateTimeCtrl.h"
#include "platform/qt/Dialog.h"

#include <memory>
#include <string>

namespace futures {

class CAddConditionRequest;

// "条件单设置": places a conditional order that the server holds and fires on
// a price or a time of day, or amends a held one (the condition id set).
// OK checks the condition against the contract's quotes and sends one
// CAddConditionRequest, and is disabled until its answer; the dialog ends
// with IDOK once the server accepted it, and stays open with the server's
// message when it refused. An amend of a condition that fired or went while
// the dialog was open sends nothing: the dialog says so and ends with
// IDCANCEL. Escape does not close it.
class COrderTermDlg : public CDialog, public CRequestDelegate {
public:
    // A price condition whose trigger is this many ticks beyond the reference
    // asks for confirmation.
    static constexpr int kFarTicks = 100;
    // Height the simple and the closing layouts take off the dialog (pixels).
    static constexpr int kSimpleShrink = 100;
    static constexpr int kClosingShrink = 54;
    // Posted to itself with a refusal, so that its box opens from the
    // message loop rather than inside the answer's socket notice.
    static constexpr UINT kShowRefusal = WM_APP + 1;

    explicit COrderTermDlg(CWnd* parent = nullptr);
    ~COrderTermDlg() override;

    INT_PTR DoModal() override;
    void OnResponse(CRequest* request) override;

    // Set by the opener: the account, and either the contract of a new order
    // ("CL1906") or the id of the condition to amend.
    CTradeAccount m_account;
    std::string m_contractCode;
    std::string m_condId;

    // For the tests: the layout shown and the stock quoted.
    enum ELayout { eSimple, eOpening, eClosing };
    ELayout GetLayout() const { return m_layout; }
    const CStock& GetStock() const { return m_stock; }
    int GetQuoteRequestId() const { return m_quoteId; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    // The condition as the fields hold it, read and checked once; null
    // (and the refusal shown, the focus in the field) when a field is
    // refused. `question` gets what is to be asked before it goes.
    std::unique_ptr<CAddConditionRequest> ReadCondition(std::string& question);
    // One of the order-price box's words, or a price above 0.
    static bool IsOrderPrice(const std::string& text);
    void FillFromHeld();
    void SetLayout(ELayout layout);
    void OnAdvanced();
    void OnOffsetClicked(bool close);
    void OnContractChosen();
    void OnSpin(UINT id, int delta);
    // The reference price of the price source chosen.
    double Reference() const;
    std::string FormatPrice(double value) const;
    bool Checked(UINT id) const { return IsDlgButtonChecked(int(id)) == BST_CHECKED; }
    void Check(UINT id, bool on) { CheckDlgButton(int(id), on ? BST_CHECKED : BST_UNCHECKED); }

    CFutureComboEx m_picker;
    CComboBox m_source;
    CComboBox m_compare;
    CComboBox m_valid;
    CDateTimeCtrl m_time;
    CPriceComboEx m_orderPrice;
    CStock m_stock;
    RECT m_savedRect{};
    bool m_expanded = false;
    int m_heldClose = 0;
    bool m_offsetChosen = false;
    int m_defaultPrice = 0;
    ELayout m_layout = eOpening;
    int m_quoteId = 0; // the quote subscription of the contract shown
    std::string m_refusal; // the server's message to show
    int m_sentId = 0;      // the order waiting for its answer; 0 when none
};

} // namespace futures
