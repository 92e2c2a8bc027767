#pragma once

#include "engine/RequestDelegate.h"

#include <string>

// Keeps the server list current: whenever a quote module announces a quote
// connection (the notice "行情连接"), it fetches Server.xml from the quote
// server, so the next connection round reads the broker's latest list.
class CConfigStore : public CRequestDelegate {
public:
    // The notice the quote modules publish when they have a connection.
    static constexpr const char* kQuoteConnectedTopic = "行情连接";

    static CConfigStore& GetInstance();

    CConfigStore();
    ~CConfigStore() override;

    // Subscribes to the notice (once: a second start replaces the first);
    // the server list goes to this folder.
    void Start(const std::string& configFolder);

    void OnReply(CRequest* request) override;

private:
    std::string m_configFolder;
    // The file request of the last notice: a new notice replaces it rather
    // than leaving one more with the quote server.
    int m_fileRequest = 0;
};
