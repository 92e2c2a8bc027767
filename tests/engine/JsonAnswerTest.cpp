/*
 * Checks a JSON reader for server answers in GBK text. Parse accepts one complete value of limited
 * depth and replaces whatever was held before; nodes are then reached by name or index. A lookup
 * that fails gives a node that does not exist, whose text is empty, so lookups can be chained
 * without checks in between. The error number is read leniently, with a fallback when there is
 * none to read.
 */
#include "engine/JsonAnswer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(JsonAnswer, SafeGettersOnEveryShape)
{
    CJsonAnswer a;
    ASSERT_TRUE(a.Parse(R"({"errno":"0","message":"ok","body":{"n":12,"s":"x","list":[{"a":"1"},{"a":2}],"o":null}})"));
    EXPECT_EQ(a.Errno(), 0);
    EXPECT_EQ(a["message"].Text(), "ok");
    CJsonNode body = a["body"];
    EXPECT_EQ(body.Text("n"), "12");
    EXPECT_EQ(body.Text("s"), "x");
    // Null, a missing member and an array all read as empty text; Exists tells whether a node is
    // there.
    EXPECT_EQ(body.Text("o"), "");
    EXPECT_EQ(body.Text("missing"), "");
    EXPECT_EQ(body["list"].Size(), 2u);
    EXPECT_EQ(body["list"][1].Text("a"), "2");
    EXPECT_FALSE(body["list"][2].Exists());
    EXPECT_FALSE(body["s"]["deeper"].Exists());
    // The cast matters: a plain 0 could also be taken as a null name pointer.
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
    // Exactly the permitted depth still parses, so the limit is inclusive.
    std::string fine = std::string(CJsonAnswer::kMaxDepth, '[') + std::string(CJsonAnswer::kMaxDepth, ']');
    EXPECT_TRUE(a.Parse(fine));
}

TEST(JsonAnswer, ErrnoAsADecimalConversionReadsIt)
{
    // Text is read as a decimal conversion does: blanks are skipped and reading stops at the first
    // other character, so " -2x" gives -2 and "abc" gives 0. Empty text, a boolean or a number
    // outside int gives -1.
    const std::pair<const char*, int> cases[] = {
        {R"({"errno":"801"})", 801},   {R"({"errno":" -2x"})", -2}, {R"({"errno":"abc"})", 0},
        {R"({"errno":12.9})", 12},     {R"({"errno":""})", -1},     {R"({"errno":true})", -1},
        {R"({"errno":"99999999999999999999"})", -1}, // beyond an int: found in fuzzing
        {R"({"errno":"-2147483649"})", -1},          {R"({"errno":"2147483647"})", 2147483647},
    };
    for (const auto& [text, expected] : cases) {
        CJsonAnswer a;
        ASSERT_TRUE(a.Parse(text)) << text;
        EXPECT_EQ(a.Errno(), expected) << text;
    }
}

TEST(JsonAnswer, KeepsGbkTrailBackslash)
{
    CJsonAnswer a;
    // One GBK character whose second byte equals the ASCII backslash. Taken as an escape, it would
    // spoil the text after it.
    const std::string name = "\x95\x5C";
    ASSERT_TRUE(a.Parse("{\"n\":\"" + name + "\",\"errno\":5}"));
    EXPECT_EQ(a.Root().Text("n"), name);
    EXPECT_EQ(a.Errno(), 5);
}

TEST(JsonAnswer, MembersInTheOrderSentAndNumbersAsWritten)
{
    CJsonAnswer a;
    ASSERT_TRUE(a.Parse(R"({"z":1.50,"a":-0,"m":1e3,"b":123456789012345678901234567890,"t":true})"));
    std::vector<std::pair<std::string, std::string>> seen;
    // Numbers keep the spelling they were sent with, so 1.50 keeps its zero and 30 digits lose
    // nothing. A boolean has no text.
    a.Root().ForEachMember([&](const std::string& name, const CJsonNode& v) { seen.emplace_back(name, v.Text()); });
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"z", "1.50"}, {"a", "-0"}, {"m", "1e3"}, {"b", "123456789012345678901234567890"}, {"t", ""}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(a["z"].IsNumber());
    EXPECT_FALSE(a["t"].IsNumber());
    // Indexes run from 0 to 4 here, so 5 is just past the end.
    EXPECT_EQ(a.Root().MemberName(5), "");
    EXPECT_FALSE(a.Root().MemberValue(5).Exists());
    // A later parse replaces the earlier one.
    ASSERT_TRUE(a.Parse(R"(["x"])"));
    EXPECT_EQ(a.Root()[size_t(0)].View(), "x");
    EXPECT_FALSE(a["z"].Exists());
}

TEST(JsonAnswer, RefusesBrokenTexts)
{
    // The texts with a NUL byte carry explicit lengths, as a plain literal would end at that byte.
    const std::string cases[] = {
        "",
        "{\"a\":1} x",                  // more than one value
        std::string("{\"a\":1}\0{", 9), // a NUL byte before more text
        std::string("{\"a\":\"x\0y\"}", 11),
        "{\"a\":\"\x01\"}", // a control character in a string
        "{\"a\":01}",
        "{\"a\":\"\\x\"}",
        "{\"a\"}",
        "[1,]",
        std::string(65, '{'),
    };
    for (const std::string& text : cases) {
        CJsonAnswer a;
        EXPECT_FALSE(a.Parse(text)) << text;
        EXPECT_FALSE(a.Root().Exists());
        // The argument is the fallback returned when no number can be read.
        EXPECT_EQ(a.Errno(7), 7);
    }
    CJsonAnswer a;
    EXPECT_FALSE(a.Parse(nullptr, 3));
    std::string objects;
    // The innermost plain value adds no depth, so this many nested objects still parse.
    for (int i = 0; i < CJsonAnswer::kMaxDepth; ++i)
        objects += "{\"k\":";
    objects += "1" + std::string(CJsonAnswer::kMaxDepth, '}');
    EXPECT_TRUE(a.Parse(objects));
}

// Whether a backslash is a trail byte cannot be told from the byte before it alone: after 95 it
// belongs to the character, after the complete pair C3 FB it starts an escape. Characters have to
// be paired from the start of the run.
TEST(JsonAnswer, TrailBytesAfterRunsOfDoubleByteCharacters)
{
    // Each text holds one or more GBK characters; the backslashes that are
    // trail bytes stay, escaped backslashes are read as escapes.
    const std::pair<std::string, std::string> cases[] = {
        {"\xC3\xFB\x95\x5C", "\xC3\xFB\x95\x5C"},   // after a whole character
        {"\x95\x5C\\\"", "\x95\x5C\""},             // a trail, then an escaped quote
        {"\\\\\x95\x5C", "\\\x95\x5C"},             // an escaped backslash, then a trail
        {"\x81\x40\x95\x5C\x95\x5C", "\x81\x40\x95\x5C\x95\x5C"},
        {"\xC3\xFB\\n", "\xC3\xFB\n"},              // an escape after an even run
    };
    for (const auto& [sent, meant] : cases) {
        CJsonAnswer a;
        // The same text serves as name and value, so both go through the same decoding.
        ASSERT_TRUE(a.Parse("{\"" + sent + "\":\"" + sent + "\"}")) << sent;
        EXPECT_EQ(a.Root().MemberName(0), meant);
        EXPECT_EQ(a.Root().MemberValue(0).Text(), meant);
    }
}
