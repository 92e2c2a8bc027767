/*
 * Searches the process's own writable memory for a byte string and keeps texts in a page apart
 * from the heap. Find takes the ranges from /proc/self/maps, reads them in chunks through
 * /proc/self/mem, drops hits starting in a skipped range and returns the rest sorted by address.
 * SecretPage hands out views into one anonymous mapping, which stay valid only while the object
 * lives.
 */
#include "tests/support/MemoryScan.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Mappings this large are a sanitizer's reserved shadow, not data.
constexpr uintptr_t kLargestScanned = uintptr_t(1) << 30;
constexpr size_t kChunk = size_t(1) << 20;
// Bytes shown on either side of a hit.
constexpr uintptr_t kContext = 64;

// Covers start up to but not including end; the line from maps is kept to describe hits.
struct TMapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    std::string line;
};

// The writable mappings of no file: heap, stacks, anonymous memory.
std::vector<TMapping> Writable()
{
    std::vector<TMapping> mappings;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::string range, perms, offset, device, path;
        unsigned long inode = 0;
        in >> range >> perms >> offset >> device >> inode;
        // The rest of the line is the name, which may hold spaces; it is empty for an unnamed
        // mapping.
        std::getline(in, path);
        path.erase(0, path.find_first_not_of(' '));
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w' || inode != 0)
            continue;
        // Keeps unnamed mappings, the heap and names beginning with [stack or [anon; other special
        // mappings are dropped.
        if (!path.empty() && path != "[heap]" && path.rfind("[stack", 0) != 0 && path.rfind("[anon", 0) != 0)
            continue;
        TMapping m;
        m.start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        m.end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        m.line = line;
        if (m.end - m.start <= kLargestScanned)
            mappings.push_back(m);
    }
    return mappings;
}

// Some bytes on either side of a hit, to tell what held it.
std::string Around(int mem, uintptr_t address, const TMapping& m)
{
    // Clamped to the mapping, and the inner min stops the subtraction going below zero. With a
    // start of 0x1000 and a hit at 0x1010, 0xfd0 becomes 0x1000 and the end is 0x1050, giving 80
    // bytes.
    const uintptr_t from = std::max(m.start, address - std::min<uintptr_t>(address, kContext));
    const uintptr_t to = std::min(m.end, address + kContext);
    std::string bytes(size_t(to - from), '\0');
    const ssize_t got = ::pread(mem, bytes.data(), bytes.size(), off_t(from));
    bytes.resize(got > 0 ? size_t(got) : 0);
    // Bytes from 0x80 up are negative where char is signed and above 0x7E where it is not, so both
    // tests together catch them.
    for (char& c : bytes)
        if (c < 0x20 || c > 0x7E)
            c = '.';
    return bytes;
}

} // namespace

// Affects later Find calls only. A hit is judged by its first byte, so one that begins before the
// range and runs into it still counts.
void MemoryScan::Skip(const void* start, size_t length)
{
    const uintptr_t from = reinterpret_cast<uintptr_t>(start);
    m_skipped.emplace_back(from, from + length);
}

std::vector<MemoryScan::THit> MemoryScan::Find(std::string_view needle) const
{
    std::vector<THit> hits;
    // An empty needle would match at every address.
    if (needle.empty())
        return hits;
    // The read buffer lies in a mapping of its own, left out as well.
    void* buffer = ::mmap(nullptr, kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (buffer == MAP_FAILED)
        return hits;
    std::vector<std::pair<uintptr_t, uintptr_t>> skipped = m_skipped;
    skipped.emplace_back(reinterpret_cast<uintptr_t>(buffer), reinterpret_cast<uintptr_t>(buffer) + kChunk);
    // If this fails, mem is negative, the inner loop never runs and the result is empty.
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    char* bytes = static_cast<char*>(buffer);
    for (const TMapping& m : Writable()) {
        // Chunks overlap by the needle's length less one, so nothing is cut.
        for (uintptr_t at = m.start; at < m.end && mem >= 0;) {
            const size_t want = size_t(std::min<uintptr_t>(kChunk, m.end - at));
            // Reading through the file makes an unreadable page an error return, where a direct
            // access would crash; the rest of that mapping is then passed over.
            const ssize_t got = ::pread(mem, bytes, want, off_t(at));
            if (got <= 0)
                break;
            // Moves on by one byte after a match, so overlapping ones are found: "aa" in "aaa"
            // hits at offsets 0 and 1.
            for (const char* p = bytes; (p = static_cast<const char*>(
                                             ::memmem(p, size_t(bytes + got - p), needle.data(), needle.size())));
                 ++p) {
                const uintptr_t address = at + uintptr_t(p - bytes);
                const bool mine = std::any_of(skipped.begin(), skipped.end(), [&](const auto& range) {
                    return address >= range.first && address < range.second;
                });
                if (!mine)
                    hits.push_back({address, m.line, Around(mem, address, m)});
            }
            if (at + uintptr_t(got) >= m.end || size_t(got) <= needle.size())
                break;
            // For a 5-byte needle a full chunk of 1048576 advances by 1048572, so the next read
            // begins with the last 4 bytes of this one.
            at += uintptr_t(got) - (needle.size() - 1);
        }
    }
    if (mem >= 0)
        ::close(mem);
    std::memset(buffer, 0, kChunk);
    ::munmap(buffer, kChunk);
    // A hit in an overlap is found twice.
    std::sort(hits.begin(), hits.end(), [](const THit& a, const THit& b) { return a.address < b.address; });
    // unique compares neighbours only, so it relies on the sort above.
    hits.erase(std::unique(hits.begin(), hits.end(), [](const THit& a, const THit& b) { return a.address == b.address; }),
               hits.end());
    return hits;
}

SecretPage::SecretPage()
{
    // On failure m_bytes stays null and Keep returns empty views.
    void* page = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    m_bytes = page == MAP_FAILED ? nullptr : static_cast<char*>(page);
}

SecretPage::~SecretPage()
{
    if (!m_bytes)
        return;
    // Wiped while still mapped, as the bytes cannot be reached after munmap.
    std::memset(m_bytes, 0, kBytes);
    ::munmap(m_bytes, kBytes);
}

// Texts are packed end to end with no terminator, so a view's data() is not a C string. A text
// that does not fit yields an empty view and leaves the page as it was.
std::string_view SecretPage::Keep(std::string_view text)
{
    if (!m_bytes || m_used + text.size() > kBytes)
        return {};
    char* at = m_bytes + m_used;
    std::memcpy(at, text.data(), text.size());
    m_used += text.size();
    return {at, text.size()};
}
