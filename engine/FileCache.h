#pragma once

// The in-memory cache of the per-security minute, detail and K-line files:
// each file is read once and kept, with room behind its bytes so that data
// can be appended without reading it again. Lives for the process.

#include <map>
#include <memory>
#include <string>

// One cached file; the buffer holds `capacity` bytes of which `length` are used.
struct TCachedFile {
    std::string path;
    int capacity = 0;
    int length = 0;
    std::unique_ptr<char[]> buffer;
};

class CFileCache {
public:
    // Room kept behind a file's bytes for what callers append.
    static constexpr int kSpare = 16384;

    static CFileCache& GetInstance();

    // The cached file of that path (compared case-sensitively). With `fresh`
    // the file on disk is deleted (unless read-only) and the cached length
    // becomes 0. A file not yet cached is read whole; one that cannot be read
    // gives an empty buffer. Null only for an empty path or when memory runs out.
    TCachedFile* Get(const std::string& path, bool fresh);

    // Drops every cached file (tests start from a clean cache).
    void Clear();
    size_t Size() const { return m_files.size(); }

private:
    std::map<std::string, std::unique_ptr<TCachedFile>> m_files;
};
