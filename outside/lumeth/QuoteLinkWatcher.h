#pragma once

#include "engine/RequestDelegate.h"

// Announces a usable quote connection: it follows the connection's state
// notices and publishes "行情连接" once each time the connection has a
// logged-in site (Engine then refreshes the server list from it).
class CQuoteLinkWatcher : public CRequestDelegate {
public:
    static constexpr const char* kLinkTopic = "行情连接";

    void Start();
    void Stop();
    void OnReply(CRequest* request) override;

    int GetAnnouncements() const { return m_announcements; }

private:
    bool m_announced = false;
    int m_announcements = 0;
};
