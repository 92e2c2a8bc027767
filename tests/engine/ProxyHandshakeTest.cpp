/*
 * Plays the proxy's side of a handshake in memory, with no socket. Start puts the opening request
 * into `out`, OnData takes the proxy's bytes and puts the next step there, and the state goes from
 * eWaiting to eOpen or eFailed. The tests clear `out` between steps, so each comparison sees the
 * bytes of one step alone. Whatever follows the proxy's last reply belongs to the tunnelled stream
 * and must come back through Leftover.
 */
#include "engine/ProxyHandshake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using H = CProxyHandshake;

// Takes ints so that zero bytes and values above 127 can be listed plainly; a string literal
// without an explicit length would end at its first zero.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

// Hands the first oneByOne bytes of the answer to the handshake singly and the
// rest in one piece, as a session does until the tunnel opens.
H::EState Answer(H& h, const std::string& answer, size_t oneByOne, std::string& out)
{
    H::EState state = h.State();
    size_t at = 0;
    // Feeding stops as soon as the state leaves eWaiting, and bytes not yet fed are then never
    // seen by the handshake. A case that expects leftover bytes must therefore send the last byte
    // of the reply in the same piece as them.
    for (; at < std::min(oneByOne, answer.size()) && state == H::eWaiting; ++at)
        state = h.OnData(answer.data() + at, 1, out);
    if (at < answer.size() && state == H::eWaiting)
        state = h.OnData(answer.data() + at, answer.size() - at, out);
    return state;
}

} // namespace

TEST(ProxyHandshake, HttpConnectRequests)
{
    H plain;
    std::string out;
    ASSERT_EQ(plain.Start(H::eHttp, "10.1.2.3", 7001, "u", "p", out), H::eWaiting);
    // This type sends a bare asterisk where credentials would stand: the "u" and "p" passed to
    // Start must not show up.
    EXPECT_EQ(out, "CONNECT 10.1.2.3:7001 HTTP/1.1\r\nAccept: */*\r\nContent-Type: text/html\r\n"
                   "Proxy-Connection: Keep-Alive\r\nProxy-Authorization: Basic *\r\n"
                   "Content-length: 0\r\n\r\n");

    // Credentials long enough that a line-wrapping encoder would break them.
    H basic;
    out.clear();
    // With the colon between them these make 81 bytes, which is 108 Base64 characters without
    // padding, well past the 76 at which MIME encoders wrap.
    const std::string user(40, 'u'), password(40, 'p');
    ASSERT_EQ(basic.Start(H::eHttpWithCredentials, "quote.example", 6001, user, password, out),
              H::eWaiting);
    const std::string head = "CONNECT quote.example:6001 HTTP/1.1\r\nProxy-Authorization: Basic ";
    ASSERT_EQ(out.compare(0, head.size(), head), 0);
    EXPECT_EQ(out.find("\r\n", head.size()), out.size() - 4); // one header line, then the blank line
    EXPECT_EQ(out.substr(head.size(), 8), "dXV1dXV1"); // "uuuuuu"
}

