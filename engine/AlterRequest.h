#pragma once

#include "engine/Request.h"

#include <string>

// A subscription to one notice topic. Committed like any request (kind
// "ALTER"), it stays with the notice bus until cancelled; each publication of
// its topic sets the data pointer and hands the request to the subscriber's
// OnReply.
class CAlterRequest : public CRequest {
public:
    CAlterRequest();
    explicit CAlterRequest(const std::string& topic);
    CAlterRequest(const CAlterRequest&) = default;
    CAlterRequest& operator=(const CAlterRequest&) = default;

    // Publishes a topic to every subscriber of it, in subscription order.
    static void Notify(const std::string& topic, void* data);

    void* m_data = nullptr; // the publisher's pointer of the latest delivery
};

// The kind every notice-bus request carries.
inline constexpr const char* ALTER_REQUEST_KIND = "ALTER";
