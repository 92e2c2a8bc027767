/*
 * Shows the detail rows of a single order and is driven by its holder's commands instead of a
 * query at start. The details command stores the order id and starts a query, for which MakeQuery
 * copies the id into the request. The clear command drops the pending query, empties the list and
 * puts the idle text back.
 */
#include "trade/hkstock/JyStockQueryDetailWnd.h"

#include "engine/Command.h"
#include "outside/brennic/JyDict.h"
#include "trade/hkstock/QueryOrderDetailRequest.h"

namespace sablon {

const char* const CJyStockQueryDetailWnd::kIdleText = "委托明细";

namespace {
const char* const kDetailsCommand = "查询委托明细";
const char* const kClearCommand = "清除委托明细";

// The fields of a detail row (the Details answer's order).
enum EDetail {
    // The enumerators are positions in the row, so their order must not change; eDetailFields
    // comes last and gives the least length ListRow accepts.
    eDetailOrderId, eDetailSubSeq, eDetailAccount, eDetailDateTime, eDetailCode, eDetailName, eDetailSide,
    eDetailPrice, eDetailQty, eDetailFilled, eDetailOutstanding, eDetailStatus, eDetailMessage, eDetailBroker,
    eDetailType, eDetailMarket, eDetailFields
};
} // namespace

CJyStockQueryDetailWnd::CJyStockQueryDetailWnd() : CJyStockListPage(IDD) {}

void CJyStockQueryDetailWnd::OnInitialUpdate()
{
    CJyStockListPage::OnInitialUpdate();
    SetStatus(kIdleText);
}

void CJyStockQueryDetailWnd::StartUp()
{
    // Goes past CJyStockListPage straight to CTradeView, so the list page's own start does not
    // run.
    CTradeView::StartUp();
}

std::vector<std::string> CJyStockQueryDetailWnd::Headings() const
{
    return {"市场", "证券代码", "证券名称", "操作", "交易时间", "委托价格", "委托数量", "已成交", "未成交", "状态",
            "委托编号", "账户"};
}

CHkRequest* CJyStockQueryDetailWnd::MakeQuery() const
{
    auto* request = new CQueryOrderDetailRequest;
    request->m_orderId = m_orderId;
    return request;
}

std::vector<std::string> CJyStockQueryDetailWnd::ListRow(const TRow& row) const
{
    if (row.size() < eDetailFields)
        return {};
    // The cells follow the order of Headings. The last one is the page's account id, not the row's
    // eDetailAccount.
    return {CJyDict::GetMarketName(row[eDetailMarket]),
            row[eDetailCode],
            row[eDetailName],
            CJyDict::GetOrderSide(row[eDetailSide]),
            row[eDetailDateTime],
            row[eDetailPrice],
            row[eDetailQty],
            row[eDetailFilled],
            row[eDetailOutstanding],
            CJyDict::GetOrderStatus(row[eDetailStatus]),
            row[eDetailOrderId],
            m_account.m_id};
}

int CJyStockQueryDetailWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (command && command->m_name == kDetailsCommand) {
        // Must be set before Query, as the request takes its order id from this member.
        m_orderId = command->m_value.GetText();
        Query();
        return 1;
    }
    if (command && command->m_name == kClearCommand) {
        // A Details answer still on its way stays out of the emptied list.
        ForgetQuery();
        if (m_list.GetSafeHwnd())
            m_list.DeleteAllItems();
        SetStatus(kIdleText);
        return 1;
    }
    return CJyStockListPage::OnCommandEx(sender, command);
}

} // namespace sablon
