#include "engine/RecordBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The system's huge page; blocks of at least one are mapped in them.
constexpr size_t kHugePage = size_t(2) << 20;
// Asks the system to make a range present, written (Linux 5.14 on).
constexpr int kPopulateWrite = 23;

size_t RoundUp(size_t bytes, size_t to)
{
    return (bytes + to - 1) / to * to;
}

} // namespace

namespace recordblock {

void* TakeZeroed(size_t bytes, EUse use, size_t& room)
{
    if (bytes < kHugePage) {
        room = bytes;
        if (void* memory = std::calloc(1, bytes ? bytes : 1))
            return memory;
        throw std::bad_alloc();
    }
    // Whole huge pages on a huge-page boundary: mapped with a page to spare,
    // and the spare cut off on both sides.
    room = RoundUp(bytes, kHugePage);
    const size_t mapped = room + kHugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start)
        munmap(raw, aligned - start);
    const uintptr_t end = start + mapped;
    if (end > aligned + room)
        munmap(reinterpret_cast<void*>(aligned + room), end - (aligned + room));
    auto* memory = reinterpret_cast<void*>(aligned);
    // Where huge pages or the early fault-in are not to be had, the block
    // still works: its pages come as they are first written.
    if (use == EUse::Written) {
        madvise(memory, room, MADV_HUGEPAGE);
        madvise(memory, room, kPopulateWrite);
    }
    return memory;
}

void Zero(void* memory, size_t bytes, EUse use, size_t room)
{
    // A sparse block's pages go back to the system and come again, zero,
    // where they are next written.
    if (use == EUse::Sparse && room >= kHugePage
        && madvise(memory, RoundUp(bytes, size_t(sysconf(_SC_PAGESIZE))), MADV_DONTNEED) == 0)
        return;
    std::memset(memory, 0, bytes);
}

void Give(void* memory, size_t room)
{
    if (!memory)
        return;
    if (room < kHugePage)
        std::free(memory);
    else
        munmap(memory, room);
}

} // namespace recordblock
