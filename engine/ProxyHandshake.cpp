/*
 * Opens a tunnel through an HTTP or SOCKS5 proxy without touching a socket: requests are appended
 * to `out` for the caller to send, and received bytes come in through OnData(). Start() sets the
 * first step and writes the first request; OnData() collects bytes in m_buffer, as an answer may
 * arrive in pieces, and passes them to StepHttp() or StepSocks(). The state stays eWaiting until
 * the tunnel is eOpen or Fail() makes it eFailed. Bytes that follow the proxy's last answer belong
 * to the tunnelled stream and are kept in m_leftover.
 */
#include "engine/ProxyHandshake.h"

#include "engine/Base64Coding.h"
#include "engine/ServerSite.h"
#include "engine/UserSecret.h"

#include <arpa/inet.h>
#include <openssl/crypto.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// An HTTP proxy's answer head (status line and headers) longer than this is
// refused: a real one is a few hundred bytes.
constexpr size_t kMaxHttpHead = 8 * 1024;
// SOCKS5 names and credentials carry a one-byte length.
constexpr size_t kMaxSocksField = 255;

constexpr unsigned char kSocksVersion = 0x05;
constexpr unsigned char kSocksNoAuth = 0x00;
constexpr unsigned char kSocksUserPass = 0x02;
constexpr unsigned char kSocksAuthVersion = 0x01; // RFC 1929 sub-negotiation
constexpr unsigned char kSocksConnect = 0x01;
constexpr unsigned char kSocksIPv4 = 0x01;
constexpr unsigned char kSocksDomain = 0x03;
constexpr unsigned char kSocksIPv6 = 0x04;

// The texts for the reply codes 1 to 8 of RFC 1928; StepSocks() adds the number, so an unknown
// code can still be told.
const char* SocksReplyText(unsigned code)
{
    switch (code) {
    case 1: return "general SOCKS server failure";
    case 2: return "connection not allowed by ruleset";
    case 3: return "network unreachable";
    case 4: return "host unreachable";
    case 5: return "connection refused";
    case 6: return "TTL expired";
    case 7: return "command not supported";
    case 8: return "address type not supported";
    default: return "unknown SOCKS reply";
    }
}

// Standard Base64 on one line, as an HTTP header needs it.
std::string Base64OneLine(const std::string& bytes)
{
    CByteArray raw(bytes.begin(), bytes.end());
    std::string text;
    CBase64Coding().EncodeStandardOneLine(raw, text);
    // raw is a further copy of the user name and password; a plain memset before it is freed could
    // be optimized away.
    OPENSSL_cleanse(raw.data(), raw.size());
    return text;
}

} // namespace

// OnData() ignores input in any state but eWaiting, so a failed handshake takes no more bytes. The
// credentials are wiped here because a failure can come before StepSocks() has sent them.
CProxyHandshake::EState CProxyHandshake::Fail(const std::string& why)
{
    m_state = eFailed;
    m_error = why;
    CUserSecret::Wipe(m_user);
    CUserSecret::Wipe(m_password);
    return m_state;
}

