/*
 * Inflates one zlib stream into a vector that starts small and doubles only when output has filled
 * it, so memory follows the data rather than the caller's limit. The loop ends at the stream's
 * end, on damage, when input runs out, or once the output passes the limit. Only the first of
 * these, within the limit, counts as success; the others empty the vector and release its memory.
 */
#include "engine/Inflater.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

bool CInflater::Inflate(const void* packed, size_t n, size_t limit, std::vector<char>& out)
{
    out.clear();
    if (!packed || n > UINT_MAX)
        return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(packed));
    stream.avail_in = uInt(n);
    // One byte beyond the limit shows a stream that would go on.
    const size_t room = limit == SIZE_MAX ? limit : limit + 1;
    size_t have = 0;
    out.resize(std::min(room, kFirstChunk));
    bool ended = false;
    for (;;) {
        // zlib counts in 32 bits, so one round offers at most UINT_MAX bytes even if more are
        // free.
        const size_t free = std::min<size_t>(out.size() - have, UINT_MAX);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + have);
        stream.avail_out = uInt(free);
        const uInt inputBefore = stream.avail_in;
        const int rc = inflate(&stream, Z_NO_FLUSH);
        const bool progress = stream.avail_out != free || stream.avail_in != inputBefore;
        have += free - stream.avail_out;
        if (rc == Z_STREAM_END) {
            ended = true;
            break;
        }
        if (have > limit)
            break;
        // Z_BUF_ERROR only means this round could not advance; the checks below tell a full buffer
        // from missing input.
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        // Space left over means inflate stopped for want of input, not of room, so growing the
        // buffer would not help.
        if (stream.avail_out != 0) {
            if (stream.avail_in == 0 || !progress)
                break; // cut short
            continue;
        }
        if (out.size() >= room)
            break;
        // With a limit of 100000 the sizes are 65536, then 100001, where room caps the doubling.
        out.resize(std::min(room, out.size() * 2));
    }
    inflateEnd(&stream);
    if (!ended || have > limit) {
        out.clear();
        out.shrink_to_fit();
        return false;
    }
    out.resize(have);
    return true;
}
