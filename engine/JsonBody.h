#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds the JSON object of a trade request body in the exact member order
// and spacing the trade servers expect: members are written in the order they
// are added, separated by "," plus an optional gap (" " or tab runs, as some
// commands carry them), with no other blanks. Text values are escaped for
// JSON in a GBK-aware way: a double-byte character is copied whole, so a trail
// byte such as 0x5C is never taken for a backslash.
class CJsonBody {
public:
    CJsonBody() = default;
    CJsonBody(const CJsonBody&) = default;
    CJsonBody& operator=(const CJsonBody&) = default;
    ~CJsonBody();

    // Marks a body that carries a password or its digest: its text grows
    // only by moving to a new buffer and wiping the old one, and it is wiped
    // when the body goes, so freed memory never holds a copy. The text Str()
    // hands out is the caller's to wipe (CUserSecret::Wipe).
    CJsonBody& Secret();

    // A text member: "key":"value", value escaped.
    CJsonBody& Text(const char* key, const std::string& value, const char* gap = "");
    // A number member: "key":value.
    CJsonBody& Number(const char* key, int64_t value, const char* gap = "");
    // A number typed by a user, written bare: "key":value. Text that is not a
    // JSON number is refused (Ok() turns false) and 0 is written instead.
    CJsonBody& NumberText(const char* key, const std::string& value, const char* gap = "");

    // An object member: "key":{...} holding the members of inner.
    CJsonBody& Object(const char* key, const CJsonBody& inner, const char* gap = "");
    // An array member of objects: "key":[{...},{...}], elements in order.
    CJsonBody& Array(const char* key, const std::vector<CJsonBody>& items, const char* gap = "");

    // The object, braces included, made in one buffer of its size.
    std::string Str() const;
    // False when a member was refused, here or in a nested object.
    bool Ok() const { return m_ok; }

    // Appends the JSON escape of GBK text to out. A lead byte without a valid
    // trail byte is written as '?', so it cannot swallow the closing quote.
    static void Escape(const std::string& text, std::string& out);
    // Whether the text is a JSON number (optional minus, digits, fraction, exponent).
    static bool IsNumber(const std::string& text);

private:
    // Starts a member; valueBytes is the most its value can add.
    void Key(const char* key, const char* gap, size_t valueBytes);
    // A secret body makes room for that many more bytes before it appends.
    void Room(size_t more);

    std::string m_text = "{";
    bool m_first = true;
    bool m_ok = true;
    bool m_secret = false;
};
