#pragma once

#include "engine/NowFieldRequest.h"
#include "engine/Stock.h"
#include "engine/TimeEx.h"

#include <cstdint>
#include <string>
#include <vector>

// A ranking of the quote list's securities by one quote field, from the
// quote server's now-field answers for those securities: the now-fields the
// column's figure is made of (a change: the last price, both references and
// the auction's match). The order is that of the figures the column will
// show once the rows are live, made from the answered values alone at the
// answer's time (CAnsweredQuote), never from a row's own report, which for
// a row not in view is empty (after a market initialisation) or as old as
// the last time the row was seen: a contract's change against its previous
// settlement, volumes in lots, the volume ratio by the minutes traded up to
// the answer. Highest first or lowest first; equal figures keep the list's
// order; securities without an answered value go last, in their order.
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
    // The answers of one round are taken together, at the time of the last
    // (the quote server's time, CQuoteClock); a round of which an answer
    // does not pair with the securities asked leaves the ranking as the
    // last whole round made it.
    bool Take(const QuoteRequest::CNowFieldRequest& answer);
    // The securities in ranking order.
    std::vector<CStock> Order(const std::vector<CStock>& stocks) const;
    // The value a security ranks by, from the now-field values answered for
    // it; false when it has none.
    bool RankValue(const CStock& stock, double& value) const;

private:
    using TValues = std::vector<QuoteRequest::TNowFieldValue>;
    class CAnswerTime;
    // Where a security's values are in the last whole round; -1: not asked.
    int PositionOf(const CStock& stock) const;
    // The figure of the security asked at that position.
    bool RankValueAt(const CStock& stock, size_t position, CAnswerTime& at, double& value) const;

    STKFIELD_TYPE m_field = 0;
    bool m_descending = true;
    std::vector<int> m_fields;   // the now-fields asked for, in turn

    // The round being answered: the securities asked and the values of each
    // field answered so far (by position in m_fields, then the securities').
    std::vector<CStock> m_asking;
    std::vector<TValues> m_incoming;
    size_t m_waiting = 0;
    bool m_whole = true;

    // The last whole round: the securities, their values, and the time its
    // answers are of (the quote server's, as an instant: a market's own time
    // less its time-zone offset).
    std::vector<CStock> m_asked;
    std::vector<TValues> m_values;
    std::vector<uint32_t> m_byKey;   // positions in m_asked in key order
    CTimeEx m_answeredAt;
};
