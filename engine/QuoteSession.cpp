/*
 * Logs one quote session in and then turns it into a plain relay. Start connects through the
 * stored proxy settings, OnConnected answers the open connection with the login packet, and
 * OnPacket waits for a packet that passes as the login answer. m_loggedIn is the switch: until it
 * is set packets stop here, afterwards they go to the quote server.
 */
#include "engine/QuoteSession.h"

#include "engine/LittleEndian.h"
#include "engine/Proxy.h"
#include "engine/QuoteServer.h"
#include "engine/ServerSite.h"
#include "platform/core/WinApi.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kLoginCommand = 1;
constexpr uint8_t kHeartbeatCommand = 3;
constexpr int kHeartbeatSize = 3;
// Login packet layout: client tag, client version, a flag, user and password.
constexpr size_t kTagOffset = 3;
constexpr char kClientTag[] = "QZV";
constexpr size_t kVersionOffset = 19;
constexpr uint32_t kClientVersion = 101;   // the version text "1.01" without its dots
constexpr size_t kFlagOffset = 23;
constexpr size_t kUserOffset = 39;
constexpr size_t kPasswordOffset = 55;
constexpr size_t kWordField = 16;          // at most 15 characters and a zero
} // namespace

CQuoteSession::CQuoteSession(CQuoteServer* server)
    : m_server(server)
{
}

CQuoteSession::~CQuoteSession() = default;

bool CQuoteSession::Start(const CServerSite& site)
{
    CProxy proxy;
    proxy.Read();
    // Taken after the proxy settings are read and before connecting, so the latency covers the
    // connect as well as the login answer.
    m_startTick = GetTickCount();
    return ConnectSite(site, &proxy);
}

void CQuoteSession::BuildLoginPacket(const std::string& word, char (&packet)[kLoginPacketSize])
{
    // The bytes between the fields and the end of both words rely on this zero fill.
    std::memset(packet, 0, sizeof packet);
    packet[0] = char(kLoginCommand);
    std::memcpy(packet + kTagOffset, kClientTag, sizeof kClientTag - 1);
    WriteLE<uint32_t>(packet + kVersionOffset, kClientVersion);
    packet[kFlagOffset] = 1;
    // At most 15 bytes fit, so a word of 20 loses its last 5 and the sixteenth byte stays zero.
    // The password field ends at 55 + 16 = 71, exactly the packet size.
    size_t n = std::min(word.size(), kWordField - 1);
    std::memcpy(packet + kUserOffset, word.data(), n);
    std::memcpy(packet + kPasswordOffset, word.data(), n);
}

void CQuoteSession::OnConnected()
{
    if (m_failed) {
        m_state = eClosed;
        return;
    }
    char packet[kLoginPacketSize];
    BuildLoginPacket(m_server->GetLoginWord(), packet);
    SendPacket(packet, sizeof packet);
}

void CQuoteSession::OnPacket()
{
    if (m_loggedIn) {
        m_server->OnSessionPacket(this, m_packetBody, m_packetLength);
        return;
    }
    // The length is tested before the first byte is read. Before login, a packet that is too short
    // or bears another command is ignored and the session goes on waiting.
    if (m_packetLength >= kLoginAnswerMin && uint8_t(m_packetBody[0]) == kLoginCommand) {
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32
        // ms.
        m_latency = int(GetTickCount() - m_startTick);
        m_loggedIn = true;
        m_state = eReady;
    }
}

void CQuoteSession::OnDisconnected()
{
    m_state = eClosed;
}

void CQuoteSession::SendHeartbeat()
{
    char packet[kHeartbeatSize] = {char(kHeartbeatCommand), 0, 0};
    SendPacket(packet, sizeof packet);
}
