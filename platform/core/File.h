#pragma once

// Files and folders with the habits the system was written for.
//
// Paths are GBK text and may use '\' or '/' (a trail byte 0x5C of a GBK
// character is not a separator). On disk, names are UTF-8. Opening tries the
// exact name first, then a case-insensitive match of each missing part in its
// folder; a file that does not exist is created with the spelling given. The
// read-only attribute is the owner's write bit, and it is honoured even for a
// user that the system would let write anyway: writing or deleting a
// read-only file fails, as it did on the original platform.

#include "platform/core/Types.h"

#include <cstdio>
#include <initializer_list>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// A file time: 100-nanosecond intervals since 1601-01-01 UTC, in two halves.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

namespace core::file {

// The on-disk form of a path: separators become '/', GBK becomes UTF-8. No
// look-up is made.
std::string NativePath(std::string_view path);

// The on-disk form of a path after the case-insensitive look-up: every part
// that exists is spelt as on disk; the first missing part and all after it
// keep the spelling given.
std::string ResolvePath(std::string_view path);

BOOL Exists(std::string_view path);
BOOL IsFolder(std::string_view path);

// Whole files, binary. ReadFile fails (FALSE, data emptied) when the file
// cannot be opened or read; WriteFile creates or truncates.
BOOL ReadFile(std::string_view path, std::string& data);
BOOL WriteFile(std::string_view path, std::string_view data);
BOOL AppendFile(std::string_view path, std::string_view data);

// How far a replacing write goes before it returns. Durable: the data, then
// the new name, reach the disk first, so a power cut leaves the old file or
// the new one (files a person made: settings, watch lists, schemes). Cache:
// the old file is removed and the new one renamed in its place, with no
// wait for the disk; a reader may find no file under the name for that
// moment, a failed rename leaves none, and a power cut may leave the name
// missing, empty or short. Only files whose reader takes a missing or short
// one for none and fetches it again (copies of what a server sends) are
// written so.
enum class WriteSync { Durable, Cache };

// One run of a file being written: `size` bytes from `data`, or `size` zero
// bytes when data is null (left as a hole where the file system has them).
struct FilePiece {
    const void* data = nullptr;
    size_t size = 0;
};

// Writes a temporary file in the same folder and renames it over the path, so
// that a reader sees the old or the new contents, never a part (Cache: or no
// file, as above). When anything fails before the rename the original is
// left as it was; the temporary file is removed in any case. A read-only
// target is refused. The file keeps the original's permissions; a new file
// gets 0666 less the user's umask, as every file this layer creates.
BOOL WriteFileAtomic(std::string_view path, std::string_view data, WriteSync sync = WriteSync::Durable);
// The same with the file made of pieces, in order (a header and its data
// without first joining them).
BOOL WriteFileAtomic(std::string_view path, std::initializer_list<FilePiece> pieces,
                     WriteSync sync = WriteSync::Durable);

// Creates every missing folder of the path (which names a folder; a trailing
// separator is allowed). TRUE when the folder exists afterwards.
BOOL CreateFolderChain(std::string_view path);

// Deletes a file; fails for a read-only file, a folder or a missing file.
BOOL DeleteFile(std::string_view path);
// Removes an empty folder.
BOOL RemoveFolder(std::string_view path);

// Last-write time as a FILETIME, mapped to and from the modification time.
BOOL GetLastWriteTime(std::string_view path, FILETIME& time);
BOOL SetLastWriteTime(std::string_view path, const FILETIME& time);
UINT64 ToFileTime(const timespec& t);
timespec FromFileTime(UINT64 t);
inline UINT64 Join(const FILETIME& t) { return (UINT64(t.dwHighDateTime) << 32) | t.dwLowDateTime; }
inline FILETIME Split(UINT64 t) { return FILETIME{DWORD(t & 0xFFFFFFFFu), DWORD(t >> 32)}; }

BOOL IsReadOnly(std::string_view path);
BOOL SetReadOnly(std::string_view path, BOOL readOnly);

// fopen with the original platform's modes: "r", "w", "a", with "+", and "b"
// for binary; without "b" the file is in text mode, where "\n" is written as
// "\r\n" and "\r\n" reads back as "\n". Null on failure (errno set).
FILE* Open(std::string_view path, const char* mode);

// Text-mode translation of a whole text.
std::string ToCrlf(std::string_view text);
std::string FromCrlf(std::string_view text);

// One entry of a folder listing.
struct FindEntry {
    std::string name; // GBK
    bool folder = false;
    bool readOnly = false;
    UINT64 size = 0;
    FILETIME writeTime;
};

// The entries of a folder whose names match the pattern ('*' and '?', case
// ignored; "*.*" matches every name), sorted by name; "." and ".." are left
// out. Empty when the folder cannot be read.
std::vector<FindEntry> ListFolder(std::string_view folder, std::string_view pattern = "*");

// Case-insensitive wildcard match as used by ListFolder.
bool MatchPattern(std::string_view name, std::string_view pattern);

} // namespace core::file
