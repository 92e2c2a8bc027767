#pragma once

#include "platform/qt/DialogTemplates.h"

#include <string>

namespace tradecommon {

// Makes a module the resource module for the life of the object, so the
// dialogs created meanwhile come from that module's templates, and puts the
// one before back. A plug-in names its own module ("Halvane.dll"), or hands
// the handle its templates were registered under.
class CResourceScope {
public:
    explicit CResourceScope(const std::string& module);
    explicit CResourceScope(HINSTANCE module);
    ~CResourceScope();
    CResourceScope(const CResourceScope&) = delete;
    CResourceScope& operator=(const CResourceScope&) = delete;

private:
    HINSTANCE m_before;
};

} // namespace tradecommon
