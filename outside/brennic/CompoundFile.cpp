/*
 * Lays out a compound file in memory around a single stream. Build first settles how many sectors
 * each part needs, since the allocation table must also cover its own sectors; it then fixes the
 * order of the parts, fills the table and writes each part at its place. The header, directory and
 * tables refer to each other by sector id, so the counts must be final before anything is written.
 */
#include "outside/brennic/CompoundFile.h"

#include "engine/LittleEndian.h"

#include <vector>

namespace {

constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
// Sector ids held by the header itself, and by one DIFAT sector (its last
// slot chains to the next DIFAT sector).
constexpr uint32_t kHeaderDifat = 109;
constexpr uint32_t kIdsPerSector = CCompoundFile::kSectorSize / 4;
constexpr uint32_t kIdsPerDifat = kIdsPerSector - 1;
constexpr uint32_t kDirEntrySize = 128;

// The sum is taken in 64 bits, so adding b - 1 cannot wrap a 32-bit count; a of 0 gives 0.
uint32_t CeilDiv(uint64_t a, uint64_t b) { return uint32_t((a + b - 1) / b); }

void Put16(std::string& out, size_t at, uint16_t v) { WriteLE<uint16_t>(out.data() + at, v); }
void Put32(std::string& out, size_t at, uint32_t v) { WriteLE<uint32_t>(out.data() + at, v); }

// One directory entry at `at` of `dir`.
void DirEntry(std::string& dir, size_t at, const std::u16string& name, uint8_t type, uint32_t child,
              uint32_t start, uint32_t size)
{
    for (size_t i = 0; i < name.size() && i < 31; ++i)
        Put16(dir, at + 2 * i, uint16_t(name[i]));
    // The length is in bytes and counts the closing zero: "Workbook" gives 2 * (8 + 1) = 18. An
    // unused entry has 0.
    Put16(dir, at + 64, type ? uint16_t(2 * (std::min<size_t>(name.size(), 31) + 1)) : 0);
    dir[at + 66] = char(type);
    dir[at + 67] = 1; // black: a one-node tree is trivially balanced
    Put32(dir, at + 68, kNoStream);
    Put32(dir, at + 72, kNoStream);
    Put32(dir, at + 76, child);
    Put32(dir, at + 116, start);
    Put32(dir, at + 120, size);
}

} // namespace

