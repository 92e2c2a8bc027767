#pragma once

// The dialog templates of every module, by module and numeric id. Each
// plug-in registers its own tables under its module name ("Halvane.dll",
// ...) at start-up; a dialog is created from the template of the current
// resource module, and the main program's templates are found from any
// module, as resources of the program itself are.

#include "platform/qt/DialogTemplate.h"

#include <string>

class CDialogTemplates {
public:
    // The handle of a module, registering the name on first use (names
    // compare without case).
    static HINSTANCE RegisterModule(const std::string& name);
    // The handle of a registered module; null for an unknown name.
    static HINSTANCE FindModule(const std::string& name);
    static std::string ModuleName(HINSTANCE module);
    // The main program's module (what a null module name means).
    static HINSTANCE MainModule();

    // Adds or replaces the template of that id in the module.
    static void Register(HINSTANCE module, const CDialogTemplate& dialog);
    // The template in `module`, else in the main program's; null when none.
    static const CDialogTemplate* Find(HINSTANCE module, UINT id);
};

// The module dialogs are created from, and switching it around a creation.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
// A registered module by name (null: the main program); null when unknown.
HMODULE GetModuleHandle(const char* name);
