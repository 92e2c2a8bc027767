#pragma once

#include <cstddef>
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

    // Longest host name DNS allows.
    static constexpr size_t kMaxHostName = 253;
    static constexpr int kMaxPort = 65535;

    // Whether the text is a host name (labels of letters, digits, '-' and
    // '_' between dots), an IPv4 address or an IPv6 address in brackets,
    // and nothing else: only such addresses reach a connect or a proxy's
    // request line.
    static bool IsValidAddress(const std::string& address);
    static bool IsValidPort(int port) { return port > 0 && port <= kMaxPort; }

    // Sites sort by name, byte-wise.
    bool operator<(const CServerSite& other) const { return m_name < other.m_name; }

    std::string m_name;
    std::string m_address;
    int m_port = 0;
    bool m_userDefined = false;
    int m_connectTime = kNotMeasured; // milliseconds
};
