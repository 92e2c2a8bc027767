#pragma once

#include <cstddef>
#include <string>

// The client side of the proxy handshakes that open a tunnel to a server:
// HTTP CONNECT, with or without Basic credentials, and SOCKS5, with or without
// user name and password. It works on bytes only: Start() gives what to send
// first, every answer is handed to OnData(), which gives what to send next and
// says when the tunnel is open or refused. Answers may arrive in any pieces.
class CProxyHandshake {
public:
    // Proxy types as the proxy settings store them.
    enum EType {
        eHttp = 1,
        eSocks5 = 2,
        eHttpWithCredentials = 3,
        eSocks5WithCredentials = 4,
    };

    enum EState {
        eIdle,    // not started, or a proxy type without a handshake
        eWaiting, // waiting for the proxy's next answer
        eOpen,    // the tunnel is open
        eFailed,  // refused or malformed; Error() says why
    };

    // Begins a handshake for a tunnel to host:port. Returns the state:
    // eWaiting with the first bytes to send in out, eIdle for an unknown type
    // (nothing is sent), eFailed when the request cannot be made (a user name,
    // password or host too long for SOCKS5).
    EState Start(int type, const std::string& host, int port, const std::string& user,
                 const std::string& password, std::string& out);

    // Takes bytes received from the proxy; appends to out what must be sent next.
    EState OnData(const char* data, size_t n, std::string& out);

    EState State() const { return m_state; }
    // Bytes that came after the proxy's last answer: the start of the tunnelled stream.
    const std::string& Leftover() const { return m_leftover; }
    // Why the handshake failed, for diagnostics; never holds a credential.
    const std::string& Error() const { return m_error; }
    // The status code of an HTTP answer, 0 before one was read.
    int HttpStatus() const { return m_httpStatus; }

private:
    enum EStep {
        eHttpAnswer,
        eSocksMethod,
        eSocksAuth,
        eSocksConnect,
    };

    EState Fail(const std::string& why);
    EState StepHttp();
    EState StepSocks(std::string& out);
    bool BuildSocksConnect(std::string& out);

    EState m_state = eIdle;
    EStep m_step = eHttpAnswer;
    std::string m_host;
    int m_port = 0;
    bool m_authOffered = false;
    std::string m_user;
    std::string m_password;
    std::string m_buffer; // answer bytes not yet consumed
    std::string m_leftover;
    std::string m_error;
    int m_httpStatus = 0;
};
