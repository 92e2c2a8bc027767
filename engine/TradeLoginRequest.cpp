#include "engine/TradeLoginRequest.h"

#include "engine/TradeComm.h"

#include <openssl/crypto.h>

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
    if (!m_password.empty())
        OPENSSL_cleanse(m_password.data(), m_password.size());
    m_password.clear();
}
