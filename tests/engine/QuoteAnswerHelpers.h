#pragma once

// Small helpers for the quote request tests: a delegate that counts the
// notices it gets, and answers handed to a request from built bytes.

#include "engine/QuoteRequest.h"
#include "engine/RequestDelegate.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/ByteReader.h"

#include <memory>

#include <string>

class ReplyCounter : public CRequestDelegate {
public:
    void OnReply(CRequest*) override { ++replies; }
    int replies = 0;
};

// Hands the bytes to the request as its answer; the string is copied so that
// the answer lies in memory of exactly its length (ASan sees any overread).
inline void Answer(QuoteRequest::CQuoteRequest& request, const std::string& bytes, CQuoteServer* server = nullptr)
{
    std::unique_ptr<char[]> copy(new char[bytes.size()]);
    bytes.copy(copy.get(), bytes.size());
    request.OnResult(server, reinterpret_cast<QuoteRequest::SRequest*>(copy.get()), unsigned(bytes.size()));
}

// The packet the request built last, as bytes.
inline std::string LastPacket(const QuoteRequest::CQuoteRequest& request)
{
    if (!request.GetLastPacket())
        return {};
    return std::string(request.GetLastPacket(), request.GetLastPacketLength());
}

// Command byte and serial.
inline ByteBuilder Header(uint8_t command, uint16_t serial)
{
    ByteBuilder b;
    b.U8(command).U16(serial);
    return b;
}
