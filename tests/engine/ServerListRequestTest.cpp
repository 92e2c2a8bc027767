/*
 * Checks which downloaded settings files are accepted as server lists and what an accepted one
 * does to the stored Server.xml. The first test writes each candidate text to disk and asks the
 * static check about it. The second feeds two answers to one request object and compares the file
 * in the folder after each. Both build their texts from the same helper, so a case differs from a
 * good list just in its quote sites.
 */
#include "engine/ServerListRequest.h"

#include "platform/core/File.h"
#include "tests/engine/QuoteAnswerHelpers.h"
#include "tests/support/SetAsideCopies.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using QuoteRequest::CServerListRequest;
namespace file = core::file;

namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n";

// The futures section is filled in whatever the argument is, so a text refused because of its
// quote sites is not simply empty.
std::string ServerList(const std::string& quoteSites)
{
    return kHead + "<ROOT><行情主站>" + quoteSites + "</行情主站>"
        + "<期货主站><f IP=\"10.0.0.2\" PORT=\"7000\"/></期货主站></ROOT>";
}

TEST(ServerListRequestTest, OnlyASettingsFileWithAQuoteSiteCounts)
{
    const std::string good = ServerList("<主站1 IP=\"10.0.0.1\" PORT=\"9000\"/>");
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        {"one quote site", good, true},
        {"cut in the middle", good.substr(0, good.size() / 2), false},
        {"not XML at all", "\x1f\x8b garbage", false},
        {"no quote site", ServerList(""), false},
        {"a quote site without address", ServerList("<主站1 PORT=\"9000\"/>"), false},
        {"a quote site without a usable port", ServerList("<主站1 IP=\"10.0.0.1\" PORT=\"0\"/>"), false},
        {"an address that is no host", ServerList("<主站1 IP=\"q.example:1 HTTP/1.1&#13;&#10;X: y\" PORT=\"9000\"/>"), false},
        {"only other families", kHead + "<ROOT><期货主站><f IP=\"1.2.3.4\" PORT=\"70\"/></期货主站></ROOT>", false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same file, so a result cached by path would show up as a wrong
        // verdict.
        std::string path = folder.File("list.xml");
        ASSERT_TRUE(file::WriteFile(path, c.text));
        EXPECT_EQ(CServerListRequest::IsServerList(path), c.accepted);
        // Checking leaves nothing behind and does not touch the file.
        EXPECT_TRUE(SetAsideCopies(path).empty());
        std::string after;
        file::ReadFile(path, after);
        EXPECT_EQ(after, c.text);
    }
}

TEST(ServerListRequestTest, AnswerReplacesServerXmlOnlyWhenItIsAServerList)
{
    TempFolder folder;
    const std::string old = ServerList("<旧 IP=\"10.0.0.9\" PORT=\"9000\"/>");
    const std::string fresh = ServerList("<新 IP=\"10.0.0.1\" PORT=\"9001\"/>");
    ASSERT_TRUE(file::WriteFile(folder.File("Server.xml"), old));

    CServerListRequest request(folder.Path() + "/");
    EXPECT_EQ(request.GetRemotePath(), "Test\\Server.XML");
    // The body is a byte, a 64-bit number and a 32-bit length, followed by the file itself; the
    // length must equal the bytes that follow.
    auto answer = [](const std::string& data) {
        return Header(18, 1).U8(3).U64(0).U32(uint32_t(data.size())).Bytes(data).Take();
    };

    // Well-formed XML without a quote section: the old list must survive byte for byte.
    Answer(request, answer("<ROOT><期货主站/></ROOT>"));
    EXPECT_FALSE(request.m_received);
    std::string now;
    file::ReadFile(folder.File("Server.xml"), now);
    EXPECT_EQ(now, old);

    Answer(request, answer(fresh));
    EXPECT_TRUE(request.m_received);
    file::ReadFile(folder.File("Server.xml"), now);
    EXPECT_EQ(now, fresh);
    // One list, under the name the settings read, and no leftovers.
    EXPECT_EQ(file::ListFolder(folder.Path()).size(), 1u);
}

} // namespace
