#pragma once

#include "engine/Stock.h"
#include "platform/qt/ComboBox.h"
#include "trade/futures/JyFuturesSdOrderWnd.h"

#include <string>
#include <vector>

namespace corvex {

// The CFD quick ticket ("闪电手下单" of the CFD build): the futures quick
// ticket with the contract picker replaced by a list of the quote database's
// contracts, the sub-blocks of block "期货". Choosing one (or an instrument
// in a quote view, or a double-clicked position) makes it the ticket's
// instrument, subscribes its quote and asks for its quantities; orders go out in
// the CFD form, the instrument's code as "commodity_no" and its futures year
// as "contract_no". The list always shows the instrument the orders go for:
// a double-clicked position's too, and text typed into it must name a listed
// contract. "条件" does nothing.
class CJyCFDSdOrderWnd : public futures::CJyFuturesSdOrderWnd {
public:
    // The block whose available sub-blocks the list offers.
    static const char* const kContractBlock;
    // An item of the list: the instrument's name, four blanks, its code.
    static std::string ItemText(const CStock& stock);

    explicit CJyCFDSdOrderWnd(const futures::TFlavour& flavour = futures::TFlavour::Cfd());
    ~CJyCFDSdOrderWnd() override;

    // Makes the CFD flavour's order container hold this ticket.
    static void Install();

    // Fills the contract list again (the container starts the ticket).
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;

    const std::vector<CStock>& Contracts() const { return m_contracts; }
    CComboBox& ContractList() { return m_contractList; }

protected:
    void BindContractControl(CDataExchange* dx) override;
    CWnd& ContractControl() override { return m_contractList; }
    std::string ContractQueryCode() const override { return m_instrument.GetCode(); }
    // The list sends no choice message; one that comes clears the ticket.
    void OnContractChosen(WPARAM follow) override;
    void OnQuoteSideChange(const CStock& stock) override;
    // The position's contract ("CL2701") is found among the quote
    // database's instruments by commodity and year-month, as a quote view's
    // instrument names its contract; none: the ticket stays as it is.
    bool ChoosePositionContract(const std::string& code) override;
    bool FillContract(futures::CEntrustRequest& request, std::string& shown) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillContracts();
    void OnContractSelected();
    // Makes the stock the instrument (a list choice, a quote view's click, a
    // double-clicked position): its quote and its quantities are asked for.
    void FollowInstrument(const CStock& stock);
    // The same, the list showing its item (all but a list choice).
    void ShowInstrument(const CStock& stock);

    CComboBox m_contractList;
    std::vector<CStock> m_contracts; // the list's instruments, in its order
};

} // namespace corvex
