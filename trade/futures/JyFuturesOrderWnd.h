#pragma once

#include "engine/TradeView.h"
#include "platform/qt/TabCtrl.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/JyFuturesBdOrderWnd.h"
#include "trade/futures/JyFuturesCtOrderWnd.h"
#include "trade/futures/JyFuturesSdOrderWnd.h"

#include <memory>

namespace futures {

// The order entry beside the trade and list pages: a tab control over the
// quick ticket ("闪电手下单") and the standard ticket ("止损开仓"), plus the
// click-trade ticket that no tab shows. It loads the account's contract list
// for the tickets, runs their openable-quantity queries and routes commands
// between the page and the tickets. The CFD build has only the first tab and
// serves only the quick ticket.
class CJyFuturesOrderWnd : public CTradeView {
public:
    // The tab control is this much shorter under the quick ticket.
    static constexpr int kQuickLift = 52;
    // Insets of the tickets inside the tab area.
    static constexpr int kInsetLeft = 2;
    static constexpr int kInsetRight = 4;
    static constexpr int kInsetBottom = 3;
    static constexpr int kInsetTop = 21;
    static constexpr int kInsetTopTall = 40; // first layout on the smallest screens

    // Makes a build's own quick ticket. A plug-in whose flavour has one
    // installs its maker at start-up; the flavour's quick ticket is then
    // made by it whenever no ticket is handed in.
    using QuickMaker = std::unique_ptr<CJyFuturesSdOrderWnd> (*)(const TFlavour& flavour);
    static void SetQuickMaker(const TFlavour& flavour, QuickMaker maker);

    explicit CJyFuturesOrderWnd(const TFlavour& flavour = TFlavour::Current());
    // A build with a quick ticket of its own hands it in.
    CJyFuturesOrderWnd(const TFlavour& flavour, std::unique_ptr<CJyFuturesSdOrderWnd> quick);
    ~CJyFuturesOrderWnd() override;

    // Creates the container from the build's template as a child of parent.
    int CreateView(CWnd* parent) override;
    // The class name this build gives the window.
    const char* GetTicketClassName() const { return m_flavour.orderTickets.classes[TFlavour::eTicketContainer]; }
    void DoDataExchange(CDataExchange* dx) override;
    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;

    CJyFuturesSdOrderWnd& Quick() { return *m_quick; }
    CJyFuturesCtOrderWnd& Click() { return *m_click; }
    CJyFuturesBdOrderWnd& Standard() { return *m_standard; }
    CTabCtrl& Tab() { return m_tab; }
    const CRect& TabArea() const { return m_area; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Shows the ticket of the tab and lays both out in the tab area.
    void ShowTab(int index);
    bool StandardServed() const { return m_flavour.orderTickets.standardServed; }

    const TFlavour& m_flavour;
    CTabCtrl m_tab;
    // Members in the order the tickets are made; destroyed in reverse.
    std::unique_ptr<CJyFuturesSdOrderWnd> m_quick;
    std::unique_ptr<CJyFuturesCtOrderWnd> m_click;
    std::unique_ptr<CJyFuturesBdOrderWnd> m_standard;
    CRect m_area;
};

} // namespace futures
