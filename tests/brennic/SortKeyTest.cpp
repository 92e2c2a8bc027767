// How list cells sort.

#include "outside/brennic/SortKey.h"

#include <gtest/gtest.h>

// Order puts numbers first by value, then texts by their GBK bytes, then blanks ("" and "-").
// Descending is not the ascending list reversed: blanks stay last, and "12", "12%", "12.0" keep
// their input order both ways.
TEST(SortKey, NumbersByValueThenTextsThenBlanksInBothDirections)
{
    // Two equal values ("12" and "12.0") and two blanks show stability.
    const std::vector<std::string> cells = {"12",    "-3",   "1,234.50", "abc", "",   "0.5", "12%",
                                            "-",     "12.0", "-1,000",   "买入", "7",  " 42 ", "1,2",
                                            "+8",    "",     "1.2.3",    "卖出", "-0.25"};
    auto sorted = [&](bool ascending) {
        std::vector<std::string> out;
        // Order returns indices into cells, so they are mapped back to texts to compare.
        for (int i : CSortKey::Order(cells, ascending))
            out.push_back(cells[size_t(i)]);
        return out;
    };
    // GBK: 买 (C2 F2) before 卖 (C2 F4).
    EXPECT_EQ(sorted(true), (std::vector<std::string>{"-1,000", "-3", "-0.25", "0.5", "7", "+8", "12", "12%", "12.0",
                                                      " 42 ", "1,234.50", "1,2", "1.2.3", "abc", "买入", "卖出", "",
                                                      "-", ""}));
    EXPECT_EQ(sorted(false), (std::vector<std::string>{"1,234.50", " 42 ", "12", "12%", "12.0", "+8", "7", "0.5",
                                                       "-0.25", "-3", "-1,000", "卖出", "买入", "abc", "1.2.3", "1,2",
                                                       "", "-", ""}));
}

// Commas must split the whole part into groups of three: "1,234,567.5" parses, "1,2" and
// "1234,567" do not. One trailing percent sign is dropped without scaling, so "12.5%" is 12.5.
TEST(SortKey, WhatCountsAsANumber)
{
    const std::pair<const char*, double> numbers[] = {
        {"0", 0}, {"-12", -12}, {"3.", 3}, {".5", 0.5}, {"1,234,567.5", 1234567.5}, {"-12,345", -12345}, {"12.5%", 12.5}, {" 7 ", 7},
    };
    for (const auto& [text, value] : numbers) {
        // No expected value is -99, so a parse that returns true without storing a result still
        // fails.
        double parsed = -99;
        EXPECT_TRUE(CSortKey::ParseNumber(text, parsed)) << text;
        EXPECT_DOUBLE_EQ(parsed, value) << text;
    }
    for (const char* text : {"", "-", "+", ".", "%", "1e5", "12 3", ",123", "123,", "1,,2", "1,2", "1234,567", "1,23.5", "12%%", "--1", "1.5,0",
                             "CL1906", "0x10"}) {
        double parsed = 0;
        EXPECT_FALSE(CSortKey::ParseNumber(text, parsed)) << text;
    }
}
