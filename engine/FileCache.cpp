/*
 * Keeps whole files in memory by path, read at the first Get and served from the map afterwards.
 * The cache owns the entries, so a returned pointer is valid only until Clear.
 */
#include "engine/FileCache.h"

#include <climits>
#include <cstring>
#include <new>

#include "engine/DataFile.h"

CFileCache& CFileCache::GetInstance()
{
    static CFileCache cache;
    return cache;
}

TCachedFile* CFileCache::Get(const std::string& path, bool fresh)
{
    if (path.empty())
        return nullptr;
    if (fresh)
        CDataFile::DeleteUnlessReadOnly(path);
    auto found = m_files.find(path);
    if (found != m_files.end()) {
        // Only the length drops; the buffer stays, so pointers given out earlier remain valid.
        if (fresh)
            found->second->length = 0;
        return found->second.get();
    }
    std::string bytes;
    // A missing or oversized file still gets an empty entry; the limit keeps length plus spare
    // within an int.
    if (!CDataFile::ReadWholeFile(path, bytes) || bytes.size() > size_t(INT_MAX - kSpare))
        bytes.clear();
    auto file = std::make_unique<TCachedFile>();
    file->path = path;
    file->length = int(bytes.size());
    file->capacity = file->length + kSpare;
    file->buffer.reset(new (std::nothrow) char[size_t(file->capacity)]);
    if (!file->buffer)
        return nullptr;
    memcpy(file->buffer.get(), bytes.data(), bytes.size());
    memset(file->buffer.get() + bytes.size(), 0, kSpare);
    TCachedFile* result = file.get();
    m_files.emplace(path, std::move(file));
    return result;
}

void CFileCache::Clear()
{
    m_files.clear();
}
