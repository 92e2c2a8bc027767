#pragma once

#include "outside/brennic/CommodityInfo.h"
#include "platform/qt/ComboBox.h"

#include <string>
#include <vector>

// The futures contract picker: an editable drop-down of the account's
// contracts ("CL1906" ...). Typing narrows the list to the contracts that
// begin with the text (case aside); typing a whole code or choosing an item
// chooses that contract. Every choice is told to the parent as
// kContractChosenMessage: WPARAM 1 when the user made it (the chart is to
// follow), 0 when SetFutureCode did. The window text is the chosen code.
class CFutureComboEx : public CComboBox {
public:
    static constexpr UINT kContractChosenMessage = 0x3ACB;

    // Makes the picker a futures picker with an empty list.
    void SetRangeForFutures();
    // The contracts to offer, in the order given; nothing is chosen.
    void InitCodeList(const std::vector<tagCommodityInfo>& codes);
    // Chooses the contract of that code (none when it is not listed) and
    // tells the parent with WPARAM 0.
    void SetFutureCode(const std::string& code);

    // The chosen contract's code, commodity and contract ("CL1906"); empty
    // when none is chosen.
    std::string GetCode() const;
    // The chosen contract's quote code: the commodity and the contract's
    // last two characters ("CL06"); empty when none is chosen.
    std::string GetSelectedStockCode() const;
    // Whether the contract of that code is offered (case aside).
    bool IsListed(const std::string& code) const { return FindCode(code) >= 0; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static std::string CodeOf(const tagCommodityInfo& info);
    // Lists the contracts beginning with `prefix`, keeping the typed text.
    void Fill(const std::string& prefix);
    int FindCode(const std::string& code) const;
    void Choose(int entry, WPARAM byUser);
    void OnTyped();
    void OnPicked();

    std::vector<tagCommodityInfo> m_codes;
    int m_chosen = -1;
    bool m_filling = false;
};
