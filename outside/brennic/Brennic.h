#pragma once

#include "platform/core/Types.h"

// The trade controls library's module class. Initial registers the
// library's dialog templates under the module name "Brennic".
class CBrennic {
public:
    static void Initial();
    static void Release();

    // The module the library's dialogs are built from (registered on first
    // use, so a dialog works before Initial too).
    static HINSTANCE Module();
};
