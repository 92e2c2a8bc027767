#pragma once

#include "engine/Stock.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QuoteRequest {
class CNowFieldRequest;
}

// A ranking of the quote list's securities by one quote field, from the
// quote server's now-field answers for those securities: the now-fields the
// column's figure is made of (a change: the last price and both
// references). The order is that of the figures the column would show with
// the answered values (CAnsweredQuote): a contract's change against its
// previous settlement, volumes in lots, the volume ratio by the minutes
// traded. Highest first or lowest first; securities without an answered
// value go last, in their order.
class CQuoteRanking {
public:
    // "排名.<field name>.<category>": the category's securities ranked by
    // the field, highest first.
    static constexpr const char* kPrefix = "排名.";

    // Whether a field can be ranked: a now-field answer can give its figure.
    static bool CanRank(STKFIELD_TYPE field);
    // Reads a ranking category; false for any other text.
    static bool Parse(const std::string& category, STKFIELD_TYPE& field, std::string& rest);

    bool IsOn() const { return m_field > 0; }
    STKFIELD_TYPE GetField() const { return m_field; }
    bool IsDescending() const { return m_descending; }
    void Set(STKFIELD_TYPE field, bool descending);
    void Clear();

    // New requests for the category's securities (the answers of earlier
    // ones are dropped); empty when off or when there is nothing to ask for.
    // The values stay with the ranking: no security's figures change.
    std::vector<QuoteRequest::CNowFieldRequest*> NewRequests(const std::vector<CStock>& stocks);
    // Takes an answer's values; true once every request has its answer.
    bool Take(const QuoteRequest::CNowFieldRequest& answer);
    // The securities in ranking order.
    std::vector<CStock> Order(const std::vector<CStock>& stocks) const;
    // The value a security ranks by, from the now-field values answered for
    // it; false when it has none.
    bool RankValue(const CStock& stock, double& value) const;

private:
    STKFIELD_TYPE m_field = 0;
    bool m_descending = true;
    // Answered values (a float's 32 bits) by now-field number, then security.
    std::map<int, std::map<CStock, uint32_t>> m_values;
    size_t m_waiting = 0;
};
