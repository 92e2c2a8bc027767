#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Trade answers and pushes written out by hand for table tests, in the
// servers' form: members as "key":"value" texts, objects of members, the
// head of a successful answer and a successful answer listing rows.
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

// A successful answer whose body lists `rows`, each an object.
inline std::string List(const std::vector<std::string>& rows)
{
    std::string text = std::string(kOk) + "{\"list\":[";
    for (size_t i = 0; i < rows.size(); ++i)
        text += (i ? "," : "") + rows[i];
    return text + "]}}";
}

// The same of rows kept by key, listed in key order.
inline std::string ListByKey(const std::map<std::string, std::string>& rows)
{
    std::vector<std::string> listed;
    for (const auto& row : rows)
        listed.push_back(row.second);
    return List(listed);
}

} // namespace testjson
