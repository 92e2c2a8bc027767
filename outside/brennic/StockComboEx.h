#pragma once

#include "engine/Stock.h"
#include "platform/qt/ComboBox.h"

#include <string>
#include <vector>

// The stock entries' code picker: an editable drop-down over one market of
// the market database (SetRangeFor...: Hong Kong 'H', Shenzhen 1, Shanghai
// 0, US '9'). Typing lists the securities whose code or pinyin initials
// begin with the text ("code name" items); typing a whole code or choosing
// an item chooses that security. Every new choice is told to the parent as
// kStockChosenMessage (the contract picker's message): WPARAM 1 when the
// user made it (the chart is to follow), 0 when SetCurSelStock did. The
// window text is the chosen code.
class CStockComboEx : public CComboBox {
public:
    static constexpr UINT kStockChosenMessage = 15051;

    void SetRangeForHK() { SetRange('H'); }
    void SetRangeForStockSZ() { SetRange(1); }
    void SetRangeForStockSH() { SetRange(0); }
    void SetRangeForUSA() { SetRange('9'); }
    char GetRange() const { return m_market; }

    // Chooses the security (its market becomes the range); the parent hears
    // of it with WPARAM 0 when it is not the one chosen already.
    void SetCurSelStock(const CStock& stock);
    // Nothing chosen any more; the parent is not told.
    void ClearCurStock();

    // The chosen security's market (the quote market id, which CStock takes
    // as it is), or the range's when none is chosen; its code, empty when
    // none is chosen.
    char GetSelectedMarket() const;
    std::string GetSelectedStockCode() const;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetRange(char market);
    // Lists the securities matching `typed`, keeping the typed text.
    void Fill(const std::string& typed);
    void Choose(const CStock& stock, WPARAM byUser);
    void Tell(WPARAM byUser);
    void OnTyped();
    void OnPicked();

    char m_market = 'H';
    bool m_chosen = false;
    CStock m_stock;
    std::vector<CStock> m_matches;
    bool m_filling = false;
};
