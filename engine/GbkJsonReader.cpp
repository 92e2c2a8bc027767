/*
 * Parses GBK text with JsonCpp, which works on bytes and would take a 0x5C trail byte for an
 * escape. Parse lets ProtectTrailBytes double such bytes first, then gives the reader that copy
 * or, when nothing needed doubling, the caller's own text. The caller's value changes only when
 * parsing succeeds.
 */
#include "engine/GbkJsonReader.h"

#include <memory>
#include <string>

namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Doubles the 0x5C trail bytes of double-byte characters inside strings so a
// byte-wise JSON reader decodes them back to themselves. Returns false when
// there is none, so the common text is parsed without a copy.
bool ProtectTrailBytes(const char* text, size_t length, std::string& out)
{
    bool inString = false;
    bool found = false;
    size_t copied = 0;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '\\') {
            // Skipping it keeps an escaped quote from ending the string.
            ++i; // the escaped character
        } else if (c == '"') {
            inString = false;
        } else if (IsLeadByte(c) && i + 1 < length && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
            // The bytes 81 5C go out as 81 5C 5C, which the reader turns back into 81 5C.
            if (text[i] == '\\') {
                if (!found)
                    out.reserve(length + 16);
                found = true;
                out.append(text + copied, i + 1 - copied);
                out += '\\';
                copied = i + 1;
            }
        }
    }
    if (found)
        out.append(text + copied, length - copied);
    return found;
}

} // namespace

bool CGbkJsonReader::Parse(const char* text, size_t length, Json::Value& root)
{
    if (!text)
        return false;
    static const Json::CharReaderBuilder builder = [] {
        Json::CharReaderBuilder b;
        b["collectComments"] = false;
        b["failIfExtra"] = true;
        return b;
    }();
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Must outlive the parse below, as text may point into it.
    std::string protectedText;
    if (ProtectTrailBytes(text, length, protectedText)) {
        text = protectedText.data();
        length = protectedText.size();
    }
    Json::Value value;
    if (!reader->parse(text, text + length, &value, nullptr))
        return false;
    root.swap(value);
    return true;
}

std::string CGbkJsonReader::StringMember(const Json::Value& object, const char* name)
{
    // The const operator[] accepts only an object or null, so other types must stop here. A
    // missing name yields null and thus an empty string.
    if (!object.isObject())
        return std::string();
    const Json::Value& v = object[name];
    return v.isString() ? v.asString() : std::string();
}
