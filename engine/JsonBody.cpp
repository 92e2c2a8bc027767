#include "engine/JsonBody.h"

#include <cstdio>

namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

} // namespace

void CJsonBody::Key(const char* key, const char* gap)
{
    if (!m_first) {
        m_text += ',';
        m_text += gap ? gap : "";
    }
    m_first = false;
    m_text += '"';
    Escape(key, m_text);
    m_text += "\":";
}

CJsonBody& CJsonBody::Text(const char* key, const std::string& value, const char* gap)
{
    Key(key, gap);
    m_text += '"';
    Escape(value, m_text);
    m_text += '"';
    return *this;
}

CJsonBody& CJsonBody::Number(const char* key, int64_t value, const char* gap)
{
    Key(key, gap);
    m_text += std::to_string(value);
    return *this;
}

CJsonBody& CJsonBody::NumberText(const char* key, const std::string& value, const char* gap)
{
    Key(key, gap);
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
    Key(key, gap);
    m_text += inner.Str();
    m_ok = m_ok && inner.m_ok;
    return *this;
}

CJsonBody& CJsonBody::Array(const char* key, const std::vector<CJsonBody>& items, const char* gap)
{
    Key(key, gap);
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
        if (IsLeadByte(c)) {
            if (i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
                out += text[i];
                out += text[++i];
            } else {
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
    return i == n;
}
