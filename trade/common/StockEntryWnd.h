#pragma once

#include "engine/Stock.h"
#include "engine/TradeView.h"
#include "outside/brennic/ButtonEx.h"
#include "outside/brennic/PriceEdit.h"
#include "outside/brennic/StockComboEx.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/Edit.h"
#include "trade/common/StockEntryOrder.h"

#include <optional>
#include <string>
#include <vector>

class CCommand;
class CDialogTemplate;
class CRequest;

namespace tradecommon {

// The control ids of an entry's template, which each plug-in numbers its own way.
struct TEntryIds {
    UINT market, code, priceLabel, price, priceSpin, step, currency;
    UINT maxLabel, max, qtyLabel, qty, qtySpin, unit, orderType;
    UINT all, half, third, quarter, clear, send, hint;
};

// Where an entry's template puts its rows (dialog units): the fields from
// `top` on, the quick-quantity row, the clear and send buttons, the hint.
struct TEntryLayout {
    int top;
    int quickTop;
    int sendTop;
    int hintTop;
    int hintHeight;
    int currencyWidth;
};

// What the labels and the send button show for a side (or a mode).
struct TEntryFace {
    const char* priceLabel;
    const char* maxLabel;
    const char* qtyLabel;
    const char* send;
    COLORREF colour;
};

// The order entry of the stock and Hong Kong plug-ins, written once: market,
// security, price with its step, quantity in trading units and order type;
// it follows the security picked in the quote area ("单击品种", "键盘切换品种")
// and by the page ("双击持仓"), takes its price once per security from the
// page's quote panel ("个股行情", "点击价格"), keeps the maximum quantity,
// reads a send whole into one order (TEntryOrder), checks it in a fixed
// order, confirms it and hands exactly that order to its plug-in. It tells its page which security it shows ("切换股票",
// "清除股票", "设置品种").
//
// A plug-in's entry gives its template and ids, its faces (sides, modes),
// the requests of its trade server (CommitMaxQuery, CommitOrder) and feeds
// their answers back (ShowMaximum, OnOrderAnswer); the hooks below hold
// what its own entry does differently.
class CStockEntryWnd : public CTradeView {
public:
    ~CStockEntryWnd() override;

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnReply(CRequest* request) override;

    void OnSelchangeMarket();
    // The code box chose a security; `byUser` 1 when the user did.
    LRESULT OnStockSelected(WPARAM byUser);
    void OnEnKillfocusPrice();
    void OnDeltaposPriceSpin(int delta);
    void OnDeltaposQtySpin(int delta);
    void OnBnClickedAll();
    void OnBnClickedHalf();
    void OnBnClickedThird();
    void OnBnClickedQuarter();
    void OnBnClickedClear();
    void OnBnClickedSend();

    // Empties the maximum and asks for it again at the price (0: the
    // price box's).
    void QueryMaxQty(double price);
    int GetTradeTypeCode() const;
    int UpdatePriceStep(double price);
    virtual int IsPriceReasonable() const;
    int IsPriceOnTick() const;
    void ClearInputs();

    // Adds the controls both entries share to a template, in tab order.
    static void AddControls(CDialogTemplate& form, const TEntryIds& ids, const TEntryLayout& layout);

    // For the pages and the tests.
    const CStock& GetCurrentStock() const { return m_stock; }
    int GetMarketIndex() const { return m_marketIndex; }
    int IsQuoteFilled() const { return m_quoteFilled; }
    std::string Text(UINT id) const;
    CStockComboEx& Picker() { return m_code; }
    CComboBox& Markets() { return m_market; }
    CComboBox& OrderTypes() { return m_orderType; }
    CPriceEdit& Price() { return m_price; }

protected:
    CStockEntryWnd(UINT dialog, const TEntryIds& ids);

    // The side of the order being entered (CStockEntryRules::kBuy, kSell).
    virtual int Side() const = 0;
    // Shows the side or mode the entry starts in.
    virtual void ShowStartFace() = 0;
    // Commits the plug-in's question for the most the current security can
    // be ordered at the price; its answer comes back through ShowMaximum.
    virtual void CommitMaxQuery(double price) = 0;
    // Commits the confirmed order as it is, reading nothing of the entry;
    // its answer comes back through OnOrderAnswer.
    virtual void CommitOrder(const TEntryOrder& order) = 0;
    // The order a send changes; empty for a new order.
    virtual std::string ChangedOrderId() const { return {}; }

