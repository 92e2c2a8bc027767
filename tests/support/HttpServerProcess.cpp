#include "tests/support/HttpServerProcess.h"

#include "tests/support/LoopbackPeer.h"

#include "platform/core/Process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// How long the interpreter may take to start listening.
constexpr int kStartLimitMs = 15000;
// Between two connection attempts while it starts.
constexpr int kRetryMs = 20;
// python3 -m http.server with its output silenced.
constexpr const char* kQuietServer =
    "import os, runpy, sys\n"
    "null = os.open(os.devnull, os.O_WRONLY)\n"
    "os.dup2(null, 1)\n"
    "os.dup2(null, 2)\n"
    "sys.argv[0] = 'http.server'\n"
    "runpy.run_module('http.server', run_name='__main__', alter_sys=True)\n";

bool Answers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

HttpServerProcess::HttpServerProcess(const std::string& folder)
{
    m_port = LoopbackPeer::FreePort();
    // http.server run as "-m" runs it, with its request log sent to /dev/null
    // so test output stays readable.
    m_pid = core::process::StartProcess({"python3", "-c", kQuietServer, "--bind", "127.0.0.1", "--directory", folder,
                                         std::to_string(m_port)});
    if (m_pid <= 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
    while (!m_ready && std::chrono::steady_clock::now() < deadline) {
        if (::kill(m_pid, 0) != 0)
            break;
        m_ready = Answers(m_port);
        if (!m_ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

HttpServerProcess::~HttpServerProcess()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    core::process::WaitProcess(m_pid);
}

std::string HttpServerProcess::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + path;
}
