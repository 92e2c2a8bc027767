#pragma once

#include "engine/Stock.h"

#include <string>
#include <vector>

// The securities of one market of the market database whose code begins
// with what was typed, or whose pinyin initials do (letters in either case),
// in the market's order. Indexes are left out: they cannot be traded.
class CStockMatch {
public:
    static std::vector<CStock> Find(char market, const std::string& typed, size_t limit = kMaxMatches);
    // The security of that code in the market; an empty CStock when none.
    static CStock Exact(char market, const std::string& code);

    // The most a drop-down offers at once.
    static constexpr size_t kMaxMatches = 50;
};
