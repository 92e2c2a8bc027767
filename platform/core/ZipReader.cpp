/*
 * Lists a zip archive's directory and streams single entries through minizip. Open keeps one
 * handle in m_zip, which the other methods share. ListEntries stores where each entry sits in the
 * directory, and ReadEntry jumps back there, so an entry fits only the archive it was listed from.
 * Both move the handle's current file although they are const, so calls on one reader must not
 * overlap, not even from a sink.
 */
#include "platform/core/ZipReader.h"

#include "platform/core/File.h"

#include <minizip/unzip.h>

#include <sys/stat.h>

namespace core {

namespace {

// Bytes read from an entry at a time.
constexpr unsigned kReadChunk = 64 * 1024;
// Longest entry name read from the directory.
constexpr unsigned kMaxNameLength = 4096;

unzFile Zip(void* handle) { return static_cast<unzFile>(handle); }

} // namespace

CZipReader::~CZipReader()
{
    Close();
}

bool CZipReader::Open(std::string_view path)
{
    // Frees an archive that is still open; if the new one fails to open, the reader ends up
    // closed.
    Close();
    const std::string native = file::ResolvePath(path);
    m_zip = unzOpen64(native.c_str());
    return m_zip != nullptr;
}

void CZipReader::Close()
{
    if (m_zip)
        unzClose(Zip(m_zip));
    m_zip = nullptr;
}

uint64_t CZipReader::Count() const
{
    unz_global_info64 info {};
    if (!m_zip || unzGetGlobalInfo64(Zip(m_zip), &info) != UNZ_OK)
        return 0;
    return info.number_entry;
}

bool CZipReader::ListEntries(std::vector<TEntry>& entries, uint64_t maxEntries) const
{
    entries.clear();
    if (!m_zip)
        return false;
    if (Count() > maxEntries)
        return false;
    int rc = unzGoToFirstFile(Zip(m_zip));
    while (rc == UNZ_OK) {
        // The count checked above is only what the archive announces, so the entries really found
        // are counted too.
        if (entries.size() >= maxEntries)
            return false;
        unz_file_info64 info {};
        std::string name(kMaxNameLength, '\0');
        if (unzGetCurrentFileInfo64(Zip(m_zip), &info, name.data(), kMaxNameLength, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        // size_filename is the full stored length even when the buffer was too short, so an
        // overlong name fails the listing instead of arriving cut.
        if (info.size_filename >= kMaxNameLength)
            return false;
        name.resize(info.size_filename);
        unz64_file_pos pos {};
        if (unzGetFilePos64(Zip(m_zip), &pos) != UNZ_OK)
            return false;

        TEntry entry;
        entry.name = std::move(name);
        entry.size = info.uncompressed_size;
        entry.compressedSize = info.compressed_size;
        entry.folder = !entry.name.empty() && entry.name.back() == '/';
        // The high half holds the Unix mode: 0xA1FF0000 gives 0xA1FF, octal 120777, whose type
        // bits 120000 mark a link.
        const unsigned unixMode = unsigned(info.external_fa >> 16);
        entry.link = (unixMode & S_IFMT) == S_IFLNK;
        entry.position = pos.pos_in_zip_directory;
        entry.entryNumber = pos.num_of_file;
        entries.push_back(std::move(entry));
        rc = unzGoToNextFile(Zip(m_zip));
    }
    return rc == UNZ_END_OF_LIST_OF_FILE;
}

bool CZipReader::ReadEntry(const TEntry& entry, const Sink& sink) const
{
    if (!m_zip)
        return false;
    unz64_file_pos pos {entry.position, entry.entryNumber};
    if (unzGoToFilePos64(Zip(m_zip), &pos) != UNZ_OK || unzOpenCurrentFile(Zip(m_zip)) != UNZ_OK)
        return false;
    std::string buffer(kReadChunk, '\0');
    uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const int n = unzReadCurrentFile(Zip(m_zip), buffer.data(), kReadChunk);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += uint64_t(n);
        // Tested before the sink is called, so the sink never gets a chunk that passes the
        // declared size. With 100000 declared, chunks of 65536 and 34464 bytes fit exactly.
        if (total > entry.size || !sink(buffer.data(), size_t(n))) {
            ok = false;
            break;
        }
    }
    // Closing checks the checksum once the whole entry was read: data that
    // goes on past its declared size fails here.
    const int closed = unzCloseCurrentFile(Zip(m_zip));
    return ok && total == entry.size && closed == UNZ_OK;
}

} // namespace core