std::string CCompoundFile::Build(const std::u16string& streamName, const std::string& stream)
{
    // An empty stream also counts as mini but takes no data or mini FAT sector, leaving the
    // header, directory and one FAT sector.
    const bool mini = stream.size() < kMiniStreamCutoff;
    const uint32_t miniSectors = mini ? CeilDiv(stream.size(), kMiniSectorSize) : 0;
    // Four bytes per mini sector: 4095 bytes make 64 mini sectors, so 256 bytes of table in one
    // sector.
    const uint32_t miniFatSectors = mini ? CeilDiv(uint64_t(miniSectors) * 4, kSectorSize) : 0;
    // The data sectors: the stream itself, or the mini stream that holds it.
    const uint32_t dataSectors = mini ? CeilDiv(uint64_t(miniSectors) * kMiniSectorSize, kSectorSize)
                                      : CeilDiv(stream.size(), kSectorSize);
    const uint32_t dirSectors = 1;
    const uint32_t fixed = dataSectors + miniFatSectors + dirSectors;

    // The allocation table covers itself and the DIFAT sectors too.
    uint32_t fatSectors = 1, difatSectors = 0;
    // Each added table sector may itself call for another, so this repeats until the counts hold.
    // With fixed = 13844 the first pass asks for 109 FAT sectors; the total of 13953 then needs
    // 110 and a DIFAT sector, and 13955 still fits those. The counts never shrink, so the loop
    // cannot swing back and forth.
    for (;;) {
        const uint32_t total = fixed + fatSectors + difatSectors;
        const uint32_t needFat = CeilDiv(total, kIdsPerSector);
        const uint32_t needDifat = needFat > kHeaderDifat ? CeilDiv(needFat - kHeaderDifat, kIdsPerDifat) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = std::max(fatSectors, needFat);
        difatSectors = std::max(difatSectors, needDifat);
    }

    // Layout: data, mini FAT, directory, FAT, DIFAT.
    const uint32_t firstMiniFat = dataSectors;
    const uint32_t firstDir = firstMiniFat + miniFatSectors;
    const uint32_t firstFat = firstDir + dirSectors;
    const uint32_t firstDifat = firstFat + fatSectors;
    const uint32_t totalSectors = firstDifat + difatSectors;

    // The table is whole sectors, so slots past the last used sector stay marked free.
    std::vector<uint32_t> fat(size_t(fatSectors) * kIdsPerSector, kFreeSect);
    // Each slot holds the id of the next sector in its run; a count of 0 writes nothing.
    auto chain = [&fat](uint32_t first, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            fat[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
    };
    chain(0, dataSectors);
    chain(firstMiniFat, miniFatSectors);
    chain(firstDir, dirSectors);
    for (uint32_t i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSect;
    for (uint32_t i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifSect;

    std::string out(size_t(kSectorSize) * (1 + totalSectors), '\0');
    // Header.
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(kSignature, kSignature + 8, out.begin());
    Put16(out, 24, 0x003E); // minor version
    Put16(out, 26, 0x0003); // major version 3
    Put16(out, 28, 0xFFFE); // little-endian
    Put16(out, 30, 9);      // 512-byte sectors
    Put16(out, 32, 6);      // 64-byte mini sectors
    Put32(out, 44, fatSectors);
    Put32(out, 48, firstDir);
    Put32(out, 56, kMiniStreamCutoff);
    Put32(out, 60, miniFatSectors ? firstMiniFat : kEndOfChain);
    Put32(out, 64, miniFatSectors);
    Put32(out, 68, difatSectors ? firstDifat : kEndOfChain);
    Put32(out, 72, difatSectors);
    // The 109 slots from offset 76 end exactly at byte 512, filling the header.
    for (uint32_t i = 0; i < kHeaderDifat; ++i)
        Put32(out, 76 + 4 * i, i < fatSectors ? firstFat + i : kFreeSect);

    // Sector ids do not count the header, so id 0 starts at byte 512.
    auto sectorAt = [](uint32_t id) { return size_t(kSectorSize) * (id + 1); };

    // Data.
    std::copy(stream.begin(), stream.end(), out.begin() + sectorAt(0));

    // Mini FAT: the stream's mini sectors in one chain.
    for (uint32_t i = 0; i < miniFatSectors * kIdsPerSector; ++i)
        Put32(out, sectorAt(firstMiniFat) + 4 * i, i < miniSectors ? (i + 1 < miniSectors ? i + 1 : kEndOfChain) : kFreeSect);

    // Directory: the root storage, the stream, two unused entries.
    std::string dir(kSectorSize, '\0');
    // The root entry's start and size describe the mini stream: a 100-byte stream gives 2 mini
    // sectors, so 128 bytes. Child 1 is the stream's entry below.
    DirEntry(dir, 0, u"Root Entry", 5, 1, mini && miniSectors ? 0 : kEndOfChain, miniSectors * kMiniSectorSize);
    // Start 0 means mini sector 0 for a short stream and file sector 0 otherwise; the size tells a
    // reader which.
    DirEntry(dir, kDirEntrySize, streamName, 2, kNoStream,
             stream.empty() ? kEndOfChain : 0, uint32_t(stream.size()));
    for (uint32_t e = 2; e < kSectorSize / kDirEntrySize; ++e)
        DirEntry(dir, e * kDirEntrySize, u"", 0, kNoStream, 0, 0);
    std::copy(dir.begin(), dir.end(), out.begin() + sectorAt(firstDir));

    // FAT.
    for (size_t i = 0; i < fat.size(); ++i)
        Put32(out, sectorAt(firstFat) + 4 * i, fat[i]);

    // DIFAT sectors: the FAT sector ids beyond the header's 109.
    uint32_t next = kHeaderDifat;
    // `next` runs on across the DIFAT sectors, so each takes up the list where the previous one
    // stopped.
    for (uint32_t d = 0; d < difatSectors; ++d) {
        const size_t at = sectorAt(firstDifat + d);
        for (uint32_t i = 0; i < kIdsPerDifat; ++i, ++next)
            Put32(out, at + 4 * i, next < fatSectors ? firstFat + next : kFreeSect);
        Put32(out, at + 4 * kIdsPerDifat, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }
    return out;
}
