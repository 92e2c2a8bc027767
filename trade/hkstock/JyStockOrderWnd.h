#pragma once

#include "trade/common/StockEntryWnd.h"

#include <string>

class CDialogTemplate;

namespace sablon {

// The securities plug-in's order entry (template 3015), embedded in the buy
// (mode 0), sell (1) and change-order (2) pages: the shared stock entry
// (tradecommon::CStockEntryWnd) with its side fixed by the page; it shows
// the most the account can buy (MaxQty) or sell (its holdings) and sends
// OrderInsert, or in change mode OrderModify for the order loaded by
// "双击委托", whose security it keeps; 改单 is offered only while an order
// is loaded, and an order that cannot be loaded unloads the one before.
class CJyStockOrderWnd : public tradecommon::CStockEntryWnd {
public:
    // The template's controls, by its rows.
    enum : UINT {
        IDD = 3015,
        IDC_MARKET = 3030, IDC_CODE = 3031,
        IDC_PRICE_LABEL = 3043, IDC_PRICE = 3032, IDC_PRICE_SPIN = 3033, IDC_STEP = 3034, IDC_CURRENCY = 3035,
        IDC_MAX_LABEL = 3036, IDC_MAX = 3037,
        IDC_QTY_LABEL = 3038, IDC_QTY = 3039, IDC_QTY_SPIN = 3040, IDC_UNIT = 3041, IDC_TYPE = 3042,
        IDC_ALL = 3046, IDC_HALF = 3047, IDC_THIRD = 3048, IDC_QUARTER = 3049,
        IDC_CLEAR = 3011, IDC_SEND = 3050, IDC_STATUS = 3051,
    };
    enum EMode { eBuy = 0, eSell = 1, eChange = 2 };

    // The order "双击委托" loaded in change mode.
    struct TLoadedOrder {
        std::string id, side, type;
        double price = 0;
        INT64 qty = 0;
        INT64 outstanding = 0;
        CStock stock;
    };

    CJyStockOrderWnd();

    static CDialogTemplate Template();
    // Creates the dialog as a child of the page; set the mode first.
    BOOL Create(CWnd* parent);

    void OnResponse(CRequest* request) override;
    int IsPriceReasonable() const override;

    void SetBuyMode();
    void SetSellMode();
    void SetChangeMode();
    void QuerySellableQty();
    // Splits a "双击委托" value: exactly six fields, an order id that is not
    // empty, a side of 证券买入 or 证券卖出, a type of the five, the price a
    // number and the quantities whole numbers, none below 0; false leaves
    // `order` as it was.
    static bool ParseOrder(const std::string& value, TLoadedOrder& order);

    int m_mode = eBuy;

    const TLoadedOrder& Loaded() const { return m_loaded; }

protected:
    int Side() const override;
    void ShowStartFace() override;
    void CommitMaxQuery(double price) override;
    void CommitOrder(const tradecommon::TEntryOrder& order) override;
    int OnOwnCommand(void* sender, CCommand* command) override;
    bool ChartFollowsEveryPick() const override { return false; }
    bool FollowsQuoteArea() const override { return m_mode != eChange; }
    bool FillFromQuote(const std::vector<double>& prices, const std::string& unitText) override;
    bool MaySend(const CStock& order) override;
    std::string ChangedOrderId() const override;
    int ConfirmDirect() const override;
    void OnOrderAccepted() override;

private:
    int OnLoadOrder(const CCommand& command);
    // Enables 改单 while an order is loaded (change mode).
    void OfferChange();
    // What a change of the loaded order takes back into the maximum.
    INT64 TakenBack() const { return m_mode == eChange ? m_loaded.outstanding : 0; }

    TLoadedOrder m_loaded;
};

} // namespace sablon
