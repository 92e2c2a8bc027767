#include "engine/TradeAccount.h"

CTradeAccount::CTradeAccount(EType type, ECashType cashType, const std::string& id)
    : m_type(type)
    , m_cashType(cashType)
    , m_id(id)
{
}

bool CTradeAccount::operator==(const CTradeAccount& other) const
{
    return m_type == other.m_type && m_cashType == other.m_cashType && m_id == other.m_id;
}
