#pragma once

#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// One sheet of a workbook as an independent reader (python3-xlrd) sees it.
struct XlsSheet {
    std::string name;
    std::vector<std::vector<std::string>> rows; // UTF-8
};

// Reads the .xls at `path` back with /usr/bin/python3 and xlrd (a helper
// script goes into `folder`); fails the running test when xlrd refuses it.
std::vector<XlsSheet> ReadXlsBack(const TempFolder& folder, const std::string& path);
