#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace peers {

// Appends and reads little-endian values in a byte string: the quote
// protocol is little-endian on the wire whatever the host does.
class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : m_out(out) {}

    void U8(uint8_t v) { m_out.push_back(char(v)); }
    void U16(uint16_t v) { U8(uint8_t(v)); U8(uint8_t(v >> 8)); }
    void U32(uint32_t v) { U16(uint16_t(v)); U16(uint16_t(v >> 16)); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    // A text in a zero-filled field of fixed width; longer texts are cut.
    void Text(const std::string& text, size_t width)
    {
        std::string field = text.substr(0, width);
        field.resize(width, '\0');
        m_out += field;
    }
    void Zeros(size_t count) { m_out.append(count, '\0'); }
    void Bytes(const std::string& bytes) { m_out += bytes; }

private:
    std::string& m_out;
};

inline uint16_t ReadU16(const std::string& s, size_t at)
{
    if (at + 2 > s.size())
        return 0;
    return uint16_t(uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8));
}

inline uint32_t ReadU32(const std::string& s, size_t at)
{
    if (at + 4 > s.size())
        return 0;
    return uint32_t(ReadU16(s, at)) | (uint32_t(ReadU16(s, at + 2)) << 16);
}

inline float ReadF32(const std::string& s, size_t at)
{
    uint32_t bits = ReadU32(s, at);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The text of a zero-filled field: up to the first zero byte.
inline std::string ReadText(const std::string& s, size_t at, size_t width)
{
    if (at >= s.size())
        return {};
    std::string field = s.substr(at, width);
    return field.substr(0, field.find('\0'));
}

inline void PutU32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char(uint8_t(v >> (8 * i)));
}

} // namespace peers
