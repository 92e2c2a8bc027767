#pragma once

#include "platform/qt/DialogTemplates.h"

namespace sablon {

// Makes the plug-in's module ("Sablon.dll") the resource module for the
// life of the object, when it is not already, so its dialogs are created
// from its own templates.
class CSablonResourceScope {
public:
    CSablonResourceScope();
    ~CSablonResourceScope();
    CSablonResourceScope(const CSablonResourceScope&) = delete;
    CSablonResourceScope& operator=(const CSablonResourceScope&) = delete;

private:
    HINSTANCE m_before;
};

} // namespace sablon
