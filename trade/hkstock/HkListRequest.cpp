/*
 * Sends a list query and keeps its answer: AddMembers lets the derived request extend the body,
 * ReadRows cuts the answer into m_rows by the key table, and Complete then fills the computed
 * fields.
 */
#include "trade/hkstock/HkListRequest.h"

#include "trade/common/StockTimeText.h"
#include "trade/hkstock/HkRecords.h"

namespace sablon {

CHkListRequest::CHkListRequest(const char* name, const char* command, const char* const* keys, size_t count)
    : CHkRequest(name)
    , m_command(command)
    , m_keys(keys)
    , m_count(count)
{
}

void CHkListRequest::OnRequest()
{
    CJsonBody body = BeginBody();
    AddMembers(body);
    Send(m_command, body);
}

void CHkListRequest::OnAccepted(const CJsonNode& body)
{
    ReadRows(body["list"], m_keys, m_count, m_rows);
    for (TRow& row : m_rows)
        Complete(row);
}

void CHkListRequest::SplitOrderDateTime(TRow& row)
{
    using tradecommon::CStockTimeText;
    if (row.size() < records::eOrderFields)
        return;
    // The stamp is a reference into the row; the writes below go to other fields, so it stays
    // intact for both.
    const std::string& stamp = row[records::eOrderDateTime];
    row[records::eOrderDate] = CStockTimeText::Date(stamp);
    row[records::eOrderTime] = CStockTimeText::LastTime(stamp);
}

} // namespace sablon
