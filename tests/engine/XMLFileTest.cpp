/*
 * Checks settings files kept as XML: reading and writing keys, sections and attributes, which
 * names are accepted, when changes reach the disk, and what happens to files that cannot be read
 * or written. Many tests write through one CXMLFile and open the path again with a second, so that
 * what was saved is what counts. With 0 as the second constructor argument a change is saved at
 * once; with 1, key changes wait. The list of set-aside copies not yet told is shared by the
 * process, so tests that count it empty it first.
 */
#include "engine/XMLFile.h"

#include "engine/SetAsideFile.h"
#include "platform/core/File.h"
#include "tests/support/SetAsideCopies.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <vector>

// Each object saves its whole document to its path, so two copies could write over each other's
// changes. The build stops if copying becomes possible.
static_assert(!std::is_copy_constructible_v<CXMLFile> && !std::is_copy_assignable_v<CXMLFile>);

namespace {

std::string Read(const std::string& path)
{
    std::string data;
    core::file::ReadFile(path, data);
    return data;
}

// ASSERT_TRUE leaves this helper but not the calling test, which goes on although it is already
// marked as failed.
void Write(const std::string& path, const std::string& data) { ASSERT_TRUE(core::file::WriteFile(path, data)); }

using Names = std::vector<std::string>;

// Sections nested by hand, two sections of one name, an empty section and
// a name the prefix rule would not give back.
const char kHandWritten[] = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n"
                            "<!--1.0-->\n"
                            "<ROOT>\n"
                            "    <A><B><K Default=\"deep\" /></B></A>\n"
                            "    <S><X Default=\"1\" /></S>\n"
                            "    <S><Y Default=\"2\" /></S>\n"
                            "    <E />\n"
                            "    <_a><k v=\"x\" /></_a>\n"
                            "</ROOT>\n";

}

TEST(XMLFile, MissingFileIsCreatedEmpty)
{
    TempFolder folder;
    const std::string path = folder.File("config.xml");
    {
        CXMLFile file(path, 0);
        // Neither section nor key exists, so the caller's default comes back. Asking does not add
        // them: the file ends up with just an empty ROOT.
        EXPECT_EQ(file.GetKeyValue("k", "s", "Default", std::string("dflt")), "dflt");
        EXPECT_EQ(file.GetFileName(), path);
    }
    EXPECT_EQ(Read(path), "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT />\n");
}

TEST(XMLFile, PrefixRule)
{
    struct Case {
        const char* name;
        const char* added;
    };
    // An XML name cannot start with a digit, so "1分钟" gets an underscore in front. A name that
    // already starts with one gets a second, which lets DelPreFix restore both: "_1分钟" to "1分钟"
    // and "__x" to "_x".
    for (Case c : {Case{"1分钟", "_1分钟"}, {"_x", "__x"}, {"_", "__"}, {"abc", "abc"}, {"", ""}, {"分", "分"}}) {
        std::string name = c.name;
        CXMLFile::AddPreFix(name);
        EXPECT_EQ(name, c.added);
        CXMLFile::DelPreFix(name);
        EXPECT_EQ(name, c.name);
    }
    // AddPreFix does not produce "_a" from any name, so DelPreFix must leave it alone; cutting the
    // underscore would lose a hand-written name.
    std::string handWritten = "_a";
    CXMLFile::DelPreFix(handWritten);
    EXPECT_EQ(handWritten, "_a");

    TempFolder folder;
    const std::string path = folder.File("k.xml");
    {
        CXMLFile file(path, 0);
        // The arguments are value, key, section, attribute. Key and attribute start with a digit
        // here, so both are stored with the prefix, while the section is stored as given.
        EXPECT_EQ(file.SetKey("v", "5日", "K线", "1st"), 1);
        EXPECT_EQ(file.SetSectionValue("t", "_tmp", "Default"), 1);
    }
    const std::string text = Read(path);
    EXPECT_NE(text.find("<K线>"), std::string::npos);
    EXPECT_NE(text.find("<_5日 _1st=\"v\" />"), std::string::npos);
    EXPECT_NE(text.find("<__tmp Default=\"t\" />"), std::string::npos);

    CXMLFile file(path, 0);
    Names keys, sections;
    // Callers get names back without the prefix, in document order, and can pass them straight to
    // the other calls.
    EXPECT_EQ(file.GetKeyNames("K线", keys), 1);
    EXPECT_EQ(keys, Names{"5日"});
    EXPECT_EQ(file.GetSectionNames(sections), 1);
    EXPECT_EQ(sections, (Names{"K线", "_tmp"}));
    EXPECT_EQ(file.GetKeyValue("5日", "K线", "1st", std::string()), "v");
    EXPECT_EQ(file.GetSectionValue("_tmp", "Default", std::string()), "t");
}

