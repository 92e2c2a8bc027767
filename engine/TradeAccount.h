#pragma once

#include <cstdint>
#include <string>

// The identity of one trade account: account type, cash type and account id.
// A small value copied freely; two accounts are the same when all three are.
class CTradeAccount {
public:
    // Account type 1-9; 0 when no account is meant.
    enum EType : int32_t {};
    // Set by whoever creates the account; only copied and compared here.
    enum ECashType : int32_t {};

    CTradeAccount() = default;
    CTradeAccount(EType type, ECashType cashType, const std::string& id);
    CTradeAccount(const CTradeAccount&) = default;
    CTradeAccount& operator=(const CTradeAccount&) = default;
    ~CTradeAccount() = default;

    // Equal when type, cash type and id (byte for byte) are.
    bool operator==(const CTradeAccount& other) const;

    EType m_type {};
    ECashType m_cashType {};
    std::string m_id;
};
