#pragma once

#include "tests/support/TempFolder.h"

// A temporary program folder for as long as the object lives: the program
// folder points at it (with its config and data folders made), and so does
// the user's data folder (where the proxy password's key lives), so a test
// touches nothing of the real user's. Both are let go again at the end.
class ProgramHome : public TempFolder {
public:
    ProgramHome();
    ~ProgramHome();
};
