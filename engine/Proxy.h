#pragma once

#include <string>

// The proxy every quote and trade session connects through, as kept in
// Proxy.xml. The password is stored protected (CUserSecret) and is never
// logged or shown.
class CProxy {
public:
    // Port of a proxy that was never configured.
    static constexpr int kDefaultPort = 80;
    // The file in the configuration folder.
    static constexpr const char* kFile = "Proxy.xml";

    CProxy() = default;
    CProxy(const CProxy&) = default;
    CProxy& operator=(const CProxy&) = default;
    ~CProxy();

    // Reads Proxy.xml; a missing file means no proxy.
    void Read();
    // Writes Proxy.xml (readable by the user alone). 1 on success.
    int Save() const;

    // Types 3 and 4 carry a user name and password.
    bool HasCredentials() const { return m_type == 3 || m_type == 4; }

    int m_inUse = 0;
    int m_type = 0; // 1 HTTP CONNECT, 2 SOCKS5, 3 and 4 the same with credentials
    std::string m_address;
    int m_port = kDefaultPort;
    std::string m_userName;
    std::string m_password;
};
