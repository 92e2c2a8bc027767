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
    EXPECT_FALSE(account == CTradeAccount(EType(6), ECashType(1), "AB"));
    EXPECT_FALSE(account == CTradeAccount(EType(6), ECashType(1), "ab "));

    const CTradeAccount none;
    EXPECT_EQ(none.m_type, 0);
    EXPECT_EQ(none.m_cashType, 0);
    EXPECT_TRUE(none.m_id.empty());
}

}
