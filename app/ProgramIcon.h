#pragma once

#include "platform/core/Types.h"

// The program icon, resource 128 of the main program.
constexpr int IDR_MAINFRAME = 128;

// The program icon, registered with the window layer from the program's
// resources on first use; null when the resource is missing.
HICON LoadProgramIcon();
