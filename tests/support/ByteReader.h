#pragma once

// The reading side of ByteBuilder: header-only, shared by the tests and the
// test servers.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

// Reads little-endian values out of a packet or file; reads past the end give
// 0 and mark the reader as failed instead of touching memory.
class ByteReader {
public:
    ByteReader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) { }
    explicit ByteReader(const std::string& data) : ByteReader(data.data(), data.size()) { }

    uint8_t U8(size_t at) const { return uint8_t(Int(at, 1)); }
    int8_t I8(size_t at) const { return int8_t(Int(at, 1)); }
    uint16_t U16(size_t at) const { return uint16_t(Int(at, 2)); }
    int16_t I16(size_t at) const { return int16_t(Int(at, 2)); }
    uint32_t U32(size_t at) const { return uint32_t(Int(at, 4)); }
    int32_t I32(size_t at) const { return int32_t(Int(at, 4)); }
    float F32(size_t at) const { return std::bit_cast<float>(U32(at)); }
    // A zero-padded text field of `field` bytes.
    std::string Text(size_t at, size_t field) const
    {
        if (!Has(at, field))
            return {};
        const char* p = reinterpret_cast<const char*>(m_data + at);
        return std::string(p, strnlen(p, field));
    }

    size_t Size() const { return m_size; }
    bool Failed() const { return m_failed; }
    bool Has(size_t at, size_t n) const
    {
        if (at <= m_size && n <= m_size - at)
            return true;
        m_failed = true;
        return false;
    }

private:
    uint64_t Int(size_t at, int width) const
    {
        if (!Has(at, size_t(width)))
            return 0;
        uint64_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= uint64_t(m_data[at + i]) << (8 * i);
        return v;
    }

    const uint8_t* m_data;
    size_t m_size;
    mutable bool m_failed = false;
};
