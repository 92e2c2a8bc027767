/*
 * Checks account equality, the stores kept per account, and the account types offered at login. An
 * account works as a key made of type, cash type and id: what is set through one object is read
 * through another with equal parts, because the data belongs to the process and not to the object.
 * One store holds a single text per key, two hold lists that grow with each call, and the monitor
 * list is replaced from a server's answer.
 */
#include "engine/TradeAccount.h"

#include <gtest/gtest.h>

namespace {

using EType = CTradeAccount::EType;
using ECashType = CTradeAccount::ECashType;

TEST(TradeAccountTest, AccountsAreEqualOnlyWhenTypeCashTypeAndIdAre)
{
    const CTradeAccount account(EType(6), ECashType(1), "ab");
    EXPECT_TRUE(account == CTradeAccount(EType(6), ECashType(1), "ab"));
    EXPECT_FALSE(account == CTradeAccount(EType(5), ECashType(1), "ab"));
    EXPECT_FALSE(account == CTradeAccount(EType(6), ECashType(2), "ab"));
    // The id is compared byte for byte, so letter case and a trailing blank make a different
    // account.
    EXPECT_FALSE(account == CTradeAccount(EType(6), ECashType(1), "AB"));
    EXPECT_FALSE(account == CTradeAccount(EType(6), ECashType(1), "ab "));

    const CTradeAccount none;
    // The default account has zero types and an empty id; the next test uses it as the
    // process-wide scope.
    EXPECT_EQ(none.m_type, 0);
    EXPECT_EQ(none.m_cashType, 0);
    EXPECT_TRUE(none.m_id.empty());
}

// The stores are process-wide: every test uses account ids of its own.

TEST(TradeAccountTest, KeyValueStoreIsPerAccountAndKey)
{
    const CTradeAccount a(EType(6), ECashType(1), "kv-ab");
    EXPECT_EQ(a.GetData("session_id"), "");
    a.SetData("session_id", "s1");
    // A second value for the same key replaces the first, unlike in the list stores below.
    a.SetData("session_id", "s2");
    a.SetData("client_name", "张三");
    EXPECT_EQ(a.GetData("session_id"), "s2");
    EXPECT_EQ(CTradeAccount(EType(6), ECashType(1), "kv-ab").GetData("client_name"), "张三");
    // Differs only in cash type, in the id's case, or is the process-wide scope.
    EXPECT_EQ(CTradeAccount(EType(6), ECashType(2), "kv-ab").GetData("session_id"), "");
    EXPECT_EQ(CTradeAccount(EType(6), ECashType(1), "KV-AB").GetData("session_id"), "");
    EXPECT_EQ(a.GetData("Session_id"), "");
    CTradeAccount().SetData("screen", "2");
    EXPECT_EQ(CTradeAccount().GetData("screen"), "2");
    EXPECT_EQ(a.GetData("screen"), "");
}

TEST(TradeAccountTest, ListStoresAppendInOrderAndKeepTheirLists)
{
    const CTradeAccount a(EType(4), ECashType(0), "list-1");
    std::vector<std::string> out {"untouched"};
    // A key that has no list leaves the caller's vector as it was, so callers must clear it
    // themselves if they reuse it.
    a.GetFData("push_order", out);
    EXPECT_EQ(out, std::vector<std::string>{"untouched"});

    a.SetFData("push_order", "{\"n\":1}");
    a.SetFData("push_order", "{\"n\":2}");
    for (int read = 0; read < 2; ++read) { // reading does not consume
        // When a list is found it replaces what the vector held: three stale entries go in and two
        // stored ones come out.
        out = {"stale", "stale", "stale"};
        a.GetFData("push_order", out);
        EXPECT_EQ(out, (std::vector<std::string>{"{\"n\":1}", "{\"n\":2}"}));
    }
    // The second list store is kept apart from the first.
    out.clear();
    // Without the clear above, the two entries read from the first store would still be here, as a
    // missing list does not touch the vector.
    a.GetMData("push_order", out);
    EXPECT_TRUE(out.empty());
    a.SetMData("push_order", "m");
    a.GetMData("push_order", out);
    EXPECT_EQ(out, std::vector<std::string>{"m"});
    a.GetFData("push_order", out);
    EXPECT_EQ(out.size(), 2u);
}

TEST(TradeAccountTest, MonitorListFromServerAnswers)
{
    const CTradeAccount a(EType(9), ECashType(0), "mon-1");
    std::vector<tagMonitor> out;
    // With errno as the text "0", each element of body.list becomes one entry. Fields that are
    // missing or not texts do not drop the entry.
    a.SetMAData("subs", R"({"errno":"0","body":{"list":[
        {"account_id":"A","sub_account_id":"1","sub_account":"S1","sub_name":"一号","group_name":"G"},
        {"account_id":"A","sub_name":7}]}})");
    a.GetMAData("subs", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].m_subAccountId, "1");
    EXPECT_EQ(out[0].m_subName, "一号");
    EXPECT_EQ(out[0].m_groupName, "G");
    EXPECT_EQ(out[1].m_accountId, "A");
    EXPECT_EQ(out[1].m_subName, ""); // not a text

    // A GBK name whose last trail byte is 0x5C, a backslash, is read whole.
    const std::string name = "\xCD\xF5\xD5\x5C";
    a.SetMAData("subs", "{\"errno\":\"0\",\"body\":{\"list\":[{\"sub_name\":\"" + name + "\",\"group_name\":\"G\"}]}}");
    a.GetMAData("subs", out);
    // The new answer replaced the two earlier entries instead of adding to them.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_subName, name);
    // Read byte by byte, the 0x5C would escape the closing quote and swallow the next field, so
    // the group name is checked as well.
    EXPECT_EQ(out[0].m_groupName, "G");

    struct Case {
        const char* name;
        const char* answer;
        size_t kept; // entries afterwards
    } cases[] = {
        {"refusal keeps the list", R"({"errno":"5","body":{"list":[]}})", 2},
        {"errno not a text keeps the list", R"({"errno":0,"body":{"list":[]}})", 2},
        {"a JSON array keeps the list", R"([1,2])", 2},
        {"body not an object empties it", R"({"errno":"0","body":"x"})", 0},
        {"not JSON empties it", "{oops", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from two entries, so 2 afterwards means the list was kept and 0
        // means it was emptied.
        a.SetMAData("subs", R"({"errno":"0","body":{"list":[{"account_id":"A"},{"account_id":"B"}]}})");
        a.SetMAData("subs", c.answer);
        out.clear();
        a.GetMAData("subs", out);
        EXPECT_EQ(out.size(), c.kept);
    }
}

TEST(TradeAccountTest, TypesOfferedAtLoginAndTheirNames)
{
    // The vector starts with types that are not offered, to show that GetTypeList replaces its
    // contents.
    std::vector<EType> types {EType(9), EType(1)};
    CTradeAccount::GetTypeList(types);
    EXPECT_EQ(types, (std::vector<EType>{EType(2), EType(4), EType(5), EType(6)}));
    const std::pair<int, const char*> names[] = {
        {0, ""}, {1, ""}, {2, "股票账户"}, {3, ""}, {4, "CFD账户"}, {5, "信用账户"},
        {6, "期货账户"}, {7, ""}, {9, ""}, {10, ""}, {-1, ""},
    };
    // The types with a name are exactly the four offered at login; other values, -1 included, give
    // an empty text.
    for (const auto& [type, name] : names)
        EXPECT_EQ(CTradeAccount::GetTypeName(EType(type)), name) << type;
}

}
