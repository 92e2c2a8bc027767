#pragma once

// HTTP GET over libcurl, for the update download: plain http only, no
// redirects, no-cache request headers, the proxy of the http_proxy variable
// (libcurl's own reading of it, no_proxy included). A transfer ends when the
// connection cannot be made in time, when no byte arrives for the read
// time-out, or within 250 ms of the abort flag being set.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace core::http {

// How long a connection may take before it is given up.
constexpr int kDefaultConnectTimeoutMs = 10000;
// How long a transfer may go without a byte before it is given up.
constexpr int kDefaultReadTimeoutMs = 30000;
// Longest time the abort flag may stay unnoticed.
constexpr int kAbortCheckMs = 250;

struct TOptions {
    int connectTimeoutMs = kDefaultConnectTimeoutMs;
    int readTimeoutMs = kDefaultReadTimeoutMs;
    // Non-zero ends the transfer; may be set from another thread.
    const std::atomic<int>* abort = nullptr;
    std::string userAgent = "http";
};

enum class EOutcome {
    Done,       // the whole answer arrived (whatever its status)
    Failed,     // no connection, a broken or malformed answer
    TimedOut,   // the connect or read time-out passed
    Aborted,    // the abort flag was seen
    Refused,    // the sink refused more data
};

struct TResult {
    EOutcome outcome = EOutcome::Failed;
    long status = 0;              // HTTP status; 0 when none arrived
    int64_t contentLength = -1;   // Content-Length; -1 when the answer had none
    int64_t received = 0;         // body bytes handed to the sink
    std::string error;            // libcurl's text for a failure

    // Status 200, the body complete and as long as announced.
    bool Complete() const
    {
        return outcome == EOutcome::Done && status == 200 && contentLength >= 0 && received == contentLength;
    }
};

// Receives the body in pieces; false stops the transfer (Refused).
using Sink = std::function<bool(const char* data, size_t size)>;

TResult Get(const std::string& url, const TOptions& options, const Sink& sink);

} // namespace core::http
