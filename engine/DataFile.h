#pragma once

// Helpers for the files of the data folder. A data file written with an id
// starts with a 16-byte header: the id as a little-endian 32-bit number and
// 12 zero bytes. Each helper opens, works and closes the file at once; paths
// may use '\' or '/', and a name is matched without regard to case when the
// exact one does not exist.

#include <cstdint>
#include <string>

#include "platform/core/File.h"
#include "platform/core/Types.h"

class CDataFile {
public:
    static constexpr size_t kHeaderSize = 16;
    // The id of Market.Dat and Stock.Dat.
    static constexpr int kMarketFileId = 1006;
    // Read without a header: the whole file is the data.
    static constexpr int kNoHeader = -1;

    // The data of a file after its header. False for a missing or empty file,
    // one shorter than its header, or one whose header id differs (that file
    // is deleted unless it is read-only).
    static bool ReadDataFile(int id, const std::string& path, std::string& data);
    // The whole file; false when it cannot be opened or is empty.
    static bool ReadWholeFile(const std::string& path, std::string& data);
    // Creates or truncates the file and writes the header (unless id is -1)
    // and the data. False for null data or when the file cannot be written.
    // The files are copies of what the server sends: the writer does not
    // wait for the disk and replaces the old file by removing it first, as a
    // file a crash cut short or left missing is told by its header or its
    // length and fetched again.
    static bool WriteDataFile(const void* data, int id, const std::string& path, size_t length);
    // A file of `length` zero bytes and no header (the live reports of a
    // market no push has reached yet), written as WriteDataFile writes.
    static bool WriteZeroFile(const std::string& path, size_t length);
    // Writes the data and, when both halves of the time are nonzero, sets it
    // as the last-write time.
    static bool WriteFileWithTime(const std::string& path, const void* data, size_t length, const FILETIME& time);
    static bool GetFileWriteTime(const std::string& path, FILETIME& time);
    // Deletes the file unless it is read-only; false when it cannot be opened.
    static bool DeleteUnlessReadOnly(const std::string& path);
};
