#pragma once

#include "engine/Stock.h"

#include <functional>
#include <vector>

class CRequest;
class CRequestDelegate;

namespace tradecommon {

// The live prices of the securities a holdings list shows: one quote
// subscription for all of them, the price last taken of each, and the rows
// whose price moved. Row i of the list is security i. The stock plug-in's
// holdings table and the Hong Kong holdings rows follow their prices
// through it.
class CHoldPriceFeed {
public:
    // Follows `stocks` through `owner`: with at least one security the
    // previous subscription is cancelled (by id) and a new one committed;
    // with none it stays, and its answers change nothing. Every price starts
    // at 0, none taken yet. The first answer may come inside the commit.
    void Follow(const std::vector<CStock>& stocks, CRequestDelegate& owner);
    // Drops the securities; the subscription stays until the next Follow.
    void Clear() { m_rows.clear(); }

    // An answer of the subscription: each security whose price differs from
    // the one last taken takes it, and `moved` hears of it (row, price).
    // False for an answer of any other request.
    bool OnAnswer(const CRequest* request, const std::function<void(size_t row, float price)>& moved);

    size_t Size() const { return m_rows.size(); }
    const CStock& Stock(size_t row) const { return m_rows[row].stock; }
    // 0 until the row's first price.
    float Last(size_t row) const { return m_rows[row].last; }
    int RequestId() const { return m_requestId; }

private:
    struct TRow {
        CStock stock;
        float last = 0;
    };
    std::vector<TRow> m_rows;
    int m_requestId = 0;
};

} // namespace tradecommon
