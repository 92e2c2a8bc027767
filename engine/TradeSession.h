#pragma once

#include "engine/BaseSessionEx.h"

#include <string_view>

class CTradeServer;

// The session of one candidate trade site: measures how long its connection
// took and hands complete packets to its trade server. Heartbeat echoes
// ("plus") are dropped here; the server sends the heartbeats itself.
class CTradeSession : public CBaseSessionEx {
public:
    explicit CTradeSession(CTradeServer* server);

    // The packet, or the first bytes of it, is the echo of a heartbeat.
    static bool IsHeartbeatEcho(std::string_view packet);
    // The first byte of a packet body is the echo's: what follows may still
    // be an echo, never an answer.
    static bool BeginsLikeHeartbeatEcho(std::string_view part);

    void OnConnected() override;
    void OnPacket() override;
    void OnDisconnected() override;
    void OnWritten() override;

    CTradeServer* m_server;   // not owned
    uint32_t m_connectStart = 0; // tick when the connect began
};
