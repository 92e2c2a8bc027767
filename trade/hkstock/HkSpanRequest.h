#pragma once

#include "engine/TimeEx.h"
#include "trade/common/StockWireText.h"
#include "trade/hkstock/HkListRequest.h"

namespace sablon {

// A list query over a span of days: "begin_date" and "end_date" as
// "yyyymmdd" after the account's members.
class CHkSpanRequest : public CHkListRequest {
public:
    CTimeEx m_begin;
    CTimeEx m_end;

protected:
    CHkSpanRequest(const char* name, const char* command, const char* const* keys, size_t count,
                   const CTimeEx& begin, const CTimeEx& end)
        : CHkListRequest(name, command, keys, count)
        , m_begin(begin)
        , m_end(end)
    {
    }
    void AddMembers(CJsonBody& body) const override
    {
        using tradecommon::CStockWireText;
        body.Text("begin_date", CStockWireText::DateText(m_begin)).Text("end_date", CStockWireText::DateText(m_end));
    }
};

} // namespace sablon
