#pragma once

#include "engine/Stock.h"
#include "engine/TradeView.h"
#include "outside/brennic/ButtonEx.h"
#include "outside/brennic/PriceEdit.h"
#include "outside/brennic/StockComboEx.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/Edit.h"

#include <string>

class CDialogTemplate;

namespace sablon {

// The securities plug-in's order entry, embedded in the buy (mode 0), sell
// (1) and change-order (2) pages: market, security, price with its step,
// quantity in trading units and one of five order types; it shows the most
// the account can buy (MaxQty) or sell (its holdings), checks, confirms and
// sends OrderInsert, or in change mode OrderModify for the order loaded by
// "双击委托". The rules it runs are the stock entries' shared ones
// (tradecommon::CStockEntryRules); the modes, the change-order load and the
// sell maximum are its own.
class CJyStockOrderWnd : public CTradeView {
public:
    enum : UINT {
        IDD = 3015,
        IDC_CLEAR = 3011,
        IDC_MARKET = 3030,
        IDC_CODE = 3031,
        IDC_PRICE = 3032,
        IDC_PRICE_SPIN = 3033,
        IDC_STEP = 3034,
        IDC_CURRENCY = 3035,
        IDC_MAX_LABEL = 3036,
        IDC_MAX = 3037,
        IDC_QTY_LABEL = 3038,
        IDC_QTY = 3039,
        IDC_QTY_SPIN = 3040,
        IDC_UNIT = 3041,
        IDC_TYPE = 3042,
        IDC_PRICE_LABEL = 3043,
        IDC_ALL = 3046,
        IDC_HALF = 3047,
        IDC_THIRD = 3048,
        IDC_QUARTER = 3049,
        IDC_SEND = 3050,
        IDC_STATUS = 3051,
    };
    enum EMode { eBuy = 0, eSell = 1, eChange = 2 };

    // The order "双击委托" loaded in change mode.
    struct TLoadedOrder {
        std::string id, side, type;
        double price = 0;
        std::string qty, outstanding;
    };

    CJyStockOrderWnd();
    ~CJyStockOrderWnd() override;

    static CDialogTemplate Template();
    // Creates the dialog as a child of the page; set the mode first.
    BOOL Create(CWnd* parent);

    void OnInitialUpdate() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;
    void OnReply(CRequest* request) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void SetBuyMode();
    void SetSellMode();
    void SetChangeMode();
    void OnSelchangeMarket();
    LRESULT OnStockSelected(WPARAM flag);
    void OnEnKillfocusPrice();
    void OnDeltaposPriceSpin(int delta);
    void OnDeltaposQtySpin(int delta);
    void OnBnClickedQuick(int parts);
    void OnBnClickedClear();
    void OnBnClickedSend();
    void QueryMaxQty(double price);
    void QuerySellableQty();
    int GetTradeTypeCode() const;
    int UpdatePriceStep(double price);
    int IsPriceReasonable() const;
    int IsPriceOnTick() const;
    void ClearInputs();
    // Splits a "双击委托" value: exactly six fields, the price, quantity and
    // outstanding quantity numbers; false leaves `order` as it was.
    static bool ParseOrder(const std::string& value, TLoadedOrder& order);

    int m_mode = eBuy;

    // For the tests and the pages.
    const CStock& CurrentStock() const { return m_stock; }
    const TLoadedOrder& Loaded() const { return m_loaded; }
    int MarketIndex() const { return m_marketIndex; }
    int PriceFilled() const { return m_priceFilled; }
    std::string Text(UINT id) const;
    CStockComboEx& Picker() { return m_code; }
    CComboBox& Markets() { return m_market; }
    CComboBox& OrderTypes() { return m_type; }
    CPriceEdit& Price() { return m_price; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The side of the order: the mode's, in change mode the loaded order's.
    int Side() const;
    bool SellLabels() const;
    void ApplyMode(const char* priceLabel, const char* maxLabel, const char* qtyLabel, const char* send,
                   COLORREF colour);
    void SelectMarket(int index);
    void SendToPage(const char* word, bool withStock, const char* value = "", const char* route = "");
    void ShowMaximum(long long maximum);
    void SetText(UINT id, const std::string& text);
    void SetStatus(const std::string& text) { SetText(IDC_STATUS, text); }
    void Focus(CWnd& control) { SetCtrlFocus(control); }
    int OnQuote(CCommand& command);
    int OnLoadOrder(CCommand& command);

    CComboBox m_market;
    CStockComboEx m_code;
    CPriceEdit m_price;
    CPriceEdit m_step;
    CEdit m_max;
    CEdit m_qty;
    CEdit m_unit;
    CComboBox m_type;
    CButtonEx m_clear;
    CButtonEx m_send;

    int m_marketIndex = 0;
    CStock m_stock;
    int m_priceFilled = 0;
    TLoadedOrder m_loaded;
    int m_clickId = 0;
    int m_keyId = 0;
};

} // namespace sablon
