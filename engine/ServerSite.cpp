#include "engine/ServerSite.h"

#include <arpa/inet.h>

CServerSite::CServerSite() = default;

CServerSite::CServerSite(const char* name, const char* address, int port, bool userDefined)
    : m_name(name ? name : "")
    , m_address(address ? address : "")
    , m_port(port)
    , m_userDefined(userDefined)
{
}

bool CServerSite::IsValidAddress(const std::string& address)
{
    if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
        const std::string inner = address.substr(1, address.size() - 2);
        in6_addr parsed;
        return inet_pton(AF_INET6, inner.c_str(), &parsed) == 1;
    }
    if (address.empty() || address.size() > kMaxHostName)
        return false;
    // Dotted labels; a dotted IPv4 address is one such name.
    size_t label = 0;
    for (size_t i = 0; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c == '.') {
            if (label == 0)
                return false;
            label = 0;
            continue;
        }
        const bool nameByte = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '-' || c == '_';
        if (!nameByte)
            return false;
        ++label;
    }
    return label > 0 || address.size() > 1; // one trailing dot is allowed
}
