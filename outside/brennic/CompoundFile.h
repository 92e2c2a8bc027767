#pragma once

#include <cstdint>
#include <string>

// An OLE compound file (version 3, 512-byte sectors) holding one stream
// under the root storage, as Excel 97-2003 keeps its "Workbook". A stream
// shorter than the 4096-byte cut-off lives in the mini stream; a file whose
// allocation table needs more than the header's 109 sectors gets DIFAT
// sectors.
class CCompoundFile {
public:
    // The whole file's bytes. `streamName` is at most 31 characters.
    static std::string Build(const std::u16string& streamName, const std::string& stream);

    static constexpr uint32_t kSectorSize = 512;
    static constexpr uint32_t kMiniSectorSize = 64;
    // Streams below this size go to the mini stream (fixed by the format).
    static constexpr uint32_t kMiniStreamCutoff = 4096;
};
