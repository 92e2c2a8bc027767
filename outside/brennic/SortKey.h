#pragma once

#include <string>
#include <vector>

// How a list cell sorts. A cell that is wholly a number (a sign, ','
// grouping, decimals, a final '%', blanks around) sorts by its value; any
// other text sorts after the numbers, by its GBK bytes (the national
// standard's order, by pinyin for the common characters); empty cells and
// "-" come last. Within its group a key follows the direction; the groups
// keep their order both ways, so the blanks stay at the bottom.
class CSortKey {
public:
    enum Group { kNumber = 0, kText = 1, kBlank = 2 };

    static CSortKey Of(const std::string& cell);
    // True when `a` goes before `b` in that direction.
    static bool Before(const CSortKey& a, const CSortKey& b, bool ascending);
    // The row order that sorts the cells, stable: equal keys keep their order.
    static std::vector<int> Order(const std::vector<std::string>& cells, bool ascending);

    // Parses a whole-number text as the list shows numbers; false otherwise.
    static bool ParseNumber(const std::string& cell, double& value);

    Group group = kBlank;
    double number = 0;
    std::string text;
};