TEST(XMLFile, ValuesRoundTripByteForByte)
{
    // The values cover markup characters, text that looks like an entity, white space, and GBK
    // characters whose trail bytes are a backslash and '@'. The text "&#x41;" must come back as
    // those six characters, not as "A".
    const std::string values[] = {
        "中文值", "<&>\"'", "&#x41;", "&amp;", "  spaces kept  ", "line1\nline2\ttab\r", "", "\xB0\x5C\xB0\x40",
    };
    TempFolder folder;
    const std::string path = folder.File("values.xml");
    {
        CXMLFile file(path, 0);
        for (size_t i = 0; i < std::size(values); ++i)
            ASSERT_EQ(file.SetKey(values[i], "k" + std::to_string(i), "值", "Default"), 1);
        ASSERT_EQ(file.SetSectionValue(values[1], "值", "own"), 1);
    }
    CXMLFile file(path, 0);
    // The default "missing" tells the stored empty value from a key that was lost.
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(file.GetKeyValue("k" + std::to_string(i), "值", "Default", std::string("missing")), values[i]);
    EXPECT_EQ(file.GetSectionValue("值", "own", std::string()), values[1]);
}

TEST(XMLFile, Conversions)
{
    TempFolder folder;
    const std::string path = folder.File("n.xml");
    CXMLFile file(path, 0);
    file.SetKey(-5, "int", "n", "Default");
    file.SetKey(ULONG(4294967295u), "ulong", "n", "Default");
    file.SetKey(1.5, "double", "n", "Default");
    file.SetKey("abc", "text", "n", "Default");
    file.SetKey("", "empty", "n", "Default");
    file.SetKey("7", "other", "n", "Other");
    file.SetSectionValue(3, "n", "count");
    file.SetSectionValue(2.25, "n", "ratio");

    EXPECT_EQ(file.GetKeyValue("int", "n", "Default", std::string()), "-5");
    // Unsigned values are written as signed ones: 4294967295 becomes "-1". The ULONG overload
    // below turns it back into 4294967295, but a reader of the text sees the minus sign.
    EXPECT_EQ(file.GetKeyValue("ulong", "n", "Default", std::string()), "-1");
    // Doubles are written with six decimals.
    EXPECT_EQ(file.GetKeyValue("double", "n", "Default", std::string()), "1.500000");

    struct IntCase {
        const char* key;
        const char* attribute;
        int expected;
    };
    // A value that is there but is no number reads as 0, while an empty value, a missing attribute
    // and a missing key all give the default 42.
    for (IntCase c : {IntCase{"int", "Default", -5}, {"text", "Default", 0}, {"empty", "Default", 42},
                      {"other", "Default", 42}, {"none", "Default", 42}, {"other", "Other", 7}}) {
        EXPECT_EQ(file.GetKeyValue(c.key, "n", c.attribute, 42), c.expected) << c.key << " " << c.attribute;
    }
    EXPECT_EQ(file.GetKeyValue("ulong", "n", "Default", ULONG(9)), 4294967295u);
    EXPECT_EQ(file.GetKeyValue("none", "n", "Default", ULONG(9)), 9u);
    EXPECT_DOUBLE_EQ(file.GetKeyValue("double", "n", "Default", 0.0), 1.5);
    EXPECT_DOUBLE_EQ(file.GetKeyValue("none", "n", "Default", 0.5), 0.5);
    // A key without the attribute: "" as text, the default as a number.
    EXPECT_EQ(file.GetKeyValue("other", "n", "Default", std::string("d")), "");
    EXPECT_EQ(file.GetSectionValue("n", "count", 0), 3);
    EXPECT_DOUBLE_EQ(file.GetSectionValue("n", "ratio", 0.0), 2.25);
    EXPECT_EQ(file.GetSectionValue("n", "none", 11), 11);
    // As text, a section without the attribute gives "", and the default is used just when the
    // section itself is missing. The numeric overload above gives its default in the first case
    // too.
    EXPECT_EQ(file.GetSectionValue("n", "none", std::string("d")), "");
    EXPECT_EQ(file.GetSectionValue("no", "none", std::string("d")), "d");
}

