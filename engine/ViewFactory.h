#pragma once

#include "platform/core/RuntimeClass.h"
#include "platform/core/Types.h"

#include <string>

class CCommand;
class CWnd;

// Modules that never link against each other exchange windows by name: a
// module registers a window class under a view name at start-up, and anyone
// creates an instance by that name for a parent, handing it a first command.
// A name nobody registered still gives a visible placeholder pane.
class CViewFactory {
public:
    using MsgDelegateFunc = void (*)(std::string& name, CWnd* parent, CCommand* command);

    // Registers a class under a name; the same name again replaces the class
    // and template id of its first entry, in place. Template id 0 makes a
    // dialog class run modally.
    static void RegisterView(const std::string& name, CRuntimeClass* runtimeClass, UINT templateID);
    // Registers a callback under a name; an earlier entry of the name wins.
    static void RegisterMsgDelegateFunc(const std::string& name, MsgDelegateFunc callback);
    // Creates the view registered under the name as a child of parent and
    // gives it the command. Null for a modal dialog (once it has closed), a
    // callback entry, or a class that cannot be made. The command stays the
    // caller's. The flags are not used.
    static CWnd* CreateSubView(const std::string& name, CWnd* parent, CCommand* command, UINT flags = 0);
};
