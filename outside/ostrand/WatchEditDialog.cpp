/*
 * Changes one watch list for one security and reports the outcome in the dialog. ProcessCommand
 * takes the security from the command or, through FollowSelection, from the sender. Both buttons
 * end in Edit, which asks again, applies the change passed to it to the list chosen in the combo
 * box, saves, notifies and writes the result text.
 */
#include "outside/ostrand/WatchEditDialog.h"

#include "engine/AlterRequest.h"
#include "engine/Block.h"
#include "engine/BlockStore.h"
#include "engine/Command.h"
#include "engine/MarketImpl.h"
#include "outside/ostrand/OstrandTemplates.h"
#include "platform/qt/ComboBox.h"

#include <vector>

using namespace ostrand;

namespace {

const char* const kGlobalRoute = "全局";
const char* const kGetStockSet = "获取品种集";
const char* const kAdded = "已加入自选";
const char* const kRemoved = "已从自选删除";
const char* const kUnchanged = "自选未改变";
const char* const kNoStock = "未选择品种";
const char* const kNotSaved = "自选已改变，但未能保存";

}

IMPLEMENT_DYNCREATE(CWatchEditDialog, COneDialog)

CWatchEditDialog::CWatchEditDialog()
    : COneDialog(kWatchEditTemplate, kViewName)
{
}

BOOL CWatchEditDialog::OnInitDialog()
{
    COneDialog::OnInitDialog();
    auto* lists = static_cast<CComboBox*>(GetDlgItem(kWatchLists));
    std::vector<CBlock> blocks;
    CBlock(CBlockStore::kWatchBlock).GetBlockList(blocks);
    for (const CBlock& block : blocks) {
        int index = lists->AddString(block.GetName().c_str());
        // The first list added is selected as a fallback, and the default list takes over when it
        // turns up: with A, default, C the selection goes from A to default and C leaves it alone.
        if (block.GetName() == CBlockStore::kDefaultWatchList || lists->GetCurSel() < 0)
            lists->SetCurSel(index);
    }
    ShowStock();
    return TRUE;
}

void CWatchEditDialog::ProcessCommand(CWnd* sender, CCommand* command)
{
    COneDialog::ProcessCommand(sender, command);
    // Set anew by each command, so a later one without a security makes the dialog follow its
    // sender again.
    m_stockGiven = command && command->m_stock.IsAvailable();
    if (m_stockGiven)
        m_stock = command->m_stock;
    else
        FollowSelection();
    ShowStock();
}

void CWatchEditDialog::FollowSelection()
{
    if (m_stockGiven || !m_sender)
        return;
    CCommand ask(kGetStockSet, CCmdVal(), kGlobalRoute);
    // When the request is not answered, the security held so far stays.
    if (CCommand::SendTo(m_sender, this, &ask))
        m_stock = ask.m_stock;
}

void CWatchEditDialog::ShowStock()
{
    if (!GetSafeHwnd())
        return;
    std::string text = m_stock.IsAvailable() ? m_stock.GetCode() + " " + m_stock.GetName() : kNoStock;
    SetDlgItemText(kWatchStock, text.c_str());
    // An old result must not stand beside another security, so Edit calls this before it writes
    // its own result.
    SetDlgItemText(kWatchResult, "");
}

std::string CWatchEditDialog::ChosenList() const
{
    auto* lists = static_cast<CComboBox*>(GetDlgItem(kWatchLists));
    int index = lists ? lists->GetCurSel() : -1;
    std::string name;
    if (index >= 0)
        lists->GetLBText(index, name);
    return name;
}

bool CWatchEditDialog::AddToList()
{
    // A security already in the list makes this false, and Edit then neither saves nor notifies.
    return Edit([this](CBlock& list) { return !list.IsStockIn(m_stock) && list.AddStock(m_stock); }, kAdded);
}

bool CWatchEditDialog::RemoveFromList()
{
    return Edit([this](CBlock& list) { return list.IsStockIn(m_stock) && list.DelStock(m_stock); }, kRemoved);
}

bool CWatchEditDialog::Edit(const std::function<bool(CBlock&)>& change, const char* done)
{
    // The security selected now, which the dialog then shows.
    FollowSelection();
    ShowStock();
    CBlock list = CBlock::WatchList(ChosenList());
    // The order matters: the change runs only with a security and a list at hand, and the save
    // only after a change.
    const bool changed = m_stock.IsAvailable() && list.IsAvailable() && change(list);
    const bool saved = changed && list.SaveDefineFile();
    // What is on screen follows the edit, saved or not.
    if (changed)
        CAlterRequest::Notify(kWatchListTopic, nullptr);
    SetDlgItemText(kWatchResult, saved ? done : changed ? kNotSaved : kUnchanged);
    return saved;
}

BOOL CWatchEditDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kWatchAdd:
            AddToList();
            return TRUE;
        case kWatchRemove:
            RemoveFromList();
            return TRUE;
        default:
            break;
        }
    }
    return COneDialog::OnCommand(wParam, lParam);
}