CProxyHandshake::EState CProxyHandshake::Start(int type, const std::string& host, int port,
                                               const std::string& user,
                                               const std::string& password, std::string& out)
{
    m_host = host;
    m_port = port;
    m_buffer.clear();
    m_leftover.clear();
    m_error.clear();
    m_httpStatus = 0;
    m_state = eWaiting;

    // The host goes into the request: anything but a host name or an IP
    // address could add lines or bytes of its own.
    if ((type == eHttp || type == eHttpWithCredentials || type == eSocks5 || type == eSocks5WithCredentials)
        && !CServerSite::IsValidAddress(host))
        return Fail("not a host name or IP address: refused");

    char line[64];
    switch (type) {
    case eHttp:
    case eHttpWithCredentials:
        m_step = eHttpAnswer;
        out += "CONNECT " + host;
        std::snprintf(line, sizeof line, ":%d HTTP/1.1\r\n", port);
        out += line;
        if (type == eHttpWithCredentials) {
            std::string pair = user + ":" + password;
            out += "Proxy-Authorization: Basic " + Base64OneLine(pair) + "\r\n\r\n";
            CUserSecret::Wipe(pair);
        } else {
            out += "Accept: */*\r\nContent-Type: text/html\r\nProxy-Connection: Keep-Alive\r\n"
                   "Proxy-Authorization: Basic *\r\nContent-length: 0\r\n\r\n";
        }
        return m_state;
    case eSocks5:
    case eSocks5WithCredentials:
        m_step = eSocksMethod;
        m_authOffered = type == eSocks5WithCredentials && !user.empty();
        if (m_authOffered) {
            // Each length goes out as a single byte in StepSocks(), so 256 would be sent as 0.
            if (user.size() > kMaxSocksField || password.size() > kMaxSocksField)
                return Fail("SOCKS5 user name or password longer than 255 bytes");
            m_user = user;
            m_password = password;
        }
        if (host.empty() || host.size() > kMaxSocksField)
            return Fail("SOCKS5 host name empty or longer than 255 bytes");
        out.push_back(char(kSocksVersion));
        // One method is offered, so the greeting is 05 01 02 with credentials and 05 01 00
        // without.
        out.push_back(char(1));
        out.push_back(char(m_authOffered ? kSocksUserPass : kSocksNoAuth));
        return m_state;
    // Any other type gets no handshake: nothing is written to `out` and OnData() will return
    // eIdle.
    default:
        m_state = eIdle;
        return m_state;
    }
}

CProxyHandshake::EState CProxyHandshake::OnData(const char* data, size_t n, std::string& out)
{
    if (m_state != eWaiting)
        return m_state;
    m_buffer.append(data, n);
    if (m_step == eHttpAnswer)
        return StepHttp();
    return StepSocks(out);
}

CProxyHandshake::EState CProxyHandshake::StepHttp()
{
    size_t end = m_buffer.find("\r\n\r\n");
    size_t skip = 4;
    size_t bare = m_buffer.find("\n\n");
    // A head may also end its lines with a bare LF. The earlier of the two blank lines ends it,
    // since tunnelled bytes after it may hold the other by chance.
    if (bare != std::string::npos && (end == std::string::npos || bare < end)) {
        end = bare;
        skip = 2;
    }
    if (end == std::string::npos) {
        if (m_buffer.size() > kMaxHttpHead)
            return Fail("HTTP proxy answer head longer than 8 KiB");
        return m_state;
    }
    if (end > kMaxHttpHead)
        return Fail("HTTP proxy answer head longer than 8 KiB");

    // Status line: "HTTP/1.x NNN reason".
    size_t lineEnd = m_buffer.find('\n');
    std::string status = m_buffer.substr(0, lineEnd);
    int code = 0;
    if (status.compare(0, 5, "HTTP/") == 0) {
        size_t sp = status.find(' ');
        // Three digits must fit after the space. "HTTP/1.1 200" has its space at 8 and a size of
        // 12, so 8 + 4 <= 12 holds and c[3] is the string's closing zero.
        if (sp != std::string::npos && sp + 4 <= status.size()) {
            const char* c = status.c_str() + sp + 1;
            if (c[0] >= '1' && c[0] <= '9' && c[1] >= '0' && c[1] <= '9' && c[2] >= '0'
                && c[2] <= '9' && (c[3] == ' ' || c[3] == '\r' || c[3] == '\0'))
                code = (c[0] - '0') * 100 + (c[1] - '0') * 10 + (c[2] - '0');
        }
    }
    m_httpStatus = code;
    // The first digit is 1 to 9, so a parsed code is at least 100 and 0 can only mean that none
    // was read.
    if (code == 0)
        return Fail("HTTP proxy answer without a status line");
    if (code < 200 || code > 299)
        return Fail("HTTP proxy refused the tunnel with status " + std::to_string(code));
    m_leftover = m_buffer.substr(end + skip);
    m_buffer.clear();
    m_state = eOpen;
    return m_state;
}

