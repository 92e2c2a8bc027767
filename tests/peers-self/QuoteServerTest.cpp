/*
 * Checks a TestQuoteServer from the outside: a RawClient sends hand-built requests over loopback,
 * and the tests read the answers at fixed byte offsets. The fixture gives each test a freshly
 * started server with the sample markets, and LoggedIn supplies a client that is past the login. A
 * test then changes the server's state or mode, sends a request, and compares both the answer and
 * what the server recorded about the traffic.
 */
#include "tests/peers/QuoteAnswers.h"
#include "tests/peers/QuotePackets.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/peers-self/RawClient.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/ByteReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace peers;
using namespace peers::quote;

namespace {

constexpr int32_t kTradeDate = 20261216;

class QuoteServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const PeerMarket& m : TestQuoteServer::SampleMarkets(kTradeDate))
            server.AddMarket(m);
        ASSERT_TRUE(server.Start());
    }

    // A connected client whose login was accepted.
    std::unique_ptr<RawClient> LoggedIn()
    {
        auto client = std::make_unique<RawClient>(server.Port());
        client->Send(LoginRequest("Plumb", "Plumb"));
        std::string answer;
        // EXPECT, not ASSERT, because the ASSERT macros need a function returning void. Reading
        // the answer here also means that the next Receive in a test gets the answer to the test's
        // own request.
        EXPECT_TRUE(client->Receive(answer));
        EXPECT_EQ(answer.size(), kLoginAnswerSize);
        return client;
    }

    std::string MarketListRequest(uint16_t serial) { return Header(kMarketList, serial) + std::string(2, '\0'); }

    TestQuoteServer server;
};

TEST_F(QuoteServerTest, LoginMarketListAndInitialisationFollowTheLayouts)
{
    auto client = LoggedIn();
    client->Send(MarketListRequest(257));
    std::string list;
    ASSERT_TRUE(client->Receive(list));
    ASSERT_EQ(list.size(), 4u + 3 * kMarketListRecordSize);
    EXPECT_EQ(uint8_t(list[0]), kMarketList);
    EXPECT_EQ(ByteReader(list).U16(1), 257);
    EXPECT_EQ(uint8_t(list[3]), 3);
    const size_t second = 4 + kMarketListRecordSize;   // market 1
    EXPECT_EQ(uint8_t(list[second]), 1);
    EXPECT_EQ(uint8_t(list[second + 1]), 1);
    EXPECT_EQ(ByteReader(list).U32(second + 2), uint32_t(kTradeDate));

    client->Send(Header(kMarketInit, 1) + std::string(1, '\1'));
    std::string init;
    ASSERT_TRUE(client->Receive(init));
    ASSERT_EQ(init.size(), kMarketInitHeaderSize + 4 * kMarketInitRecordSize);
    EXPECT_EQ(ByteReader(init).U16(1), 1);
    EXPECT_EQ(ByteReader(init).Text(8, 32), "深圳证券交易所");
    EXPECT_EQ(ByteReader(init).U32(41), uint32_t(kTradeDate));
    EXPECT_EQ(ByteReader(init).U16(45), 2);
    EXPECT_EQ(ByteReader(init).U32(79), 93000u);   // begin time of the first period
    // The record count sits at 175 and takes two bytes, which puts the first record at 177.
    EXPECT_EQ(ByteReader(init).U16(175), 4);
    // Codes ascend; each record carries code, name, type and lot size.
    EXPECT_EQ(ByteReader(init).Text(177, 10), "000001");
    EXPECT_EQ(ByteReader(init).Text(177 + 10, 32), "平安银行");
    EXPECT_EQ(ByteReader(init).U16(177 + 42), 0x0200);
    EXPECT_EQ(ByteReader(init).U16(177 + 46), 100);
    // Records are 56 bytes apart, so the fourth starts at 177 + 168 = 345; being the highest code,
    // it comes last.
    EXPECT_EQ(ByteReader(init).Text(177 + 3 * 56, 10), "399001");

    client->Send(Header(kHeartbeat, 0));
    std::string echo;
    ASSERT_TRUE(client->Receive(echo));
    EXPECT_EQ(uint8_t(echo[0]), kHeartbeatAnswer);
    // The cancel carries the header of the request it names. The server is expected to record that
    // inner serial, 300, and not the cancel's own 0.
    client->Send(Header(kCancel, 0) + Header(kMinute, 300));
    client->Send(MarketListRequest(258));   // answered after the cancel is recorded
    ASSERT_TRUE(client->Receive(list));
    ASSERT_EQ(server.Cancels().size(), 1u);
    EXPECT_EQ(server.Cancels()[0].serial, 300);
    EXPECT_EQ(server.HeartbeatCount(), 1);
    EXPECT_EQ(server.InitRequests(), std::vector<uint8_t>{1});
    EXPECT_TRUE(server.Errors().empty());
}

