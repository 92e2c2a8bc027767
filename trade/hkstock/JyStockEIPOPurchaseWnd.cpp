/*
 * Shows the account's offer applications, one list row per record, with the type and status codes
 * turned into text by the dictionary. The query takes no dates or other input from the page.
 * Clicks on the two buttons, two menu commands and the list's right click are consumed here, so
 * they never reach the list page's own handling; the rest is passed on.
 */
#include "trade/hkstock/JyStockEIPOPurchaseWnd.h"

#include "engine/Style.h"
#include "outside/brennic/JyDict.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "trade/hkstock/QueryEipoAppListRequest.h"

#include <algorithm>
#include <iterator>

namespace sablon {

namespace {
// The fields of an application row (records::kEipoAppList).
enum EApplication {
    // These values index a record's fields, so the order must follow the record's; eAppFields is
    // the count, 12.
    eAppCode, eAppNumber, eAppType, eAppFee, eAppQty, eAppPayable, eAppFinancePercent, eAppFinanceAmount,
    eAppAllotted, eAppStatus, eAppDateTime, eAppFinancialType, eAppFields
};
// The menu commands and the message the page leaves without an action.
constexpr UINT kInertCommands[] = {1000, 1001};
} // namespace

CJyStockEIPOPurchaseWnd::CJyStockEIPOPurchaseWnd()
    : CJyStockListPage(IDD)
{
}

void CJyStockEIPOPurchaseWnd::DoDataExchange(CDataExchange* dx)
{
    CJyStockListPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CANCEL, m_cancel);
    DDX_Control(dx, IDC_CHANGE, m_change);
}

void CJyStockEIPOPurchaseWnd::OnInitialUpdate()
{
    CJyStockListPage::OnInitialUpdate();
    const COLORREF hover = CStyle::GetColor("下单输入框", "买入文本");
    m_cancel.SetHoverTextColor(hover);
    m_change.SetHoverTextColor(hover);
}

std::vector<std::string> CJyStockEIPOPurchaseWnd::Headings() const
{
    return {"证券代码", "申购编号",          "申购类别", "申购费用", "申购股数", "金额总数",
            "默认融资比率(%)", "融资总数", "分配数量", "申购状态", "申购日期", "融资类型"};
}

CHkRequest* CJyStockEIPOPurchaseWnd::MakeQuery() const
{
    return new CQueryEipoAppListRequest;
}

std::vector<TRow> CJyStockEIPOPurchaseWnd::TakeRows(CHkRequest& answer) const
{
    auto* applications = dynamic_cast<CQueryEipoAppListRequest*>(&answer);
    // The rows are moved, which leaves the answer without them; a request of another type yields
    // no rows.
    return applications ? std::move(applications->m_rows) : std::vector<TRow>();
}

std::vector<std::string> CJyStockEIPOPurchaseWnd::ListRow(const TRow& row) const
{
    // A record with fewer than twelve fields gives no cells, since the indexing below would run
    // past its end; extra fields are ignored.
    if (row.size() < eAppFields)
        return {};
    // The cells keep the order of the record, one for each heading, so a new column has to be
    // added in both places.
    return {row[eAppCode],
            row[eAppNumber],
            CJyDict::GetPurchaseType(row[eAppType]),
            row[eAppFee],
            row[eAppQty],
            row[eAppPayable],
            row[eAppFinancePercent],
            row[eAppFinanceAmount],
            row[eAppAllotted],
            CJyDict::GetPurchaseStatus(row[eAppStatus]),
            row[eAppDateTime],
            row[eAppFinancialType]};
}

BOOL CJyStockEIPOPurchaseWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Cancelling and changing applications are not offered.
    if (HIWORD(wParam) == BN_CLICKED && (id == IDC_CANCEL || id == IDC_CHANGE))
        return TRUE;
    // A zero lParam marks a menu or accelerator command; a control's notification carries its
    // window handle there. A control that happened to have id 1000 would therefore still reach the
    // base class.
    if (!lParam && std::find(std::begin(kInertCommands), std::end(kInertCommands), id) != std::end(kInertCommands))
        return TRUE;
    return CJyStockListPage::OnCommand(wParam, lParam);
}

BOOL CJyStockEIPOPurchaseWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Control ids are compared as well as the code, so right clicks reported by other controls go
    // on to the base.
    if (header && header->idFrom == IDC_LIST && header->code == NM_RCLICK) {
        *result = 0;
        // TRUE marks the notification as handled, with `result` as the reply to the control.
        return TRUE;
    }
    return CJyStockListPage::OnNotify(wParam, lParam, result);
}

void CJyStockEIPOPurchaseWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    LayoutBelowStatus(cx, cy);
}

} // namespace sablon
