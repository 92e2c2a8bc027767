/*
 * Lists today's orders and turns clicks into commands or cancels according to m_mode. A
 * double-click in buy/sell mode goes through CancelRow() to a cancel request; its answer reaches
 * OnResponse(), which starts a timer, and OnTimer() sends the refresh command to the parent. The
 * list itself is read again only when that command comes back through OnCommandEx(), as
 * CJyStockSellWnd::Route() arranges. m_stock carries the cancelled security across these steps.
 */
#include "trade/hkstock/JyStockQueryOrderWnd.h"

#include "engine/Command.h"
#include "outside/brennic/JyDict.h"
#include "trade/common/ListCells.h"
#include "trade/common/StockCancelItem.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/JyStockCancelWnd.h"
#include "trade/hkstock/QueryOrderRequest.h"

#include <cstdio>

namespace sablon {

// CJyStockSellWnd::Route() and the holdings list spell the refresh word out themselves, so its
// text must stay the same in all three places.
const char* const CJyStockQueryOrderWnd::kRefreshCommand = "刷新通知";
const char* const CJyStockQueryOrderWnd::kDetailsCommand = "查询委托明细";
const char* const CJyStockQueryOrderWnd::kClearDetailsCommand = "清除委托明细";
const char* const CJyStockQueryOrderWnd::kChangeCommand = "双击委托";

namespace {
const char* const kCancelCaption = "撤单提示";
const char* const kCancelQuestion = "是否要对 %s %s 进行撤单？";
const char* const kChangeSeparator = ";";
} // namespace

CJyStockQueryOrderWnd::CJyStockQueryOrderWnd() : CJyStockListPage(IDD) {}

CHkRequest* CJyStockQueryOrderWnd::MakeQuery() const
{
    return new CQueryOrderRequest;
}

std::vector<std::string> CJyStockQueryOrderWnd::ListRow(const TRow& row) const
{
    return OrderColumns(row, m_account.m_id);
}

bool CJyStockQueryOrderWnd::Shows(const TRow& row) const
{
    // A row of any other length is dropped, which also keeps the index below within range.
    if (row.size() != records::eOrderFields)
        return false;
    return m_mode != eModeChange || tradecommon::HasQuantity(row[records::eOrderOSQty]);
}

const char* CJyStockQueryOrderWnd::CountFormat() const
{
    return m_mode == eModeChange ? "可改单查询结果：共 %d 条记录" : "今日委托查询结果：共 %d 条记录";
}

int CJyStockQueryOrderWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (command && command->m_name == kRefreshCommand) {
        // Calls Query() directly instead of OnBnClickedQuery(), so a refresh does not make the
        // holder clear its details.
        Query();
        return 1;
    }
    return CJyStockListPage::OnCommandEx(sender, command);
}

void CJyStockQueryOrderWnd::SendParent(CCommand& command)
{
    // Stamped here for every command, so callers fill in only the word, the value and, where
    // needed, the security.
    command.m_account = m_account;
    if (CWnd* parent = GetParent())
        SendCommand(parent, &command);
}

void CJyStockQueryOrderWnd::OnBnClickedQuery()
{
    CCommand clear(kClearDetailsCommand, CCmdVal(std::string()), "");
    SendParent(clear);
    Query();
}

// A missing list window, no selection and an index past the item count all come back as -1, so
// callers need test only for a negative row.
int CJyStockQueryOrderWnd::SelectedRow()
{
    if (!m_list.GetSafeHwnd())
        return -1;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 && row < m_list.GetItemCount() ? row : -1;
}

void CJyStockQueryOrderWnd::OnNMClickList()
{
    if (m_mode != eModeQuery)
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    CCommand details(kDetailsCommand, CCmdVal(m_list.GetItemText(row, eColOrderId)), "");
    SendParent(details);
}

