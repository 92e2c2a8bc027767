#pragma once

// Reading a zip archive (minizip): the central directory first, then the
// data of one entry at a time. Names come as the archive holds them (bytes,
// normally UTF-8); nothing here writes files, so the caller decides what a
// name may be.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class CZipReader {
public:
    struct TEntry {
        std::string name;          // as stored, '/' separated
        uint64_t size = 0;         // declared uncompressed size
        uint64_t compressedSize = 0;
        bool folder = false;       // the name ends with '/'
        bool link = false;         // a symbolic link by its Unix mode bits
        uint64_t position = 0;     // where the entry's header is (for ReadEntry)
        uint64_t entryNumber = 0;
    };
    using Sink = std::function<bool(const char* data, size_t size)>;

    CZipReader() = default;
    ~CZipReader();
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    // Opens an archive (a GBK path as the file layer takes it). False when it
    // is missing or not a zip archive.
    bool Open(std::string_view path);
    void Close();
    bool IsOpen() const { return m_zip != nullptr; }

    // The number of entries the archive's directory announces.
    uint64_t Count() const;

    // Reads the directory. False when it is broken or holds more than
    // maxEntries entries (nothing past that is read).
    bool ListEntries(std::vector<TEntry>& entries, uint64_t maxEntries) const;

    // Hands the entry's data to the sink. False when it cannot be read, when
    // it is longer or shorter than declared, when its checksum is wrong, or
    // when the sink refuses; what the sink got is then not to be trusted.
    bool ReadEntry(const TEntry& entry, const Sink& sink) const;

private:
    void* m_zip = nullptr;
};

} // namespace core
