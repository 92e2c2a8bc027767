#include "engine/ServerListRequest.h"

#include "engine/ServerSetting.h"
#include "engine/ServerSite.h"
#include "engine/XMLFile.h"
#include "platform/core/File.h"

#include <tinyxml.h>

namespace QuoteRequest {

namespace {
// The attributes of a site, as the settings code reads them.
constexpr const char* kAddress = "IP";
constexpr const char* kPort = "PORT";
} // namespace

CServerListRequest::CServerListRequest(const std::string& configFolder)
    : CFileRequest(kRemoteName, kRemoteFolder, configFolder)
{
}

bool CServerListRequest::IsServerList(const std::string& path)
{
    // Parsed here first: the settings file would set an unreadable file
    // aside and start an empty one in its place.
    std::string data;
    if (!core::file::ReadFile(path, data))
        return false;
    TiXmlDocument document;
    if (!CXMLFile::ParseText(document, data))
        return false;

    CXMLFile xml(path, 1);
    std::vector<std::string> names;
    xml.GetKeyNames(CServerSetting::kQuoteSection, names);
    for (const std::string& name : names) {
        std::string address = xml.GetKeyValue(name, CServerSetting::kQuoteSection, kAddress, std::string());
        int port = xml.GetKeyValue(name, CServerSetting::kQuoteSection, kPort, 0);
        if (CServerSite::IsValidAddress(address) && CServerSite::IsValidPort(port))
            return true;
    }
    return false;
}

} // namespace QuoteRequest