TEST(XMLFile, ReadsDepthFirstWritesUnderRoot)
{
    TempFolder folder;
    const std::string path = folder.File("deep.xml");
    Write(path, kHandWritten);
    CXMLFile file(path, 0);

    // B lies inside A, not directly under ROOT; reading values searches the whole tree.
    EXPECT_EQ(file.GetKeyValue("K", "B", "Default", std::string("d")), "deep");
    EXPECT_EQ(file.GetKeyValue("X", "S", "Default", std::string("d")), "1");
    EXPECT_EQ(file.GetKeyValue("Y", "S", "Default", std::string("d")), "2"); // only the second S has it
    // The existence checks look directly under ROOT, so they miss the B that GetKeyValue has just
    // read from.
    EXPECT_EQ(file.IsSectionExists("B"), 0);
    EXPECT_EQ(file.IsSectionExists("S"), 1);
    EXPECT_EQ(file.IsKeyExists("S", "X"), 1);
    // Unlike GetKeyValue, IsKeyExists stops at the first S, which has no Y.
    EXPECT_EQ(file.IsKeyExists("S", "Y"), 0);
    Names names;
    // GetKeyNames looks directly under ROOT as well, while GetSectionNames with a name also finds
    // the nested B.
    EXPECT_EQ(file.GetKeyNames("B", names), 0);
    EXPECT_EQ(file.GetSectionNames("B", names), 1);
    EXPECT_EQ(names, Names{"K"});
    // The name calls append to the vector, so it is cleared between them.
    names.clear();
    // For a section without keys the two calls differ: GetKeyNames succeeds with no names,
    // GetSectionNames returns 0.
    EXPECT_EQ(file.GetKeyNames("E", names), 1);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(file.GetSectionNames("E", names), 0);

    // Writes go to the first S directly under ROOT, and a new B at the end.
    EXPECT_EQ(file.SetKey("3", "Y", "S", "Default"), 1);
    EXPECT_EQ(file.SetKey("top", "K", "B", "Default"), 1);
    CXMLFile reread(path, 0);
    // The first S now has a Y of its own and comes before the second, so its 3 hides the 2 that
    // was read earlier.
    EXPECT_EQ(reread.GetKeyValue("Y", "S", "Default", std::string()), "3");
    // The new B stands at the end, behind A, so a depth-first read still meets the nested B first.
    // The "top" just written cannot be read this way, although IsKeyExists now finds its key.
    EXPECT_EQ(reread.GetKeyValue("K", "B", "Default", std::string()), "deep");
    EXPECT_EQ(reread.IsKeyExists("B", "K"), 1);
    names.clear();
    reread.GetSectionNames(names);
    EXPECT_EQ(names, (Names{"A", "S", "S", "E", "_a", "B"}));
}