void CJyStockQueryOrderWnd::OnNMDblclkList()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // In eModeQuery neither branch applies, and a double-click does nothing.
    if (m_mode == eModeBuySell)
        CancelRow(row);
    else if (m_mode == eModeChange)
        ChangeRow(row);
}

void CJyStockQueryOrderWnd::CancelRow(int row)
{
    if (!tradecommon::HasQuantity(m_list.GetItemText(row, eColOutstanding)))
        return;
    // The order asked about is read now: an answer that comes while the box
    // is open may fill the list again.
    const tradecommon::CStockCancelItem item = CJyStockCancelWnd::ItemOfRow(m_list, row);
    const std::string code = m_list.GetItemText(row, eColCode);
    const std::string name = m_list.GetItemText(row, eColName);
    // The format's length still counts the 4 bytes of its two "%s", so the buffer has room to
    // spare: a 5-byte code and an 8-byte name add 13 to the format length, plus 1 for the
    // terminator.
    std::vector<char> question(code.size() + name.size() + std::char_traits<char>::length(kCancelQuestion) + 1);
    std::snprintf(question.data(), question.size(), kCancelQuestion, code.c_str(), name.c_str());
    // The message box runs its own message loop, during which the page may be destroyed. The token
    // is held locally and tested first, before any member is touched.
    const std::shared_ptr<const bool> alive = AliveToken();
    const int answer = MessageBox(question.data(), kCancelCaption, MB_OKCANCEL);
    if (!*alive || answer != IDOK)
        return;
    // Kept for OnTimer(), which names this security in the refresh command.
    m_stock = item.stock;
    CommitRequest(CJyStockCancelWnd::MakeDeleteRequest(item, m_account));
}

void CJyStockQueryOrderWnd::ChangeRow(int row)
{
    CStock stock;
    stock.SetCode(CJyDict::GetMarketId(CJyDict::GetMarketNameEx(m_list.GetItemText(row, eColMarket))),
                  m_list.GetItemText(row, eColCode));
    if (!stock.IsAvailable())
        return;
    std::string value;
    // The order id comes first and gets no separator, so the value has five of them, as in
    // "8001;买入;限价;10.50;1000;400". An empty cell keeps its place between two separators, and the
    // receiver can count positions.
    for (int column : {eColOrderId, eColSide, eColType, eColPrice, eColQty, eColOutstanding}) {
        if (column != eColOrderId)
            value += kChangeSeparator;
        value += m_list.GetItemText(row, column);
    }
    CCommand change(kChangeCommand, CCmdVal(value), "");
    change.m_stock = stock;
    SendParent(change);
}

void CJyStockQueryOrderWnd::OnResponse(CRequest* request)
{
    // Both list answers and cancel answers arrive here; the request's type tells them apart. A
    // failed cancel only shows its message and starts no refresh.
    auto* cancel = dynamic_cast<CEntrustRequest*>(request);
    if (!cancel) {
        CJyStockListPage::OnResponse(request);
        return;
    }
    if (cancel->m_errno != 0) {
        PopMessage(kCancelCaption, cancel->m_message, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SetTimer(kRefreshTimer, kRefreshDelayMs);
}

void CJyStockQueryOrderWnd::OnTimer(UINT_PTR id)
{
    if (id != kRefreshTimer) {
        CJyStockListPage::OnTimer(id);
        return;
    }
    // A timer repeats until killed, so it is stopped before the command goes out to keep the
    // refresh to one.
    KillTimer(kRefreshTimer);
    CCommand refresh(kRefreshCommand, CCmdVal(std::string()), "");
    refresh.m_stock = m_stock;
    SendParent(refresh);
}

BOOL CJyStockQueryOrderWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_LIST && (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
        if (header->code == NM_CLICK)
            OnNMClickList();
        else
            OnNMDblclkList();
        *result = 0;
        return TRUE;
    }
    return CJyStockListPage::OnNotify(wParam, lParam, result);
}

} // namespace sablon
