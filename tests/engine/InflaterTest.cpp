/*
 * Checks unpacking of zlib streams into a vector under a size limit. The output grows in steps as
 * data comes out, so a false stated size costs no memory, and a stream that is damaged, cut short
 * or longer than the limit is refused with the output left empty.
 */
#include "engine/Inflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

std::string Pack(const std::string& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                       reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size())),
              Z_OK);
    packed.resize(size);
    return packed;
}

} // namespace

TEST(Inflater, GrowsWithTheDataNotWithTheStatedSize)
{
    // A few bytes that claim 64 MiB: what is reserved follows what comes out.
    const std::string small = Pack("tiny");
    std::vector<char> out;
    ASSERT_TRUE(CInflater::Inflate(small.data(), small.size(), 64u << 20, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "tiny");
    EXPECT_LE(out.capacity(), CInflater::kFirstChunk);

    // Many steps of growth, up to exactly the limit.
    std::string big(3 * CInflater::kFirstChunk + 17, 'x');
    // Changing every seventh byte varies the content, so a chunk lost or misplaced at a growth
    // step would show in the comparison.
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = char('a' + i % 26);
    const std::string packed = Pack(big);
    // The limit equals the data's size exactly, which must still pass.
    ASSERT_TRUE(CInflater::Inflate(packed.data(), packed.size(), big.size(), out));
    EXPECT_EQ(std::string(out.begin(), out.end()), big);
}

TEST(Inflater, RefusesDamagedShortAndOverlongStreams)
{
    const std::string raw(100000, 'q');
    const std::string packed = Pack(raw);
    std::vector<char> out;
    EXPECT_FALSE(CInflater::Inflate(packed.data(), packed.size(), raw.size() - 1, out)); // beyond the limit
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(CInflater::Inflate(packed.data(), packed.size() / 2, raw.size(), out)); // cut short
    std::string damaged = packed;
    // Byte 3 lies behind the two-byte zlib header, so the damage hits the compressed data itself.
    damaged[3] = char(damaged[3] ^ 0x5A);
    EXPECT_FALSE(CInflater::Inflate(damaged.data(), damaged.size(), raw.size(), out));
    EXPECT_FALSE(CInflater::Inflate("not zlib", 8, 100, out));
    EXPECT_FALSE(CInflater::Inflate(nullptr, 0, 100, out));
}
