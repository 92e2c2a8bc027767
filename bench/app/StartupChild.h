#pragma once

// The terminal as the start-up benchmark starts it: this benchmark program
// run again with kChildFlag, the pipe to write to, and kWatchLoop or
// kQuoteOnly. It runs the program's own start-up and loop and says
// kQuoteShown once a frame of the quote list with a price in it has been
// painted. With kQuoteOnly it then ends; with kWatchLoop it then times the
// gaps between turns of its loop until the long answer's market has been
// there for a while, says kLongestGap and the longest in milliseconds, and
// ends. Nothing of it is part of the program.

#include <cstdint>

inline constexpr const char* kChildFlag = "--startup-child";
inline constexpr const char* kWatchLoop = "watch";
inline constexpr const char* kQuoteOnly = "quote";
inline constexpr const char* kQuoteShown = "quote shown";
inline constexpr const char* kLongestGap = "longest gap ms ";
// The market of the long answer, which no sample market uses, and its size.
inline constexpr uint8_t kLongAnswerMarket = 9;
inline constexpr int kLongAnswerSecurities = 65000;
// A run that has not said both by then has failed: the child ends itself,
// and the benchmark stops waiting for it.
inline constexpr int kRunLimitMs = 30000;

// argv: program, kChildFlag, pipe descriptor, kWatchLoop or kQuoteOnly.
int StartupChild(int argc, char** argv);
