#pragma once

#include "engine/Stock.h"
#include "engine/TradeView.h"
#include "outside/brennic/ButtonEx.h"
#include "outside/brennic/FutureComboEx.h"
#include "outside/brennic/PriceEdit.h"
#include "platform/qt/Button.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/Edit.h"
#include "platform/qt/Font.h"
#include "trade/futures/Flavour.h"

#include <string>
#include <vector>

class CCommand;

namespace futures {

class CEntrustRequest;

// The click-trade ticket: side and open/close radios, a quantity, a typed
// price and one "下单" button. It always asks before it sends a limit order
// at the typed price. The container makes it with the other tickets and
// keeps it hidden.
class CJyFuturesCtOrderWnd : public CTradeView {
public:
    // A price at or below this is no price.
    static constexpr double kMinPrice = 0.001;

    explicit CJyFuturesCtOrderWnd(const TFlavour& flavour = TFlavour::Current());

    int CreateView(CWnd* parent) override;
    // The class name this build gives the window.
    const char* GetTicketClassName() const { return m_flavour.orderTickets.classes[TFlavour::eTicketClick]; }
    void DoDataExchange(CDataExchange* dx) override;
    void OnInitialUpdate() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void SendOrder();
    void Reset();
    // The order button's side colours: buy red, sell green.
    bool ShowsBuyColours() const { return m_buyColours; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Shows the confirmation (the trade controls' box, coloured by the side,
    // no password) with the order's lines; true on OK.
    virtual bool ConfirmOrder(const std::vector<std::string>& lines, int side);

private:
    void OnContractChosen();
    void SetSide(bool buy);
    std::string Text(CWnd& control) const;
    void Refuse(const char* text, CWnd& focus);

    const TFlavour& m_flavour;
    CFutureComboEx m_picker;
    CComboBox m_hedge;
    CButton m_buy;
    CButton m_sell;
    CButton m_open;
    CButton m_close;
    CButtonEx m_order;
    CEdit m_qty;
    CPriceEdit m_price;
    CFont m_orderFont;
    CStock m_instrument;
    std::string m_code;
    std::string m_market;
    bool m_buyColours = true;
};

} // namespace futures
