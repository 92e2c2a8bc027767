#pragma once

class CRequest;
class CRequestDelegate;

// The serving side of requests. Every processor enters one process-wide
// registry when it is constructed and leaves it when destroyed; requests
// committed without a processor go to the first registered one that accepts
// them.
//
// A processor that accepts a request returns nonzero from OnCommitRequest and
// holds one reference for as long as it keeps it; it releases that reference
// when it drops the request (final answer, cancel by id or delegate, its own
// destruction). Derived classes that override one OnCancelRequest overload
// should bring the other into scope with a using-declaration.
class CRequestProcessor {
public:
    CRequestProcessor();
    CRequestProcessor(const CRequestProcessor&) = delete;
    CRequestProcessor& operator=(const CRequestProcessor&) = delete;
    virtual ~CRequestProcessor();

    virtual int OnCommitRequest(CRequest* request);
    virtual void OnCancelRequest(CRequestDelegate* delegate);
    virtual void OnCancelRequest(int id);
    virtual int Create() = 0;

    // The registry in registration order.
    static int GetProcessorCount();
    static CRequestProcessor* GetProcessor(int index);
};
