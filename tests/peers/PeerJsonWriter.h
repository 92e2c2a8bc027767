#pragma once

#include "tests/peers/PeerJson.h"

#include <string>
#include <vector>

namespace peers {

// Builds one JSON object of GBK texts, members in the order they are added:
// every value a string unless added raw (an array or object built before).
class PeerJsonWriter {
public:
    PeerJsonWriter& Str(const char* key, const std::string& value)
    {
        return Raw(key, PeerJson::Quote(value));
    }
    PeerJsonWriter& Raw(const char* key, const std::string& json)
    {
        m_text += (m_text.empty() ? "{" : ",") + PeerJson::Quote(key) + ":" + json;
        return *this;
    }
    std::string Text() const { return m_text.empty() ? "{}" : m_text + "}"; }

    static std::string Array(const std::vector<std::string>& items)
    {
        std::string out = "[";
        for (size_t i = 0; i < items.size(); ++i)
            out += (i ? "," : "") + items[i];
        return out + "]";
    }

private:
    std::string m_text;
};

} // namespace peers
