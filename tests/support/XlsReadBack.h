#pragma once

#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// One sheet of a workbook as an independent reader (python3-xlrd) sees it:
// each cell as a spreadsheet shows it (a number cell in its number format),
// and which cells are number cells.
struct XlsSheet {
    std::string name;
    std::vector<std::vector<std::string>> rows; // UTF-8
    std::vector<std::vector<bool>> numbers;     // the cell holds a number
};

// Reads the .xls at `path` back with /usr/bin/python3 and xlrd (a helper
// script goes into `folder`); fails the running test when xlrd refuses it.
std::vector<XlsSheet> ReadXlsBack(const TempFolder& folder, const std::string& path);
