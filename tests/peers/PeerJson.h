#pragma once

#include <string>
#include <utility>
#include <vector>

namespace peers {

// A JSON value read the way a GBK trade server reads it: inside strings a GBK
// lead byte takes the next byte with it, so a trail byte 0x5C is never an
// escape. Small and strict; only for the test servers and their tests.
class PeerJson {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    // The whole text must be one value (blanks around it allowed).
    static bool Parse(const std::string& text, PeerJson& out);
    // A JSON string literal of a GBK text: quotes, backslashes and control
    // bytes escaped, GBK characters left whole.
    static std::string Quote(const std::string& gbk);

    Type type = Type::Null;
    std::string text;   // a string's bytes, or a number, true or false as written
    std::vector<std::pair<std::string, PeerJson>> members;   // in text order
    std::vector<PeerJson> items;

    const PeerJson* Find(const std::string& key) const;
    // A member that is a string; empty when absent or of another type.
    std::string Str(const std::string& key) const;
    // The member names in text order.
    std::vector<std::string> Keys() const;
};

} // namespace peers
