#pragma once

#include "engine/ServerSite.h"

#include <string>
#include <vector>

// The sites of one server family (a section of Server.xml and UserServer.xml)
// and the user's choice: a default site, and whether to connect to it alone.
// Sites from Server.xml come first, then the user's own, no two of one name.
class CServerSetting {
public:
    // The user's own sites and choices, in the configuration folder.
    static constexpr const char* kUserFile = "UserServer.xml";
    // The server families, by section name.
    static const char* const kQuoteSection;   // quote servers
    static const char* const kFuturesSection; // trade servers of most account types
    static const char* const kCfdSection;     // trade servers of CFD accounts
    static const char* const kStockSection;   // trade servers of stock accounts
    static const char* const kUpdateSection;  // the update server

    CServerSetting() = default;
    CServerSetting(const CServerSetting&) = default;
    CServerSetting& operator=(const CServerSetting&) = default;
    ~CServerSetting() = default;

    // Adds the section's sites to the list and reads the user's choice. A
    // missing or unreadable file reads as empty.
    void Read(const std::string& section);
    // Writes the choice and the user's own sites to UserServer.xml; the sites
    // of Server.xml are never written. 1 on success.
    int Save(const std::string& section);

    void SetDefaultSite(const CServerSite& site) { m_defaultSite = site.m_name; }
    // The default site, else the first; false (site untouched) with no sites.
    bool GetDefaultSite(CServerSite& site) const;

    // The sites a connection round tries: the default site alone when the
    // user chose manual connection, else all of them in list order.
    std::vector<CServerSite> RoundSites() const;

    bool m_manualConnect = false;
    std::vector<CServerSite> m_sites;
    std::string m_defaultSite;

private:
    bool AddServerSite(const CServerSite& site);
    void ReadSites(const std::string& file, const std::string& section, bool userDefined);
};