TEST_F(QuoteServerTest, LoginRefusalsAndMalformedLogins)
{
    {
        RawClient client(server.Port());
        client.Send(LoginRequest("Other", "Other"));
        EXPECT_TRUE(client.Closed());
    }
    server.SetLoginMode(TestQuoteServer::LoginMode::RefuseShortAnswer);
    {
        RawClient client(server.Port());
        client.Send(LoginRequest("Plumb", "Plumb"));
        std::string answer;
        ASSERT_TRUE(client.Receive(answer));
        EXPECT_LT(answer.size(), kLoginAnswerSize);
    }
    server.SetLoginMode(TestQuoteServer::LoginMode::Silent);
    {
        RawClient client(server.Port());
        client.Send(LoginRequest("Plumb", "Plumb"));
        std::string answer;
        // A silent server makes this wait run its full length, hence 200 ms and not the default
        // 2000.
        EXPECT_FALSE(client.Receive(answer, 200));
    }
    // Refusing or ignoring a login by mode is not counted as an error; only the login below, with
    // 100 as its third argument, adds one, and it is still answered.
    EXPECT_TRUE(server.Errors().empty());
    server.SetLoginMode(TestQuoteServer::LoginMode::Accept);
    {
        RawClient client(server.Port());
        client.Send(LoginRequest("Plumb", "Plumb", 100));
        std::string answer;
        ASSERT_TRUE(client.Receive(answer));
    }
    EXPECT_EQ(server.Errors().size(), 1u);
}

TEST_F(QuoteServerTest, SubscriptionGetsASnapshotThenTheChangedSecurities)
{
    auto client = LoggedIn();
    // Three keys go out but only two records come back, as NOPE names no security. The serial
    // 40000 is above 32767, so it would turn negative if handled as a signed 16-bit value.
    client->Send(Subscription(40000, {{0, 0, "600000"}, {0, 1, "000002"}, {0, 1, "NOPE"}}));
    std::string snapshot;
    ASSERT_TRUE(client->Receive(snapshot));
    EXPECT_EQ(ByteReader(snapshot).U16(1), 40000);
    ASSERT_EQ(ByteReader(snapshot).U16(3), 2);
    ASSERT_EQ(snapshot.size(), 5 + 2 * kReportRecordSize);

    server.UpdateQuote(1, "000002", [](PeerQuote& q) { q.last = 8.25f; });
    server.SetReportTime(0, 101500);
    EXPECT_EQ(server.PushChanged(), 1);
    std::string push;
    ASSERT_TRUE(client->Receive(push));
    ASSERT_EQ(push.size(), 5 + kReportRecordSize);
    EXPECT_EQ(ByteReader(push).U16(1), 40000);
    EXPECT_EQ(ByteReader(push).U16(5), 1);                  // index into the subscription
    EXPECT_EQ(ByteReader(push).U16(5 + 2), 1);              // push number
    EXPECT_EQ(ByteReader(push).U32(5 + 4), uint32_t(kTradeDate));
    EXPECT_EQ(ByteReader(push).U32(5 + 8), 101500u);
    EXPECT_FLOAT_EQ(ByteReader(push).F32(5 + 36), 8.25f);   // last price
    EXPECT_EQ(server.Subscription().size(), 3u);
    EXPECT_TRUE(server.Errors().empty());
}

