#include "engine/PinyinTable.h"

#include <cstring>

#include "engine/DataFile.h"
#include "engine/LittleEndian.h"

BOOL CPinyinTable::Load(const std::string& path)
{
    std::string bytes;
    if (!CDataFile::ReadWholeFile(path, bytes))
        bytes.clear();
    LoadFromBytes(std::move(bytes));
    return m_count > 0;
}

void CPinyinTable::LoadFromBytes(std::string bytes)
{
    m_count = bytes.size() / kRecordSize;
    m_initials.assign(kKeyCount, '\0');
    // The first record of a key is the one a look-up finds in a table of
    // distinct keys.
    for (size_t i = 0; i < m_count; ++i) {
        const char* record = bytes.data() + i * kRecordSize;
        char& initial = m_initials[ReadLE<uint16_t>(record)];
        if (initial == '\0')
            initial = record[2];
    }
}

void CPinyinTable::Release()
{
    m_count = 0;
    m_initials.clear();
    m_initials.shrink_to_fit();
}

void CPinyinTable::Initials(std::string_view name, char* out, size_t n) const
{
    if (!out || n == 0)
        return;
    memset(out, 0, n);
    size_t k = 0;
    size_t p = 0;
    while (k < n && p < name.size()) {
        auto byte = static_cast<unsigned char>(name[p]);
        uint16_t key;
        if (byte & 0x80) {
            // A double-byte character needs a second byte: one with its high
            // bit set, or after a GBK lead byte a GBK trail byte 0x40-0x7E
            // (昇 is 95 4E). Anything else ends the initials.
            if (p + 1 >= name.size())
                break;
            const auto next = static_cast<unsigned char>(name[p + 1]);
            const bool lowTrail = byte >= 0x81 && byte <= 0xFE && next >= 0x40 && next <= 0x7E;
            if (!(next & 0x80) && !lowTrail)
                break;
            key = uint16_t(byte | static_cast<unsigned char>(name[p + 1]) << 8);
            p += 2;
        } else {
            if (byte == 0)
                break;
            ++p;
            if (byte >= '0' && byte <= '9') {
                out[k++] = char(byte);
                continue;
            }
            key = byte;
        }
        if (!m_initials.empty() && m_initials[key] != '\0')
            out[k++] = m_initials[key];
    }
}
