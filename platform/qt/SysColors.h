#pragma once

// The system colours the system's code asks for (COLOR_BTNFACE, ...), with
// the values of the desktop it was designed on, and their brushes.

#include "platform/qt/Brush.h"
#include "platform/qt/GdiDefs.h"

COLORREF GetSysColor(int index);
// A brush of the colour that lives for the whole process.
HBRUSH GetSysColorBrush(int index);
