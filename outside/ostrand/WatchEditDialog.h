#pragma once

#include "engine/Stock.h"
#include "outside/ostrand/OneDialog.h"

#include <functional>

class CBlock;

// The watch-list dialog (自选设置): puts the current security of the one
// that asked into a watch list or takes it out, and saves the watch lists.
class CWatchEditDialog : public COneDialog {
    DECLARE_DYNCREATE(CWatchEditDialog)
public:
    static constexpr const char* kViewName = "自选设置";

    CWatchEditDialog();

    // A command's security wins; without one the dialog asks the sender for
    // the current security, and asks again before every change, so that it
    // acts on the security selected at that moment.
    void ProcessCommand(CWnd* sender, CCommand* command) override;
    const CStock& GetStock() const { return m_stock; }
    // Adds to or removes from the watch list chosen (a sub-block of "自选",
    // whatever else shares its name), saves the lists and tells the lists
    // on screen ("自选更改"); false when nothing changed or the lists could
    // not be saved, which the dialog says.
    bool AddToList();
    bool RemoveFromList();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::string ChosenList() const;
    void ShowStock();
    void FollowSelection();
    bool Edit(const std::function<bool(CBlock&)>& change, const char* done);

    CStock m_stock;
    bool m_stockGiven = false; // the command named the security
};
