/*
 * Keeps at most one window per kind through a static map of live dialog objects, which the
 * constructor and destructor keep up to date. Create destroys the windows of the other objects of
 * its kind but not the objects, which remain with their keeper or until ReleaseAll.
 */
#include "outside/ostrand/OneDialog.h"

#include "outside/ostrand/OstrandTemplates.h"
#include "platform/qt/DialogTemplates.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Every dialog object alive, by kind, newest last. The newest of a kind is
// the one whose window may be open.
std::map<std::string, std::vector<COneDialog*>>& Dialogs()
{
    static std::map<std::string, std::vector<COneDialog*>> dialogs;
    return dialogs;
}

}

COneDialog::COneDialog(UINT templateID, const char* kind)
    : CDialogView(templateID, nullptr)
    , m_kind(kind)
{
    Dialogs()[m_kind].push_back(this);
}

COneDialog::~COneDialog()
{
    std::vector<COneDialog*>& list = Dialogs()[m_kind];
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The object has already left the list, so Current cannot return it while its window is being
    // destroyed.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL COneDialog::Create(UINT templateID, CWnd* parent)
{
    for (COneDialog* other : Dialogs()[m_kind])
        if (other != this && other->GetSafeHwnd())
            other->DestroyWindow();
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(ostrand::ModuleHandle());
    BOOL created = CDialogView::Create(templateID, parent);
    AfxSetResourceHandle(previous);
    return created;
}

COneDialog* COneDialog::Current(const std::string& kind)
{
    auto it = Dialogs().find(kind);
    if (it == Dialogs().end())
        return nullptr;
    for (auto dialog = it->second.rbegin(); dialog != it->second.rend(); ++dialog)
        if ((*dialog)->GetSafeHwnd())
            return *dialog;
    return nullptr;
}

void COneDialog::ReleaseAll()
{
    // Copied first, because each delete removes the dialog from the very list that would be
    // walked.
    std::vector<COneDialog*> all;
    for (auto& [kind, list] : Dialogs())
        all.insert(all.end(), list.begin(), list.end());
    for (COneDialog* dialog : all)
        delete dialog;
}

void COneDialog::OnCancel()
{
    // The window is only hidden, so Current still finds the dialog.
    ShowWindow(SW_HIDE);
}

CWnd* COneDialog::CommandTarget() const
{
    return m_sender ? m_sender->GetTopLevelParent() : nullptr;
}
