#include "engine/Stock.h"

#include <cstring>

TStockKey::TStockKey(BYTE market, const char* code)
    : m_market(market)
{
    SetCode(code);
}

std::string TStockKey::GetCode() const
{
    return std::string(m_code, strnlen(m_code, CODE_SIZE));
}

void TStockKey::SetCode(const char* code)
{
    std::memset(m_code, 0, CODE_SIZE);
    if (code)
        std::memcpy(m_code, code, strnlen(code, CODE_SIZE - 1));
}

bool TStockKey::operator==(const TStockKey& other) const
{
    return m_market == other.m_market && std::strncmp(m_code, other.m_code, CODE_SIZE) == 0;
}

bool TStockKey::operator<(const TStockKey& other) const
{
    if (m_market != other.m_market)
        return m_market < other.m_market;
    return std::strncmp(m_code, other.m_code, CODE_SIZE) < 0;
}

CStock::CStock(const TStockKey& key)
    : TStockKey(key)
{
}

CStock::CStock(BYTE market, const char* code)
    : TStockKey(market, code)
{
}

CStock::~CStock() = default;
