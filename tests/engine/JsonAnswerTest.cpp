#include "engine/JsonAnswer.h"

#include <gtest/gtest.h>

#include <string>

TEST(JsonAnswer, SafeGettersOnEveryShape)
{
    CJsonAnswer a;
    ASSERT_TRUE(a.Parse(R"({"errno":"0","message":"ok","body":{"n":12,"s":"x","list":[{"a":"1"},{"a":2}],"o":null}})"));
    EXPECT_EQ(a.Errno(), 0);
    EXPECT_EQ(a["message"].Text(), "ok");
    CJsonNode body = a["body"];
    EXPECT_EQ(body.Text("n"), "12");
    EXPECT_EQ(body.Text("s"), "x");
    EXPECT_EQ(body.Text("o"), "");
    EXPECT_EQ(body.Text("missing"), "");
    EXPECT_EQ(body["list"].Size(), 2u);
    EXPECT_EQ(body["list"][1].Text("a"), "2");
    EXPECT_FALSE(body["list"][2].Exists());
    EXPECT_FALSE(body["s"]["deeper"].Exists());
    EXPECT_FALSE(body["s"][size_t(0)].Exists());
    EXPECT_EQ(body["list"].Text(), "");
}

TEST(JsonAnswer, RefusesWhatIsNotOneValueOrNestsTooDeep)
{
    CJsonAnswer a;
    EXPECT_FALSE(a.Parse("not json"));
    EXPECT_FALSE(a.Root().Exists());
    EXPECT_EQ(a.Errno(), -1);
    EXPECT_FALSE(a.Parse(std::string(2000, '[') + std::string(2000, ']')));
    std::string fine = std::string(CJsonAnswer::kMaxDepth, '[') + std::string(CJsonAnswer::kMaxDepth, ']');
    EXPECT_TRUE(a.Parse(fine));
}

TEST(JsonAnswer, KeepsGbkTrailBackslash)
{
    CJsonAnswer a;
    const std::string name = "\x95\x5C";
    ASSERT_TRUE(a.Parse("{\"n\":\"" + name + "\",\"errno\":5}"));
    EXPECT_EQ(a.Root().Text("n"), name);
    EXPECT_EQ(a.Errno(), 5);
}
