#pragma once

#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"

#include <cstdint>
#include <vector>

// A security's quote as now-field answers give it, for the figures the
// quote board's columns would show with those values: the security's own
// live report with the answered values put in their places, read through
// the field catalogue itself. The security's own figures stay as they are.
class CAnsweredQuote {
public:
    // The now-fields a column's figure is made of, each with a place in a
    // live report: the column's own first, then the other live values the
    // figure reads (the references of a change, the low and the previous
    // close of the range, the volume of the inner volume). Empty for a
    // column whose figure no answer can give.
    static std::vector<int> NowFieldsOf(STKFIELD_TYPE field);

    // Starts from the security's own live report (an empty one when it has
    // none) and its static and finance records.
    explicit CAnsweredQuote(const CStock& stock);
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
