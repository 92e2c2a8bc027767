#pragma once

#include "platform/core/Types.h"

#include <string>

class CQuoteServer;
class CServerSite;

// The quote connection as the rest of the system sees it: one process-wide
// object that owns the quote server and drives it with a 100 ms thread timer.
// Everything does nothing while there is no quote server.
class CQuoteComm {
public:
    // Period of the quote tick.
    static constexpr UINT kTickMs = 100;

    static CQuoteComm* GetInstance();

    // Creates the quote server and starts the tick; Delete stops the tick
    // and deletes the server (which closes every session and releases every
    // pending request).
    void Create();
    void Delete();

    // Restarts with the configured sites, or with this one site only.
    void Connect();
    void Connect(CServerSite& site);
    void Close();

    // Only while connected: the site's name, address and port.
    BOOL GetConnectedSite(CServerSite& site);
    // The state text; empty without a quote server.
    std::string GetConnectedStateMsg();

    static void TimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
    void OnTimer();

    CQuoteServer* GetServer() const { return m_server; }

private:
    CQuoteComm() = default;

    UINT_PTR m_timer = 0;
    CQuoteServer* m_server = nullptr;
};