CProxyHandshake::EState CProxyHandshake::StepSocks(std::string& out)
{
    // char may be signed: a domain length of 200 would read as -56 without the cast.
    const auto byte = [this](size_t i) { return static_cast<unsigned char>(m_buffer[i]); };
    // Loops so that an answer already in m_buffer is handled at once, since no further OnData()
    // call may come for it. Each case returns when its bytes are incomplete and leaves them in the
    // buffer.
    for (;;) {
        switch (m_step) {
        case eSocksMethod: {
            if (m_buffer.size() < 2)
                return m_state;
            if (byte(0) != kSocksVersion)
                return Fail("not a SOCKS5 proxy");
            unsigned method = byte(1);
            m_buffer.erase(0, 2);
            if (method == kSocksUserPass && m_authOffered) {
                out.push_back(char(kSocksAuthVersion));
                out.push_back(char(m_user.size()));
                out += m_user;
                out.push_back(char(m_password.size()));
                out += m_password;
                CUserSecret::Wipe(m_user);
                CUserSecret::Wipe(m_password);
                m_step = eSocksAuth;
            } else if (method == kSocksNoAuth) {
                CUserSecret::Wipe(m_user);
                CUserSecret::Wipe(m_password);
                if (!BuildSocksConnect(out))
                    return m_state;
                m_step = eSocksConnect;
            } else {
                return Fail("SOCKS5 proxy accepts none of the offered methods");
            }
            break;
        }
        case eSocksAuth:
            if (m_buffer.size() < 2)
                return m_state;
            if (byte(0) != kSocksAuthVersion || byte(1) != 0)
                return Fail("SOCKS5 proxy refused the user name or password");
            m_buffer.erase(0, 2);
            if (!BuildSocksConnect(out))
                return m_state;
            m_step = eSocksConnect;
            break;
        case eSocksConnect: {
            // VER REP RSV ATYP BND.ADDR BND.PORT
            if (m_buffer.size() < 2)
                return m_state;
            if (byte(0) != kSocksVersion)
                return Fail("malformed SOCKS5 connect reply");
            // Tested with two bytes in, so a proxy that closes after a short refusal still gets
            // its reason reported.
            if (byte(1) != 0)
                return Fail(std::string("SOCKS5 connect failed: ") + SocksReplyText(byte(1)) + " ("
                            + std::to_string(byte(1)) + ")");
            // Byte 4 is the length when the address is a domain. The shortest reply is 4 + 1 + 2 =
            // 7 bytes, so waiting for 5 cannot stall.
            if (m_buffer.size() < 5)
                return m_state;
            size_t addr;
            switch (byte(3)) {
            case kSocksIPv4: addr = 4; break;
            case kSocksIPv6: addr = 16; break;
            case kSocksDomain: addr = 1 + size_t(byte(4)); break;
            default: return Fail("malformed SOCKS5 connect reply");
            }
            // Header, address and port: 10 bytes for IPv4, 22 for IPv6, and 4 + 10 + 2 = 16 for a
            // domain of 9 characters. The whole reply must be in before the rest counts as tunnel
            // data.
            size_t total = 4 + addr + 2;
            if (m_buffer.size() < total)
                return m_state;
            m_leftover = m_buffer.substr(total);
            m_buffer.clear();
            m_state = eOpen;
            return m_state;
        }
        default:
            return m_state;
        }
    }
}

bool CProxyHandshake::BuildSocksConnect(std::string& out)
{
    out.push_back(char(kSocksVersion));
    out.push_back(char(kSocksConnect));
    out.push_back(char(0));
    unsigned char addr[16];
    // A literal address goes out in binary; any other host goes as a name, which the proxy
    // resolves.
    if (inet_pton(AF_INET, m_host.c_str(), addr) == 1) {
        out.push_back(char(kSocksIPv4));
        out.append(reinterpret_cast<const char*>(addr), 4);
    } else if (inet_pton(AF_INET6, m_host.c_str(), addr) == 1) {
        out.push_back(char(kSocksIPv6));
        out.append(reinterpret_cast<const char*>(addr), 16);
    } else {
        out.push_back(char(kSocksDomain));
        // Fits one byte because Start() refuses hosts over 255 bytes.
        out.push_back(char(m_host.size()));
        out += m_host;
    }
    if (m_port < 0 || m_port > 0xFFFF) {
        Fail("port out of range");
        return false;
    }
    // High byte first: 8080 is 0x1F90 and goes out as 1F 90.
    out.push_back(char((m_port >> 8) & 0xFF));
    out.push_back(char(m_port & 0xFF));
    return true;
}
