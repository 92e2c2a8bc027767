#pragma once

#include "engine/DialogView.h"

#include <string>

// A modeless dialog made by name of which one window at a time exists per
// kind: a new one closes the window of the one before. Whoever keeps the
// object (the quote area keeps the ones it shows) deletes it; the objects
// nobody keeps go with the module (ReleaseAll), so asking for the dialog
// again and again leaves no window and no object behind.
class COneDialog : public CDialogView {
public:
    COneDialog(UINT templateID, const char* kind);
    ~COneDialog() override;

    // Builds the window from the module's own templates and closes the
    // previous dialog of the same kind.
    BOOL Create(UINT templateID, CWnd* parent) override;

    // The dialog of this kind whose window is open; null when none.
    static COneDialog* Current(const std::string& kind);
    // Module shut-down: destroys and deletes every dialog still held here.
    static void ReleaseAll();

protected:
    void OnCancel() override;
    // The window that gets commands this dialog sends up: the top-level
    // window of the one that asked for it.
    CWnd* CommandTarget() const;

private:
    std::string m_kind;
};
