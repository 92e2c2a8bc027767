#pragma once

#include "trade/common/SessionChain.h"
#include "trade/common/TreePageView.h"
#include "trade/futures/CacheOwner.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/StockRecords.h"

#include <memory>
#include <string>
#include <vector>

class CCommand;
class CRequest;
class CTradeRequest;

namespace mirrel {

class CStockCache;

// The view the trade area makes for a logged-in stock sub-account, on the
// trade views' shell (tradecommon::CTreePageView): its two-level menu and
// pages. It runs the account's session: the push listener, the chain funds
// → orders → deals → holdings (tradecommon::CSessionChain), the account
// cache and its refresh notices ("刷新通知"), and the funds banner ("标题").
class MIRREL_EXPORT CMirrelView : public tradecommon::CTreePageView,
                                  public futures::CCacheOwner,
                                  private tradecommon::CSessionChain::CHost {
    DECLARE_DYNCREATE(CMirrelView)
public:

    enum : UINT {
        IDD = 2000,
        IDC_MENU_TREE = 2000,
        IDC_STATIC = 2001,
        IDC_TITLE = 2002,
    };
    // Page ids: the menu items' data.
    enum EPage {
        ePageBuy = 2,
        ePageSell = 3,
        ePageCancel = 4,
        ePageQuery = 5,
        ePageCashHold = 6,
        ePageCash = 7,
        ePageDeals = 8,
        ePageOrders = 9,
        ePageHisDeals = 10,
        ePageHisOrders = 11,
        ePageSettings = 12,
        ePagePassword = 13,
        ePageSettlement = 14,
        ePageLog = 15,
    };
    // Page templates of the pages built so far.
    enum : UINT {
        IDD_PASSWORD = 2002,
        IDD_LOG = 2003,
    };

    CMirrelView();
    ~CMirrelView() override;

    // The view's and its pages' dialog templates, in the plug-in's module.
    static void RegisterTemplates();

    void OnInitialUpdate() override;
    void StartUp() override;
    void OnResponse(CRequest* request) override;
    void OnResponseEx(const int& kind, char* text, int length) override;

    void RefreshMoney() override;
    using CTreePageView::OnNotify;
    void OnNotify(int& flags) override;
    // The funds banner for the client and the cache's funds rows.
    static std::string FormatBanner(const std::string& client, const std::vector<TStockMoneyRecord>& money);

    // For the test drivers.
    CStockCache* GetCache() const { return m_cache; }
    const tradecommon::CSessionChain& GetChain() const { return m_chain; }

protected:
    // A new page object for the id and its template, or null when the id
    // builds none (yet).
    std::unique_ptr<CTradeView> MakePage(int id, UINT& dialog) const override;
    int PageOfRoute(CCommand& command) const override;
    void Refresh() override;

private:
    CTradeRequest* MakeChainStep(int step) override;
    unsigned RecordsOfStep(int step) const override;
    void RebuildFromChain(const std::vector<tradecommon::CSessionChain::TPush>& pushes) override;
    void ChainStepFailed(int step) override;
    void StepAnsweredAgain(int step) override;
    void Commit(CTradeRequest* request);

    CStockCache* m_cache = nullptr; // the account's; lives until the process ends
    tradecommon::CSessionChain m_chain;
};

} // namespace mirrel
