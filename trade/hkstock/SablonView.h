#pragma once

#include "trade/common/TreePageView.h"
#include "trade/hkstock/Sablon.h"

#include <memory>
#include <string>

class CCommand;

namespace sablon {

class CJyStockStartPage;

// The view the trade area makes for a logged-in securities account, on the
// trade views' shell (tradecommon::CTreePageView): the function tree and its
// pages. It keeps no cache and hears no pushes: each page asks the trade
// server itself. Its own traffic is the trade-status request committed when
// it adopts its account and the logout; instead of a funds banner it sends
// its parent a welcome line as "标题".
class SABLON_EXPORT CSablonView : public tradecommon::CTreePageView {
    DECLARE_DYNCREATE(CSablonView)
public:
    enum : UINT {
        IDD = 3000,
        IDC_TREE = 3000,
        IDC_STATIC = 3001,
        IDC_TITLE = 3002,
    };
    // Page ids: the tree items' data. 7, 16 and 19 are parents and build
    // nothing.
    enum EPage {
        ePageBuy = 2,
        ePageSell = 3,
        ePageChange = 4,
        ePageCancel = 5,
        ePageQuery = 7,
        ePageCashHold = 8,
        ePageCurrency = 9,
        ePageDeals = 10,
        ePageOrders = 11,
        ePageHisDeals = 12,
        ePageHisOrders = 13,
        ePageCashMov = 14,
        ePageStockMov = 15,
        ePageEipo = 16,
        ePageEipoPublic = 17,
        ePageEipoPurchase = 18,
        ePageSettings = 19,
        ePagePassword = 20,
        ePageLog = 21,
    };

    CSablonView();
    ~CSablonView() override;

    // The view's and its pages' dialog templates, in the plug-in's module.
    static void RegisterTemplates();

    void StartUp() override;

    // The welcome line of the account.
    std::string WelcomeLine() const;

    // For the tests and the pictures.
    CJyStockStartPage* GetStartPage() const { return m_startPage.get(); }
    int GetStartPageCount() const { return m_startPages; }

protected:
    // A new page object for the id and its template, or null.
    std::unique_ptr<CTradeView> MakePage(int id, UINT& dialog) const override;
    int PageOfRoute(CCommand& command) const override;
    int OnOwnParentCommand(CCommand* command) override;

private:
    void SendWelcome();

    std::unique_ptr<CJyStockStartPage> m_startPage;
    int m_startPages = 0;
};

} // namespace sablon
