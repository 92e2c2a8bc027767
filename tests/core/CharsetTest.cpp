#include <gtest/gtest.h>

#include <string>

// Every target compiles literals to GBK bytes, as the system's texts are.
TEST(Charset, ChineseLiteralIsGbk)
{
    EXPECT_EQ(std::string("时"), std::string("\xCA\xB1"));
    EXPECT_EQ(std::string("期货交易"), std::string("\xC6\xDA\xBB\xF5\xBD\xBB\xD2\xD7"));
}
