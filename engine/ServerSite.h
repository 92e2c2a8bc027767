#pragma once

#include <string>

// One server address: the site's name (also its element name in the server
// files), address and port, whether the user added it, and how long the last
// connection to it took.
class CServerSite {
public:
    // Connect time of a site never measured.
    static constexpr int kNotMeasured = -2;

    CServerSite();
    CServerSite(const char* name, const char* address, int port, bool userDefined);
    CServerSite(const CServerSite&) = default;
    CServerSite& operator=(const CServerSite&) = default;
    ~CServerSite() = default;

    // Sites sort by name, byte-wise.
    bool operator<(const CServerSite& other) const { return m_name < other.m_name; }

    std::string m_name;
    std::string m_address;
    int m_port = 0;
    bool m_userDefined = false;
    int m_connectTime = kNotMeasured; // milliseconds
};
