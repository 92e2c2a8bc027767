/*
 * Shows holdings in a list that stores its own cell text, so rows are read back from the control.
 * Refreshes with the holdings bit refill the table, and replies are offered to the table as quotes
 * before the base page sees them. A double-click rebuilds a security from the selected row's
 * market and code and sends it to the parent window as a command.
 */
#include "trade/stock/JyStockQueryHoldWnd.h"

#include "engine/Command.h"
#include "outside/brennic/JyDict.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/common/ListCells.h"

namespace mirrel {

namespace {
constexpr int kHoldsFlag = 8;
const char* const kExportName = "当日委托记录";
const char* const kCountFormat = "持仓查询：共 %d 条记录";
const char* const kHoldingCommand = "双击持仓";
// The list pages' template size (dialog units).
constexpr int kWidth = 271;
constexpr int kHeight = 198;
} // namespace

CJyStockQueryHoldWnd::CJyStockQueryHoldWnd()
    : CJyStockListPage(IDD)
{
    // Always inside the sell page: the count line, 导出数据 at the right.
    m_embedded = 1;
}

void CJyStockQueryHoldWnd::RegisterTemplate(HINSTANCE module)
{
    using T = TDialogItem;
    CDialogTemplate form(IDD, kWidth, kHeight, "宋体", 9, WS_CHILD);
    // The list starts at 18, below the button, which ends at 2 + 14 = 16, and takes the remaining
    // 198 - 18 = 180 units.
    form.Add(T::PushButton(IDC_EXPORT, "导出数据", 224, 2, 45, 14))
        .Add(T::LText(IDC_COUNT, "", 2, 6, 160, 10))
        .Add(T::Control(IDC_LIST, "", WC_LISTVIEW,
                        WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 18, kWidth,
                        kHeight - 18));
    CDialogTemplates::Register(module, form);
}

void CJyStockQueryHoldWnd::Refresh(int flags)
{
    if (flags & kHoldsFlag)
        RefreshHolds();
}

void CJyStockQueryHoldWnd::RefreshHolds()
{
    // The count is written only when Refill reports success; without a list window it is 0.
    if (m_table.Refill(m_list, FindCache(), m_account.m_id, *this))
        WriteCount(kCountFormat, m_list.GetSafeHwnd() ? m_list.GetItemCount() : 0);
}

void CJyStockQueryHoldWnd::OnReply(CRequest* request)
{
    if (!m_table.OnQuotes(request, m_list))
        CJyStockListPage::OnReply(request);
}

std::vector<std::string> CJyStockQueryHoldWnd::Headings(int) const { return CStockHoldTable::Headings(); }

const char* CJyStockQueryHoldWnd::ExportName() const { return kExportName; }

const char* CJyStockQueryHoldWnd::CountFormat() const { return kCountFormat; }

void CJyStockQueryHoldWnd::OnDblclkList()
{
    if (!m_list.GetSafeHwnd())
        return;
    // GetNextItem gives -1 when no row is selected, which the range check below turns away.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    if (!tradecommon::HasQuantity(m_list.GetItemText(row, CStockHoldTable::eAvailable)))
        return;
    CStock stock;
    // The market cell holds display text, so it goes through the dictionary to a market id before
    // it can form a security.
    stock.SetCode(CJyDict::GetMarketId(CJyDict::GetMarketNameEx(m_list.GetItemText(row, CStockHoldTable::eMarket))),
                  m_list.GetItemText(row, CStockHoldTable::eCode));
    if (!stock.IsAvailable())
        return;
    // The command lives on the stack, so the pointer sent to the parent is valid only until this
    // function returns.
    CCommand command(kHoldingCommand, CCmdVal(), "");
    command.m_stock = stock;
    if (CWnd* parent = GetParent())
        SendCommand(parent, &command);
}

} // namespace mirrel
