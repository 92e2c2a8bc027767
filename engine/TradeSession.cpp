/*
 * Turns the socket events of one trade link into a state the server polls and calls it handles,
 * dropping heartbeat echoes on the way.
 */
#include "engine/TradeSession.h"

#include "engine/TradeServer.h"
#include "platform/core/WinApi.h"

namespace {
const char kHeartbeatEcho[] = "plus";
constexpr size_t kHeartbeatEchoLength = sizeof kHeartbeatEcho - 1;
} // namespace

CTradeSession::CTradeSession(CTradeServer* server)
    : CBaseSessionEx(kTradeMaxPacket)
    , m_server(server)
{
}

void CTradeSession::OnConnected()
{
    // Unsigned subtraction keeps this right across a tick wrap.
    m_latency = int(GetTickCount() - m_connectStart);
    if (m_server)
        m_server->OnSessionConnected(this);
    m_state = m_failed ? eClosed : eReady;
}

bool CTradeSession::IsHeartbeatEcho(std::string_view packet)
{
    // substr clamps, so a shorter packet such as "pl" just compares unequal.
    return packet.substr(0, kHeartbeatEchoLength) == std::string_view(kHeartbeatEcho, kHeartbeatEchoLength);
}

bool CTradeSession::BeginsLikeHeartbeatEcho(std::string_view part)
{
    return !part.empty() && part.front() == kHeartbeatEcho[0];
}

void CTradeSession::OnPacket()
{
    if (IsHeartbeatEcho(std::string_view(m_packetBody, m_packetLength)))
        return;
    // Touch no member after this call: a delegate may log out in it, which deletes this session.
    if (m_server)
        m_server->OnSessionPacket(this, m_packetBody, m_packetLength);
}

void CTradeSession::OnDisconnected()
{
    // Only marked here; the server's OnTimer acts on it.
    m_state = eClosed;
}

void CTradeSession::OnWritten()
{
    if (m_server)
        m_server->OnSessionWritten(this);
}
