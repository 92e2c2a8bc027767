// XML settings files and the server list a quote server sends: the depth
// check and parse, the settings file reader, the server list check and the
// site settings read from such a file.
#include "engine/ServerListRequest.h"
#include "engine/ServerSetting.h"
#include "engine/XMLFile.h"
#include "platform/core/File.h"
#include "tests/fuzz/FuzzHome.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    CXMLFile::ParseText(document, text);

    // Readers first; the settings file object sets an unreadable file aside.
    const std::string path = FuzzHome() + "/config/Server.xml";
    core::file::WriteFile(path, text);
    QuoteRequest::CServerListRequest::IsServerList(path);
    CServerSetting setting;
    setting.Read(CServerSetting::kQuoteSection);
    {
        CXMLFile xml(path, 1);
        std::vector<std::string> names;
        xml.GetSectionNames(names);
        for (const std::string& section : names) {
            std::vector<std::string> keys;
            xml.GetKeyNames(section, keys);
            for (const std::string& key : keys)
                xml.GetKeyValue(key, section, "IP", std::string());
        }
        xml.GetSectionNames(CServerSetting::kQuoteSection, names);
    }
    return 0;
}
