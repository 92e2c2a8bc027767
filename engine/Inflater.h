#pragma once

#include <cstddef>
#include <vector>

// Inflates zlib streams whose inflated size the sender states, without
// taking that statement as a promise of memory: the buffer grows as data
// actually comes out, never beyond the limit, so a tiny stream that claims
// megabytes costs what it really inflates to.
class CInflater {
public:
    // The first buffer; each further step doubles it.
    static constexpr size_t kFirstChunk = 64 * 1024;

    // Inflates the n bytes of one zlib stream into out. False, out empty,
    // when the stream is damaged or cut short, or would inflate to more than
    // limit bytes.
    static bool Inflate(const void* packed, size_t n, size_t limit, std::vector<char>& out);
};
