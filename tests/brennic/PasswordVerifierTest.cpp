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
