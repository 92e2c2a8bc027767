/*
 * Shows the server-held conditional orders of one account in a virtual list and sends the user's
 * changes to them. Reload copies the account's conditions into m_records, drops and sorts some,
 * and sets the row count; the list then fetches its text through OnNotify from CellText. The
 * button handlers go through ActionRow to get a permitted row, then send a new state or open the
 * order dialog. Nothing edits m_records in place, so a change becomes visible with the next
 * Reload. Row numbers hold only until then, which is why requests carry the condition's id.
 */
#include "trade/futures/condition/JyFuturesConditionWnd.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "engine/Style.h"
#include "platform/core/Str.h"
#include "platform/qt/DataExchange.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/OperationConditionRequest.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/condition/CondOrderSource.h"
#include "trade/futures/condition/CondTemplates.h"
#include "trade/futures/condition/OrderTermDlg.h"
#include "trade/common/ResourceScope.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace futures {

using core::str::Format;

namespace {

// The position of a heading is the column number that CellText switches on, and 编号 has to stay at
// kIdColumn, since the actions read the id from that cell.
const char* const kHeadings[CJyFuturesConditionWnd::kColumnCount] = {
    "状态", "条件", "下单价格", "下单数量", "止损价差/浮动/止盈价差", "自动撤单",
    "重新下单", "有效期", "创建时间", "触发时间", "编号", "备注"};
// A spread at or below this is not set.
constexpr double kNoSpread = 0.0001;
// The message-box type of a refused state change (an exclamation mark).
constexpr UINT kRefusedType = 48;
const char* const kSelectFirst = "请先选中合约再操作";
const char* const kNotAllowed = "当前状态不允许操作";

// Compares the displayed text, not the state code, so these two words must match what
// CFuturesTables::GetCondStateText returns. A changed wording there would block the actions.
bool Actionable(const std::string& stateText)
{
    return stateText == "未触发" || stateText == "暂停";
}

} // namespace

CJyFuturesConditionWnd::CJyFuturesConditionWnd() : CTradeView(IDD_CONDITION_LIST) {}

CJyFuturesConditionWnd::~CJyFuturesConditionWnd()
{
    CancelAllRequest();
}

int CJyFuturesConditionWnd::CreateView(CWnd* parent)
{
    // The scope must still be open while Create looks up the template; it closes after the return
    // value has been computed.
    tradecommon::CResourceScope scope(CCondTemplates::Register());
    return Create(IDD_CONDITION_LIST, parent);
}

BOOL CJyFuturesConditionWnd::OnInitDialog()
{
    CTradeView::OnInitDialog();
    CDataExchange dx(this, FALSE);
    const UINT buttons[] = {IDC_COND_PAUSE, IDC_COND_MODIFY, IDC_COND_DELETE, IDC_COND_TRIGGER};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        // Until the controls are attached here, m_list has no window handle. SelectedRow, Reload
        // and OnSize test for that, as they can run earlier.
        DDX_Control(&dx, int(buttons[i]), m_buttons[i]);
        m_buttons[i].SetHoverTextColor(CStyle::GetColor("下单输入框", "买入文本"));
    }
    DDX_Control(&dx, IDC_COND_LIST, m_list);
    m_list.SetHeadings(kHeadings, kColumnCount, LVCFMT_CENTER);
    m_list.SetDefaultSort(0);
    // Adds to the styles already set, so a click in any column selects the whole row and the
    // others stay on.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    return TRUE;
}

void CJyFuturesConditionWnd::StartUp()
{
    Reload();
}

