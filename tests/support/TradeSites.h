#pragma once

#include "engine/ServerSetting.h"
#include "engine/XMLFile.h"

#include <initializer_list>
#include <string>
#include <utility>

// Points the program's server list (Server.xml in `configFolder`) at trade
// servers on loopback: one site a section, at the port given. False when the
// file could not be saved.
inline bool PointTradeSites(const std::string& configFolder,
                            std::initializer_list<std::pair<const char*, int>> sectionPorts)
{
    CXMLFile xml(configFolder + "/Server.xml", 1);
    for (const auto& [section, port] : sectionPorts) {
        xml.SetKey("127.0.0.1", "上海站点", section, "IP");
        xml.SetKey(port, "上海站点", section, "PORT");
    }
    return xml.SaveFile() == 1;
}
