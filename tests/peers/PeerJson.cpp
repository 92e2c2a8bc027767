/*
 * Reads JSON text into a tree of PeerJson nodes, looks up members in that tree, and quotes strings
 * for writing. Parse clears the result and runs a Reader, which goes forward over the text once,
 * each nested value being read by recursion. Strings are GBK, so both reading and quoting copy a
 * lead byte together with the byte after it. Numbers and booleans stay as text, and a failed parse
 * can leave a partly filled tree.
 */
#include "tests/peers/PeerJson.h"

#include <cctype>
#include <cstdio>

namespace peers {

namespace {
// Nesting deeper than this is refused rather than recursed into.
constexpr int kMaxDepth = 64;

// The range of GBK lead bytes; ASCII lies below it.
bool IsLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

// Holds a reference to the text, so the text must outlive the reader. Each method starts at m_at
// and leaves it just past what it read; after a failure it is not moved back.
class Reader {
public:
    explicit Reader(const std::string& s) : m_s(s) {}

    bool Document(PeerJson& out)
    {
        Blanks();
        if (!Value(out, 0))
            return false;
        Blanks();
        // Only blanks may follow the single top value, so "{} x" is refused.
        return m_at == m_s.size();
    }

private:
    void Blanks()
    {
        while (m_at < m_s.size() && (m_s[m_at] == ' ' || m_s[m_at] == '\t' || m_s[m_at] == '\n' || m_s[m_at] == '\r'))
            ++m_at;
    }

    bool Literal(const char* word)
    {
        std::string w(word);
        // A remainder shorter than the word compares unequal, so "tru" fails without reading past
        // the end.
        if (m_s.compare(m_at, w.size(), w) != 0)
            return false;
        m_at += w.size();
        return true;
    }

    bool Value(PeerJson& out, int depth)
    {
        // The top value has depth 0, so 65 nested arrays pass and the 66th is refused. The length
        // test also guards the read of m_s[m_at] below.
        if (depth > kMaxDepth || m_at >= m_s.size())
            return false;
        char c = m_s[m_at];
        if (c == '{')
            return Object(out, depth);
        if (c == '[')
            return Array(out, depth);
        if (c == '"') {
            out.type = PeerJson::Type::String;
            return String(out.text);
        }
        if (c == 't' || c == 'f') {
            out.type = PeerJson::Type::Bool;
            out.text = c == 't' ? "true" : "false";
            return Literal(out.text.c_str());
        }
        if (c == 'n') {
            out.type = PeerJson::Type::Null;
            return Literal("null");
        }
        // Any other character lands here too, and fails because Number can take nothing from it.
        return Number(out);
    }

    // Gathers number characters without checking their grammar, and keeps the text as written so
    // that no digits are lost to rounding. A lone "-" fails.
    bool Number(PeerJson& out)
    {
        size_t begin = m_at;
        if (m_at < m_s.size() && m_s[m_at] == '-')
            ++m_at;
        size_t digits = m_at;
        while (m_at < m_s.size() && (isdigit((unsigned char)m_s[m_at]) || m_s[m_at] == '.' || m_s[m_at] == 'e'
                                     || m_s[m_at] == 'E' || m_s[m_at] == '+' || m_s[m_at] == '-'))
            ++m_at;
        if (m_at == digits)
            return false;
        out.type = PeerJson::Type::Number;
        out.text = m_s.substr(begin, m_at - begin);
        return true;
    }

    bool String(std::string& out)
    {
        out.clear();
        ++m_at;   // the opening quote
        while (m_at < m_s.size()) {
            unsigned char c = (unsigned char)m_s[m_at++];
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            // Must come before the backslash test: the second byte of a GBK character can be 0x5C,
            // the same value as a backslash, and would otherwise start an escape.
            if (IsLead(c)) {
                if (m_at >= m_s.size())
                    return false;
                out += char(c);
                out += m_s[m_at++];
                continue;
            }
            if (c != '\\') {
                out += char(c);
                continue;
            }
            if (m_at >= m_s.size())
                return false;
            char e = m_s[m_at++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (m_at + 4 > m_s.size())
                    return false;
                unsigned v = 0;
                if (std::sscanf(m_s.substr(m_at, 4).c_str(), "%4x", &v) != 1)
                    return false;
                m_at += 4;
                out += v < 0x80 ? char(v) : '?';   // only ASCII escapes are expected
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    bool Array(PeerJson& out, int depth)
    {
        out.type = PeerJson::Type::Array;
        ++m_at;
        Blanks();
        // The empty array needs its own exit because the loop demands a value first. That is also
        // why "[1,]" is refused.
        if (m_at < m_s.size() && m_s[m_at] == ']') {
            ++m_at;
            return true;
        }
        for (;;) {
            Blanks();
            out.items.emplace_back();
            if (!Value(out.items.back(), depth + 1))
                return false;
            Blanks();
            if (m_at >= m_s.size())
                return false;
            char c = m_s[m_at++];
            if (c == ']')
                return true;
            if (c != ',')
                return false;
        }
    }

    bool Object(PeerJson& out, int depth)
    {
        out.type = PeerJson::Type::Object;
        ++m_at;
        Blanks();
        if (m_at < m_s.size() && m_s[m_at] == '}') {
            ++m_at;
            return true;
        }
        for (;;) {
            Blanks();
            if (m_at >= m_s.size() || m_s[m_at] != '"')
                return false;
            std::string key;
            if (!String(key))
                return false;
            Blanks();
            if (m_at >= m_s.size() || m_s[m_at++] != ':')
                return false;
            Blanks();
            // Members keep the order of the text, and a repeated key is stored again rather than
            // replaced.
            out.members.emplace_back(key, PeerJson());
            if (!Value(out.members.back().second, depth + 1))
                return false;
            Blanks();
            if (m_at >= m_s.size())
                return false;
            char c = m_s[m_at++];
            if (c == '}')
                return true;
            if (c != ',')
                return false;
        }
    }

    const std::string& m_s;
    size_t m_at = 0;
};
} // namespace

// The text must not be a string inside out, which is cleared before reading starts.
bool PeerJson::Parse(const std::string& text, PeerJson& out)
{
    out = PeerJson();
    return Reader(text).Document(out);
}

std::string PeerJson::Quote(const std::string& gbk)
{
    std::string out = "\"";
    for (size_t i = 0; i < gbk.size(); ++i) {
        unsigned char c = (unsigned char)gbk[i];
        // The pair is copied whole so that a second byte equal to a backslash is not escaped. A
        // lead byte at the very end has no partner and is copied alone by the last branch.
        if (IsLead(c) && i + 1 < gbk.size()) {
            out += gbk[i];
            out += gbk[++i];
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The first match wins for a repeated key. The pointer refers into this node and lasts only while
// its members stay unchanged; a node that is not an object has none and gives null.
const PeerJson* PeerJson::Find(const std::string& key) const
{
    for (const auto& [k, v] : members)
        if (k == key)
            return &v;
    return nullptr;
}

// A missing key, a value of another type and an empty string all give "", so use Find where the
// difference matters.
std::string PeerJson::Str(const std::string& key) const
{
    const PeerJson* v = Find(key);
    return v && v->type == Type::String ? v->text : std::string();
}

// Keys come in the order of the text, and a repeated key appears each time.
std::vector<std::string> PeerJson::Keys() const
{
    std::vector<std::string> keys;
    for (const auto& [k, v] : members)
        keys.push_back(k);
    return keys;
}

} // namespace peers
