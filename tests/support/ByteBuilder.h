#pragma once

// Builds little-endian packets and files byte by byte, for the tests and the
// test servers. Header-only so that the test peers can use it without linking
// anything of the client.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

class ByteBuilder {
public:
    ByteBuilder& U8(uint8_t v) { return Int(v, 1); }
    ByteBuilder& I8(int8_t v) { return Int(uint8_t(v), 1); }
    ByteBuilder& U16(uint16_t v) { return Int(v, 2); }
    ByteBuilder& I16(int16_t v) { return Int(uint16_t(v), 2); }
    ByteBuilder& U32(uint32_t v) { return Int(v, 4); }
    ByteBuilder& I32(int32_t v) { return Int(uint32_t(v), 4); }
    ByteBuilder& U64(uint64_t v) { return Int(v, 8); }
    ByteBuilder& F32(float v) { return Int(std::bit_cast<uint32_t>(v), 4); }
    ByteBuilder& F64(double v) { return Int(std::bit_cast<uint64_t>(v), 8); }

    // Text in a fixed field of `field` bytes: cut when longer, zero-padded.
    ByteBuilder& Text(const std::string& text, size_t field)
    {
        size_t n = text.size() < field ? text.size() : field;
        m_bytes.append(text, 0, n);
        m_bytes.append(field - n, '\0');
        return *this;
    }
    ByteBuilder& Bytes(const void* data, size_t n)
    {
        m_bytes.append(static_cast<const char*>(data), n);
        return *this;
    }
    ByteBuilder& Bytes(const std::string& data) { return Bytes(data.data(), data.size()); }
    ByteBuilder& Zeros(size_t n)
    {
        m_bytes.append(n, '\0');
        return *this;
    }

    // Overwrites bytes already built (a length or a count known only later).
    void PatchU16(size_t at, uint16_t v) { Patch(at, v, 2); }
    void PatchU32(size_t at, uint32_t v) { Patch(at, v, 4); }

    size_t Size() const { return m_bytes.size(); }
    const std::string& Data() const { return m_bytes; }
    std::string Take() { return std::move(m_bytes); }

private:
    ByteBuilder& Int(uint64_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            m_bytes.push_back(char(uint8_t(v >> (8 * i))));
        return *this;
    }
    void Patch(size_t at, uint64_t v, int width)
    {
        for (int i = 0; i < width && at + i < m_bytes.size(); ++i)
            m_bytes[at + i] = char(uint8_t(v >> (8 * i)));
    }

    std::string m_bytes;
};
