/*
 * Checks the core::file functions on real files in temporary folders: GBK paths, lookup without
 * regard to case, replacing writes, rights, file times, CRLF streams and wildcard listing. Cases
 * write through these functions and mostly read back through Read and Names. The file also defines
 * fsync itself, so calls to it land here and are recorded while g_syncs points to a vector. Some
 * cases change the umask, the file size limit or a signal action, which belong to the whole
 * process, so cases must not run at the same time in one process.
 */
#include "platform/core/File.h"

#include "platform/core/Gbk.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace core;

namespace {

// What one fsync of this process was handed, while a test records them.
struct SyncRecord {
    std::string target; // the path behind the descriptor
    bool folder = false;
    // Holds the first 256 bytes at most, which is enough for the short texts used here.
    std::string contents; // of a file, at the time of the call
};
// Null means that fsync only passes its calls on.
std::vector<SyncRecord>* g_syncs = nullptr;

} // namespace

// Stands in for the C library's fsync in this test program: notes each call
// while a test records, then passes it on.
extern "C" int fsync(int fd)
{
    if (g_syncs) {
        SyncRecord record;
        char target[4096];
        // The link gives the name at the time of the call, so a file synced before its rename
        // shows its temporary name. readlink adds no terminator, so the length must come from n.
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
        record.target.assign(target, n > 0 ? size_t(n) : 0);
        struct stat st;
        record.folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        if (!record.folder) {
            char buffer[256];
            // pread leaves the file offset alone, so the writer is not disturbed. It needs a
            // descriptor open for reading; on a write-only one it fails and the contents stay
            // empty.
            const ssize_t got = pread(fd, buffer, sizeof buffer, 0);
            record.contents.assign(buffer, got > 0 ? size_t(got) : 0);
        }
        g_syncs->push_back(record);
    }
    using Fsync = int (*)(int);
    // RTLD_NEXT looks past this definition to the next one; a plain call to fsync here would
    // recurse without end.
    static const Fsync next = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    return next ? next(fd) : 0;
}

namespace {

// "誠" is D5 5C: its trail byte reads as '\\'.
const std::string kBackslashTrail = "誠";

// Uses EXPECT because ASSERT would need a function that returns void.
std::string Read(const std::string& path)
{
    std::string data;
    EXPECT_TRUE(file::ReadFile(path, data)) << path;
    return data;
}

// Keeps the order of the listing, so comparing the names also checks how ListFolder sorts.
std::vector<std::string> Names(const std::vector<file::FindEntry>& entries)
{
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    return names;
}

} // namespace

