#pragma once

#include <string>

// How far a server connection got, and the text shown for it. Base of the
// quote server and of the trade servers.
class CServerState {
public:
    enum EState {
        eConnecting = 0,
        eConnected = 1,
        eClosed = 2,
    };

    CServerState() = default;
    CServerState(const CServerState&) = default;
    CServerState& operator=(const CServerState&) = default;
    virtual ~CServerState() = default;

    int m_state = eClosed;
    std::string m_stateText;
};
