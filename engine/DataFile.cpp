/*
 * Reads and writes files of the data folder whole, optionally behind a header whose id tells
 * whether the content is of the expected kind. ReadDataFile checks the header and strips it,
 * WriteDataFile puts it in front, so both sides must use the same id. With kNoHeader the bytes
 * pass through unchanged.
 */
#include "engine/DataFile.h"

#include "engine/LittleEndian.h"
#include "platform/core/File.h"

bool CDataFile::ReadDataFile(int id, const std::string& path, std::string& data)
{
    data.clear();
    std::string bytes;
    if (!core::file::ReadFile(path, bytes) || bytes.empty())
        return false;
    if (id == kNoHeader) {
        data = std::move(bytes);
        return true;
    }
    // A file shorter than its header cannot be one of ours: treated as missing.
    if (bytes.size() < kHeaderSize)
        return false;
    // Asking with the wrong id costs the file, not just the read: it is deleted so that later
    // reads find it missing.
    if (ReadLE<int32_t>(bytes.data()) != id) {
        DeleteUnlessReadOnly(path);
        return false;
    }
    // Copies from byte 16 to the end: a 20-byte file gives 4 bytes, and one of exactly 16 succeeds
    // with empty data.
    data.assign(bytes, kHeaderSize);
    return true;
}

bool CDataFile::ReadWholeFile(const std::string& path, std::string& data)
{
    return core::file::ReadFile(path, data) && !data.empty();
}

bool CDataFile::WriteDataFile(const void* data, int id, const std::string& path, size_t length)
{
    if (!data)
        return false;
    // Written aside and renamed over the file: a reader never sees half a
    // market.
    const core::file::FilePiece body {data, length};
    if (id == kNoHeader)
        return core::file::WriteFileAtomic(path, {body}, core::file::WriteSync::Cache);
    char header[kHeaderSize] = {};
    WriteLE<int32_t>(header, id);
    return core::file::WriteFileAtomic(path, {core::file::FilePiece {header, sizeof header}, body},
                                       core::file::WriteSync::Cache);
}

bool CDataFile::WriteZeroFile(const std::string& path, size_t length)
{
    // The null pointer stands for zero bytes, so no buffer of that length is needed here.
    return core::file::WriteFileAtomic(path, {core::file::FilePiece {nullptr, length}}, core::file::WriteSync::Cache);
}

bool CDataFile::WriteFileWithTime(const std::string& path, const void* data, size_t length, const FILETIME& time)
{
    // Null data is accepted with length 0, which writes an empty file.
    if (!data && length)
        return false;
    if (!core::file::WriteFileAtomic(path, std::string_view(static_cast<const char*>(data), length)))
        return false;
    // A failure to set the time is not reported: true means the data was written.
    if (time.dwLowDateTime && time.dwHighDateTime)
        core::file::SetLastWriteTime(path, time);
    return true;
}

bool CDataFile::GetFileWriteTime(const std::string& path, FILETIME& time)
{
    return core::file::GetLastWriteTime(path, time);
}

bool CDataFile::DeleteUnlessReadOnly(const std::string& path)
{
    if (!core::file::Exists(path) || core::file::IsFolder(path))
        return false;
    // A read-only file stays and still counts as success, so true does not prove that the file is
    // gone.
    if (core::file::IsReadOnly(path))
        return true;
    return core::file::DeleteFile(path);
}
