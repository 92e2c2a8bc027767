#pragma once

// Icons from the modules' resources. A module registers each icon picture
// (PNG or any format Qt reads) under its id; LoadIcon hands out a shared
// handle that lives as long as the process, as a resource icon does, and
// looks in the main program's icons when the module has none of that id.
// A top-level window shows the icon it is given with WM_SETICON; a static
// control of style SS_ICON shows its STM_SETICON icon, or the icon its text
// names ("#128").

#include "platform/core/Types.h"

#include <cstddef>

class CIconResources {
public:
    // Adds or replaces the module's icon of that id; FALSE when the bytes
    // are no picture.
    static BOOL Register(HINSTANCE module, UINT id, const void* data, size_t size);
};

// The module's icon (null module: the main program's); null when none.
HICON LoadIcon(HINSTANCE instance, int id);
// The standard icon size in pixels (SM_CXICON, SM_CYICON).
constexpr int kIconSize = 32;