TEST_F(QuoteServerTest, EnvelopeSurvivesOneByteWrites)
{
    auto client = LoggedIn();
    // Switched on after the login, because LoggedIn expects the plain login answer size.
    server.SetEnvelope(true);
    server.SetSplitWrites(1, 0);
    const int before = server.PiecesWritten();
    client->Send(MarketListRequest(600));
    std::string envelope;
    ASSERT_TRUE(client->Receive(envelope));
    EXPECT_EQ(server.PiecesWritten() - before, int(4 + envelope.size()));   // a write per byte, prefix too
    ASSERT_EQ(uint8_t(envelope[0]), kEnvelope);
    // Layout read here: raw size at 3, packed size at 7, zlib data from 11 to the end.
    uint32_t raw = ByteReader(envelope).U32(3), packed = ByteReader(envelope).U32(7);
    ASSERT_EQ(envelope.size(), 11 + packed);
    std::string inflated(raw, '\0');
    // uncompress takes the buffer capacity in size and fails if the data inflates beyond it, so
    // the announced raw size is tested too; a shorter result would leave zero bytes at the end and
    // fail the comparison below.
    uLongf size = raw;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                         reinterpret_cast<const Bytef*>(envelope.data() + 11), packed), Z_OK);
    EXPECT_EQ(inflated, MarketListAnswer(600, server.Markets()));
}

TEST_F(QuoteServerTest, DataAnswersHaveTheSizesTheirCountsAnnounce)
{
    server.SetFile("Test\\Server.XML", std::string(3000, 'x'), true, 0x0102030405060708ull);
    server.RunSession(100000);
    auto client = LoggedIn();
    auto key = [](ByteBuilder& b) { b.U8(0).Text("600000", 10); };
    // An answer is headerSize bytes followed by count records of recordSize bytes, the count being
    // read from countBytes bytes at countAt. A minute answer with 10 rows must be 9 + 10 * 24 =
    // 249 bytes.
    struct Case {
        const char* what;
        std::string request;
        size_t countAt, countBytes, headerSize, recordSize;
    };
    ByteBuilder minute, kline, detail, exRights, nowFields, file;
    minute.Bytes(Header(kMinute, 301));
    key(minute);
    minute.I32(0).I32(0);
    kline.Bytes(Header(kKLine, 302));
    key(kline);
    kline.U16(10000).Zeros(1).U16(0).Zeros(2).U16(0).Zeros(2);
    detail.Bytes(Header(kDetail, 303)).U16(0xFFFF);
    key(detail);
    exRights.Bytes(Header(kExRights, 304));
    key(exRights);
    nowFields.Bytes(Header(kNowFieldList, 305)).U8(5).U16(2);
    key(nowFields);
    nowFields.U8(1).Text("NOPE", 10);
    file.Bytes(Header(kFile, 306)).U16(1).Text("Test\\Server.XML", 256).U32(0).U32(0);
    const Case cases[] = {
        {"minute", minute.Take(), 7, 2, 9, 24},
        {"K-line", kline.Take(), 3, 2, 5, 44},
        {"detail", detail.Take(), 3, 4, 7, 28},
        {"ex-rights", exRights.Take(), 3, 2, 5, 264},
        {"now fields", nowFields.Take(), 3, 2, 5, 5},
        {"file", file.Take(), 12, 4, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client->Send(c.request);
        std::string answer;
        ASSERT_TRUE(client->Receive(answer));
        EXPECT_EQ(ByteReader(answer).U16(1), ByteReader(c.request).U16(1));
        size_t count = c.countBytes == 2 ? ByteReader(answer).U16(c.countAt) : ByteReader(answer).U32(c.countAt);
        EXPECT_GT(count, 0u);
        EXPECT_EQ(answer.size(), c.headerSize + count * c.recordSize);
    }
    EXPECT_TRUE(server.Errors().empty());
}

TEST_F(QuoteServerTest, HostileLengthAndCloseAfterPackets)
{
    // The login is the first packet and the market list the second, so the close comes right after
    // the list. It is set back to 0 before the second login to let that connection live.
    server.SetCloseAfterPackets(2);
    auto client = LoggedIn();
    client->Send(MarketListRequest(257));
    std::string list;
    ASSERT_TRUE(client->Receive(list));
    EXPECT_TRUE(client->Closed());

    server.SetCloseAfterPackets(0);
    auto second = LoggedIn();
    server.SendHostileLength(0xFFFFFFF0u);
    std::string prefix;
    // ReceiveRaw, because Receive would take the prefix for a length and wait for a body of nearly
    // 4 GiB that never comes.
    ASSERT_TRUE(second->ReceiveRaw(prefix, 4));
    EXPECT_EQ(ByteReader(prefix).U32(0), 0xFFFFFFF0u);
}

} // namespace
