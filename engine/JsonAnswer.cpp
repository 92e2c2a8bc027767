#include "engine/JsonAnswer.h"

#include "engine/GbkJsonReader.h"

#include <json/json.h>

#include <cstdlib>

namespace {

const Json::Value* V(const void* p) { return static_cast<const Json::Value*>(p); }

// Whether brackets nest deeper than the cap anywhere outside strings.
bool TooDeep(const char* text, size_t length, int cap)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            else if (c >= 0x81 && c <= 0xFE && i + 1 < length)
                ++i; // a double-byte character: its trail byte is not syntax
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > cap)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

struct CJsonAnswer::Impl {
    Json::Value root;
    bool ok = false;
};

bool CJsonNode::IsObject() const { return m_value && V(m_value)->isObject(); }
bool CJsonNode::IsArray() const { return m_value && V(m_value)->isArray(); }
bool CJsonNode::IsString() const { return m_value && V(m_value)->isString(); }
bool CJsonNode::IsNumber() const { return m_value && V(m_value)->isNumeric() && !V(m_value)->isBool(); }

CJsonNode CJsonNode::operator[](const char* name) const
{
    if (!IsObject() || !name)
        return CJsonNode();
    return CJsonNode(V(m_value)->find(name, name + std::char_traits<char>::length(name)));
}

CJsonNode CJsonNode::operator[](size_t index) const
{
    if (!IsArray() || index >= V(m_value)->size())
        return CJsonNode();
    return CJsonNode(&(*V(m_value))[Json::ArrayIndex(index)]);
}

size_t CJsonNode::Size() const
{
    return IsObject() || IsArray() ? V(m_value)->size() : 0;
}

std::string CJsonNode::Text() const
{
    if (!m_value)
        return std::string();
    const Json::Value& v = *V(m_value);
    if (v.isString())
        return v.asString();
    if (v.isInt64())
        return std::to_string(v.asInt64());
    if (v.isUInt64())
        return std::to_string(v.asUInt64());
    if (v.isDouble()) {
        Json::StreamWriterBuilder b;
        b["indentation"] = "";
        return Json::writeString(b, v);
    }
    return std::string();
}

std::string CJsonNode::MemberName(size_t index) const
{
    if (!IsObject() || index >= Size())
        return std::string();
    return V(m_value)->getMemberNames()[index];
}

CJsonNode CJsonNode::MemberValue(size_t index) const
{
    const std::string name = MemberName(index);
    return name.empty() && !IsObject() ? CJsonNode() : (*this)[name.c_str()];
}

CJsonAnswer::CJsonAnswer() : m_impl(std::make_unique<Impl>()) {}
CJsonAnswer::~CJsonAnswer() = default;

bool CJsonAnswer::Parse(const char* text, size_t length)
{
    m_impl->root = Json::Value();
    m_impl->ok = false;
    if (!text || TooDeep(text, length, kMaxDepth))
        return false;
    m_impl->ok = CGbkJsonReader::Parse(text, length, m_impl->root);
    return m_impl->ok;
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
    const std::string text = code.Text();
    if (text.empty())
        return missing;
    return std::atoi(text.c_str());
}
