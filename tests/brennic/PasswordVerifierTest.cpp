#include "outside/brennic/PasswordVerifier.h"

#include <gtest/gtest.h>

TEST(PasswordVerifierTest, ChecksOnlyTheRememberedPasswordOfThatAccount)
{
    CPasswordVerifier::Remember(6, "10001", "密码1");
    EXPECT_TRUE(CPasswordVerifier::Has(6, "10001"));
    EXPECT_TRUE(CPasswordVerifier::Check(6, "10001", "密码1"));
    EXPECT_FALSE(CPasswordVerifier::Check(6, "10001", "密码2"));
    EXPECT_FALSE(CPasswordVerifier::Check(6, "10001", ""));
    // Another type or id has no verifier, so nothing passes.
    EXPECT_FALSE(CPasswordVerifier::Has(4, "10001"));
    EXPECT_FALSE(CPasswordVerifier::Check(4, "10001", "密码1"));
    EXPECT_FALSE(CPasswordVerifier::Check(6, "1000", "密码1"));

    // A later login replaces it.
    CPasswordVerifier::Remember(6, "10001", "新密码");
    EXPECT_FALSE(CPasswordVerifier::Check(6, "10001", "密码1"));
    EXPECT_TRUE(CPasswordVerifier::Check(6, "10001", "新密码"));

    CPasswordVerifier::Forget(6, "10001");
    EXPECT_FALSE(CPasswordVerifier::Has(6, "10001"));
    EXPECT_FALSE(CPasswordVerifier::Check(6, "10001", "新密码"));
}

TEST(PasswordVerifierTest, APreparedVerifierTakesOverWhenInstalled)
{
    CPasswordVerifier::Remember(6, "10001", "old1");
    CPasswordVerifier::CPrepared prepared("new2");
    ASSERT_TRUE(prepared.IsMade());
    // Made, not yet in place: the old password still unlocks.
    EXPECT_TRUE(CPasswordVerifier::Check(6, "10001", "old1"));
    CPasswordVerifier::Install(6, "10001", prepared);
    EXPECT_FALSE(prepared.IsMade()) << "used up";
    EXPECT_TRUE(CPasswordVerifier::Check(6, "10001", "new2"));
    EXPECT_FALSE(CPasswordVerifier::Check(6, "10001", "old1"));
    // An empty one leaves the account without a verifier.
    CPasswordVerifier::CPrepared empty;
    CPasswordVerifier::Install(6, "10001", empty);
    EXPECT_FALSE(CPasswordVerifier::Has(6, "10001"));
}
