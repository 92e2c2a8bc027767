#pragma once

#include "trade/common/SessionChain.h"
#include "trade/common/TreePageView.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/CacheRecords.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/HalvaneCache.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCommand;
class CRequest;

namespace futures {

// The view the trade area makes for a logged-in futures (or CFD) account,
// on the trade views' shell (tradecommon::CTreePageView): the flat menu,
// the pages, the function keys, the parameters dialog and, from the trade
// area, "取持仓" and "取止损止盈". It runs the account's session: the push
// listener, the chain of standing queries (tradecommon::CSessionChain), the
// account cache and its refresh notices, and the funds banner.
//
// The futures and CFD plug-ins each derive their registered view class from
// this one and hand it their flavour; everything that differs comes from the
// flavour's data.
class CFuturesView : public tradecommon::CTreePageView,
                     public CCacheOwner,
                     private tradecommon::CSessionChain::CHost {
public:
    enum : UINT {
        IDC_MENU_TREE = 12000,
        IDC_TITLE = 12025,
        IDC_STATIC = 12028,
    };
    // Page ids: the menu items' data.
    enum EPage {
        ePageTrade = 2,
        ePageOrders = 3,
        ePageDeals = 4,
        ePagePositions = 5,
        ePageConditions = 6,
        ePageQuery = 7,
        ePageSettings = 8,
        ePageNone = 9,
        ePageTransfer = 10,
        ePagePassword = 11,
        ePageLog = 12,
    };

    explicit CFuturesView(const TFlavour& flavour);
    ~CFuturesView() override;

    const TFlavour& Flavour() const { return m_flavour; }

    // Registers the flavour's view and page templates in its module.
    static void RegisterTemplates(const TFlavour& flavour);
    // Builds a trade or list page (2 to 6) before the view's own choice; a
    // null page leaves the choice to the view. The futures plug-in sets one
    // for the conditional-orders page, whose windows only its library holds
    // (without a maker that page is a plain one).
    using PageMaker = std::function<std::unique_ptr<CTradeView>(int id, const TFlavour& flavour)>;
    static void SetPageMaker(PageMaker maker);

    void StartUp() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnResponse(CRequest* request) override;
    void OnResponseEx(const int& kind, char* text, int length) override;

    // The session.
    void RefreshCache();
    void RefreshMoney() override;
    using CTreePageView::OnNotify;
    void OnNotify(int& flags) override;
    // The funds banner "标题" for the client and the cache's funds rows.
    static std::string FormatBanner(const std::string& client, const std::vector<TMoneyRecord>& money);

    // For the test drivers and the pictures.
    int GetShowHold() const { return m_showHold; }
    CHalvaneCache* GetCache() const { return m_cache; }
    const tradecommon::CSessionChain& GetChain() const { return m_chain; }

protected:
    std::unique_ptr<CTradeView> MakePage(int id, UINT& dialog) const override;
    int PageOfRoute(CCommand& command) const override;
    int JumpPage(CCommand& command) const override;
    bool RunsInstead(int id, const std::string& text) override;
    int OnOwnParentCommand(CCommand* command) override;
    int OnOwnPageCommand(CCommand* command) override;
    void Refresh() override;

private:
    // The chain's steps, as the session chain asks for them.
    CTradeRequest* MakeChainStep(int step) override;
    unsigned RecordsOfStep(int step) const override;
    void RebuildFromChain(const std::vector<tradecommon::CSessionChain::TPush>& pushes) override;
    void ChainStepFailed(int step) override;
    void StepAnsweredAgain(int step) override;

    void RunSettings();
    void AppendHoldLines(CCommand* command) const;
    void AppendStopLossLines(CCommand* command) const;
    void AttachCache();
    static std::vector<tradecommon::TTreeItem> Menu(const TFlavour& flavour);
    static PageMaker& ListPageMaker();

    const TFlavour& m_flavour;
    int m_showHold = 1;
    CHalvaneCache* m_cache = nullptr; // the account's; lives until the process ends
    tradecommon::CSessionChain m_chain;
    // Each kind of order ticket's contract (by its template id), for the
    // tickets every page change builds again.
    std::map<std::string, std::string> m_ticketContracts;
    // Room for a formatted line or the banner's amounts.
    static constexpr size_t kLineRoom = 256;
    static constexpr size_t kBannerRoom = 512;
};

} // namespace futures
