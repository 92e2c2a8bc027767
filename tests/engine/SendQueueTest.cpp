/*
 * Checks that packets leave the queue as one byte stream, each behind a four-byte length, low byte
 * first. The caller reads from Data, then tells Consume how many bytes it took.
 */
#include "engine/SendQueue.h"

#include <gtest/gtest.h>

#include <string>

TEST(SendQueue, FramesPacketsInOrderAndKeepsWhatWasNotWritten)
{
    CSendQueue queue;
    EXPECT_TRUE(queue.Empty());
    queue.Push("abc", 3);
    queue.Push(nullptr, 0);
    queue.Push("\x00\xFF", 2);
    // Lengths are explicit because zero bytes would end the literals early. The empty packet still
    // yields its four-byte length, so the total is 7 + 4 + 6 = 17.
    const std::string expected = std::string("\x03\0\0\0abc", 7) + std::string(4, '\0')
        + std::string("\x02\0\0\0\x00\xFF", 6);
    ASSERT_EQ(std::string(queue.Data(), queue.Size()), expected);

    // A socket that accepts a few bytes at a time still sees the same stream.
    std::string written;
    while (!queue.Empty()) {
        size_t n = std::min<size_t>(5, queue.Size());
        written.append(queue.Data(), n);
        queue.Consume(n);
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(SendQueue, InterleavedPushAndPartialWritesAcrossCompaction)
{
    CSendQueue queue;
    std::string expected, written;
    const std::string body(1000, 'q');
    for (int i = 0; i < 500; ++i) {
        queue.Push(body.data(), uint32_t(body.size()));
        // 1000 is 0x3E8, hence E8 03. Each round adds 1004 bytes and takes 700, so 152,000 remain
        // after 500 rounds.
        expected += std::string("\xE8\x03\0\0", 4) + body;
        size_t n = std::min<size_t>(700, queue.Size());
        written.append(queue.Data(), n);
        queue.Consume(n);
    }
    written.append(queue.Data(), queue.Size());
    queue.Consume(queue.Size());
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(queue.Empty());
}
