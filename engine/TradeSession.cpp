#include "engine/TradeSession.h"

#include "engine/TradeServer.h"
#include "platform/core/WinApi.h"

#include <cstring>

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
    m_latency = int(GetTickCount() - m_connectStart);
    if (m_server)
        m_server->OnSessionConnected(this);
    m_state = m_failed ? eClosed : eReady;
}

void CTradeSession::OnPacket()
{
    if (m_packetLength >= kHeartbeatEchoLength
        && std::memcmp(m_packetBody, kHeartbeatEcho, kHeartbeatEchoLength) == 0)
        return;
    if (m_server)
        m_server->OnSessionPacket(this, m_packetBody, m_packetLength);
}

void CTradeSession::OnDisconnected()
{
    m_state = eClosed;
}
