#pragma once

#include "engine/ViewFactory.h"
#include "platform/qt/Dialog.h"

class CCommand;

// A dialog created by name through the view registry: it remembers the
// window that asked for it and receives commands (WM_VIEW_COMMAND) like a
// view, taking none by default.
class CDialogView : public CDialog, public CViewFactory {
public:
    CDialogView(UINT templateID, CWnd* parent);

    using CDialog::Create;
    BOOL Create(UINT templateID, CWnd* parent) override;
    // Stores the sender; the command is not looked at.
    virtual void ProcessCommand(CWnd* sender, CCommand* command);
    virtual int OnCommandEx(void* sender, CCommand* command);

    CWnd* GetSender() const { return m_sender; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CWnd* m_sender = nullptr;
};
