#include "tests/support/XlsReadBack.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Dumps a workbook: per sheet "S <name> <rows> <cols>", then per row "R"
// and its cells, each "x" (text) or "n" (number) and the hex of its UTF-8
// bytes as shown: a number in its format's decimals ("0.000"), or with as
// few as it needs under the general format.
const char kDumpScript[] = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
def shown(cell):
    if cell.ctype != xlrd.XL_CELL_NUMBER:
        return 'x' + str(cell.value).encode('utf-8').hex()
    fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
    if '0' in fmt:
        places = len(fmt.split('.')[1]) if '.' in fmt else 0
        text = '%.*f' % (places, cell.value)
    else:
        text = repr(cell.value)
        if text.endswith('.0'):
            text = text[:-2]
    return 'n' + text.encode('utf-8').hex()
for sh in book.sheets():
    print('S', sh.name.encode('utf-8').hex(), sh.nrows, sh.ncols)
    for r in range(sh.nrows):
        print('R', *[shown(c) for c in sh.row(r)])
)";

std::string Unhex(const std::string& h)
{
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(char(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

} // namespace

// The workbook as xlrd reads it; fails the test when xlrd refuses it.
std::vector<XlsSheet> ReadXlsBack(const TempFolder& folder, const std::string& path)
{
    const std::string script = folder.File("dump.py");
    EXPECT_TRUE(core::file::WriteFile(script, kDumpScript));
    const std::string command = "/usr/bin/python3 " + script + " '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << text.substr(0, 2000);
    std::vector<XlsSheet> sheets;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        std::vector<std::string> parts;
        size_t p = 0;
        while (p <= line.size()) {
            size_t q = line.find(' ', p);
            if (q == std::string::npos)
                q = line.size();
            parts.push_back(line.substr(p, q - p));
            p = q + 1;
        }
        if (parts[0] == "S") {
            sheets.push_back({Unhex(parts[1]), {}});
        } else if (parts[0] == "R" && !sheets.empty()) {
            std::vector<std::string> row;
            std::vector<bool> numbers;
            for (size_t i = 1; i < parts.size(); ++i) {
                row.push_back(Unhex(parts[i].substr(1)));
                numbers.push_back(parts[i][0] == 'n');
            }
            sheets.back().rows.push_back(row);
            sheets.back().numbers.push_back(numbers);
        }
    }
    return sheets;
}
