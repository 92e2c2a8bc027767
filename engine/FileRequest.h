#pragma once

#include "engine/QuoteRequest.h"

#include <string>

namespace QuoteRequest {

// Fetches one file from the quote server: the server answers with the file
// when its copy differs from the local file's last-write time. The file is
// written to a temporary file beside the local one, checked, and only then
// renamed over it, so a broken or refused answer leaves the old file alone.
// Stays with the quote server until its delegate cancels it.
class CFileRequest : public CQuoteRequest {
public:
    // Room for the remote path in the packet, its terminating zero included.
    static constexpr unsigned kRemotePathField = 256;

    CFileRequest();
    // Folders are joined to the file name as they are: end them with a separator.
    CFileRequest(const std::string& fileName, const std::string& remoteFolder, const std::string& localFolder);
    CFileRequest(const CFileRequest&) = default;
    CFileRequest& operator=(const CFileRequest&) = default;
    ~CFileRequest() override;

    void OnRequest(CQuoteServer* server) override;
    void OnResult(CQuoteServer* server, SRequest* answer, unsigned length) override;

    // Builds the file packet under the serial; false (nothing built) when the
    // remote path does not fit its field.
    bool BuildPacket(uint16_t serial);
    std::string GetRemotePath() const { return m_remoteFolder + m_fileName; }
    // Where the answer is written.
    virtual std::string GetLocalPath() const { return m_localFolder + m_fileName; }

    std::string m_localFolder;
    std::string m_remoteFolder;
    std::string m_fileName;
    bool m_received = false;   // the last answer carried the file and it was stored

protected:
    // Looks at the received file, written under a temporary name, before it
    // replaces the local one; false keeps the local file as it is.
    virtual bool CheckFile(const std::string& tempPath);
};

} // namespace QuoteRequest
