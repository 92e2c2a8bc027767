/*
 * Marks requests with the notice bus's kind and a topic, and passes publications to the bus's
 * single instance.
 */
#include "engine/AlterRequest.h"

#include "engine/AlterRequestProcessor.h"

CAlterRequest::CAlterRequest()
{
    m_kind = ALTER_REQUEST_KIND;
}

CAlterRequest::CAlterRequest(const std::string& topic)
    : CAlterRequest()
{
    m_name = topic;
}

void CAlterRequest::Notify(const std::string& topic, void* data)
{
    CAlterRequestProcessor::GetInstance()->Notify(topic, data);
}
