#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A scripted TCP peer on 127.0.0.1 with an ephemeral port. Each accepted
// connection is handed to the handler on the peer's own thread, one after
// the other; the handler returns when it is done with the connection, which
// is then closed. Destruction stops the listener and cuts a connection that
// is still being served.
class LoopbackPeer {
public:
    using Handler = std::function<void(int fd)>;

    explicit LoopbackPeer(Handler handler);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int Port() const { return m_port; }
    int Accepted() const { return m_accepted; }

    // Blocking helpers for handlers. ReadExact gives false when the
    // connection ends or timeoutMs passes first.
    static bool ReadExact(int fd, std::string& out, size_t n, int timeoutMs = 5000);
    static bool WriteAll(int fd, const std::string& bytes);
    // Reads until the peer closes or timeoutMs passes; returns what came.
    static std::string ReadToEnd(int fd, int timeoutMs = 5000);
    // Echoes every byte back until the client closes.
    static void Echo(int fd);

    // A port on 127.0.0.1 that nothing listens on right now.
    static int FreePort();

private:
    void Run();

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_accepted {0};
    std::atomic<bool> m_stopping {false};
    std::mutex m_mutex;
    int m_client = -1; // the connection being served, guarded by m_mutex
    std::thread m_thread;
};
