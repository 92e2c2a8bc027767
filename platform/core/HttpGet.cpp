/*
 * Fetches one URL over HTTP and hands the body to the caller's sink piece by piece, blocking until
 * the transfer ends. Get drives a single easy handle through the multi interface, so that between
 * steps it can check the abort flag and its own read time-out. The callbacks run inside
 * curl_multi_perform on the calling thread and share a TTransfer with the loop, which needs no
 * lock for that reason.
 */
#include "platform/core/HttpGet.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

namespace core::http {

namespace {

using Clock = std::chrono::steady_clock;

struct TTransfer {
    const Sink* sink = nullptr;
    int64_t received = 0;
    bool refused = false;
    Clock::time_point lastActivity;
};

// Returning less than n makes libcurl end the transfer with a write error; the refused flag lets
// Get tell the sink's refusal from other failures.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<TTransfer*>(user);
    const size_t n = size * count;
    transfer->lastActivity = Clock::now();
    if (n == 0)
        return 0;
    if (!(*transfer->sink)(data, n)) {
        transfer->refused = true;
        return 0;
    }
    transfer->received += int64_t(n);
    return n;
}

// Headers go unstored, but their arrival counts as activity and puts off the read time-out.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    static_cast<TTransfer*>(user)->lastActivity = Clock::now();
    return size * count;
}

void InitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Frees the easy and multi handles and the header list on every way out.
struct THandles {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    bool added = false;
    ~THandles()
    {
        // The easy handle must leave the multi handle before either is freed, and the header list
        // goes last because the easy handle refers to it.
        if (added)
            curl_multi_remove_handle(multi, easy);
        if (multi)
            curl_multi_cleanup(multi);
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

} // namespace

TResult Get(const std::string& url, const TOptions& options, const Sink& sink)
{
    InitOnce();
    TResult result;
    // Declared before the handles, so it outlives them: libcurl holds a pointer to it until they
    // are freed.
    TTransfer transfer;
    transfer.sink = &sink;

    THandles h;
    h.easy = curl_easy_init();
    h.multi = curl_multi_init();
    if (!h.easy || !h.multi) {
        result.error = "libcurl could not start";
        return result;
    }
    h.headers = curl_slist_append(h.headers, "Cache-Control: no-cache");
    h.headers = curl_slist_append(h.headers, "Pragma: no-cache");

    curl_easy_setopt(h.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h.easy, CURLOPT_PROTOCOLS_STR, "http");
    // A redirect is not followed; its 3xx status is returned to the caller.
    curl_easy_setopt(h.easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its time-outs, which would not suit a program with
    // several threads.
    curl_easy_setopt(h.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.easy, CURLOPT_HTTPHEADER, h.headers);
    curl_easy_setopt(h.easy, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(h.easy, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    curl_easy_setopt(h.easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h.easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h.easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(h.easy, CURLOPT_HEADERDATA, &transfer);
    if (curl_multi_add_handle(h.multi, h.easy) != CURLM_OK) {
        result.error = "libcurl could not start";
        return result;
    }
    h.added = true;

    // The read time-out counts from the moment the connection is made; until
    // then the connect time-out rules.
    bool connected = false;
    CURLcode code = CURLE_OK;
    for (;;) {
        if (options.abort && options.abort->load() != 0) {
            result.outcome = EOutcome::Aborted;
            result.error = "aborted";
            break;
        }
        int running = 0;
        if (curl_multi_perform(h.multi, &running) != CURLM_OK) {
            result.error = "libcurl failed";
            break;
        }
        if (running == 0) {
            int left = 0;
            CURLMsg* msg = curl_multi_info_read(h.multi, &left);
            // A transfer that stopped without a completion message is treated as a receive error,
            // so it cannot pass for a success.
            code = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_RECV_ERROR;
            if (code == CURLE_OK)
                result.outcome = EOutcome::Done;
            else if (transfer.refused)
                result.outcome = EOutcome::Refused;
            else if (code == CURLE_OPERATION_TIMEDOUT)
                result.outcome = EOutcome::TimedOut;
            if (code != CURLE_OK)
                result.error = curl_easy_strerror(code);
            break;
        }
        const Clock::time_point now = Clock::now();
        if (!connected) {
            curl_off_t connectTime = 0;
            if (curl_easy_getinfo(h.easy, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0) {
                connected = true;
                // Starts the read time-out now. If nothing has arrived yet, lastActivity still
                // holds the clock's epoch and the next pass could time out at once.
                transfer.lastActivity = now;
            }
        } else if (now - transfer.lastActivity >= std::chrono::milliseconds(options.readTimeoutMs)) {
            result.outcome = EOutcome::TimedOut;
            result.error = "no data within the read time-out";
            break;
        }
        // Wakes early when the socket has data, and otherwise after half of kAbortCheckMs, so the
        // abort flag and the read time-out are looked at again even on a silent connection.
        curl_multi_poll(h.multi, nullptr, 0, kAbortCheckMs / 2, nullptr);
    }

    // Read for every outcome that leaves the loop, so an aborted or timed-out transfer still
    // reports what had arrived. Done only means that the transfer completed: a 404 is Done too,
    // and the caller must check status. It stays 0 when no response came, and the length is -1
    // when the server gave none.
    long status = 0;
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(h.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    result.status = status;
    result.contentLength = int64_t(length);
    result.received = transfer.received;
    return result;
}

} // namespace core::http
