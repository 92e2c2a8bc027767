#pragma once

// Little-endian values at any byte address. The data files and the quote
// protocol lay their records out byte by byte, without padding and without
// regard to alignment; these helpers read and write such fields portably.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T>
inline T ReadLE(const void* at)
{
    static_assert(std::is_trivially_copyable_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
    using Bits = std::conditional_t<sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    const auto* bytes = static_cast<const unsigned char*>(at);
    Bits bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= Bits(bytes[i]) << (8 * i);
    return std::bit_cast<T>(bits);
}

template <typename T>
inline void WriteLE(void* at, T value)
{
    static_assert(std::is_trivially_copyable_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
    using Bits = std::conditional_t<sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    auto bits = std::bit_cast<Bits>(value);
    auto* bytes = static_cast<unsigned char*>(at);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// A field of a packed record: the bytes of a little-endian T, alignment 1, so
// records built from these have no padding and can be checked with sizeof and
// offsetof against their file layout.
template <typename T>
struct LE {
    unsigned char bytes[sizeof(T)];

    T Get() const { return ReadLE<T>(bytes); }
    void Set(T value) { WriteLE<T>(bytes, value); }
    operator T() const { return Get(); }
    LE& operator=(T value)
    {
        Set(value);
        return *this;
    }
};

static_assert(sizeof(LE<uint16_t>) == 2 && alignof(LE<uint32_t>) == 1 && sizeof(LE<double>) == 8);
