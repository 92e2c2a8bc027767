#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One sub-account of a monitor account, as the server lists them.
struct tagMonitor {
    std::string m_accountId;    // "account_id"
    std::string m_subAccountId; // "sub_account_id"
    std::string m_subAccount;   // "sub_account"
    std::string m_subName;      // "sub_name"
    std::string m_groupName;    // "group_name"
};

// The identity of one trade account: account type, cash type and account id.
// A small value copied freely; two accounts are the same when all three are.
//
// What else belongs to an account (the session id of its login, the login
// answer, cached query answers, pushes nobody listened to, monitor lists)
// lives in process-wide stores keyed by the identity and a key text, reached
// through the members below. The stores only grow. The empty account is the
// process-wide scope. No store ever holds a password.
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

    // Key/value store: the value under key, or an empty text.
    std::string GetData(const std::string& key) const;
    void SetData(const std::string& key, const std::string& value) const;

    // List store: GetFData replaces out with the stored list, oldest first,
    // and leaves it untouched when nothing is stored; SetFData appends.
    void GetFData(const std::string& key, std::vector<std::string>& out) const;
    void SetFData(const std::string& key, const std::string& text) const;

    // A second list store of the same shape, kept apart from the first.
    void GetMData(const std::string& key, std::vector<std::string>& out) const;
    void SetMData(const std::string& key, const std::string& text) const;

    // Monitor store: SetMAData fills the list from a server answer
    // ({"errno":"0","body":{"list":[...]}}); an answer with another errno
    // changes nothing, text that is not JSON stores an empty list.
    void GetMAData(const std::string& key, std::vector<tagMonitor>& out) const;
    void SetMAData(const std::string& key, const std::string& json) const;

    // The account types a user can log in with: 2, 4, 5, 6.
    static void GetTypeList(std::vector<EType>& out);
    // The name of a type in the login's type list, else an empty text.
    static std::string GetTypeName(EType type);

    EType m_type {};
    ECashType m_cashType {};
    std::string m_id;
};
