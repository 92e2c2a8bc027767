#pragma once

#include <cstdint>
#include <string>

// A blocking loopback client that frames packets by hand, to check the test
// servers byte by byte without any of the system's code.
class RawClient {
public:
    explicit RawClient(uint16_t port);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return m_fd >= 0; }
    void Send(const std::string& body);
    // The next whole packet body; false on close or when nothing whole came
    // within the time.
    bool Receive(std::string& body, int timeoutMs = 2000);
    // Exactly n raw bytes, unframed.
    bool ReceiveRaw(std::string& bytes, size_t n, int timeoutMs = 2000);
    // True when the server closed the connection within the time.
    bool Closed(int timeoutMs = 2000);

private:
    bool Fill(size_t n, int timeoutMs);

    int m_fd = -1;
    std::string m_in;
};
