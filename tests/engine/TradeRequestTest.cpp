/*
 * Checks how a trade answer is examined before the derived request class sees it, and which path
 * prefix goes with each account type. The raw text enters through _OnResponse, which fills m_errno
 * and m_message and then calls the virtual OnResponse, except for the codes 801 and 808 and for
 * texts that are not a JSON object. ParsingRequest records what gets through.
 */
#include "engine/TradeRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ParsingRequest : public CTradeRequest {
public:
    // The call count tells a call with an empty text from no call at all.
    void OnResponse(char* text, int length) override { seen.assign(text, size_t(length)); ++calls; }
    std::string seen;
    int calls = 0;
};

} // namespace

TEST(TradeRequestTest, AnswersArePreParsedBeforeTheDerivedClass)
{
    struct Case {
        const char* name;
        std::string answer;
        // -1 and "未知错误" are the values of a fresh request. Success leaves them in place, so -1 by
        // itself does not mean that the answer failed.
        int errnoAfter;
        const char* messageAfter;
        int calls;
    } cases[] = {
        {"success goes straight through", R"({"errno":"0","message":"成功","body":{}})", -1, "未知错误", 1},
        {"an error is read, then parsed on", R"({"errno":"12","message":"资金不足"})", 12, "资金不足", 1},
        {"808 reaches only the delegate", R"({"errno":"808","message":"x"})", 808, "x", 0},
        {"801 reaches only the delegate", CTradeRequest::kNotLoggedInAnswer, 801, "没有登录交易服务器！", 0},
        {"not JSON changes nothing", "{\"errno\":\"3\",", -1, "未知错误", 0},
        {"no message gives an empty text", R"({"errno":"5"})", 5, "", 1},
        {"errno as a number", R"({"errno":7,"message":"m"})", 7, "m", 1},
        {"a JSON array is not an answer", "[1]", -1, "未知错误", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParsingRequest request;
        std::string text = c.answer;
        request._OnResponse(text.data(), int(text.size()));
        EXPECT_EQ(request.m_errno, c.errnoAfter);
        EXPECT_EQ(request.m_message, c.messageAfter);
        EXPECT_EQ(request.calls, c.calls);
        if (c.calls) {
            EXPECT_EQ(request.seen, c.answer);
        }
    }
}

TEST(TradeRequestTest, SearchesStayWithinTheAnswer)
{
    // The success mark just past the given length does not count.
    std::string text = R"({"errno":"9","message":"成功"})";
    ParsingRequest request;
    // Two bytes less cut off the closing quote and brace, though both are still in the buffer.
    request._OnResponse(text.data(), int(text.size()) - 2);
    EXPECT_EQ(request.calls, 0);
    EXPECT_EQ(request.m_errno, -1);
}

TEST(TradeRequestTest, PathPrefixesByAccountType)
{
    const char* const expected[] = {"", "DPR/", "DXR/", "DMR/", "DPR/Sub/", "DXR/Sub/",
                                    "DMR/Sub/", "DPR/Monitor/", "DXR/Monitor/", "DMR/Monitor/", ""};
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(CTradeRequest::PathPrefix(type), expected[type]) << type;
    EXPECT_EQ(CTradeRequest::PathPrefix(-1), "");

    // Outside a trade server, Request has nothing to send on.
    ParsingRequest loose;
    // Nothing is compared here: the call just has to return.
    loose.Request("Query", "{}");
}