TEST(XMLFile, DeletingAndRenaming)
{
    TempFolder folder;
    const std::string path = folder.File("del.xml");
    Write(path, kHandWritten);
    {
        CXMLFile file(path, 0);
        const std::string before = Read(path);
        // Deleting what is not there counts as success and leaves the file's bytes alone, whereas
        // renaming a missing section fails.
        EXPECT_EQ(file.DelKey("nope", "S"), 1);
        EXPECT_EQ(file.DelKey("X", "nope"), 1);
        EXPECT_EQ(file.DelSection("nope"), 1);
        EXPECT_EQ(Read(path), before);
        EXPECT_EQ(file.RenameSection("nope", "other"), 0);

        // This empties the second S but leaves the section itself standing.
        EXPECT_EQ(file.DelKey("Y", "S"), 1); // from the second S, the first with a Y
        // The first S goes with its X, so the one left over is the S emptied by the line above.
        EXPECT_EQ(file.DelSection("S"), 1);  // the first S
        EXPECT_EQ(file.RenameSection("E", "1新"), 1);
    }
    {
        CXMLFile file(path, 0);
        Names names;
        file.GetSectionNames(names);
        EXPECT_EQ(names, (Names{"A", "S", "1新", "_a"}));
        EXPECT_EQ(file.GetKeyNames("S", names), 1);
        // The vector still holds the four section names; it was not cleared, so the size shows
        // that nothing was added.
        EXPECT_EQ(names.size(), 4u); // the remaining S is empty: nothing appended
        EXPECT_EQ(file.DelAllSections(), 1);
    }
    // ROOT and the comment above it survive, so the file equals a freshly created one.
    EXPECT_EQ(Read(path), "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT />\n");
}

TEST(XMLFile, DeferredSaveWaitsForSaveFile)
{
    TempFolder folder;
    const std::string path = folder.File("later.xml");
    CXMLFile file(path, 1);
    const std::string empty = Read(path);
    EXPECT_EQ(file.SetKey("v", "k", "s", "Default"), 1);
    EXPECT_EQ(file.DelKey("k", "s"), 1);
    EXPECT_EQ(file.SetKey("v", "k", "s", "Default"), 1);
    // Two sets and a delete have all reported success, yet none of them has reached the disk.
    EXPECT_EQ(Read(path), empty);
    EXPECT_EQ(file.SetSectionValue("x", "s", "own"), 1); // always saved
    // Saving writes the whole document, so the key that was still waiting goes out together with
    // the section's value.
    EXPECT_NE(Read(path).find("<k Default=\"v\" />"), std::string::npos);
    EXPECT_EQ(file.RenameSection("s", "t"), 1);
    EXPECT_EQ(file.SaveFile(), 1);
    EXPECT_NE(Read(path).find("<t own=\"x\">"), std::string::npos);
}

