#pragma once

// A block of fixed-size records (a market's entries, static records or live
// reports) that starts as zeros. A market keeps its blocks from one
// initialisation to the next and only zeroes them again when they are large
// enough, so that a market initialised anew touches no memory it has not
// touched before. A large block comes straight from the system as zero
// pages, in one of two ways:
// - Written: every record is written at once (entries, static records).
//   The block is made present in huge pages before it is handed out, so
//   that tens of thousands of securities cost a handful of page faults, not
//   thousands (each is slow where the system runs in a virtual machine).
// - Sparse: records are written one by one as they are needed (the live
//   reports, as pushes arrive). Pages are made as they are first written;
//   a market's reports nobody follows take no memory.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace recordblock {
enum class EUse { Written, Sparse };
// At least `bytes` zero bytes; `room` gets the bytes taken. Throws
// std::bad_alloc when there is no memory.
void* TakeZeroed(size_t bytes, EUse use, size_t& room);
// Zeroes the first `bytes` of a room TakeZeroed gave.
void Zero(void* memory, size_t bytes, EUse use, size_t room);
void Give(void* memory, size_t room);
} // namespace recordblock

template <class T, recordblock::EUse Use = recordblock::EUse::Written>
class CRecordBlock {
    // Records are copied as bytes, and zero bytes are a record's first state.
    static_assert(std::is_trivially_copyable_v<T>);

public:
    CRecordBlock() = default;
    ~CRecordBlock() { Free(); }
    CRecordBlock(const CRecordBlock&) = delete;
    CRecordBlock& operator=(const CRecordBlock&) = delete;

    // `count` zero records, in the block's own room when it is large enough.
    void Reset(size_t count)
    {
        if (!Fits(count)) {
            Free();
            m_records = static_cast<T*>(recordblock::TakeZeroed(count * sizeof(T), Use, m_room));
        } else if (m_count) {
            recordblock::Zero(m_records, m_count * sizeof(T), Use, m_room);
        }
        m_count = count;
    }
    // Whether `count` records fit in the block's room.
    bool Fits(size_t count) const { return count * sizeof(T) <= m_room; }
    // Gives the room back.
    void Free()
    {
        recordblock::Give(std::exchange(m_records, nullptr), std::exchange(m_room, 0));
        m_count = 0;
    }

    T* data() { return m_records; }
    const T* data() const { return m_records; }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    T& operator[](size_t i) { return m_records[i]; }
    const T& operator[](size_t i) const { return m_records[i]; }
    T* begin() { return m_records; }
    T* end() { return m_records + m_count; }
    const T* begin() const { return m_records; }
    const T* end() const { return m_records + m_count; }

private:
    T* m_records = nullptr;
    size_t m_count = 0;
    size_t m_room = 0;  // bytes
};
