/*
 * Builds a JSON object as text, member by member. The text is kept open, without its closing
 * brace, so members can still be appended; Str() adds the brace to a copy, and nested bodies are
 * embedded through it. Each member goes through Key(), which reserves for the worst case before
 * anything is written, so a secret body does not reallocate halfway through a member. A refused
 * number leaves the text well formed and clears a flag that passes up to enclosing bodies.
 */
#include "engine/JsonBody.h"

#include "engine/UserSecret.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// The most one byte of text becomes once escaped ("\u00XX").
constexpr size_t kEscapedByteMax = 6;
// The most a whole number takes as text.
constexpr size_t kNumberMax = 21;

} // namespace

CJsonBody::~CJsonBody()
{
    if (m_secret)
        CUserSecret::Wipe(m_text);
}

// Call this before adding the sensitive member: until the flag is set, the string grows by itself
// and leaves its old buffer unwiped.
CJsonBody& CJsonBody::Secret()
{
    m_secret = true;
    return *this;
}

std::string CJsonBody::Str() const
{
    std::string text;
    text.reserve(m_text.size() + 1);
    text.append(m_text).push_back('}');
    return text;
}

void CJsonBody::Room(size_t more)
{
    // Ordinary bodies leave growth to std::string. For a secret one the size passed in must be an
    // upper bound, or a later append would reallocate without wiping.
    if (!m_secret || m_text.size() + more <= m_text.capacity())
        return;
    std::string grown;
    // At least doubling keeps the number of copy-and-wipe rounds small when many members are
    // added.
    grown.reserve(std::max(2 * m_text.capacity(), m_text.size() + more));
    grown.append(m_text);
    CUserSecret::Wipe(m_text);
    m_text.swap(grown);
}

void CJsonBody::Key(const char* key, const char* gap, size_t valueBytes)
{
    gap = gap ? gap : "";
    // Separator, gap, quotes and colon around the escaped key, then the value.
    Room(1 + std::strlen(gap) + 3 + kEscapedByteMax * std::strlen(key) + valueBytes);
    if (!m_first) {
        m_text += ',';
        m_text += gap;
    }
    m_first = false;
    m_text += '"';
    Escape(key, m_text);
    m_text += "\":";
}

CJsonBody& CJsonBody::Text(const char* key, const std::string& value, const char* gap)
{
    Key(key, gap, 2 + kEscapedByteMax * value.size());
    m_text += '"';
    Escape(value, m_text);
    m_text += '"';
    return *this;
}

CJsonBody& CJsonBody::Number(const char* key, int64_t value, const char* gap)
{
    Key(key, gap, kNumberMax);
    m_text += std::to_string(value);
    return *this;
}

CJsonBody& CJsonBody::NumberText(const char* key, const std::string& value, const char* gap)
{
    // A refused value is replaced by one character, so an empty text still needs room for it.
    Key(key, gap, std::max<size_t>(value.size(), 1));
    if (IsNumber(value)) {
        m_text += value;
    } else {
        m_text += '0';
        m_ok = false;
    }
    return *this;
}

CJsonBody& CJsonBody::Object(const char* key, const CJsonBody& inner, const char* gap)
{
    Key(key, gap, inner.m_text.size() + 1);
    m_text += inner.Str();
    m_ok = m_ok && inner.m_ok;
    return *this;
}

CJsonBody& CJsonBody::Array(const char* key, const std::vector<CJsonBody>& items, const char* gap)
{
    size_t bytes = 2;
    // Each element takes its open text, a closing brace and at most one comma; the starting 2 are
    // the brackets.
    for (const CJsonBody& item : items)
        bytes += item.m_text.size() + 2;
    Key(key, gap, bytes);
    m_text += '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            m_text += ',';
        m_text += items[i].Str();
        m_ok = m_ok && items[i].m_ok;
    }
    m_text += ']';
    return *this;
}

void CJsonBody::Escape(const std::string& text, std::string& out)
{
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The pair B3 5C is copied as it stands, while a lone 5C is doubled below.
        if (IsLeadByte(c)) {
            if (i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
                out += text[i];
                out += text[++i];
            } else {
                // Only the lead byte is replaced; the next byte is then handled by itself, so B3
                // followed by a quote gives ?\".
                out += '?';
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out += esc;
            } else {
                out += char(c);
            }
        }
    }
}

bool CJsonBody::IsNumber(const std::string& text)
{
    size_t i = 0, n = text.size();
    auto digit = [&](size_t at) { return at < n && text[at] >= '0' && text[at] <= '9'; };
    if (i < n && text[i] == '-')
        ++i;
    if (!digit(i))
        return false;
    // A leading zero must stand alone: in "007" the scan stops after the first digit and the final
    // length check refuses the text.
    if (text[i] == '0')
        ++i;
    else
        while (digit(i))
            ++i;
    if (i < n && text[i] == '.') {
        ++i;
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    // Anything left over, such as a blank or a second point, makes the text no number.
    return i == n;
}
