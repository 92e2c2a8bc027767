#include "engine/JsonAnswer.h"

// The reader runs without exceptions and on plain bytes: GBK passes through
// unvalidated, numbers stay the text the server wrote.
#include <rapidjson/reader.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum class EType : uint8_t { eNull, eBool, eNumber, eString, eArray, eObject };

// One value of a parsed answer. The children of an array or object lie next
// to each other, in the order sent; a member carries its name.
struct Node {
    const char* text = nullptr; // a string's bytes or a number's text
    const char* key = nullptr;  // the member name, when this is a member
    const Node* children = nullptr;
    uint32_t length = 0;
    uint32_t keyLength = 0;
    uint32_t first = 0; // index of the first child while parsing
    uint32_t count = 0;
    EType type = EType::eNull;
};

const Node* N(const void* p) { return static_cast<const Node*>(p); }

bool IsHighByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Copies the text into `out`, NUL-terminated for the in-situ reader, with
// every 0x5C that is the trail byte of a double-byte character doubled, so
// the reader decodes it back to itself. A run of high bytes always starts
// on a character boundary (the byte before it is ASCII or ends a
// character), so a backslash after an odd run is a trail byte. Returns the
// copied length.
size_t CopyProtected(const char* text, size_t length, std::vector<char>& out)
{
    size_t extra = 0;
    std::vector<size_t> trails;
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '\\', size_t(text + length - p))));
         ++p) {
        size_t run = 0;
        while (p - run > text && IsHighByte(static_cast<unsigned char>(p[-1 - std::ptrdiff_t(run)])))
            ++run;
        if (run % 2 == 1) {
            trails.push_back(size_t(p - text));
            ++extra;
        }
    }
    const size_t total = length + extra;
    if (out.size() < total + 1)
        out.resize(total + 1);
    char* to = out.data();
    size_t copied = 0;
    for (size_t at : trails) {
        std::memcpy(to, text + copied, at + 1 - copied);
        to += at + 1 - copied;
        *to++ = '\\';
        copied = at + 1;
    }
    std::memcpy(to, text + copied, length - copied);
    out[total] = '\0';
    return total;
}

} // namespace

struct CJsonAnswer::Impl {
    std::vector<char> buffer;    // the text, parsed in place
    std::vector<Node> nodes;     // every value but the root, children together
    std::vector<Node> pending;   // values whose container is still open
    std::vector<uint32_t> open;  // where each open container sits in `pending`
    Node root;
    bool ok = false;

    // The reader's events.
    const char* key = nullptr;
    uint32_t keyLength = 0;

    void Add(EType type, const char* text = nullptr, uint32_t length = 0)
    {
        Node& n = pending.emplace_back();
        n.type = type;
        n.text = text;
        n.length = length;
        n.key = key;
        n.keyLength = keyLength;
        key = nullptr;
        keyLength = 0;
    }
    bool Null() { return Add(EType::eNull), true; }
    bool Bool(bool) { return Add(EType::eBool), true; }
    bool Int(int) { return false; } // numbers come only as text
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) { return Add(EType::eNumber, text, length), true; }
    bool String(const char* text, rapidjson::SizeType length, bool) { return Add(EType::eString, text, length), true; }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        key = text;
        keyLength = length;
        return true;
    }
    bool Start(EType type)
    {
        if (open.size() >= size_t(kMaxDepth))
            return false;
        Add(type);
        open.push_back(uint32_t(pending.size() - 1));
        return true;
    }
    bool End()
    {
        const uint32_t at = open.back();
        open.pop_back();
        const size_t count = pending.size() - at - 1;
        pending[at].first = uint32_t(nodes.size());
        pending[at].count = uint32_t(count);
        nodes.insert(nodes.end(), pending.begin() + at + 1, pending.end());
        pending.resize(at + 1);
        return true;
    }
    bool StartObject() { return Start(EType::eObject); }
    bool EndObject(rapidjson::SizeType) { return End(); }
    bool StartArray() { return Start(EType::eArray); }
    bool EndArray(rapidjson::SizeType) { return End(); }
};

bool CJsonNode::IsObject() const { return m_value && N(m_value)->type == EType::eObject; }
bool CJsonNode::IsArray() const { return m_value && N(m_value)->type == EType::eArray; }
bool CJsonNode::IsString() const { return m_value && N(m_value)->type == EType::eString; }
bool CJsonNode::IsNumber() const { return m_value && N(m_value)->type == EType::eNumber; }

