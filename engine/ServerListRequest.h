#pragma once

#include "engine/FileRequest.h"

#include <string>

namespace QuoteRequest {

// Fetches the broker's server list from the quote server into the
// configuration folder. The received list replaces Server.xml only when it
// reads as a settings file naming at least one quote site; anything else
// (a cut or garbled file, a list without quote servers) leaves the old list
// in place, so the next connection round still has sites to try.
class CServerListRequest : public CFileRequest {
public:
    // The names the server and the settings code know the list by.
    static constexpr const char* kRemoteName = "Server.XML";
    static constexpr const char* kRemoteFolder = "Test\\";
    static constexpr const char* kLocalName = "Server.xml";

    explicit CServerListRequest(const std::string& configFolder);

    std::string GetLocalPath() const override { return m_localFolder + kLocalName; }

    // True when the file parses as a settings file and names at least one
    // quote site with an address and a port.
    static bool IsServerList(const std::string& path);

protected:
    bool CheckFile(const std::string& tempPath) override { return IsServerList(tempPath); }
};

} // namespace QuoteRequest
