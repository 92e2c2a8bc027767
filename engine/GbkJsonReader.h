#pragma once

#include <json/json.h>

#include <cstddef>
#include <string>

// Parses JSON whose strings hold GBK text as the trade servers write it: a
// double-byte character is written whole, so its trail byte may be 0x5C and
// must not be read as a backslash. Strings come back as GBK bytes.
class CGbkJsonReader {
public:
    // False, root untouched, when the text is not one JSON value.
    static bool Parse(const char* text, size_t length, Json::Value& root);
    // The named string member of an object; empty when the value is no
    // object or the member is missing or not a string.
    static std::string StringMember(const Json::Value& object, const char* name);
};