// Returns 1 for the two commands that mean the snapshot is out of date; anything else, a null
// command included, is left to the base class.
int CJyFuturesConditionWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (command && (command->m_name == "显示合约" || command->m_name == "刷新通知")) {
        Reload();
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

int CJyFuturesConditionWnd::SelectedRow() const
{
    if (!m_list.GetSafeHwnd())
        return -1;
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

// A negative row only clears the present selection. The old row is cleared by hand because setting
// a new one through the item state need not do it.
void CJyFuturesConditionWnd::Select(int row)
{
    const int selected = SelectedRow();
    if (selected >= 0 && selected != row)
        m_list.SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0)
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CJyFuturesConditionWnd::Reload()
{
    // The selection belongs to a condition, not to a row number.
    const int selected = SelectedRow();
    // The id is copied, as the record it comes from is destroyed by the clear below. An index past
    // the records gives an empty id, and then no row is followed.
    const std::string selectedId =
        selected >= 0 && selected < int(m_records.size()) ? m_records[size_t(selected)].Id : std::string();

    m_records.clear();
    CCondOrderSource::GetConditions(m_account, m_records);
    // "2" is the state that OnDelete sends, so deleted conditions leave the list even if the cache
    // still holds them.
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [](const TCondRecord& record) { return record.State == "2"; }),
                    m_records.end());
    // Newest first by comparing the time texts, which is right as long as they share one
    // fixed-width format. Equal times keep the order of the source.
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const TCondRecord& a, const TCondRecord& b) { return a.InsertTime > b.InsertTime; });
    if (!m_list.GetSafeHwnd())
        return;
    // Only the number of rows is handed over; the texts are asked for while painting. It must
    // follow the sort, so that row i and m_records[i] belong together.
    m_list.SetItemCount(int(m_records.size()));
    int follow = -1;
    for (size_t i = 0; i < m_records.size() && !selectedId.empty(); ++i)
        if (m_records[i].Id == selectedId)
            follow = int(i);
    // If the selected condition was in row 2 and a newer one arrived, follow is 3 and the
    // selection moves there. If its id is gone, follow is -1 and the old row is cleared; otherwise
    // the next action would hit whatever condition slid into that row.
    Select(follow);
    if (follow < 0 && selected >= 0)
        m_list.SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.RedrawItems(0, int(m_records.size()));
    m_list.AutoSizeColumns(-1);
}

// These texts also drive behaviour: ActionRow and OnPause compare column 0, and SendState takes
// the id from column 10.
std::string CJyFuturesConditionWnd::CellText(int row, int column) const
{
    if (row < 0 || row >= int(m_records.size()))
        return std::string();
    const TCondRecord& r = m_records[size_t(row)];
    switch (column) {
    case 0:
        return CFuturesTables::GetCondStateText(r.State);
    case 1:
        // Any type other than "0" reads as a time condition. A price condition on X with price
        // type "1", comparison "1" and price 3500 gives "(服务器)X 最新价 >= 3500".
        if (r.CondType != "0")
            return Format("(服务器)%s 时间到达 %s", r.Code, r.CondTime);
        return Format("(服务器)%s %s %s %s", r.Code,
                      r.CondPriceType == "1" ? "最新价" : r.CondPriceType == "2" ? "买一价" : "卖一价",
                      r.CondCondition == "1" ? ">=" : "<=", r.CondPrice);
    case 2:
        return r.OrderType;
    case 3:
        return Format("%s%s %s手", r.Direct == "B" ? "买" : "卖", r.Offset == "O" ? "开" : "平", r.OrderVol);
    case 4:
        // The cell stays blank unless a stop or a profit distance is set; a floating distance
        // alone does not fill it. With 5, 0 and 10 it reads "5 / 0 / 10".
        if (DecimalOr(r.StopPrice, 0) > kNoSpread || DecimalOr(r.ProfitPrice, 0) > kNoSpread)
            return Format("%s / %s / %s", r.StopPrice, r.FloatPrice, r.ProfitPrice);
        return std::string();
    case 7:
        return r.TimeInForce == "0" ? "当日" : "永久";
    case 8:
        return r.InsertTime;
    case 9:
        return r.TriggerTime;
    case 10:
        return r.Id;
    case 11:
        return r.Remark;
    default:
        return std::string();
    }
}

// stateChecked is false for a deletion, which is therefore allowed in any state still listed.
int CJyFuturesConditionWnd::ActionRow(bool stateChecked)
{
    const int row = SelectedRow();
    if (row < 0 || row >= int(m_records.size())) {
        MessageBox(kSelectFirst);
        return -1;
    }
    if (stateChecked && !Actionable(CellText(row, 0))) {
        MessageBox(kNotAllowed);
        return -1;
    }
    return row;
}

// The state codes come from the callers: "3" pauses, "0" resumes, "2" deletes and "4" orders at
// once.
void CJyFuturesConditionWnd::SendState(int row, const char* state)
{
    auto* request = new COperationConditionRequest;
    request->m_account = m_account;
    request->cond_id = CellText(row, kIdColumn);
    request->cond_state = state;
    // A refusal is told under "提示", here or by the view once the list went.
    request->m_shown.caption = "提示";
    CommitRequest(request);
}