    // The plug-in's own commands from the page: the result, or -1 when the
    // command is not one of them.
    virtual int OnOwnCommand(void* sender, CCommand* command);
    // Whether a pick the code box made by itself also moves the chart.
    virtual bool ChartFollowsEveryPick() const { return true; }
    // Whether a security picked in the quote area is followed.
    virtual bool FollowsQuoteArea() const { return true; }
    // The first usable quote of the current security: fills the price (and
    // more) and returns true, or false to wait for the next quote.
    virtual bool FillFromQuote(const std::vector<double>& prices, const std::string& unitText);
    // A send's last word on the order's security: false refuses it (and
    // says why).
    virtual bool MaySend(const CStock& order);
    // The side colour of the confirmation box (CJYMsgBox), 0 for none.
    virtual int ConfirmDirect() const { return 0; }
    // What an accepted order does besides the entry's own.
    virtual void OnOrderAccepted() {}

    // The labels, the send button's text and colours.
    void ShowFace(const TEntryFace& face);
    // Selects a market in the list and switches to it.
    void SelectMarket(int index);
    // Puts a quote's price (and a Hong Kong security's unit and step) into
    // the entry; the price box takes it only while it is enabled.
    void FillPrice(double price, const std::string& unitText);
    // An answer to the maximum question of a side for `stock` (at `price`,
    // for a buy): `maximum` (0 for a failed answer) in whole units, plus
    // what a change of an order takes back.
    void ShowMaximum(const TStockKey& stock, int side, double price, INT64 maximum, INT64 takenBack = 0);
    // An answer to an order.
    void OnOrderAnswer(int errNo, const std::string& message, const std::string& code, double price, int quantity,
                       const std::string& orderId);
    void SendToPage(const char* word, bool withStock, const char* value = "", const char* route = "");
    // Asks the page (and up the route, the main program) to show the
    // current security in the chart ("设置品种").
    void ShowInChart();
    void SetText(UINT id, const std::string& text);
    // The number a field shows; 0 when it shows none.
    double ValueOf(UINT id) const;
    bool PriceEnabled() const;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const TEntryIds m_ids;
    CComboBox m_market;
    CStockComboEx m_code;
    CPriceEdit m_price;
    CPriceEdit m_step;
    CEdit m_max;
    CEdit m_qty;
    CEdit m_unit;
    CComboBox m_orderType;
    CButtonEx m_clear;
    CButtonEx m_send;
    int m_marketIndex = 0;
    CStock m_stock;
    int m_quoteFilled = 0;

private:
    // The maximum the entry last showed, and for what it was asked.
    struct TKnownMaximum {
        TStockKey stock;
        int side = 0;
        double price = 0;
        INT64 value = 0;
    };

    void Follow(const CStock& stock);
    void OnHolding(const CStock& stock);
    void OnPriceClick(const std::string& text);
    void OnQuote(const CCommand& command);
    void Quick(int parts);
    // The maximum to hold a send's quantity against: the last one shown for
    // the order's security (and, for a buy, its price), or none.
    std::optional<INT64> MaximumFor(const CStock& order, double price) const;

    std::optional<TKnownMaximum> m_known;
    int m_clickId = 0;
    int m_keyId = 0;
};

// The send button's colours (COLORREF) for a buy and a sell, and the clear button's.
inline constexpr COLORREF kEntryBuyColour = RGB(231, 66, 66);
inline constexpr COLORREF kEntrySellColour = RGB(0, 120, 213);
inline constexpr COLORREF kEntryClearColour = RGB(167, 167, 167);
// The faces of a buy and a sell.
inline constexpr TEntryFace kBuyFace = {"买入价格", "可买数量", "买入数量", "买入", kEntryBuyColour};
inline constexpr TEntryFace kSellFace = {"卖出价格", "可卖数量", "卖出数量", "卖出", kEntrySellColour};

} // namespace tradecommon