TEST(XMLFile, NamesThatWouldNotReadBackAreRefused)
{
    // GBK trail bytes can be ASCII values that XML does not allow in a name, so a character may be
    // fine in a value and still be refused here. A trail byte of 0x5F, the underscore, is accepted
    // below.
    const std::string refused[] = {
        "", "a b", " a", "a<b", "a&b", "a\"b", "a=b", "a/b", "-a", ".a", "a\tb",
        "\xB0\x5C",  // GBK character whose trail byte is '\'
        "\xB0\x40",  // ... '@'
        "\xB0\x7C",  // ... '|'
        "a\xB0",     // a lead byte cut off
        "\x80", "\xFF", std::string("a\0b", 3),
    };
    TempFolder folder;
    const std::string path = folder.File("names.xml");
    CXMLFile file(path, 0);
    // One good save first gives the file a section to rename and some content to compare with.
    ASSERT_EQ(file.SetKey("v", "key", "section", "Default"), 1);
    const std::string before = Read(path);
    // Each name is tried in each position: as key, section, attribute and new section name. A
    // refused call must change nothing, which the comparison after the loop checks for all of them
    // together.
    for (const std::string& name : refused) {
        EXPECT_FALSE(CXMLFile::IsValidName(name)) << name;
        EXPECT_EQ(file.SetKey("v", name, "section", "Default"), 0) << name;
        EXPECT_EQ(file.SetKey("v", "key", name, "Default"), 0) << name;
        EXPECT_EQ(file.SetKey(1, "key", "section", name), 0) << name;
        EXPECT_EQ(file.SetSectionValue("v", name, "Default"), 0) << name;
        EXPECT_EQ(file.SetSectionValue("v", "section", name), 0) << name;
        EXPECT_EQ(file.RenameSection("section", name), 0) << name;
    }
    EXPECT_EQ(Read(path), before);

    for (const char* name : {"站点", "1分钟", "_x", "a-b.c:d", "上海\xB0\x5F", "A9"}) {
        EXPECT_TRUE(CXMLFile::IsValidName(name)) << name;
        // The same text serves as value, key, section and attribute, so each position is covered
        // by one call. "1分钟" and "_x" are valid because the prefix is added on the way to the
        // file.
        EXPECT_EQ(file.SetKey(name, name, name, name), 1) << name;
    }
    CXMLFile reread(path, 0);
    for (const char* name : {"站点", "1分钟", "_x", "a-b.c:d", "上海\xB0\x5F", "A9"})
        EXPECT_EQ(reread.GetKeyValue(name, name, name, std::string()), name);
}

TEST(XMLFile, ADamagedFileIsKeptUnderADatedNameWithItsRightsAndToldOnce)
{
    // TakeUntold hands over the list and empties it, so copies left by earlier tests do not count
    // here.
    CSetAsideFile::TakeUntold();
    // One private and one readable mode: a copy made with default rights would differ from at
    // least one of them.
    for (const mode_t mode : {mode_t(0600), mode_t(0644)}) {
        SCOPED_TRACE(mode);
        TempFolder folder;
        const std::string path = folder.File("Proxy.xml");
        const std::string corrupt = "<?xml version=\"1.0\"?><ROOT><代理 IP=\"10.0.0.1\"><unclosed";
        Write(path, corrupt);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        {
            CXMLFile file(path, 0);
            // The damaged text has been moved out of the way by now, so the object starts with an
            // empty document that can be changed and saved.
            EXPECT_EQ(file.GetKeyValue("k", "s", "Default", 5), 5);
            EXPECT_EQ(file.SetKey("v", "k", "s", "Default"), 1);
        }
        EXPECT_NE(Read(path).find("<k Default=\"v\" />"), std::string::npos);
        std::vector<std::string> copies = SetAsideCopies(path);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Read(copies[0]), corrupt);
        struct stat st {};
        ASSERT_EQ(::stat(copies[0].c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permissions.
        EXPECT_EQ(st.st_mode & 07777, mode);
        std::vector<CSetAsideFile::TCopy> told = CSetAsideFile::TakeUntold();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].original, path);
        EXPECT_EQ(told[0].copy, copies[0]);
        EXPECT_TRUE(CSetAsideFile::TakeUntold().empty());

        // Damaged again, in the same second: a copy of its own, the first
        // one kept as it was.
        Write(path, corrupt + "2");
        { CXMLFile again(path, 0); }
        copies = SetAsideCopies(path);
        ASSERT_EQ(copies.size(), 2u);
        std::vector<std::string> kept = {Read(copies[0]), Read(copies[1])};
        // The copies need not be listed in the order they were made, so their contents are sorted
        // before comparing.
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, (std::vector<std::string>{corrupt, corrupt + "2"}));
        EXPECT_EQ(CSetAsideFile::TakeUntold().size(), 1u);
    }

    // An empty file has nothing to keep.
    TempFolder folder;
    const std::string blank = folder.File("blank.xml");
    Write(blank, "");
    {
        CXMLFile file(blank, 0);
        // An empty file is treated like a new one: writing works at once and no copy is made.
        EXPECT_EQ(file.SetKey("v", "k", "s", "Default"), 1);
    }
    EXPECT_TRUE(SetAsideCopies(blank).empty());
    EXPECT_TRUE(CSetAsideFile::TakeUntold().empty());

    // Without room for the copy the file is left as it is and nothing is
    // written: defaults only.
    const std::string path = folder.File("config.xml");
    const std::string corrupt = "<ROOT><a>" + std::string(1000, 'x');
    Write(path, corrupt);
    // The text is 1009 bytes long, so its copy does not fit into the room given.
    WithDiskRoomFor(16, [&] {
        CXMLFile file(path, 0);
        EXPECT_EQ(file.GetKeyValue("k", "s", "Default", 5), 5);
        // Saving now would destroy the one place where the damaged text still exists, so the write
        // is refused.
        EXPECT_EQ(file.SetKey("v", "k", "s", "Default"), 0);
    });
    EXPECT_EQ(Read(path), corrupt);
    EXPECT_TRUE(SetAsideCopies(path).empty());
    EXPECT_TRUE(CSetAsideFile::TakeUntold().empty());
}

