/*
 * Registers the program's embedded icon with the window layer once and loads it by number on each
 * call.
 */
#include "app/ProgramIcon.h"

#include "engine/EmbeddedResources.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Icon.h"

namespace {

const char* const PROGRAM_MODULE = "Orvel";
const char* const ICON_TYPE = "ICON";

} // namespace

HICON LoadProgramIcon()
{
    // Runs on the first call only, and a failure is kept too: later calls return null without
    // searching again.
    static const bool registered = [] {
        const EmbeddedResource* icon =
            FindEmbeddedResource(FindEmbeddedModule(PROGRAM_MODULE), ICON_TYPE, IDR_MAINFRAME);
        return icon && CIconResources::Register(CDialogTemplates::MainModule(), IDR_MAINFRAME, icon->data, icon->size);
    }();
    return registered ? LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME) : nullptr;
}
