/*
 * Lists the colour schemes and font sizes and applies a change as soon as it is made. OnInitDialog
 * selects the current values, and OnCommand turns a new selection into ApplyChoice. That reads
 * both controls together, sets the style and, if this succeeds, sends a command to the top-level
 * window of whoever asked for the dialog.
 */
#include "outside/ostrand/StyleDialog.h"

#include "engine/Command.h"
#include "engine/Style.h"
#include "outside/ostrand/OstrandTemplates.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/ListBox.h"

#include <iterator>
#include <vector>

using namespace ostrand;

namespace {

const char* const kChangeScheme = "更改颜色方案";
// The font-size steps of the scheme, smallest first.
const char* const kFontSizes[] = {"小", "中", "大"};

}

IMPLEMENT_DYNCREATE(CStyleDialog, COneDialog)

CStyleDialog::CStyleDialog()
    : COneDialog(kStyleTemplate, kViewName)
{
}

BOOL CStyleDialog::OnInitDialog()
{
    COneDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(kStyleList));
    std::vector<std::string> names;
    CStyle::GetStyles(names);
    const std::string current = CStyle::GetCurStyleName();
    for (const std::string& name : names) {
        int index = list->AddString(name.c_str());
        if (name == current)
            list->SetCurSel(index);
    }
    auto* sizes = static_cast<CComboBox*>(GetDlgItem(kStyleFontSize));
    for (const char* size : kFontSizes)
        sizes->AddString(size);
    const int step = CStyle::GetFontSize();
    // The step is an index into kFontSizes: 2 selects 大, and a value outside 0-2 shows 小.
    sizes->SetCurSel(step >= 0 && step < int(std::size(kFontSizes)) ? step : 0);
    return TRUE;
}

void CStyleDialog::ApplyChoice()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kStyleList));
    auto* sizes = static_cast<CComboBox*>(GetDlgItem(kStyleFontSize));
    // Starts from the current scheme, so that changing only the size keeps it when the list has no
    // selection.
    std::string name = CStyle::GetCurStyleName();
    int index = list ? list->GetCurSel() : -1;
    if (index >= 0)
        list->GetText(index, name);
    int step = sizes ? sizes->GetCurSel() : -1;
    if (step < 0)
        step = CStyle::GetFontSize();
    // A style that could not be set sends no command, so the frame does not lay out again for
    // nothing.
    if (!CStyle::SetStyle(name, unsigned(step), 0))
        return;
    CCommand changed(kChangeScheme, CCmdVal(kViewName), "");
    CCommand::SendTo(CommandTarget(), this, &changed);
}

BOOL CStyleDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if ((id == kStyleList && code == LBN_SELCHANGE) || (id == kStyleFontSize && code == CBN_SELCHANGE)) {
        ApplyChoice();
        return TRUE;
    }
    return COneDialog::OnCommand(wParam, lParam);
}