void CJyFuturesConditionWnd::OnPause()
{
    const int row = ActionRow(true);
    if (row < 0)
        return;
    // ActionRow has let through only 未触发 and 暂停, so whatever is not 未触发 is paused and gets
    // resumed.
    SendState(row, CellText(row, 0) == "未触发" ? "3" : "0");
    // The caption follows the selected row, so it goes back to 暂停 together with the selection. The
    // next click on a row sets it afresh.
    SetDlgItemText(IDC_COND_PAUSE, "暂停");
    m_list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void CJyFuturesConditionWnd::OnModify()
{
    const int row = ActionRow(true);
    if (row < 0)
        return;
    // The account and the id must be set before DoModal, as the dialog reads both while it
    // initialises. A non-empty id makes it amend that condition instead of adding one.
    COrderTermDlg dialog(this);
    dialog.m_account = m_account;
    dialog.m_condId = CellText(row, kIdColumn);
    dialog.DoModal();
}

void CJyFuturesConditionWnd::OnDelete()
{
    const int row = ActionRow(false);
    if (row >= 0)
        SendState(row, "2");
}

void CJyFuturesConditionWnd::OnTrigger()
{
    const int row = ActionRow(true);
    if (row >= 0)
        SendState(row, "4");
}

// Only a refusal is reported. Success leaves the list as it is until a command triggers Reload.
void CJyFuturesConditionWnd::OnResponse(CRequest* request)
{
    auto* operation = dynamic_cast<COperationConditionRequest*>(request);
    if (operation && operation->m_errno != 0)
        PopMessage("提示", operation->m_message, kRefusedType);
}

BOOL CJyFuturesConditionWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_COND_PAUSE:
            OnPause();
            return TRUE;
        case IDC_COND_MODIFY:
            OnModify();
            return TRUE;
        case IDC_COND_DELETE:
            OnDelete();
            return TRUE;
        case IDC_COND_TRIGGER:
            OnTrigger();
            return TRUE;
        default:
            break;
        }
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CJyFuturesConditionWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == IDC_COND_LIST) {
        if (header->code == LVN_GETDISPINFO) {
            LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(lParam)->item;
            if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0
                && item.iItem >= 0 && item.iItem < int(m_records.size())) {
                const std::string text = CellText(item.iItem, item.iSubItem);
                // cchTextMax counts the terminator too, so a buffer of 260 takes at most 259 bytes
                // of text plus the zero.
                const size_t length = std::min(text.size(), size_t(item.cchTextMax - 1));
                memcpy(item.pszText, text.data(), length);
                item.pszText[length] = '\0';
            }
            return TRUE;
        }
        // The pause button acts as a toggle, so its caption has to name what it would do to the
        // clicked row. The click still reaches the base class.
        if (header->code == NM_CLICK) {
            const int row = SelectedRow();
            if (row >= 0)
                SetDlgItemText(IDC_COND_PAUSE, CellText(row, 0) == "暂停" ? "启动" : "暂停");
        }
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CJyFuturesConditionWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    CWnd* first = GetDlgItem(IDC_COND_PAUSE);
    // A size message can arrive before the controls exist or are attached.
    if (!first || !m_list.GetSafeHwnd())
        return;
    RECT rect{};
    first->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The first button gives the size for the whole row. At a width of 60 the buttons start at 10,
    // 80, 150 and 220.
    int x = kButtonLeft;
    for (UINT id : {UINT(IDC_COND_PAUSE), UINT(IDC_COND_MODIFY), UINT(IDC_COND_DELETE), UINT(IDC_COND_TRIGGER)}) {
        if (CWnd* button = GetDlgItem(int(id)))
            button->MoveWindow(x, rect.top, width, height);
        x += width + kButtonGap;
    }
    const int top = rect.bottom + kListMargin;
    // The width leaves out the left margin only, so the list ends exactly at cx. The lower bound
    // of 0 keeps a very small window from producing negative sizes.
    m_list.MoveWindow(kListMargin, top, std::max(0, cx - kListMargin), std::max(0, cy - top));
}

} // namespace futures
