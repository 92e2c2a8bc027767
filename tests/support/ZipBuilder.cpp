#include "tests/support/ZipBuilder.h"

#include <minizip/zip.h>
#include <zlib.h>

namespace {
// "Version made by" of an archive written on Unix (high byte 3), format 2.0,
// so readers take the high half of the external attributes as a Unix mode.
constexpr uLong kMadeOnUnix = (3u << 8) | 20u;
// zlib's default memory level (not used for stored entries, but asked for).
constexpr int kMemLevel = 8;
}

ZipBuilder::ZipBuilder(const std::string& path)
{
    m_zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    m_ok = m_zip != nullptr;
}

ZipBuilder::~ZipBuilder()
{
    Close();
}

bool ZipBuilder::Add(const std::string& name, const std::string& data, const TOptions& options)
{
    if (!m_zip)
        return false;
    zip_fileinfo info {};
    info.external_fa = uLong(options.unixMode) << 16;
    // Stored raw, so the declared size can be anything; the checksum is the
    // data's own.
    const int opened = zipOpenNewFileInZip4_64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1,
                                              -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeOnUnix,
                                              0, 0);
    if (opened != ZIP_OK) {
        m_ok = false;
        return false;
    }
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    const bool written = data.empty() || zipWriteInFileInZip(m_zip, data.data(), unsigned(data.size())) == ZIP_OK;
    const ZPOS64_T declared = options.declaredSize >= 0 ? ZPOS64_T(options.declaredSize) : ZPOS64_T(data.size());
    const bool closed = zipCloseFileInZipRaw64(m_zip, declared, crc) == ZIP_OK;
    m_ok = m_ok && written && closed;
    return written && closed;
}

bool ZipBuilder::Close()
{
    if (m_zip) {
        m_ok = zipClose(m_zip, nullptr) == ZIP_OK && m_ok;
        m_zip = nullptr;
    }
    return m_ok;
}
