#include "engine/Request.h"

#include "engine/RequestDelegate.h"
#include "engine/RequestProcessor.h"

namespace {

// The process-wide counter runs in unsigned arithmetic so that passing the
// top of the int range is defined; ids are its value seen as int.
uint32_t s_nextID = 1;

int TakeID()
{
    uint32_t id = s_nextID++;
    if (id == 0) {
        // 0 marks "no request" to callers of CommitRequest: skip it.
        id = 1;
        s_nextID = 2;
    }
    return static_cast<int>(id);
}

}

CRequest::CRequest()
    : m_id(TakeID())
{
}

CRequest::CRequest(const CRequest& other)
    : m_name(other.m_name)
    , m_kind(other.m_kind)
    , m_delegate(other.m_delegate)
    , m_processor(other.m_processor)
    , m_id(other.m_id)
{
}

CRequest& CRequest::operator=(const CRequest& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_kind = other.m_kind;
        m_delegate = other.m_delegate;
        m_processor = other.m_processor;
        m_id = other.m_id;
    }
    return *this;
}

CRequest::~CRequest() = default;

void CRequest::AddRef()
{
    ++m_refCount;
}

void CRequest::Release()
{
    if (--m_refCount == 0)
        delete this;
}

void CRequest::Reply(CRequestProcessor* processor, int cancel)
{
    const int id = m_id;
    if (m_delegate)
        m_delegate->OnReply(this);
    if (cancel && processor)
        processor->OnCancelRequest(id);
}

void CRequest::SetNextID(int id)
{
    s_nextID = static_cast<uint32_t>(id);
}
