#pragma once

#include "engine/BaseSessionEx.h"

#include <functional>
#include <string>
#include <vector>

// A session that records what its hooks are told, for tests of the session
// layer and of what runs over it.
class SessionProbe : public CBaseSessionEx {
public:
    explicit SessionProbe(uint32_t maxPacket = kQuoteMaxPacket)
        : CBaseSessionEx(maxPacket)
    {
    }

    void OnConnected() override
    {
        ++connected;
        connectFailed = m_failed != 0;
        if (onConnected)
            onConnected(*this);
    }
    void OnPacket() override
    {
        packets.emplace_back(m_packetBody, m_packetLength);
        if (onPacket)
            onPacket(*this);
    }
    void OnDisconnected() override { ++disconnected; }

    int connected = 0;
    bool connectFailed = false;
    int disconnected = 0;
    std::vector<std::string> packets;
    std::function<void(SessionProbe&)> onConnected;
    std::function<void(SessionProbe&)> onPacket;
};

// The framed form of a packet body.
inline std::string Framed(const std::string& body)
{
    uint32_t n = uint32_t(body.size());
    std::string out {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    return out + body;
}
