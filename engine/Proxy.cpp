#include "engine/Proxy.h"

#include "engine/System.h"
#include "engine/UserSecret.h"
#include "engine/XMLFile.h"

#include "platform/core/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const kSection = "代理";
const char* const kKey = "设置";
constexpr mode_t kFileMode = 0600; // the file names the user's proxy account

std::string ProxyFile()
{
    return CSystem::GetInstance()->GetConfigDir() + CProxy::kFile;
}

// Makes sure the file is readable by the user alone before anything is
// written to it or kept of it (a damaged file's copy takes its mode), and
// with `create` that it exists; the settings writer keeps a file's mode
// when it replaces it. An older file made with wider rights is narrowed.
void RestrictFile(const std::string& path, bool create)
{
    std::string native = core::file::ResolvePath(path);
    int fd = open(native.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), kFileMode);
    if (fd >= 0) {
        fchmod(fd, kFileMode);
        close(fd);
    }
}
} // namespace

CProxy::~CProxy()
{
    CUserSecret::Wipe(m_password);
}

void CProxy::Read()
{
    RestrictFile(ProxyFile(), false);
    CXMLFile xml(ProxyFile(), 1);
    m_inUse = xml.GetKeyValue(kKey, kSection, "IsUse", 0);
    m_type = xml.GetKeyValue(kKey, kSection, "Type", 0);
    m_address = xml.GetKeyValue(kKey, kSection, "IP", std::string());
    m_port = xml.GetKeyValue(kKey, kSection, "Port", 0);
    if (HasCredentials()) {
        m_userName = xml.GetKeyValue(kKey, kSection, "UserName", std::string());
        std::string stored = xml.GetKeyValue(kKey, kSection, "Password", std::string());
        m_password = CUserSecret::Unprotect(stored);
        CUserSecret::Wipe(stored);
    } else {
        m_userName.clear();
        m_password.clear();
    }
}

int CProxy::Save() const
{
    std::string path = ProxyFile();
    RestrictFile(path, true);
    CXMLFile xml(path, 1);
    int ok = xml.SetKey(m_inUse, kKey, kSection, "IsUse");
    ok &= xml.SetKey(m_type, kKey, kSection, "Type");
    ok &= xml.SetKey(m_address, kKey, kSection, "IP");
    ok &= xml.SetKey(m_port, kKey, kSection, "Port");
    bool credentials = HasCredentials();
    ok &= xml.SetKey(credentials ? m_userName : std::string(), kKey, kSection, "UserName");
    std::string stored = credentials ? CUserSecret::Protect(m_password) : std::string();
    if (credentials && !m_password.empty() && stored.empty())
        ok = 0; // no key to protect it with: the password is not written in the clear
    ok &= xml.SetKey(stored, kKey, kSection, "Password");
    ok &= xml.SaveFile();
    return ok ? 1 : 0;
}
