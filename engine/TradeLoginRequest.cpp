/*
 * Builds the login request under the trade manager's kind and wipes its password on destruction at
 * the latest.
 */
#include "engine/TradeLoginRequest.h"

#include "engine/TradeComm.h"
#include "engine/UserSecret.h"

const char* const CTradeLoginRequest::kName = "交易登入";

CTradeLoginRequest::CTradeLoginRequest()
{
    m_name = kName;
    m_kind = CTradeComm::kKind;
}

CTradeLoginRequest::~CTradeLoginRequest()
{
    ForgetPassword();
}

void CTradeLoginRequest::ForgetPassword()
{
    CUserSecret::Wipe(m_password);
}
