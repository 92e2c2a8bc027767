#pragma once

#include <string>
#include <sys/types.h>

// A real proxy program from the system's packages, started on 127.0.0.1 at a
// free port for one test and always stopped with it (also when the test
// process dies: the child is told to go with its parent).
class ProxyProcess {
public:
    enum EKind {
        eMicrosocks, // SOCKS5
        eNcatHttp,   // HTTP CONNECT
        eTinyproxy,  // HTTP CONNECT
    };

    // An empty user name starts the proxy without authentication.
    ProxyProcess(EKind kind, const std::string& user = "", const std::string& password = "");
    ~ProxyProcess();
    ProxyProcess(const ProxyProcess&) = delete;
    ProxyProcess& operator=(const ProxyProcess&) = delete;

    // False when the program is missing or did not come up in time.
    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }
    const std::string& Error() const { return m_error; }

private:
    bool Spawn(const char* const* argv);
    void Stop();

    pid_t m_pid = -1;
    int m_port = 0;
    bool m_ready = false;
    std::string m_folder; // configuration of tinyproxy
    std::string m_error;
};
