#pragma once

#include "engine/BaseSessionEx.h"

class CTradeServer;

// The session of one candidate trade site: measures how long its connection
// took and hands complete packets to its trade server. Heartbeat echoes
// ("plus") are dropped here; the server sends the heartbeats itself.
class CTradeSession : public CBaseSessionEx {
public:
    explicit CTradeSession(CTradeServer* server);

    void OnConnected() override;
    void OnPacket() override;
    void OnDisconnected() override;

    CTradeServer* m_server;   // not owned
    uint32_t m_connectStart = 0; // tick when the connect began
};