TEST(File, BothSeparatorsAndTrailBytes)
{
    struct Case {
        std::string path;
        std::string native;
    };
    // In the third path 5C occurs twice: the first belongs to the character D5 5C and is converted
    // with it to UTF-8, and only the second is a separator and becomes '/'.
    const Case cases[] = {
        {"a\\b/c", "a/b/c"},
        {"\\tmp\\x\\", "/tmp/x/"},
        {kBackslashTrail + "\\x", gbk::ToUtf8(kBackslashTrail) + "/x"},
        {"data\\" + kBackslashTrail, "data/" + gbk::ToUtf8(kBackslashTrail)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file::NativePath(c.path), c.native) << c.path;

    TempFolder tmp;
    const std::string folder = tmp.Path() + "\\" + kBackslashTrail;
    ASSERT_TRUE(file::CreateFolderChain(folder + "\\sub\\"));
    ASSERT_TRUE(file::WriteFile(folder + "\\sub\\f.txt", "x"));
    EXPECT_EQ(Read(tmp.Path() + "/" + kBackslashTrail + "/sub/f.txt"), "x");
    // The folder is stored under its UTF-8 name but must be listed in GBK again.
    EXPECT_EQ(Names(file::ListFolder(tmp.Path())), std::vector<std::string>{kBackslashTrail});
}

TEST(File, OpensCaseInsensitivelyAndCreatesWithTheSpellingGiven)
{
    TempFolder tmp;
    ASSERT_TRUE(file::CreateFolderChain(tmp.Path() + "/config"));
    ASSERT_TRUE(file::WriteFile(tmp.Path() + "/config/Server.xml", "servers"));

    // Folder and file are both spelt differently, so each part of the path has to be matched
    // without regard to case.
    EXPECT_EQ(Read(tmp.Path() + "\\CONFIG\\server.XML"), "servers");
    FILE* f = file::Open(tmp.Path() + "\\Config\\SERVER.xml", "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);

    // Writing through another spelling changes the one file that is there.
    ASSERT_TRUE(file::WriteFile(tmp.Path() + "/config/server.xml", "new"));
    EXPECT_EQ(Names(file::ListFolder(tmp.Path() + "/config")), std::vector<std::string>{"Server.xml"});
    EXPECT_EQ(Read(tmp.Path() + "/config/Server.xml"), "new");

    // A missing file is created as spelt, inside the folder as it exists.
    ASSERT_TRUE(file::WriteFile(tmp.Path() + "/CONFIG/New.Xml", "n"));
    EXPECT_EQ(Names(file::ListFolder(tmp.Path() + "/config")), (std::vector<std::string>{"New.Xml", "Server.xml"}));

    // An exact match wins over a case-insensitive one (two spellings made
    // behind the layer's back).
    for (const char* name : {"a.BAK", "A.bak"}) {
        FILE* raw = fopen((tmp.Path() + "/config/" + name).c_str(), "w");
        ASSERT_NE(raw, nullptr);
        // Each file holds its own name, so the reads below show which of the two was opened.
        fputs(name, raw);
        fclose(raw);
    }
    EXPECT_EQ(Read(tmp.Path() + "/config/A.bak"), "A.bak");
    EXPECT_EQ(Read(tmp.Path() + "/config/a.BAK"), "a.BAK");

    // Filled beforehand to show that a failed read empties the output and leaves no old data in
    // it.
    std::string data = "stale";
    EXPECT_FALSE(file::ReadFile(tmp.Path() + "/config/missing.xml", data));
    EXPECT_EQ(data, "");

    // A folder is no file, whatever the mode.
    errno = 0;
    EXPECT_FALSE(file::ReadFile(tmp.Path() + "/config", data));
    EXPECT_EQ(errno, EISDIR);
    // On Linux a plain fopen of a folder with "r" succeeds and only reading fails, so the refusal
    // must come from file::Open itself.
    for (const char* mode : {"r", "rb", "r+"}) {
        errno = 0;
        EXPECT_EQ(file::Open(tmp.Path() + "/config", mode), nullptr) << mode;
        EXPECT_EQ(errno, EISDIR) << mode;
    }
}

TEST(File, AtomicReplaceKeepsTheOriginalWhenTheWriteFails)
{
    TempFolder tmp;
    const std::string path = tmp.File("Market.Dat");
    ASSERT_TRUE(file::WriteFileAtomic(path, "old contents"));
    ASSERT_TRUE(file::WriteFileAtomic(path, "new contents"));
    EXPECT_EQ(Read(path), "new contents");

    // Make the write itself fail: a file size limit below the new contents.
    struct sigaction ignore = {}, saved = {};
    // Going over the limit raises SIGXFSZ, which would end the process by default; with the signal
    // ignored, the write fails with an error.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &saved);
    rlimit limit, old;
    getrlimit(RLIMIT_FSIZE, &old);
    limit = old;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. The 1000 bytes below cannot fit in 16.
    limit.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limit);
    const BOOL ok = file::WriteFileAtomic(path, std::string(1000, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &saved, nullptr);

    // Checked only after the limit is restored, so that test output sent to a file is not cut off
    // by it.
    EXPECT_FALSE(ok);
    EXPECT_EQ(Read(path), "new contents");
    EXPECT_EQ(Names(file::ListFolder(tmp.Path())), std::vector<std::string>{"Market.Dat"}); // no temporary left

    // A read-only file is refused and kept; a missing folder fails cleanly.
    ASSERT_TRUE(file::SetReadOnly(path, TRUE));
    // A rename over a file asks for rights on the folder, not on the file, so a read-only target
    // is refused only if the code checks for it.
    EXPECT_FALSE(file::WriteFileAtomic(path, "other"));
    EXPECT_EQ(Read(path), "new contents");
    EXPECT_FALSE(file::WriteFileAtomic(tmp.File("nowhere/x.dat"), "x"));
}

TEST(File, AtomicReplaceSyncsTheDataBeforeTheRenameAndTheFolderAfter)
{
    TempFolder tmp;
    const std::string path = tmp.File("Server.xml");
    // Written before recording starts, so the two syncs counted below belong to the replacement
    // alone.
    ASSERT_TRUE(file::WriteFileAtomic(path, "old"));
    std::vector<SyncRecord> syncs;
    g_syncs = &syncs;
    ASSERT_TRUE(file::WriteFileAtomic(path, "new contents"));
    g_syncs = nullptr;
    ASSERT_EQ(syncs.size(), 2u);
    // First the new data, under its temporary name, before the rename.
    EXPECT_FALSE(syncs[0].folder);
    EXPECT_EQ(syncs[0].contents, "new contents");
    EXPECT_NE(syncs[0].target, path);
    // The temporary file must lie in the same folder, as a rename cannot cross file systems.
    EXPECT_EQ(syncs[0].target.rfind(tmp.Path() + "/", 0), 0u) << syncs[0].target;
    // Then the folder, so the rename itself is kept.
    EXPECT_TRUE(syncs[1].folder);
    // The link under /proc shows the resolved path, so the expected folder is resolved as well.
    EXPECT_EQ(syncs[1].target, std::filesystem::canonical(tmp.Path()).string());
    EXPECT_EQ(Read(path), "new contents");
}

TEST(File, CacheReplaceWritesThePiecesAndSyncsNothing)
{
    TempFolder tmp;
    const std::string path = tmp.File("Stock.Dat");
    // Longer than the 13 bytes that follow, so any remainder of the old file would show up in the
    // comparison.
    ASSERT_TRUE(file::WriteFileAtomic(path, "an older and longer file"));
    // A mode that 0666 under the usual umask 022 does not give, so finding it afterwards proves
    // that it was carried over.
    ASSERT_EQ(::chmod(file::NativePath(path).c_str(), 0640), 0);
    std::vector<SyncRecord> syncs;
    g_syncs = &syncs;
    // A piece with a null pointer stands for that many zero bytes: 4 + 3 + 4 + 2 makes the 13
    // bytes compared below. The length 4 leaves out the literal's terminator.
    const char header[] = "HEAD";
    // A header, a run of zeros, data, and zeros at the very end.
    ASSERT_TRUE(file::WriteFileAtomic(path,
                                      {file::FilePiece{header, 4}, file::FilePiece{nullptr, 3},
                                       file::FilePiece{"data", 4}, file::FilePiece{nullptr, 2}},
                                      file::WriteSync::Cache));
    g_syncs = nullptr;
    EXPECT_TRUE(syncs.empty());
    // The length is given because a string built from the literal alone would end at the first
    // zero.
    EXPECT_EQ(Read(path), std::string("HEAD\0\0\0data\0\0", 13));
    struct stat st;
    ASSERT_EQ(::stat(file::NativePath(path).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(file::ListFolder(tmp.Path())), std::vector<std::string>{"Stock.Dat"});

    // Nothing but zeros, and nothing at all.
    ASSERT_TRUE(file::WriteFileAtomic(path, {file::FilePiece{nullptr, 5000}}, file::WriteSync::Cache));
    EXPECT_EQ(Read(path), std::string(5000, '\0'));
    // An empty list of pieces still replaces the file, leaving it with no bytes.
    ASSERT_TRUE(file::WriteFileAtomic(path, {}, file::WriteSync::Cache));
    EXPECT_EQ(Read(path), "");

    // A read-only file is refused and kept, as a durable write refuses it.
    ASSERT_TRUE(file::SetReadOnly(path, TRUE));
    EXPECT_FALSE(file::WriteFileAtomic(path, "other", file::WriteSync::Cache));
    EXPECT_TRUE(file::Exists(path));
}

TEST(File, NewFilesTakeTheUsersUmaskAndReplacedOnesKeepTheirRights)
{
    // One way of making a file. Each is run twice on the same path, first to create the file and
    // then to write over it.
    struct Writer {
        const char* what;
        std::function<bool(const std::string&)> write;
    };
    const Writer writers[] = {
        {"replacing write", [](const std::string& p) { return file::WriteFileAtomic(p, "x") == TRUE; }},
        {"cache write",
         [](const std::string& p) { return file::WriteFileAtomic(p, "x", file::WriteSync::Cache) == TRUE; }},
        {"whole file", [](const std::string& p) { return file::WriteFile(p, "x") == TRUE; }},
        {"append", [](const std::string& p) { return file::AppendFile(p, "x") == TRUE; }},
        {"stream", [](const std::string& p) {
             FILE* f = file::Open(p, "w");
             return f && std::fclose(f) == 0;
         }},
    };
    for (const mode_t mask : {mode_t(077), mode_t(022)}) {
        // umask returns the previous mask, which is put back after the writers have run.
        const mode_t saved = ::umask(mask);
        for (const Writer& writer : writers) {
            SCOPED_TRACE(std::string(writer.what) + (mask == 077 ? ", umask 077" : ", umask 022"));
            // A fresh folder for each writer, so that its first write really creates the file.
            TempFolder tmp;
            const std::string path = tmp.File("made.xls");
            ASSERT_TRUE(writer.write(path));
            struct stat st;
            ASSERT_EQ(::stat(file::NativePath(path).c_str(), &st), 0);
            // Mask 077 leaves 0600 of 0666, and mask 022 leaves 0644.
            EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
            // A file that is there keeps its own rights, whatever the umask.
            ASSERT_EQ(::chmod(file::NativePath(path).c_str(), 0604), 0);
            ASSERT_TRUE(writer.write(path));
            ASSERT_EQ(::stat(file::NativePath(path).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0604u);
        }
        ::umask(saved);
    }
}

TEST(File, ReadOnlyAttributeGuardsWritesAndDeletes)
{
    TempFolder tmp;
    const std::string path = tmp.File("Report.dat");
    ASSERT_TRUE(file::WriteFile(path, "r"));
    EXPECT_FALSE(file::IsReadOnly(path));
    ASSERT_TRUE(file::SetReadOnly(path, TRUE));
    EXPECT_TRUE(file::IsReadOnly(path));

    EXPECT_FALSE(file::WriteFile(path, "w"));
    EXPECT_FALSE(file::AppendFile(path, "w"));
    EXPECT_EQ(file::Open(path, "w"), nullptr);
    // Linux lets the folder's rights decide on deleting, so the read-only state has to be checked
    // by the function itself.
    EXPECT_FALSE(file::DeleteFile(path));
    EXPECT_EQ(Read(path), "r");

    ASSERT_TRUE(file::SetReadOnly(path, FALSE));
    EXPECT_TRUE(file::DeleteFile(path));
    EXPECT_FALSE(file::Exists(path));
    // Deleting a file that is already gone counts as a failure.
    EXPECT_FALSE(file::DeleteFile(path));
}

TEST(File, LastWriteTimeMapsToTheWindowsEpoch)
{
    const UINT64 unixEpoch = 116444736000000000ULL; // 1970-01-01 in 100 ns units since 1601
    EXPECT_EQ(file::ToFileTime(timespec{0, 0}), unixEpoch);
    // One second is 10,000,000 units and 500 ns are 5 more.
    EXPECT_EQ(file::ToFileTime(timespec{1, 500}), unixEpoch + 10000000ULL + 5);
    const timespec back = file::FromFileTime(unixEpoch + 10000000ULL + 5);
    EXPECT_EQ(back.tv_sec, 1);
    EXPECT_EQ(back.tv_nsec, 500);

    TempFolder tmp;
    const std::string path = tmp.File("Min1.dat");
    ASSERT_TRUE(file::WriteFile(path, "m"));
    // 1,700,000,000 seconds after 1970 plus 0.1234567 s; the fraction shows that the time is not
    // rounded to whole seconds.
    const FILETIME set = file::Split(unixEpoch + 17000000000000000ULL + 1234567);
    ASSERT_TRUE(file::SetLastWriteTime(path, set));
    FILETIME got;
    ASSERT_TRUE(file::GetLastWriteTime(path, got));
    // FILETIME holds two 32-bit halves, which Join puts back into one number for comparing.
    EXPECT_EQ(file::Join(got), file::Join(set));
    EXPECT_FALSE(file::GetLastWriteTime(tmp.File("missing"), got));
}

TEST(File, TextModeWritesAndReadsCrlf)
{
    TempFolder tmp;
    const std::string path = tmp.File("log.txt");
    FILE* f = file::Open(path, "w");
    ASSERT_NE(f, nullptr);
    fputs("a\nb\r\n", f);
    fclose(f);
    EXPECT_EQ(Read(path), "a\r\nb\r\r\n"); // every "\n" gains a '\r', as text mode did

    // Appending must translate too: "c\n" is stored as "c\r\n".
    f = file::Open(path, "at");
    ASSERT_NE(f, nullptr);
    fprintf(f, "%s\n", "c");
    fclose(f);

    f = file::Open(path, "r");
    ASSERT_NE(f, nullptr);
    char line[64];
    std::string text;
    while (fgets(line, sizeof line, f))
        text += line;
    fclose(f);
    // Only the '\r' right before a '\n' is dropped, so the stored "b\r\r\n" reads back as "b\r\n".
    EXPECT_EQ(text, "a\nb\r\nc\n");

    // A "\r\n" split across the stream's read chunks still reads as "\n".
    std::string big(64 * 1024 - 1, 'x');
    // The '\r' is byte 65535, the last of the first 64 KiB, and its '\n' opens the next block. The
    // lone '\r' at the end has no '\n' after it and must be kept.
    big += "\r\nend\r";
    ASSERT_TRUE(file::WriteFile(path, big));
    f = file::Open(path, "rt");
    ASSERT_NE(f, nullptr);
    std::string back;
    // An int, so that EOF stays distinct from a byte of value FF.
    int c;
    while ((c = fgetc(f)) != EOF)
        back += char(c);
    fclose(f);
    EXPECT_EQ(back, std::string(64 * 1024 - 1, 'x') + "\nend\r");

    EXPECT_EQ(file::ToCrlf("a\nb"), "a\r\nb");
    EXPECT_EQ(file::FromCrlf("a\r\nb\r"), "a\nb\r");
}

TEST(File, ListsFoldersWithWindowsWildcards)
{
    TempFolder tmp;
    for (const char* name : {"a.xml", "B.XML", "c.txt", "noext"})
        ASSERT_TRUE(file::WriteFile(tmp.File(name), "1234"));
    ASSERT_TRUE(file::CreateFolderChain(tmp.Path() + "\\Min1\\deeper"));

    using V = std::vector<std::string>;
    EXPECT_EQ(Names(file::ListFolder(tmp.Path(), "*.xml")), (V{"a.xml", "B.XML"}));
    EXPECT_EQ(Names(file::ListFolder(tmp.Path(), "?.TXT")), V{"c.txt"});
    // "*.*" also takes names without a dot, as on Windows. The order ignores case, which puts
    // "B.XML" between "a.xml" and "c.txt".
    EXPECT_EQ(Names(file::ListFolder(tmp.Path(), "*.*")), (V{"a.xml", "B.XML", "c.txt", "Min1", "noext"}));
    EXPECT_TRUE(file::ListFolder(tmp.Path() + "/missing").empty());

    const auto all = file::ListFolder(tmp.Path());
    // Index 3 is "Min1" in the order checked above.
    EXPECT_TRUE(all[3].folder);
    EXPECT_EQ(all[0].size, 4u);

    EXPECT_TRUE(file::MatchPattern("Min1", "m*1"));
    EXPECT_FALSE(file::MatchPattern("\xD5" "A", "*A")); // 'A' there is a trail byte
    // The '?' takes the whole two-byte character, not one byte of it.
    EXPECT_TRUE(file::MatchPattern(kBackslashTrail + ".xml", "?.xml"));

    EXPECT_FALSE(file::RemoveFolder(tmp.Path() + "/Min1")); // not empty
    EXPECT_TRUE(file::RemoveFolder(tmp.Path() + "/Min1/deeper"));
    EXPECT_FALSE(file::DeleteFile(tmp.Path() + "/Min1")); // a folder
}
