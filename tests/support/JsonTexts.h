#pragma once

#include <initializer_list>
#include <string>

// Trade answers and pushes written out by hand for table tests, in the
// servers' form: members as "key":"value" texts, objects of members, and
// the head of a successful answer.
namespace testjson {

// A successful answer up to its body, which follows, then "}".
inline const char kOk[] = R"({"errno":"0","message":"","body":)";

inline std::string Text(const char* key, const std::string& value)
{
    return std::string("\"") + key + "\":\"" + value + "\"";
}

inline std::string Object(std::initializer_list<std::string> members)
{
    std::string text = "{";
    for (const std::string& member : members)
        text += (text.size() > 1 ? "," : "") + member;
    return text + "}";
}

} // namespace testjson
