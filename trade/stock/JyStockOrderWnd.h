#pragma once

#include "engine/Stock.h"
#include "engine/TradeView.h"
#include "outside/brennic/ButtonEx.h"
#include "outside/brennic/PriceEdit.h"
#include "outside/brennic/SButtonEx.h"
#include "outside/brennic/StockComboEx.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/Edit.h"
#include "platform/qt/Static.h"

#include <string>

class CCommand;
class CRequest;

namespace mirrel {

class CEntrustRequest;
class CQueryMaxEntrustAmountRequest;

// The order entry of the buy and sell pages (template 2012): side, market,
// security, price with its step, quantity in trading units and order type.
// It keeps the maximum quantity current, takes its price once per security
// from the page's quote panel ("个股行情"), follows the security clicked in
// the quote area ("单击品种", "键盘切换品种"), checks the entry in a fixed
// order, confirms and sends the order. It tells its page which security it
// shows ("切换股票", "清除股票", "设置品种").
class CJyStockOrderWnd : public CTradeView {
public:
    enum : UINT {
        IDD = 2012,
        IDC_CLEAR = 2011,
        IDC_MARKET = 2023,
        IDC_CODE = 2024,
        IDC_PRICE = 2025,
        IDC_PRICE_SPIN = 2027,
        IDC_STEP = 2028,
        IDC_CURRENCY = 2029,
        IDC_MAX_LABEL = 2030,
        IDC_MAX = 2031,
        IDC_QTY_LABEL = 2032,
        IDC_QTY = 2033,
        IDC_QTY_SPIN = 2034,
        IDC_UNIT = 2035,
        IDC_ORDER_TYPE = 2036,
        IDC_PRICE_LABEL = 2037,
        IDC_BUY = 2038,
        IDC_SELL = 2039,
        IDC_ALL = 2040,
        IDC_HALF = 2041,
        IDC_THIRD = 2042,
        IDC_QUARTER = 2043,
        IDC_SEND = 2045,
        IDC_HINT = 2054,
    };
    // The send button's colours (COLORREF) by side, and the clear button's.
    static constexpr COLORREF kBuyColour = RGB(231, 66, 66);
    static constexpr COLORREF kSellColour = RGB(0, 120, 213);
    static constexpr COLORREF kClearColour = RGB(167, 167, 167);
    static constexpr COLORREF kWhite = RGB(255, 255, 255);

    CJyStockOrderWnd();
    ~CJyStockOrderWnd() override;

    // The entry's template, in the plug-in's module.
    static void RegisterTemplate(HINSTANCE module);

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;
    void OnReply(CRequest* request) override;

    void OnBnClickedBuy();
    void OnBnClickedSell();
    void OnSelchangeMarket();
    LRESULT OnStockSelected(WPARAM wParam, LPARAM lParam);
    void OnEnKillfocusPrice();
    void OnDeltaposPriceSpin(int delta);
    void OnDeltaposQtySpin(int delta);
    void OnBnClickedAll();
    void OnBnClickedHalf();
    void OnBnClickedThird();
    void OnBnClickedQuarter();
    void OnBnClickedClear();
    void OnBnClickedSend();

    void QueryMaxQty(double price);
    int GetTradeTypeCode() const;
    int UpdatePriceStep(double price);
    int IsPriceReasonable() const;
    int IsPriceOnTick() const;
    void ClearInputs();

    // 0 buy, 1 sell; set by the page before the window is made.
    int m_side = 0;

    // For the test drivers.
    const CStock& GetCurrentStock() const { return m_stock; }
    int GetMarketIndex() const { return m_marketIndex; }
    int IsQuoteFilled() const { return m_quoteFilled; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowSide(int side);
    void OnQuote(const CCommand& command);
    void OnHolding(const CStock& stock);
    void Follow(const CStock& stock);
    void OnMaxAnswer(const CQueryMaxEntrustAmountRequest& answer);
    void OnOrderAnswer(const CEntrustRequest& answer);
    void Quick(int parts);
    void SendToPage(const char* name, const CStock* stock, const char* value = "", const char* route = "");
    static std::string Text(const CWnd& control);
    void SetText(CWnd& control, const std::string& text);

    CSButtonEx m_buy;
    CSButtonEx m_sell;
    CComboBox m_market;
    CStockComboEx m_code;
    CPriceEdit m_price;
    CPriceEdit m_step;
    CStatic m_currency;
    CEdit m_max;
    CEdit m_qty;
    CEdit m_unit;
    CComboBox m_orderType;
    CButtonEx m_clear;
    CButtonEx m_send;
    CStatic m_hint;
    int m_marketIndex = 0;
    CStock m_stock;
    int m_quoteFilled = 0;
    int m_clickId = 0;
    int m_keyId = 0;
};

} // namespace mirrel
