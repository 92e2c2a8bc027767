#pragma once

#include <json/json.h>

#include <cstddef>

// Parses JSON whose strings hold GBK text as the trade servers write it: a
// double-byte character is written whole, so its trail byte may be 0x5C and
// must not be read as a backslash. Strings come back as GBK bytes.
class CGbkJsonReader {
public:
    // False, root untouched, when the text is not one JSON value.
    static bool Parse(const char* text, size_t length, Json::Value& root);
};
