#pragma once

#include "engine/BaseSessionEx.h"

#include <cstdint>

class CQuoteServer;
class CServerSite;

// The session of one candidate quote site. It logs in as soon as the
// connection is open, measures how long the login answer took, and once
// logged in hands every packet to its quote server.
class CQuoteSession : public CBaseSessionEx {
public:
    // The least length of an accepted login answer.
    static constexpr uint32_t kLoginAnswerMin = 160;
    static constexpr int kLoginPacketSize = 71;

    explicit CQuoteSession(CQuoteServer* server);
    ~CQuoteSession() override;

    // Reads the proxy settings, takes the start tick and connects. False when
    // the connect failed at once; the caller then deletes the session.
    bool Start(const CServerSite& site);

    // The login packet of the anonymous quote login with this word.
    static void BuildLoginPacket(const std::string& word, char (&packet)[kLoginPacketSize]);

    void OnConnected() override;
    void OnPacket() override;
    void OnDisconnected() override;
    void SendHeartbeat() override;

    uint32_t m_startTick = 0;
    bool m_loggedIn = false;
    CQuoteServer* m_server; // not owned
};
