#include "engine/ServerSetting.h"

#include "engine/System.h"
#include "engine/XMLFile.h"

const char* const CServerSetting::kQuoteSection = "行情主站";
const char* const CServerSetting::kFuturesSection = "期货主站";
const char* const CServerSetting::kCfdSection = "CFD主站";
const char* const CServerSetting::kStockSection = "股票主站";
const char* const CServerSetting::kUpdateSection = "升级主站";

namespace {
const char* const kServerFile = "Server.xml";
const char* const kAddress = "IP";
const char* const kPort = "PORT";
const char* const kManualConnect = "ManualConnect";
const char* const kDefaultSite = "DefaultSite";

std::string ConfigFile(const char* name)
{
    return CSystem::GetInstance()->GetConfigDir() + name;
}
} // namespace

bool CServerSetting::AddServerSite(const CServerSite& site)
{
    for (const CServerSite& s : m_sites)
        if (s.m_name == site.m_name)
            return false;
    m_sites.push_back(site);
    return true;
}

void CServerSetting::ReadSites(const std::string& file, const std::string& section, bool userDefined)
{
    CXMLFile xml(file, 1);
    std::vector<std::string> names;
    xml.GetKeyNames(section, names);
    for (const std::string& name : names) {
        std::string address = xml.GetKeyValue(name, section, kAddress, std::string());
        int port = xml.GetKeyValue(name, section, kPort, 0);
        // A server list comes from the quote server: an address that is no
        // host name or IP address never gets as far as a connect or a
        // proxy's request line. A port that is no number reads as 0 and
        // simply fails to connect.
        if (CServerSite::IsValidAddress(address))
            AddServerSite(CServerSite(name.c_str(), address.c_str(), port, userDefined));
    }
}

void CServerSetting::Read(const std::string& section)
{
    ReadSites(ConfigFile(kServerFile), section, false);
    {
        CXMLFile user(ConfigFile(CServerSetting::kUserFile), 1);
        m_manualConnect = user.GetSectionValue(section, kManualConnect, int(m_manualConnect)) > 0;
        m_defaultSite = user.GetSectionValue(section, kDefaultSite, m_defaultSite);
    }
    ReadSites(ConfigFile(CServerSetting::kUserFile), section, true);

    for (const CServerSite& s : m_sites)
        if (s.m_name == m_defaultSite)
            return;
    m_defaultSite = m_sites.empty() ? std::string() : m_sites.front().m_name;
}

int CServerSetting::Save(const std::string& section)
{
    CXMLFile user(ConfigFile(CServerSetting::kUserFile), 1);
    user.DelSection(section);
    int ok = user.SetSectionValue(m_manualConnect ? 1 : 0, section, kManualConnect);
    ok &= user.SetSectionValue(m_defaultSite, section, kDefaultSite);
    for (const CServerSite& s : m_sites) {
        if (!s.m_userDefined)
            continue;
        ok &= user.SetKey(s.m_address, s.m_name, section, kAddress);
        ok &= user.SetKey(s.m_port, s.m_name, section, kPort);
    }
    return ok && user.SaveFile() ? 1 : 0;
}

bool CServerSetting::GetDefaultSite(CServerSite& site) const
{
    for (const CServerSite& s : m_sites) {
        if (s.m_name == m_defaultSite) {
            site = s;
            return true;
        }
    }
    if (m_sites.empty())
        return false;
    site = m_sites.front();
    return true;
}

std::vector<CServerSite> CServerSetting::RoundSites() const
{
    if (!m_manualConnect)
        return m_sites;
    std::vector<CServerSite> one;
    CServerSite site;
    if (GetDefaultSite(site))
        one.push_back(site);
    return one;
}
