/*
 * Fetches one funds record and keeps its texts in kMoney order.
 */
#include "trade/hkstock/QueryMoneyRequest.h"

#include "trade/hkstock/HkRecords.h"

namespace sablon {

CQueryMoneyRequest::CQueryMoneyRequest() : CHkRequest(kName) {}

void CQueryMoneyRequest::OnRequest()
{
    Send("Money", BeginBody());
}

void CQueryMoneyRequest::OnAccepted(const CJsonNode& body)
{
    // Cleared first, so a repeated answer replaces the texts.
    m_record.clear();
    for (const char* key : records::kMoney)
        m_record.push_back(body.Text(key));
}

} // namespace sablon
