#pragma once

// An INI file read as the original platform's profile functions read one:
// "[section]" lines, "key=value" lines under them, ';' starting a comment
// line; names and values trimmed of blanks, a value quoted at both ends
// loses its quotes; section and key names compare without ASCII case, and the
// first of a name wins. Text is GBK and is kept as bytes, whatever its
// length; sections and keys stay in file order, so a reader may also walk
// them all. Lines may end with "\r\n" or "\n".

#include <string>
#include <string_view>
#include <vector>

namespace core {

class CIniFile {
public:
    struct TKey {
        std::string name;
        std::string value;
    };
    struct TSection {
        std::string name;
        std::vector<TKey> keys;
    };

    // Reads a file (a GBK path as the file layer takes it); false when it
    // cannot be read, and the contents are then empty.
    bool Load(std::string_view path);
    // Replaces the contents with those of the text.
    void Parse(std::string_view text);

    const std::vector<TSection>& Sections() const { return m_sections; }
    // The first section of that name; null when there is none.
    const TSection* FindSection(std::string_view section) const;
    // The value of the first key of that name in the first section of that
    // name; the default when either is missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;

private:
    std::vector<TSection> m_sections;
};

} // namespace core
