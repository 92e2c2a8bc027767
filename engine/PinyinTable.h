#pragma once

// The pinyin table (PY.DAT): 10-byte records of a 16-bit character key and
// the character's pinyin, sorted by key. It gives every security the initials
// of its name, e.g. 上海黄金 -> SHHJ.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"

class CPinyinTable {
public:
    static constexpr size_t kRecordSize = 10;
    static constexpr size_t kPinyinSize = 8;

    // Reads the whole file (no header); a missing file gives an empty table.
    BOOL Load(const std::string& path);
    void LoadFromBytes(std::string bytes);
    void Release();
    size_t Count() const { return m_count; }

    // Writes the initials of a GBK name (ended by a zero byte or by the end of
    // the view) into out[0..n): out is zeroed first and is not terminated
    // when all n bytes are used. Characters the table lacks are skipped; the
    // scan stops at a broken double-byte character.
    void Initials(std::string_view name, char* out, size_t n) const;

private:
    // Every key of a 16-bit character has a slot.
    static constexpr size_t kKeyCount = 0x10000;

    size_t m_count = 0;
    // The first letter of each key's pinyin (0: none), so that the initials
    // of a market's names take one look-up per character.
    std::vector<char> m_initials;
};
