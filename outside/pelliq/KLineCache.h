#pragma once

#include <vector>

class CKLine;
class CStock;

// Writes a security's bars into the market folder's K-line cache (the file
// the K-line request reads before it asks), so that a chart opened again
// shows its bars at once, before the server answers. Only the one-minute and
// day periods are kept: their files are read as they are, while the readers
// merge the files of the other periods from shorter bars.
class CKLineCache {
public:
    static bool Keeps(int period);
    // Replaces the cached file with the bars (and the in-memory copy the
    // readers take); false when the period is not kept, the security is not
    // in the market database or the file cannot be written.
    static bool Store(const CStock& stock, int period, const std::vector<CKLine>& bars);
};
