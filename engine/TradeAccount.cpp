#include "engine/TradeAccount.h"

#include "engine/JsonAnswer.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

namespace {

// (type, cash type, id, key): the identity of a record. Lookups are exact,
// case-sensitive and byte-wise, as the map's ordering is.
using RecordKey = std::tuple<int32_t, int32_t, std::string, std::string>;

RecordKey KeyOf(const CTradeAccount& account, const std::string& key)
{
    return {account.m_type, account.m_cashType, account.m_id, key};
}

using Lists = std::map<RecordKey, std::vector<std::string>>;

// The stores live until the process ends; each is built on first use so that
// no order of static construction matters.
std::map<RecordKey, std::string>& Values()
{
    static auto* store = new std::map<RecordKey, std::string>;
    return *store;
}

Lists& FirstLists()
{
    static auto* store = new Lists;
    return *store;
}

Lists& SecondLists()
{
    static auto* store = new Lists;
    return *store;
}

std::map<RecordKey, std::vector<tagMonitor>>& Monitors()
{
    static auto* store = new std::map<RecordKey, std::vector<tagMonitor>>;
    return *store;
}

void GetList(const Lists& store, const RecordKey& key, std::vector<std::string>& out)
{
    auto it = store.find(key);
    if (it != store.end())
        out = it->second;
}

} // namespace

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

std::string CTradeAccount::GetData(const std::string& key) const
{
    auto it = Values().find(KeyOf(*this, key));
    return it == Values().end() ? std::string() : it->second;
}

void CTradeAccount::SetData(const std::string& key, const std::string& value) const
{
    Values()[KeyOf(*this, key)] = value;
}

void CTradeAccount::GetFData(const std::string& key, std::vector<std::string>& out) const
{
    GetList(FirstLists(), KeyOf(*this, key), out);
}

void CTradeAccount::SetFData(const std::string& key, const std::string& text) const
{
    FirstLists()[KeyOf(*this, key)].push_back(text);
}

void CTradeAccount::GetMData(const std::string& key, std::vector<std::string>& out) const
{
    GetList(SecondLists(), KeyOf(*this, key), out);
}

void CTradeAccount::SetMData(const std::string& key, const std::string& text) const
{
    SecondLists()[KeyOf(*this, key)].push_back(text);
}

void CTradeAccount::GetMAData(const std::string& key, std::vector<tagMonitor>& out) const
{
    auto it = Monitors().find(KeyOf(*this, key));
    if (it != Monitors().end())
        out = it->second;
}

void CTradeAccount::SetMAData(const std::string& key, const std::string& json) const
{
    std::vector<tagMonitor> list;
    CJsonAnswer answer;
    // Names in the list are GBK: the reader takes a trail byte 0x5C for itself.
    if (answer.Parse(json)) {
        // An answer that is not a success changes nothing. A missing or
        // non-text errno is outside the protocol and counts as a failure.
        const CJsonNode code = answer["errno"];
        if (!code.IsString() || answer.Errno() != 0)
            return;
        const CJsonNode items = answer["body"]["list"];
        for (size_t i = 0, n = items.Size(); i < n; ++i) {
            // An object's members count as its items, as an array's elements do.
            const CJsonNode item = items.IsArray() ? items[i] : items.MemberValue(i);
            auto member = [&item](const char* name) {
                const CJsonNode value = item[name];
                return value.IsString() ? value.Text() : std::string();
            };
            list.push_back({member("account_id"), member("sub_account_id"), member("sub_account"),
                            member("sub_name"), member("group_name")});
        }
    }
    Monitors()[KeyOf(*this, key)] = std::move(list);
}

void CTradeAccount::GetTypeList(std::vector<EType>& out)
{
    out = {EType(2), EType(4), EType(5), EType(6)};
}

std::string CTradeAccount::GetTypeName(EType type)
{
    switch (int(type)) {
    case 2: return "股票账户";
    case 4: return "CFD账户";
    case 5: return "信用账户";
    case 6: return "期货账户";
    default: return std::string();
    }
}
