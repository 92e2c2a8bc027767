#include "engine/ServerSite.h"

CServerSite::CServerSite() = default;

CServerSite::CServerSite(const char* name, const char* address, int port, bool userDefined)
    : m_name(name ? name : "")
    , m_address(address ? address : "")
    , m_port(port)
    , m_userDefined(userDefined)
{
}
