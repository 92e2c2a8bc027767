/*
 * Sends a settlement statement query for the date and type set by the caller, and gives derived
 * classes the answer's rows.
 */
#include "trade/futures/QuerySettRequest.h"

namespace futures {

CQuerySettRequest::CQuerySettRequest(const TFlavour& flavour, const char* name, const char* command)
    : CFuturesRequest(flavour.family.kind, name)
    , m_flavour(&flavour)
    , m_command(command)
{
}

void CQuerySettRequest::OnRequest()
{
    CJsonBody body = BeginBody();
    body.Text("date", date).Text("type", type);
    Send(m_command, body);
}

CJsonNode CQuerySettRequest::Rows(const CJsonAnswer& answer, bool parsed) const
{
    if (!parsed || m_errno != 0)
        return CJsonNode();
    CJsonNode list = answer["body"]["list"];
    // A "list" that is no array counts as no rows.
    return list.IsArray() ? list : CJsonNode();
}

} // namespace futures
