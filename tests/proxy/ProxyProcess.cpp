/*
 * Runs one of three proxy programs as a child process on a loopback port and takes it down again.
 * The constructor picks a port, builds the command line, has Spawn fork and exec it, and then
 * polls until the port accepts a connection or the child is gone; a failed round starts over with
 * a new port. Stop ends and reaps the child, for a failed round as well as for the destructor.
 * m_pid is above zero just while there is a child to reap, and Stop relies on that.
 */
#include "tests/proxy/ProxyProcess.h"

#include "tests/support/LoopbackPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// How long a proxy may take to start listening.
constexpr auto kStartDeadline = std::chrono::seconds(10);
// How long a proxy may take to go after SIGTERM before it is killed.
constexpr auto kStopDeadline = std::chrono::seconds(3);
// Ports taken between finding and binding are retried this often.
constexpr int kStartAttempts = 3;

// The probe is a real connection, closed without a byte sent, so the proxy sees one empty client
// before the test's own.
bool Accepts(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

} // namespace

ProxyProcess::ProxyProcess(EKind kind, const std::string& user, const std::string& password)
{
    // Each round takes a new port. m_error can still hold the text of an earlier round after a
    // later one succeeded, so m_ready decides, not an empty error.
    for (int attempt = 0; attempt < kStartAttempts && !m_ready; ++attempt) {
        m_port = LoopbackPeer::FreePort();
        std::string port = std::to_string(m_port);
        std::vector<std::string> args;
        switch (kind) {
        case eMicrosocks:
            args = {"microsocks", "-i", "127.0.0.1", "-p", port};
            if (!user.empty())
                args.insert(args.end(), {"-u", user, "-P", password});
            break;
        case eNcatHttp:
            args = {"ncat", "-l", "-k", "127.0.0.1", port, "--proxy-type", "http"};
            if (!user.empty())
                args.insert(args.end(), {"--proxy-auth", user + ":" + password});
            break;
        case eTinyproxy: {
            // The folder is made once and kept for later rounds; only the configuration in it is
            // rewritten, because the port changes. mkdtemp fills in the X's of the pattern in
            // place.
            if (m_folder.empty()) {
                std::string pattern = (std::filesystem::temp_directory_path() / "orvel-proxy-XXXXXX").string();
                if (!mkdtemp(pattern.data())) {
                    m_error = "no temporary folder";
                    return;
                }
                m_folder = pattern;
            }
            std::string conf = m_folder + "/tinyproxy.conf";
            std::ofstream out(conf, std::ios::trunc);
            out << "Port " << m_port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 16\n"
                << "LogLevel Critical\nLogFile \"" << m_folder << "/tinyproxy.log\"\n";
            if (!user.empty())
                out << "BasicAuth " << user << " " << password << "\n";
            // Closing flushes the text to disk before the child is started and reads it.
            out.close();
            args = {"tinyproxy", "-d", "-c", conf};
            break;
        }
        }
        // The pointers lead into the strings of args, which must stay unchanged until Spawn has
        // forked. execvp needs the null at the end.
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        // False means that fork failed, and no further round is tried. A missing program shows up
        // later, as a child that exits with 127.
        if (!Spawn(argv.data()))
            return;

        auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
        while (std::chrono::steady_clock::now() < deadline) {
            int status;
            // Asked before the port is probed: if another process took the port, the probe would
            // reach that one and the proxy would seem ready.
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1; // gone: most likely the port was taken meanwhile
                m_error = args[0] + " exited at start";
                break;
            }
            if (Accepts(m_port)) {
                m_ready = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!m_ready)
            Stop();
    }
}

ProxyProcess::~ProxyProcess()
{
    // The proxy goes before its folder, since tinyproxy is told to keep its log there.
    Stop();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool ProxyProcess::Spawn(const char* const* argv)
{
    pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0) {
        m_error = "fork failed";
        return false;
    }
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers just a parent that dies after prctl. If it died between fork and
        // here, the child already has another parent and must leave by itself.
        if (getppid() != parent)
            _exit(127);
        // Keep the test's output clean; raw descriptors, so that nothing the
        // parent had buffered is written a second time.
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    return true;
}

void ProxyProcess::Stop()
{
    // kill with -1 would signal every process the user may signal, and with 0 the whole process
    // group, so neither may get past here.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + kStopDeadline;
    int status;
    // Zero means the child still runs. Any other result ends the wait, and a child that has exited
    // is reaped by the same call.
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
}
