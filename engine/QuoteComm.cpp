/*
 * Owns the quote server between Create and Delete, passes calls on to it, and ticks it from a
 * thread timer, so login timeouts and heartbeats need the creating thread to pump messages.
 */
#include "engine/QuoteComm.h"

#include "engine/QuoteServer.h"
#include "platform/core/WinApi.h"

CQuoteComm* CQuoteComm::GetInstance()
{
    static CQuoteComm instance;
    return &instance;
}

void CQuoteComm::Create()
{
    if (m_server)
        return;
    m_server = new CQuoteServer();
    m_server->Create();
    // Without a window the system picks the timer id, which Delete needs to stop it.
    m_timer = SetTimer(nullptr, 0, kTickMs, &CQuoteComm::TimerProc);
}

void CQuoteComm::Delete()
{
    if (m_timer)
        KillTimer(nullptr, m_timer);
    m_timer = 0;
    CQuoteServer* server = m_server;
    // Cleared before the delete: the server's destructor may publish a state change, and a
    // listener calling back here must find no server.
    m_server = nullptr;
    delete server;
}

void CQuoteComm::Connect()
{
    if (m_server)
        m_server->Connect();
}

void CQuoteComm::Connect(CServerSite& site)
{
    if (m_server)
        m_server->Connect(site);
}

void CQuoteComm::Close()
{
    if (m_server)
        m_server->Close();
}

BOOL CQuoteComm::GetConnectedSite(CServerSite& site)
{
    return m_server && m_server->GetConnectedSite(site) ? TRUE : FALSE;
}

std::string CQuoteComm::GetConnectedStateMsg()
{
    return m_server ? m_server->m_stateText : std::string();
}

void CQuoteComm::TimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    GetInstance()->OnTimer();
}

void CQuoteComm::OnTimer()
{
    if (m_server)
        m_server->OnTimer();
}
