#pragma once

#include "engine/Stock.h"
#include "outside/ostrand/OneDialog.h"

// The watch-list dialog (自选设置): puts the current security of the one
// that asked into a watch list or takes it out, and saves the watch lists.
class CWatchEditDialog : public COneDialog {
    DECLARE_DYNCREATE(CWatchEditDialog)
public:
    static constexpr const char* kViewName = "自选设置";

    CWatchEditDialog();

    // A command's security wins; without one the dialog asks the sender for
    // the current security.
    void ProcessCommand(CWnd* sender, CCommand* command) override;
    const CStock& GetStock() const { return m_stock; }
    // Adds to or removes from the watch list chosen; false when nothing
    // changed or the lists could not be saved.
    bool AddToList();
    bool RemoveFromList();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::string ChosenList() const;
    void ShowStock();

    CStock m_stock;
};