CJsonNode CJsonNode::operator[](const char* name) const
{
    if (!IsObject() || !name)
        return CJsonNode();
    const size_t length = std::strlen(name);
    const Node* n = N(m_value);
    for (const Node *c = n->children, *end = c + n->count; c != end; ++c)
        if (c->keyLength == length && std::memcmp(c->key, name, length) == 0)
            return CJsonNode(c);
    return CJsonNode();
}

CJsonNode CJsonNode::operator[](size_t index) const
{
    if (!IsArray() || index >= N(m_value)->count)
        return CJsonNode();
    return CJsonNode(N(m_value)->children + index);
}

size_t CJsonNode::Size() const
{
    return IsObject() || IsArray() ? N(m_value)->count : 0;
}

std::string_view CJsonNode::View() const
{
    if (!IsString() && !IsNumber())
        return std::string_view();
    return std::string_view(N(m_value)->text, N(m_value)->length);
}

std::string CJsonNode::Text() const
{
    return std::string(View());
}

std::string CJsonNode::MemberName(size_t index) const
{
    if (!IsObject() || index >= N(m_value)->count)
        return std::string();
    const Node& member = N(m_value)->children[index];
    return std::string(member.key, member.keyLength);
}

CJsonNode CJsonNode::MemberValue(size_t index) const
{
    if (!IsObject() || index >= N(m_value)->count)
        return CJsonNode();
    return CJsonNode(N(m_value)->children + index);
}

namespace {

// Stores above this size go back to the system with their answer.
constexpr size_t kMaxKeptBytes = 64u * 1024 * 1024;

} // namespace

// The stores of the last answer a thread read are kept for its next one: a
// long list is read into memory that is already the process's instead of
// pages fresh from the system on every answer.
std::unique_ptr<CJsonAnswer::Impl>& CJsonAnswer::Kept()
{
    thread_local std::unique_ptr<Impl> kept;
    return kept;
}

CJsonAnswer::CJsonAnswer() : m_impl(Kept() ? std::move(Kept()) : std::make_unique<Impl>()) {}

CJsonAnswer::~CJsonAnswer()
{
    Impl& d = *m_impl;
    const size_t bytes = d.buffer.capacity() + (d.nodes.capacity() + d.pending.capacity()) * sizeof(Node) +
                         d.open.capacity() * sizeof(uint32_t);
    if (Kept() || bytes > kMaxKeptBytes)
        return;
    d.ok = false;
    d.root = Node();
    Kept() = std::move(m_impl);
}

bool CJsonAnswer::Parse(const char* text, size_t length)
{
    Impl& d = *m_impl;
    d.ok = false;
    d.nodes.clear();
    d.pending.clear();
    d.open.clear();
    d.key = nullptr;
    d.keyLength = 0;
    d.root = Node();
    // The reader counts in 32 bits.
    if (!text || length >= UINT32_MAX)
        return false;
    const size_t total = CopyProtected(text, length, d.buffer);

    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::InsituStringStream stream(d.buffer.data());
    rapidjson::Reader reader;
    // A NUL byte ends the in-situ text early: whatever follows it is refused.
    if (reader.Parse<kFlags>(stream, d) .IsError() || stream.Tell() != total || d.pending.size() != 1)
        return false;
    // Children are where they will stay: point containers at them.
    for (Node& n : d.nodes)
        n.children = d.nodes.data() + n.first;
    d.root = d.pending.front();
    d.root.children = d.nodes.data() + d.root.first;
    d.root.key = nullptr;
    d.root.keyLength = 0;
    d.ok = true;
    return true;
}

CJsonNode CJsonAnswer::Root() const
{
    return m_impl->ok ? CJsonNode(&m_impl->root) : CJsonNode();
}

int CJsonAnswer::Errno(int missing) const
{
    const CJsonNode code = (*this)["errno"];
    if (!code.IsString() && !code.IsNumber())
        return missing;
    // Read as a decimal conversion reads it: blanks, a sign, the digits up
    // to the first other character; no digits give 0. A number out of the
    // int range is no code at all.
    const std::string text = code.Text();
    if (text.empty())
        return missing;
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return missing;
    return int(value);
}
