#pragma once

#include "trade/hkstock/JyStockListPage.h"

namespace sablon {

// The cash and stock movement pages: every movement of the account, in and
// out, with its direction spelt out ("转入 ...", "转出..."). The twins are
// this one class over their description; 查询 asks again, and only the last
// query's answer is shown (the frame's rule), so quick presses never show
// the rows twice.
class CJyStockQueryMovWnd : public CJyStockListPage {
public:
    // A column: the row's field, passed through a dictionary lookup when
    // there is one; kDirection is the direction column.
    struct TColumn {
        const char* heading;
        int field;
        std::string (*lookup)(const std::string&);
    };
    static constexpr int kDirection = -1;

    // What the twins differ in.
    struct TMovement {
        UINT dialog;
        std::vector<TColumn> columns;
        CHkRequest* (*makeQuery)();
        int amountField;
        int currencyField; // -1: no currency after the amount
        bool decimal;      // the amount read as a decimal, else a whole number
        const char* exportName;
    };
    static const TMovement kCash;
    static const TMovement kStock;

    explicit CJyStockQueryMovWnd(const TMovement& movement);

    // "转入 %s(%s)" when the amount is above 0, else "转出%s(%s)" with every
    // "-" blanked (the currency part only for cash).
    static std::string DirectionText(const TRow& row, const TMovement& movement);

protected:
    std::vector<std::string> Headings() const override;
    CHkRequest* MakeQuery() const override { return m_movement.makeQuery(); }
    std::vector<TRow> TakeRows(CHkRequest& answer) const override;
    std::vector<std::string> ListRow(const TRow& row) const override;
    const char* CountFormat() const override { return "查询结果：共 %d 条记录"; }
    const char* ExportName() const override { return m_movement.exportName; }

private:
    const TMovement& m_movement;
};

// 现金提现: the cash movements.
class CJyStockQueryCMovWnd : public CJyStockQueryMovWnd {
public:
    static constexpr UINT IDD = 3005;
    CJyStockQueryCMovWnd() : CJyStockQueryMovWnd(kCash) {}
};

// 股票往来: the stock movements.
class CJyStockQuerySMovWnd : public CJyStockQueryMovWnd {
public:
    static constexpr UINT IDD = 3004;
    CJyStockQuerySMovWnd() : CJyStockQueryMovWnd(kStock) {}
};

} // namespace sablon
