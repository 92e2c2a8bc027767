#pragma once

#include "platform/qt/ComboBox.h"
#include "trade/futures/JyFuturesOrderTicket.h"

#include <string>
#include <vector>

namespace futures {

// The quick ticket under "闪电手下单": opening or closing orders without
// spreads. "自动" closes when the account can close on that side and opens
// otherwise; the price buttons then read "平%d反%d" when the quantity goes
// beyond what can be closed (the order still carries the whole quantity).
// A double-clicked position is loaded as a closing order; a successful order
// resets the ticket.
class CJyFuturesSdOrderWnd : public CJyFuturesOrderTicket {
public:
    explicit CJyFuturesSdOrderWnd(const TFlavour& flavour = TFlavour::Current());

    void DoDataExchange(CDataExchange* dx) override;
    void OnInitialUpdate() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void Reset() override;

    int GetBuyClosable() const { return m_buyClosable; }
    int GetSellClosable() const { return m_sellClosable; }

protected:
    void SendOrder(bool buy) override;
    void OnMaxQty(const CQueryMaxQtyRequest& answer) override;
    void OnQuoteSideChange(const CStock& stock) override;
    void OnOrderDone() override;
    void OnContractCleared() override;
    void ClearEntriesOnChoice() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The buttons' captions from the quantity and the closable quantities.
    void UpdateCaptions();
    // "双击持仓": the position's contract, quantity and closing side, and
    // fresh closable quantities.
    void LoadPosition(const std::vector<std::string>& params);
    // Makes the double-clicked position's contract the ticket's and asks
    // for its quantities; false when this build cannot trade it from the
    // ticket (the position is then not loaded).
    virtual bool ChoosePositionContract(const std::string& code);
    // Puts the contract into the order in this build's form, and gives it
    // as the confirmation and the result name it; false (and the message)
    // when there is none.
    virtual bool FillContract(CEntrustRequest& request, std::string& shown);

    CComboBox m_hedge;
    CButton m_open;
    CButton m_close;
    CButton m_auto;
    int m_buyClosable = 0;
    int m_sellClosable = 0;
};

} // namespace futures
