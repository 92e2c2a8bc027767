#pragma once

class CRequest;
class CRequestProcessor;

// The asking side of requests: commits requests to processors and receives
// their answers. Destroying a delegate cancels everything it committed, at
// every processor, but the orders, cancels and amends it committed to a
// trade server: those still go out, their answers heard by nobody.
class CRequestDelegate {
public:
    CRequestDelegate() = default;
    CRequestDelegate(const CRequestDelegate&) = default;
    CRequestDelegate& operator=(const CRequestDelegate&) = default;
    virtual ~CRequestDelegate();

    // Hands the request to the given processor, or with none to the first
    // registered processor that accepts it. Drops the caller's reference and
    // returns the request's id; 0 for a null request.
    int CommitRequest(CRequest* request, CRequestProcessor* processor = nullptr);

    // Asks every registered processor to drop the request with this id.
    virtual void CancelRequest(int id);
    // Asks every registered processor to drop every request of this delegate.
    void CancelAllRequest();

    // Answers: trade answers come through OnResponse, pushes through
    // OnResponseEx, notices and quote answers through OnReply.
    virtual void OnResponse(CRequest* request);
    virtual void OnResponseEx(const int& kind, char* text, int length);
    virtual void OnReply(CRequest* request);
};
