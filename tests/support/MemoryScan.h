#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Looks for bytes in the writable memory of this process, as a core dump
// of it would hold them: the heap, the stacks and every anonymous mapping
// (a sanitizer's freed-memory quarantine among them). The sanitizer's own
// shadow, reserved in mappings of a gigabyte and more, is left out. Reads
// go through /proc/self/mem, so memory the sanitizer has poisoned is read
// too without a report.
class MemoryScan {
public:
    struct THit {
        uintptr_t address = 0;
        std::string mapping; // the line of /proc/self/maps it lies in
        std::string around;  // the printable bytes about it, '.' for the rest
    };

    // Memory the scan leaves out: a range of the caller's own (where it
    // keeps what it looks for).
    void Skip(const void* start, size_t length);
    // Every place the needle is found.
    std::vector<THit> Find(std::string_view needle) const;

private:
    std::vector<std::pair<uintptr_t, uintptr_t>> m_skipped;
};

// A page of its own, mapped apart from the heap, for what a test looks for:
// its contents are left out of the scan and wiped when it goes.
class SecretPage {
public:
    static constexpr size_t kBytes = 4096;
    SecretPage();
    ~SecretPage();
    SecretPage(const SecretPage&) = delete;
    SecretPage& operator=(const SecretPage&) = delete;

    // Copies the text into the page (after what is there) and gives its place.
    std::string_view Keep(std::string_view text);
    void SkipIn(MemoryScan& scan) const { scan.Skip(m_bytes, kBytes); }

private:
    char* m_bytes = nullptr;
    size_t m_used = 0;
};