// A damaged file that cannot be written over (read-only) stays as it is,
// and each reader meets it again: it is kept and told of once, not once a
// reader.
TEST(XMLFile, ADamagedFileThatStaysIsKeptAndToldOnce)
{
    // Copies that earlier tests left untold would spoil the count at the end.
    CSetAsideFile::TakeUntold();
    TempFolder folder;
    const std::string path = folder.File("System.xml");
    const std::string corrupt = "<ROOT><a>";
    Write(path, corrupt);
    ASSERT_TRUE(core::file::SetReadOnly(path, TRUE));
    // Neither reader can replace the file, so the second one meets the same bytes as the first.
    for (int reader = 0; reader < 2; ++reader) {
        CXMLFile file(path, 0);
        EXPECT_EQ(file.GetKeyValue("k", "s", "Default", 5), 5);
    }
    EXPECT_EQ(Read(path), corrupt);
    ASSERT_EQ(SetAsideCopies(path).size(), 1u);
    EXPECT_EQ(Read(SetAsideCopies(path)[0]), corrupt);
    EXPECT_EQ(CSetAsideFile::TakeUntold().size(), 1u);
    core::file::SetReadOnly(path, FALSE);
}

TEST(XMLFile, FailedSaveIsReportedAndKeepsTheOriginal)
{
    TempFolder folder;
    const std::string path = folder.File("ro.xml");
    {
        CXMLFile file(path, 0);
        // This value is saved while the file can still be written, to show later that it survives.
        file.SetKey("old", "k", "s", "Default");
    }
    const std::string before = Read(path);
    ASSERT_TRUE(core::file::SetReadOnly(path, TRUE));
    CXMLFile file(path, 0);
    EXPECT_EQ(file.GetKeyValue("k", "s", "Default", std::string()), "old");
    // Each call that changes something saves at once and passes the failed save on as 0. DelKey
    // and DelSection return 1 even for missing names on a writable file, so their 0 comes from the
    // save.
    EXPECT_EQ(file.SetKey("new", "k", "s", "Default"), 0);
    EXPECT_EQ(file.SetSectionValue("new", "s", "own"), 0);
    EXPECT_EQ(file.DelKey("k", "s"), 0);
    EXPECT_EQ(file.DelSection("s"), 0);
    EXPECT_EQ(file.SaveFile(), 0);
    EXPECT_EQ(Read(path), before);
    core::file::SetReadOnly(path, FALSE);
}

