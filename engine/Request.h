#pragma once

#include <cstdint>
#include <string>

class CRequestDelegate;
class CRequestProcessor;

// One asynchronous question from a delegate to a processor. Always allocated
// on the heap and owned by its reference count: the committer holds the first
// reference until the commit is done, each processor holds one while it keeps
// the request, and the last Release destroys it.
class CRequest {
public:
    CRequest();
    // A copy is a new object: it starts with its own single reference, and
    // assignment keeps the target's count. Every other field is copied.
    CRequest(const CRequest& other);
    CRequest& operator=(const CRequest& other);
    virtual ~CRequest();

    void AddRef();
    void Release();

    int GetID() const { return m_id; }
    int GetRefCount() const { return m_refCount; }
    CRequestDelegate* GetDelegate() const { return m_delegate; }

    // Answers the delegate through OnReply, then, when cancel is nonzero,
    // asks the processor to drop the request.
    void Reply(CRequestProcessor* processor, int cancel);

    // Sets the value the next request takes as its id. Lets tests reach the
    // wrap of the counter without building four billion requests.
    static void SetNextID(int id);

    std::string m_name;                       // command word, notice topic or title
    std::string m_kind;                       // family of processor that serves it
    CRequestDelegate* m_delegate = nullptr;   // set by CommitRequest; not owned
    CRequestProcessor* m_processor = nullptr; // the keeper, where it records itself; not owned

private:
    int m_refCount = 1;
    int m_id = 0;
};
