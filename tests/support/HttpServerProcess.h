#pragma once

#include <string>

// A real HTTP server for a test: python3's http.server serving a folder on
// 127.0.0.1 at a free port, started at construction and ready (it answered a
// connection) when Ready() says so; stopped at destruction.
class HttpServerProcess {
public:
    explicit HttpServerProcess(const std::string& folder);
    ~HttpServerProcess();
    HttpServerProcess(const HttpServerProcess&) = delete;
    HttpServerProcess& operator=(const HttpServerProcess&) = delete;

    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>/" + path
    std::string Url(const std::string& path) const;

private:
    int m_pid = -1;
    int m_port = 0;
    bool m_ready = false;
};
