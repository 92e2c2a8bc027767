/*
 * Keeps a process-wide list of named entries and makes windows from it. CreateSubView finds the
 * first usable entry, then either runs its callback or creates the object and picks a helper by
 * the object's real type. Each helper owns the new object until it returns it, and decides when
 * the first command is delivered.
 */
#include "engine/ViewFactory.h"

#include "engine/Command.h"
#include "engine/DefaultView.h"
#include "engine/DialogView.h"
#include "engine/QuoteView.h"
#include "engine/TradeView.h"
#include "platform/core/WindowStyles.h"

#include <vector>

namespace {

// An entry carries a class or a callback; a null class with a callback marks the callback kind.
struct ViewEntry {
    std::string name;
    CRuntimeClass* runtimeClass;
    CViewFactory::MsgDelegateFunc callback;
    UINT templateID;
};

// Built on first use, so modules may register from static initialisers in whatever order these
// run.
std::vector<ViewEntry>& Registry()
{
    static std::vector<ViewEntry> entries;
    return entries;
}

// A child pane needs a parent window; without one it would be made and
// never given a window, so nothing could ever delete it.
bool CanParent(CWnd* parent)
{
    return parent && parent->GetSafeHwnd();
}

CWnd* CreateQuoteView(CQuoteView* view, CWnd* parent, CCommand* command)
{
    if (!CanParent(parent)) {
        delete view;
        return nullptr;
    }
    // A failed creation has already destroyed the window, and with it the
    // pane (it deletes itself when its window goes).
    if (!view->Create(WS_CHILD, parent))
        return nullptr;
    // A command with neither route nor name is not delivered.
    if (command && (!command->m_route.empty() || !command->m_name.empty()))
        view->OnCommandEx(parent, command);
    return view;
}

CWnd* CreateTradeView(CTradeView* view, CWnd* parent, CCommand* command)
{
    // The result is not looked at: the view is returned even when no window was made, and the
    // command still follows.
    view->CreateView(parent);
    if (command)
        view->OnCommandEx(parent, command);
    return view;
}

CWnd* CreateDialog(CDialog* dialog, UINT templateID, CWnd* parent, CCommand* command)
{
    auto* dialogView = dynamic_cast<CDialogView*>(dialog);
    if (templateID == 0) {
        // DoModal returns only after the dialog has closed, so the command has to go in first. The
        // modeless path below delivers it once the window exists.
        if (dialogView)
            dialogView->ProcessCommand(parent, command);
        dialog->DoModal();
        delete dialog;
        return nullptr;
    }
    // A failed dialog is deleted here, unlike a quote pane, which has deleted itself by then.
    if (!dialog->Create(templateID, parent)) {
        delete dialog;
        return nullptr;
    }
    dialog->CenterWindow();
    dialog->ShowWindow(SW_SHOW);
    if (dialogView)
        dialogView->ProcessCommand(parent, command);
    return dialog;
}

CWnd* CreatePlaceholder(const std::string& name, CWnd* parent)
{
    if (!CanParent(parent))
        return nullptr;
    auto* view = new CDefaultView;
    view->SetName(name);
    if (!view->Create(WS_CHILD, parent))
        return nullptr;
    return view;
}

}

void CViewFactory::RegisterView(const std::string& name, CRuntimeClass* runtimeClass, UINT templateID)
{
    for (ViewEntry& entry : Registry()) {
        if (entry.name == name) {
            entry.runtimeClass = runtimeClass;
            entry.templateID = templateID;
            // Clearing the callback turns an entry that began as a callback into a class entry.
            entry.callback = nullptr;
            return;
        }
    }
    Registry().push_back({ name, runtimeClass, nullptr, templateID });
}

void CViewFactory::RegisterMsgDelegateFunc(const std::string& name, MsgDelegateFunc callback)
{
    Registry().push_back({ name, nullptr, callback, 0 });
}

CWnd* CViewFactory::CreateSubView(const std::string& name, CWnd* parent, CCommand* command, UINT)
{
    const ViewEntry* found = nullptr;
    for (const ViewEntry& entry : Registry()) {
        // An entry with neither class nor callback is passed over, so a later usable one of that
        // name can still match.
        if (entry.name == name && (entry.runtimeClass || entry.callback)) {
            found = &entry;
            break;
        }
    }
    if (!found)
        return CreatePlaceholder(name, parent);
    // Copied out: what runs next may register more views.
    CRuntimeClass* runtimeClass = found->runtimeClass;
    const MsgDelegateFunc callback = found->callback;
    const UINT templateID = found->templateID;

    if (!runtimeClass) {
        // The callback gets a name of its own to write on.
        std::string callbackName = name;
        callback(callbackName, parent, command);
        return nullptr;
    }

    CWnd* object = runtimeClass->CreateObject();
    if (!object)
        return nullptr;
    if (auto* view = dynamic_cast<CQuoteView*>(object))
        return CreateQuoteView(view, parent, command);
    // A trade view is a dialog too, so it must be tested before CDialog, or it would be centred
    // and shown as a free dialog.
    if (auto* view = dynamic_cast<CTradeView*>(object))
        return CreateTradeView(view, parent, command);
    if (auto* dialog = dynamic_cast<CDialog*>(object))
        return CreateDialog(dialog, templateID, parent, command);
    // An object of another type is returned as created, with no window made and no command
    // delivered.
    return object;
}
