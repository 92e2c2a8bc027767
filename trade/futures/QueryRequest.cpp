/*
 * Sends a query holding just the members from BeginBody and stores a successful answer's raw text
 * in the account, under the key built from the request family.
 */
#include "trade/futures/QueryRequest.h"

namespace futures {

CQueryRequest::CQueryRequest(const TRequestFamily& family, const char* nameWord, const char* command,
                             const char* keyWord)
    : CFuturesRequest(family.kind, family.Name(nameWord))
    , m_command(command)
    , m_key(family.Key(keyWord))
{
}

void CQueryRequest::OnRequest()
{
    Send(m_command, BeginBody());
}

void CQueryRequest::OnAnswer(const CJsonAnswer&, bool parsed, std::string_view text)
{
    if (parsed && m_errno == 0)
        m_account.SetData(m_key, std::string(text));
}

} // namespace futures
