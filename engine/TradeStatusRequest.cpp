/*
 * Gives the request its fixed name and the trade link's kind.
 */
#include "engine/TradeStatusRequest.h"

#include "engine/TradeComm.h"

const char* const CTradeStatusRequest::kName = "交易状态";

CTradeStatusRequest::CTradeStatusRequest()
{
    m_name = kName;
    m_kind = CTradeComm::kKind;
}
