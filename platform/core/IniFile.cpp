/*
 * Parses INI text into sections of key and value pairs kept in file order, and answers lookups by
 * scanning them from the front. Load hands the whole file to Parse, which first drops the earlier
 * contents. The one state Parse carries from line to line is the section opened last.
 */
#include "platform/core/IniFile.h"

#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/core/Str.h"

namespace core {

namespace {

std::string Trimmed(std::string_view text)
{
    std::string s(text);
    str::Trim(s);
    return s;
}

// A value quoted with the same quote at both ends loses the quotes.
std::string Unquoted(std::string value)
{
    // The size check keeps a lone quote from counting as both ends: it stays as it is, while two
    // quotes give an empty value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

bool CIniFile::Load(std::string_view path)
{
    std::string data;
    if (!file::ReadFile(path, data)) {
        m_sections.clear();
        return false;
    }
    Parse(data);
    return true;
}

void CIniFile::Parse(std::string_view text)
{
    m_sections.clear();
    TSection* current = nullptr;
    for (std::string& raw : gbk::Split(text, '\n')) {
        const std::string line = Trimmed(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // For "[ab]" close is 3 and the name is the 2 bytes after the bracket; with no ']' the
            // rest of the line is the name.
            const size_t close = gbk::Find(line, ']', 1);
            m_sections.push_back({Trimmed(std::string_view(line).substr(1, close == std::string::npos
                                                                              ? std::string::npos
                                                                              : close - 1)),
                                  {}});
            // Taken anew after each push_back, which may move the sections and leave the old
            // pointer dangling.
            current = &m_sections.back();
            continue;
        }
        // Lines before the first section belong to none and are not read.
        if (!current)
            continue;
        const size_t equals = gbk::Find(line, '=');
        if (equals == std::string::npos) {
            // GetString then finds the key and returns the empty value, not the default.
            current->keys.push_back({line, std::string()});
            continue;
        }
        // The first '=' splits, so "a = b=c" gives "a" and "b=c". Trimming comes before unquoting,
        // so blanks inside the quotes survive.
        current->keys.push_back({Trimmed(std::string_view(line).substr(0, equals)),
                                 Unquoted(Trimmed(std::string_view(line).substr(equals + 1)))});
    }
}

const CIniFile::TSection* CIniFile::FindSection(std::string_view section) const
{
    for (const TSection& s : m_sections)
        if (str::CompareNoCase(s.name, section) == 0)
            return &s;
    return nullptr;
}

std::string CIniFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    if (const TSection* s = FindSection(section))
        for (const TKey& k : s->keys)
            if (str::CompareNoCase(k.name, key) == 0)
                return k.value;
    return std::string(defaultValue);
}

} // namespace core
