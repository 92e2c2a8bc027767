#pragma once

#include "trade/hkstock/HkRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sablon {

// The fields of a history deal row (the HisMatch answer, in the order of
// records::kHisDeal).
enum EHisDeal {
    eDealMarket, eDealOrderId, eDealAmount, eDealTime, eDealCode, eDealName, eDealSide, eDealPrice, eDealQty,
    eDealSettlementDate, eDealCurrency, eDealReference, eHisDealFields
};

// How a column of a history list is sorted when its heading is clicked.
enum class EHisKey {
    Field,  // the row's field text, byte by byte
    Number, // the number the cell shows, by value
    Shown,  // the text the cell shows, byte by byte
};

// A column of a history list: its heading, the field it shows (-1: the
// page account's id), the dictionary lookup it passes the field through
// (none: the text as it is) and its sort key (the field of `keyField`).
struct THisColumn {
    const char* heading;
    int field;
    std::string (*lookup)(const std::string&);
    EHisKey key;
    int keyField;
};

// The rows of a history page: the full list (the rows of the last answer,
// in answer order, owned by the page) and the shown list, which is the full
// list or its merge per stock, in answer order or sorted by a column. The
// shown list is an order of row indices, so a sort of a long list moves
// numbers, not rows.
class CHkHistoryRows {
public:
    // Shows `full` (kept by pointer; it must outlive this) in its own
    // order; merged per stock when `merge` is set.
    void Fill(const std::vector<TRow>* full, bool merge);
    // Shows nothing.
    void Clear();
    // The full list again, merged or not (any sort order is dropped).
    void Show(bool merge);

    int Count() const { return int(m_order.size()); }
    // Shown row r; null outside the list.
    const TRow* Row(int r) const;
    std::string CellText(int r, const THisColumn& column, const std::string& account) const;
    static std::string CellText(const TRow& row, const THisColumn& column, const std::string& account);

    // Sorts the shown rows by the column, ascending or descending; rows
    // with equal keys keep their order.
    void Sort(const THisColumn& column, bool ascending, const std::string& account);

    // The merge of deals: each group of one market, stock and side stands
    // where its first deal stood, with their summed quantity and the price
    // weighed by quantity ("%.3f", "0.000" over a zero sum), re-weighed
    // with each deal in answer order; every row loses its order id and time.
    static std::vector<TRow> MergeDeals(const std::vector<TRow>& deals);

private:
    const std::vector<TRow>& Base() const;

    const std::vector<TRow>* m_full = nullptr;
    std::vector<TRow> m_merged;
    bool m_isMerged = false;
    std::vector<uint32_t> m_order;
};

} // namespace sablon
