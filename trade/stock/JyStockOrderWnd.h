#pragma once

#include "outside/brennic/SButtonEx.h"
#include "trade/common/StockEntryWnd.h"

class CCommand;
class CRequest;

namespace mirrel {

// The order entry of the buy and sell pages (template 2012): the shared
// stock entry (tradecommon::CStockEntryWnd) with its side picked by the
// buttons 买入交易 and 卖出交易 (the page sets the first), and the maximum
// asked of the stock server for either side.
class CJyStockOrderWnd : public tradecommon::CStockEntryWnd {
public:
    // The template's controls, by its rows.
    enum : UINT {
        IDD = 2012,
        IDC_BUY = 2038, IDC_SELL = 2039,
        IDC_MARKET = 2023, IDC_CODE = 2024,
        IDC_PRICE_LABEL = 2037, IDC_PRICE = 2025, IDC_PRICE_SPIN = 2027, IDC_STEP = 2028, IDC_CURRENCY = 2029,
        IDC_MAX_LABEL = 2030, IDC_MAX = 2031,
        IDC_QTY_LABEL = 2032, IDC_QTY = 2033, IDC_QTY_SPIN = 2034, IDC_UNIT = 2035,
        IDC_ORDER_TYPE = 2036,
        IDC_ALL = 2040, IDC_HALF = 2041, IDC_THIRD = 2042, IDC_QUARTER = 2043,
        IDC_CLEAR = 2011, IDC_SEND = 2045, IDC_HINT = 2054,
    };

    CJyStockOrderWnd();

    // The entry's template, in the plug-in's module.
    static void RegisterTemplate(HINSTANCE module);

    void OnResponse(CRequest* request) override;
    void OnBnClickedBuy();
    void OnBnClickedSell();

    // 0 buy, 1 sell; set by the page before the window is made.
    int m_side = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int Side() const override { return m_side; }
    void ShowStartFace() override;
    void CommitMaxQuery(double price) override;
    void CommitOrder(const tradecommon::TEntryOrder& order) override;
    int OnOwnCommand(void* sender, CCommand* command) override;

private:
    void ShowSide(int side);

    CSButtonEx m_buy;
    CSButtonEx m_sell;
};

} // namespace mirrel