TEST(XMLFile, WithoutADocumentNothingIsWritten)
{
    TempFolder folder;
    // A folder that does not exist, and a path that exists but is no file.
    for (const std::string& path : {folder.File("missing/config.xml"), folder.Path()}) {
        CXMLFile file(path, 0);
        Names names;
        // Reads still work without a document and give the caller's default, as text or number.
        EXPECT_EQ(file.GetKeyValue("k", "s", "Default", std::string("d")), "d");
        EXPECT_EQ(file.GetKeyValue("k", "s", "Default", 3), 3);
        EXPECT_EQ(file.SetKey("v", "k", "s", "Default"), 0);
        EXPECT_EQ(file.SetSectionValue("v", "s", "Default"), 0);
        EXPECT_EQ(file.DelKey("k", "s"), 0);
        EXPECT_EQ(file.DelSection("s"), 0);
        EXPECT_EQ(file.DelAllSections(), 0);
        EXPECT_EQ(file.GetSectionNames(names), 0);
        EXPECT_EQ(file.SaveFile(), 0);
    }
    // The failed saves must not have created the missing folder on the way.
    EXPECT_FALSE(core::file::Exists(folder.File("missing")));
}

TEST(XMLFile, TextsNestedTooDeepAreRefusedUnparsed)
{
    // Builds the given number of opening texts followed by as many closing ones; an empty close
    // leaves them all open.
    auto nested = [](int levels, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += open;
        for (int i = 0; i < levels; ++i)
            text += close;
        return text;
    };
    // TinyXML parses nested elements by recursion, so depth in the text turns into stack use. The
    // depth has to be judged on the raw text before the parser gets it.
    const int cap = CXMLFile::kMaxDepth;
    struct Case {
        const char* what;
        std::string text;
        bool tooDeep;
    };
    // True means refused, not just deep: a late declaration and a '<' inside a tag are refused at
    // one or two levels. If closes in quotes, comments or CDATA were counted, they would cancel
    // the opens and a deep text would look shallow. With cap - 1 levels of a, the b and c inside
    // the last one reach the cap at most.
    const Case cases[] = {
        {"at the cap", nested(cap, "<a>", "</a>"), false},
        {"one past the cap", nested(cap + 1, "<a>", "</a>"), true},
        {"unclosed", std::string(300000, '<') + "a", false},
        {"deep and unclosed", nested(300000, "<a>", ""), true},
        {"attributes and empty elements", nested(cap - 1, "<a x=\"1\"><b/><c y='/'/>", "</a>"), false},
        {"closes inside quotes do not count", nested(cap + 1, "<a x=\"</a></a>\">", "</a>"), true},
        {"closes inside comments do not count", nested(cap + 1, "<a><!--</a></a>-->", "</a>"), true},
        {"closes inside CDATA do not count", nested(cap + 1, "<a><![CDATA[</a>]]>", "</a>"), true},
        {"a declaration after the start", "<a><?xml version=\"1\"?></a>", true},
        {"'<' inside a tag", "<a <b>", true},
        {"GBK element names", nested(cap + 1, "<行情>", "</行情>"), true},
        {"the files this program writes", kHandWritten, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CXMLFile::NestsTooDeep(c.text.data(), c.text.size()), c.tooDeep) << c.what;
        TiXmlDocument document;
        // Texts that pass the depth check may still be malformed, such as the unclosed one, so
        // their parse result is left open.
        if (c.tooDeep) {
            EXPECT_FALSE(CXMLFile::ParseText(document, c.text)) << c.what;
        }
    }

    // A settings file too deep to read is set aside like any unreadable one.
    TempFolder folder;
    const std::string path = folder.File("deep.xml");
    const std::string deep = "<ROOT>" + nested(200000, "<a>", "</a>") + "</ROOT>";
    Write(path, deep);
    {
        CXMLFile file(path, 0);
        // The text is full of elements named a; the default shows that none of it was loaded.
        EXPECT_EQ(file.GetKeyValue("k", "a", "v", std::string("none")), "none");
    }
    ASSERT_EQ(SetAsideCopies(path).size(), 1u);
    EXPECT_EQ(Read(SetAsideCopies(path)[0]), deep);
    // Takes this test's copy off the shared list, so that a later test does not count it.
    CSetAsideFile::TakeUntold();
}
