#include "engine/ConfigStore.h"

#include "engine/AlterRequest.h"
#include "engine/ServerListRequest.h"

CConfigStore& CConfigStore::GetInstance()
{
    static CConfigStore store;
    return store;
}

CConfigStore::CConfigStore() = default;

// The delegate's own destructor cancels its requests at every processor.
CConfigStore::~CConfigStore() = default;

void CConfigStore::Start(const std::string& configFolder)
{
    CancelAllRequest();
    m_fileRequest = 0;
    m_configFolder = configFolder;
    CommitRequest(new CAlterRequest(kQuoteConnectedTopic));
}

void CConfigStore::OnReply(CRequest* request)
{
    // Replies of the file request itself come here too; they need nothing.
    if (!request || request->m_name != kQuoteConnectedTopic)
        return;
    if (m_fileRequest)
        CancelRequest(m_fileRequest);
    m_fileRequest = CommitRequest(new QuoteRequest::CServerListRequest(m_configFolder));
}
