#pragma once

#include <cstdint>
#include <string>

// Writes zip archives for tests, hostile ones included: any entry name, a
// Unix mode (a symbolic link is an entry with S_IFLNK and its target as
// data), and a declared size that differs from the data.
class ZipBuilder {
public:
    struct TOptions {
        unsigned unixMode = 0100644;
        // Declared uncompressed size; -1: the real one. The data is stored
        // with its real checksum either way.
        int64_t declaredSize = -1;
    };

    explicit ZipBuilder(const std::string& path);
    ~ZipBuilder();
    ZipBuilder(const ZipBuilder&) = delete;
    ZipBuilder& operator=(const ZipBuilder&) = delete;

    bool Add(const std::string& name, const std::string& data, const TOptions& options);
    bool Add(const std::string& name, const std::string& data) { return Add(name, data, TOptions()); }
    // Writes the directory; false when anything failed.
    bool Close();

private:
    void* m_zip = nullptr;
    bool m_ok = true;
};
