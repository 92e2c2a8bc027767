#pragma once

#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "engine/TimeEx.h"

#include <cstdint>
#include <vector>

// A security's quote as now-field answers give it, for the figures the
// quote board's columns would show with those values: a live report of the
// answer's time holding the answered values and nothing else (no value of
// the security's own report, which may be hours old or empty), read through
// the field catalogue itself with the security's static and finance
// records. The security's own figures stay as they are.
class CAnsweredQuote {
public:
    // The now-fields a column's figure is made of, each with a place in a
    // live report: the column's own first, then the other live values the
    // figure reads (the references of a change and the auction's match, the
    // low and the previous close of the range, the volume of the inner
    // volume, the last price of a figure shown only once traded). Empty
    // for a column whose figure no answer can give.
    static std::vector<int> NowFieldsOf(STKFIELD_TYPE field);

    // The security's static and finance records with a live report of the
    // answer's time `at` (in the security's market's own time), in which
    // every value is 0 until put.
    CAnsweredQuote(const CStock& stock, const CTimeEx& at);
    CAnsweredQuote(const CAnsweredQuote&) = delete;
    CAnsweredQuote& operator=(const CAnsweredQuote&) = delete;

    // Puts an answered value (a float's 32 bits) in its place; false for a
    // now-field that has none in this security's report (an index keeps
    // its breadth figures where others keep their depth).
    bool Put(int nowField, uint32_t raw);
    // The figure the column shows with these values (see
    // CStock::GetFieldShownValue); false when the column has no value.
    bool ShownValue(STKFIELD_TYPE field, double& value);

private:
    CStockImpl m_entry;
    TLiveReport m_report{};
};
