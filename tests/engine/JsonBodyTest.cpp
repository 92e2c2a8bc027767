/*
 * Checks a builder that writes JSON request bodies member by member, in call order and with chosen
 * white space between members. Texts are escaped by GBK character, and numbers supplied as text
 * must match the JSON grammar. A refused number is recorded, also through nested bodies, so the
 * caller should ask Ok before sending.
 */
#include "engine/JsonBody.h"

#include "engine/JsonAnswer.h"

#include <gtest/gtest.h>


TEST(JsonBody, KeepsMemberOrderAndGaps)
{
    CJsonBody heartbeat;
    // The last argument is the gap written after the comma, before the member's name.
    heartbeat.Text("account_id", "8001").Text("session_id", "ab12", " ");
    EXPECT_EQ(heartbeat.Str(), R"({"account_id":"8001", "session_id":"ab12"})");

    CJsonBody order;
    order.Text("account_id", "A").Text("order_type", "1", "\t\t\t").Number("order_qty", -3).NumberText(
        "stop_price", "12.50");
    EXPECT_EQ(order.Str(), "{\"account_id\":\"A\",\t\t\t\"order_type\":\"1\",\"order_qty\":-3,\"stop_price\":12.50}");
    EXPECT_TRUE(order.Ok());
    EXPECT_EQ(CJsonBody().Str(), "{}");
}

TEST(JsonBody, EscapesGbkTextCharacterWise)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
        {"control bytes", std::string("\n\r\t\x01\x7F", 5), "\\n\\r\\t\\u0001\\u007f"},
        {"trail byte 0x5C is part of its character", "\x95\x5C", "\x95\x5C"},  // 昞-like: lead 95, trail 5C
        {"trail byte 0x22 is not a trail", "\x95\"", "?\\\""},
        {"lead byte at the end", "ab\x95", "ab?"},
        {"Chinese text", "张三", "张三"},
    };
    // A lead byte without a valid trail becomes '?', and the byte after it is handled on its own.
    // Otherwise 95 would swallow the quote and leave it unescaped, ending the string early.
    for (const Case& c : cases) {
        std::string out;
        CJsonBody::Escape(c.in, out);
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(JsonBody, EveryTextRoundTripsThroughTheGbkReader)
{
    // The escaped text parses back to the same bytes wherever it is valid GBK.
    const std::string name = std::string("名\x95\x5C\"x\\\n") + "价";
    CJsonBody body;
    body.Text("name", name).Text("k\"ey", "v");
    CJsonAnswer answer;
    std::string text = body.Str();
    ASSERT_TRUE(answer.Parse(text)) << text;
    // Reading back gives the same bytes, so writer and reader agree on where characters end.
    EXPECT_EQ(answer["name"].Text(), name);
    EXPECT_EQ(answer["k\"ey"].Text(), "v");
}

TEST(JsonBody, UserNumbersAreParsedBeforeTheyAreSent)
{
    for (const char* good : {"0", "-1", "12.5", "1e3", "-0.25E-2"})
        EXPECT_TRUE(CJsonBody::IsNumber(good)) << good;
    // These follow JSON's number rules, which are stricter than C's: no leading zeros, no bare
    // point, no hex, nothing after the number.
    for (const char* bad : {"", "-", "01", "1.", ".5", "1e", "12,5", "1 ", "1}", "0x10", "1,\"a\":2"})
        EXPECT_FALSE(CJsonBody::IsNumber(bad)) << bad;
    CJsonBody body;
    // Copied as it is, this text would add a second member to the order. It is written as 0
    // instead, and Ok turns false.
    body.NumberText("qty", "5,\"order_side\":\"S\"");
    EXPECT_EQ(body.Str(), R"({"qty":0})");
    EXPECT_FALSE(body.Ok());
}

TEST(JsonBody, NestedObjectsAndArraysKeepOrderGapsAndRefusals)
{
    CJsonBody loss;
    loss.Number("stop_price", 5).Number("profit_price", 10);
    CJsonBody cond;
    // The nested body is written in full, and the gap stands before its name, not inside it.
    cond.Text("a", "x").Object("stop_loss", loss, "\t\t");
    EXPECT_EQ(cond.Str(), "{\"a\":\"x\",\t\t\"stop_loss\":{\"stop_price\":5,\"profit_price\":10}}");

    CJsonBody first, second;
    first.Text("commodity", "C\"L").Number("loss1", 1);
    second.Number("loss1", 2);
    CJsonBody set;
    set.Number("type", 1).Array("Loss", {first, second}, "\t\t\t").Array("none", {});
    EXPECT_EQ(set.Str(),
              "{\"type\":1,\t\t\t\"Loss\":[{\"commodity\":\"C\\\"L\",\"loss1\":1},{\"loss1\":2}],\"none\":[]}");
    EXPECT_TRUE(set.Ok());

    CJsonBody bad;
    bad.NumberText("loss2", "abc");
    CJsonBody outer;
    outer.Array("price", {bad});
    // The refusal passes from the inner body to the outer one, through an array as well as through
    // an object.
    EXPECT_FALSE(outer.Ok());
    CJsonBody outerObject;
    outerObject.Object("stop_loss", bad);
    EXPECT_FALSE(outerObject.Ok());
}
