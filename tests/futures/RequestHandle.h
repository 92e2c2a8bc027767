#pragma once

#include "engine/TradeRequest.h"

#include <string>

// A request made on the heap for a test and released with the handle.
template <class T>
class RequestHandle {
public:
    template <class... Args>
    explicit RequestHandle(Args&&... args) : m_request(new T(std::forward<Args>(args)...)) {}
    ~RequestHandle() { m_request->Release(); }
    RequestHandle(const RequestHandle&) = delete;
    RequestHandle& operator=(const RequestHandle&) = delete;

    T* operator->() const { return m_request; }
    T& operator*() const { return *m_request; }

    // Hands an answer to the request as its trade server does.
    void Answer(std::string text) const { m_request->_OnResponse(text.data(), int(text.size())); }

private:
    T* m_request;
};