TEST(ProxyHandshake, HttpConnectAnswers)
{
    const std::string ok = "HTTP/1.1 200 Connection established\r\nVia: test\r\n\r\n";
    struct Case {
        const char* name;
        std::string answer;
        // Leading bytes handed over singly; a value beyond the answer's length, such as 100, means
        // the whole answer. With ok.size() - 1, the last line feed of the head arrives together
        // with the six framing bytes.
        size_t oneByOne;
        H::EState state;
        int status;
        std::string leftover;
    } cases[] = {
        {"200 in one piece", ok, 0, H::eOpen, 200, ""},
        {"200 byte by byte, framing bytes after", ok + std::string("\x02\0\0\0hi", 6), ok.size() - 1,
         H::eOpen, 200, std::string("\x02\0\0\0hi", 6)},
        {"bare line feeds", "HTTP/1.0 200 OK\n\nrest", 3, H::eOpen, 200, "rest"},
        {"407 whose body says 200",
         "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 12\r\n\r\n<p>200 OK</p>", 0,
         H::eFailed, 407, ""},
        {"403 with 200 in a header", "HTTP/1.1 403 Forbidden\r\nX-Code: 200\r\n\r\n", 0, H::eFailed,
         403, ""},
        {"no status line", "200 yes\r\n\r\n", 0, H::eFailed, 0, ""},
        {"head still incomplete", "HTTP/1.1 200 Connection established\r\n", 100, H::eWaiting, 0, ""},
        {"endless head", "HTTP/1.1 200 OK\r\n" + std::string(9000, 'h'), 9017, H::eFailed, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        H h;
        std::string out;
        h.Start(H::eHttp, "127.0.0.1", 1, "", "", out);
        out.clear();
        EXPECT_EQ(Answer(h, c.answer, c.oneByOne, out), c.state);
        // The status is known only once the whole head has arrived: the incomplete and the endless
        // head both carry a 200 line and still report 0. The endless one is 17 + 9000 = 9017 bytes
        // without a blank line, and must fail instead of being buffered on.
        EXPECT_EQ(h.HttpStatus(), c.status);
        EXPECT_EQ(h.Leftover(), c.leftover);
        EXPECT_TRUE(out.empty());
        if (c.state == H::eFailed) {
            EXPECT_FALSE(h.Error().empty());
        }
    }
}

TEST(ProxyHandshake, Socks5WithoutCredentialsOffersNoAuthentication)
{
    for (int type : {int(H::eSocks5), int(H::eSocks5WithCredentials)}) {
        H h;
        std::string out;
        // Type 2 ignores a name; type 4 without one has nothing to offer but "none".
        ASSERT_EQ(h.Start(type, "192.168.7.9", 0x1B59, type == H::eSocks5 ? "name" : "", "pw", out),
                  H::eWaiting);
        EXPECT_EQ(out, Bytes({5, 1, 0}));
        out.clear();
        EXPECT_EQ(h.OnData("\x05\x00", 2, out), H::eWaiting);
        // Address type 1 is followed by the four raw IPv4 bytes, then the port with its high byte
        // first: 0x1B59 is 7001.
        EXPECT_EQ(out, Bytes({5, 1, 0, 1, 192, 168, 7, 9, 0x1B, 0x59}));
        out.clear();
        std::string reply = Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x10, 0x00}) + std::string("\x03\0\0\0abc", 7);
        // The reply proper is ten bytes long. Nine go in singly and the tenth comes with the seven
        // bytes of tunnel data, which must all be left over.
        EXPECT_EQ(Answer(h, reply, 9, out), H::eOpen);
        EXPECT_EQ(h.Leftover(), std::string("\x03\0\0\0abc", 7));
        EXPECT_TRUE(out.empty());
    }
}

TEST(ProxyHandshake, Socks5WithCredentialsAndDomainName)
{
    H h;
    std::string out;
    ASSERT_EQ(h.Start(H::eSocks5WithCredentials, "trade.example", 7001, "bob", "s3cret", out),
              H::eWaiting);
    EXPECT_EQ(out, Bytes({5, 1, 2}));
    out.clear();
    // The method choice and the start of nothing else arrive split.
    EXPECT_EQ(h.OnData("\x05", 1, out), H::eWaiting);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(h.OnData("\x02", 1, out), H::eWaiting);
    // Each field is preceded by its length in one byte: 3 for "bob", 6 for "s3cret".
    EXPECT_EQ(out, Bytes({1, 3}) + "bob" + Bytes({6}) + "s3cret");
    out.clear();
    EXPECT_EQ(h.OnData("\x01\x00", 2, out), H::eWaiting);
    // A name goes out as address type 3 with its length, 13, and is left for the proxy to resolve.
    EXPECT_EQ(out, Bytes({5, 1, 0, 3, 13}) + "trade.example" + Bytes({0x1B, 0x59}));
    out.clear();
    // A reply that names its bound address as a domain.
    std::string reply = Bytes({5, 0, 0, 3, 4}) + "prox" + Bytes({0, 80});
    // The length byte inside the reply decides where it ends: 5 bytes up to and including that
    // length, 4 of name and 2 of port make 11. A parser that assumed the ten bytes of an IPv4
    // reply would leave one over.
    EXPECT_EQ(Answer(h, reply, 2, out), H::eOpen);
    EXPECT_TRUE(h.Leftover().empty());
}

