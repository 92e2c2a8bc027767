/*
 * Marks a request so that CTradeComm::OnCommitRequest logs its account out.
 */
#include "engine/TradeLogoutRequest.h"

#include "engine/TradeComm.h"

const char* const CTradeLogoutRequest::kName = "交易登出";

CTradeLogoutRequest::CTradeLogoutRequest()
{
    m_name = kName;
    m_kind = CTradeComm::kKind;
}
