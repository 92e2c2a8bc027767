#include "engine/PinyinTable.h"

#include <gtest/gtest.h>

#include "engine/EmbeddedResources.h"
#include "engine/LittleEndian.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/TempFolder.h"

#include <fstream>

namespace {

CPinyinTable EmbeddedTable()
{
    const EmbeddedResource* resource = FindEmbeddedResource("py.dat");
    CPinyinTable table;
    if (resource)
        table.LoadFromBytes(std::string(reinterpret_cast<const char*>(resource->data), resource->size));
    return table;
}

std::string InitialsOf(const CPinyinTable& table, std::string_view name, size_t n = 16)
{
    std::string out(n, 'x');
    table.Initials(name, out.data(), n);
    return std::string(out.data(), strnlen(out.data(), n));
}

} // namespace

TEST(PinyinTable, EmbeddedTableIsSortedWholeRecords)
{
    const EmbeddedResource* resource = FindEmbeddedResource("PY.DAT");
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(resource->size % CPinyinTable::kRecordSize, 0u);
    ASSERT_GT(resource->size / CPinyinTable::kRecordSize, 6700u);
    uint16_t previous = 0;
    for (size_t at = 0; at < resource->size; at += CPinyinTable::kRecordSize) {
        uint16_t key = ReadLE<uint16_t>(resource->data + at);
        EXPECT_LE(previous, key) << "record " << at / CPinyinTable::kRecordSize;
        previous = key;
        char first = char(resource->data[at + 2]);
        EXPECT_TRUE((first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9')) << key;
    }
}

TEST(PinyinTable, InitialsOfNames)
{
    CPinyinTable table = EmbeddedTable();
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {
        {"上海黄金", "SHHJ"},
        {"期货指数", "QHZS"},
        {"ST期货", "STQH"},
        {"沪深300", "HS300"},
        {"招商银行", "ZSYH"},
        {"重庆啤酒", "CQPJ"},
        {"长江电力", "CJDL"},
        {"昇兴股份", "SXGF"},       // outside GB2312, with a trail byte below 0x80
        {"珺", "J"},
        {"堃", "K"},
        {"\x81\x40", "K"},         // 丂, the first GBK character after the lead byte 81
        {"Ａ股指数", "AGZS"},       // full-width capital
        {"中国 平安*", "ZGPA"},     // blanks and punctuation are skipped
        {"abc中z", "ZZ"},           // small letters other than z are not in the table
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InitialsOf(table, c.name), c.initials) << c.name;
}

TEST(PinyinTable, StopsAtBrokenCharactersAndFullOutput)
{
    CPinyinTable table = EmbeddedTable();
    // A lead byte whose second byte is no GBK trail byte ends the initials.
    EXPECT_EQ(InitialsOf(table, std::string("中\x81" " 国", 5)), "Z");
    EXPECT_EQ(InitialsOf(table, std::string("中\x81" "\x7F国", 5)), "Z");
    // A lead byte at the end of the name ends them too.
    EXPECT_EQ(InitialsOf(table, std::string("中\xB9", 3)), "Z");
    // The scan never reads past the view, terminated or not.
    EXPECT_EQ(InitialsOf(table, std::string_view("上海黄金", 4)), "SH");

    // Twenty characters into a 16-byte field: 16 letters and no terminator.
    std::string name;
    for (int i = 0; i < 20; ++i)
        name += "中";
    char out[17];
    memset(out, '#', sizeof out);
    table.Initials(name, out, 16);
    EXPECT_EQ(std::string(out, 16), std::string(16, 'Z'));
    EXPECT_EQ(out[16], '#');
}

TEST(PinyinTable, LoadsFromFileAndSkipsUnknownCharacters)
{
    TempFolder folder;
    // Two records: 'A' and the GBK character B0A1 (啊), in key order.
    ByteBuilder bytes;
    bytes.U16('A').Text("A", 8).U16(0xA1B0).Text("A1", 8).Bytes("tail", 4);
    std::ofstream(folder.File("py.dat"), std::ios::binary) << bytes.Data();

    CPinyinTable table;
    EXPECT_TRUE(table.Load(folder.File("PY.DAT")));
    EXPECT_EQ(table.Count(), 2u);   // a partial record at the end is ignored
    EXPECT_EQ(InitialsOf(table, "A啊中9"), "AA9");

    table.Release();
    EXPECT_EQ(InitialsOf(table, "A啊中9"), "9");
    EXPECT_FALSE(table.Load(folder.File("missing.dat")));
    EXPECT_EQ(table.Count(), 0u);
}