TEST(ProxyHandshake, Socks5Refusals)
{
    struct Case {
        const char* name;
        // An empty name means that only "no authentication" is offered, so a proxy that then picks
        // method 2 has to be refused.
        std::string user;
        std::vector<std::string> answers; // one per step
        const char* errorPart;
    } cases[] = {
        {"no acceptable method", "", {Bytes({5, 0xFF})}, "none of the offered"},
        {"user/password chosen but not offered", "", {Bytes({5, 2})}, "none of the offered"},
        {"not SOCKS5", "", {Bytes({4, 0})}, "not a SOCKS5"},
        {"wrong password", "bob", {Bytes({5, 2}), Bytes({1, 1})}, "refused the user name"},
        {"connection refused", "", {Bytes({5, 0}), Bytes({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})},
         "connection refused (5)"},
        {"host unreachable", "bob", {Bytes({5, 2}), Bytes({1, 0}), Bytes({5, 4})}, "host unreachable"},
        {"bad address type", "", {Bytes({5, 0}), Bytes({5, 0, 0, 9, 0, 0})}, "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        H h;
        std::string out;
        h.Start(H::eSocks5WithCredentials, "10.0.0.1", 80, c.user, "pw", out);
        H::EState state = H::eWaiting;
        // Only the state after the last answer is checked. The "host unreachable" reply is just
        // two bytes long, so a refusal must be recognised from its code without waiting for the
        // rest.
        for (const std::string& a : c.answers)
            state = h.OnData(a.data(), a.size(), out);
        EXPECT_EQ(state, H::eFailed);
        EXPECT_NE(h.Error().find(c.errorPart), std::string::npos) << h.Error();
        // The password given to Start is "pw", which occurs in none of the expected message parts;
        // finding it would mean that the error text gives the password away.
        EXPECT_EQ(h.Error().find("pw"), std::string::npos);
    }
}

TEST(ProxyHandshake, RequestsThatCannotBeMade)
{
    H h;
    std::string out;
    // SOCKS5 keeps these lengths in a single byte, so 255 is the most it can state; 256 would wrap
    // to 0.
    EXPECT_EQ(h.Start(H::eSocks5WithCredentials, "10.0.0.1", 80, std::string(256, 'u'), "pw", out),
              H::eFailed);
    EXPECT_EQ(h.Start(H::eSocks5, std::string(256, 'h'), 80, "", "", out), H::eFailed);
    EXPECT_TRUE(out.empty());
    // Only a host name or an IP address goes into a request.
    for (int type : {H::eHttp, H::eHttpWithCredentials, H::eSocks5, H::eSocks5WithCredentials}) {
        // A line break inside the host would end the CONNECT line and turn the rest into headers
        // or a second request, so such a host is refused before anything is written.
        for (const char* host : {"q.example:80 HTTP/1.1\r\nX-Evil: 1\r\n\r\nGET / ", "a b", "", "[::1", "host/x"}) {
            EXPECT_EQ(h.Start(type, host, 80, "u", "pw", out), H::eFailed) << type << host;
            EXPECT_TRUE(out.empty()) << host;
        }
    }
    // A type without a handshake sends nothing and waits.
    EXPECT_EQ(h.Start(7, "10.0.0.1", 80, "", "", out), H::eIdle);
    EXPECT_TRUE(out.empty());
}
