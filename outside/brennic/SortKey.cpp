/*
 * Turns each cell text into a key of group, number and text, then sorts row indices by comparing
 * the keys. Of tries blank first, then number, then text, and Before looks at values only when the
 * groups are equal. Order builds the keys once up front, so nothing is parsed during the sort.
 */
#include "outside/brennic/SortKey.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <numeric>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool CSortKey::ParseNumber(const std::string& cell, double& value)
{
    size_t begin = cell.find_first_not_of(' ');
    if (begin == std::string::npos)
        return false;
    size_t end = cell.find_last_not_of(' ') + 1;
    // The sign is dropped without scaling, so "5%" gets the value 5 and ties with "5".
    if (cell[end - 1] == '%')
        --end;
    std::string plain;
    size_t pos = begin;
    if (pos < end && (cell[pos] == '+' || cell[pos] == '-'))
        plain += cell[pos++];
    bool digits = false, point = false, grouped = false;
    int run = 0; // digits of the whole part since the start or the last ','
    // A grouped whole part: 1-3 digits, then groups of exactly three.
    auto groupEnds = [&]() { return !grouped || run == 3; };
    for (; pos < end; ++pos) {
        const char c = cell[pos];
        if (IsDigit(c)) {
            plain += c;
            digits = true;
            if (!point)
                ++run;
        } else if (c == ',') {
            if (point || run == 0 || run > 3 || (grouped && run != 3))
                return false;
            grouped = true;
            run = 0;
        } else if (c == '.' && !point) {
            if (!groupEnds())
                return false;
            plain += c;
            point = true;
        } else {
            return false;
        }
    }
    if (!point && !groupEnds())
        return false;
    // Catches texts such as "+", "." or "%", which pass the loop without a digit.
    if (!digits)
        return false;
    value = std::strtod(plain.c_str(), nullptr);
    return true;
}

CSortKey CSortKey::Of(const std::string& cell)
{
    CSortKey key;
    const size_t first = cell.find_first_not_of(' ');
    if (first == std::string::npos || cell.compare(first, cell.find_last_not_of(' ') + 1 - first, "-") == 0) {
        key.group = kBlank;
        return key;
    }
    if (ParseNumber(cell, key.number)) {
        key.group = kNumber;
        return key;
    }
    key.group = kText;
    key.text = cell;
    return key;
}

bool CSortKey::Before(const CSortKey& a, const CSortKey& b, bool ascending)
{
    if (a.group != b.group)
        return a.group < b.group;
    switch (a.group) {
    case kNumber:
        // Swapping the operands, not negating the result, keeps equal values "not before" each
        // other both ways, as stable_sort requires.
        return ascending ? a.number < b.number : b.number < a.number;
    case kText:
        return ascending ? a.text < b.text : b.text < a.text;
    default:
        return false;
    }
}

std::vector<int> CSortKey::Order(const std::vector<std::string>& cells, bool ascending)
{
    std::vector<CSortKey> keys;
    keys.reserve(cells.size());
    for (const std::string& cell : cells)
        keys.push_back(Of(cell));
    std::vector<int> order(cells.size());
    // order[i] is the row that goes to place i: cells "3", "1", "2" ascending give 1, 2, 0.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Before(keys[size_t(a)], keys[size_t(b)], ascending); });
    return order;
}
