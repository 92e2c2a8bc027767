/*
 * Lists one account's orders and cancels them singly or all together. Refresh takes the orders
 * from the cache, ShowOrders sorts them into m_all, Filter derives m_shown, and ShowRows sets the
 * row count and the selection; the list then asks for its texts through OnNotify, which answers
 * from CellText. A row number is an index into m_shown, so a change of m_shown must be followed by
 * ShowRows. Cancels leave as CEntrustRequest objects, and their answers come back to OnResponse,
 * which passes them to m_run before showing any message.
 */
#include "trade/futures/JyFuturesQueryOrderWnd.h"

#include "engine/Command.h"
#include "engine/Style.h"
#include "outside/brennic/JyDict.h"
#include "outside/brennic/WireCodes.h"
#include "platform/core/Str.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/common/ListCells.h"
#include "trade/common/ListExport.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/JyFuturesPositionWnd.h"
#include "trade/futures/ListTemplates.h"
#include "trade/common/ResourceScope.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace futures {

using core::str::Format;

const char* const CJyFuturesQueryOrderWnd::kExportName = "当日委托记录";

namespace {

// The order must match EColumn, since CellText picks the field by column number: index 3 is
// eOffset, headed "开平".
const char* const kHeadings[] = {"委托时间", "合约", "买卖", "开平", "委托价格", "委手",
                                 "成交", "状态", "备注", "委托号", "名称", "系统号"};
constexpr int kFuturesColumns = int(std::size(kHeadings));
const char* const kIdHeading = "ID"; // the CFD build's last column

const char* const kRefreshNotice = "刷新通知";
const char* const kSwitchCommand = "切换界面";
const char* const kPrompt = "提示";
const char* const kSelectFirst = "请先选择需要撤单的委托";
const char* const kNotCancellable = "当前订单状态不允许撤单";
const char* const kAskAll = "确定撤销所有委托?";
const char* const kCancelCaption = "撤单提示";
const char* const kCancelled = "撤单成功";
// States whose orders take no cancel.
const char* const kFinalStates[] = {"完全撤单", "指令失败", "完全成交"};
// Layout (pixels).
constexpr int kButtonLeft = 10;
constexpr int kButtonGap = 10;
constexpr int kBoxNarrower = 20; // "可撤" is this much narrower than a button
constexpr int kExportRight = 12;
constexpr int kListMargin = 2;

} // namespace

CJyFuturesQueryOrderWnd::CJyFuturesQueryOrderWnd(const TFlavour& flavour)
    : CTradeView(flavour.lists.orders)
    , m_flavour(flavour)
{
}

CJyFuturesQueryOrderWnd::~CJyFuturesQueryOrderWnd()
{
    CancelAllRequest();
}

int CJyFuturesQueryOrderWnd::CreateView(CWnd* parent)
{
    // The scope is a local object, so it lives until Create has returned and covers the whole
    // making of the window.
    tradecommon::CResourceScope scope(CListTemplates::Register(m_flavour));
    return Create(m_flavour.lists.orders, parent);
}

int CJyFuturesQueryOrderWnd::ColumnCount() const
{
    // The flag adds the ID column, which makes 13 columns instead of 12. OnInitialUpdate and
    // CellText go by the same flag, and the three must agree.
    return m_flavour.lists.orderNumbers ? kFuturesColumns + 1 : kFuturesColumns;
}

void CJyFuturesQueryOrderWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    const unsigned* ids = m_flavour.lists.orderIds;
    DDX_Control(dx, int(ids[eOrdCancellable]), m_cancellable);
    DDX_Control(dx, int(ids[eOrdCancel]), m_cancel);
    DDX_Control(dx, int(ids[eOrdCancelAll]), m_cancelAllButton);
    DDX_Control(dx, int(ids[eOrdExport]), m_export);
    DDX_Control(dx, int(ids[eOrdList]), m_list);
}

void CJyFuturesQueryOrderWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_list.SetDefaultSort(0);
    // Filter reads the box each time it runs, so checking it here is enough: the first Refresh
    // already lists cancellable orders only.
    if (m_startChecked)
        m_cancellable.SetCheck(BST_CHECKED);
    const COLORREF hover = CStyle::GetColor("下单输入框", "买入文本");
    m_cancel.SetHoverTextColor(hover);
    m_cancelAllButton.SetHoverTextColor(hover);
    std::vector<std::string> headings(std::begin(kHeadings), std::end(kHeadings));
    if (m_flavour.lists.orderNumbers)
        headings.push_back(kIdHeading);
    m_list.SetHeadings(headings.data(), int(headings.size()), 0);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CJyFuturesQueryOrderWnd::StartUp()
{
    Refresh();
}

int CJyFuturesQueryOrderWnd::OnCommandEx(void* sender, CCommand* command)
{
    // The refresh notice reloads the list after StartUp has filled it. The switch command is
    // passed unchanged to the parent. Both return 1 without asking the base class.
    if (command && command->m_name == kRefreshNotice) {
        Refresh();
        return 1;
    }
    if (command && command->m_name == kSwitchCommand) {
        SendCommand(GetParent(), command);
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

bool CJyFuturesQueryOrderWnd::Cancellable(const std::string& state)
{
    // Whole codes only: a text comparison would take "10".
    for (const char* code : wire::futures_order_state::kCancellable)
        if (state == code)
            return true;
    return false;
}

int CJyFuturesQueryOrderWnd::SelectedRow() const
{
    if (!m_list.GetSafeHwnd())
        return -1;
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

// Moves the selection to one row. The old row is cleared explicitly, because setting the state of
// one item does not by itself clear another in a list that allows several. A row of -1 only
// clears.
void CJyFuturesQueryOrderWnd::Select(int row)
{
    const int selected = SelectedRow();
    if (selected >= 0 && selected != row)
        m_list.SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0)
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CJyFuturesQueryOrderWnd::Refresh()
{
    CHalvaneCache* cache = CHalvaneCache::Find(CHalvaneCache::GetCacheList(), m_account);
    // Without a cache for the account the rows on screen stay as they are.
    if (!cache)
        return;
    ShowOrders(cache->Orders());
}

void CJyFuturesQueryOrderWnd::ShowOrders(const std::vector<TOrderRecord>& orders)
{
    // The order id must be read before m_shown is rebuilt, because the row number means this order
    // only in the old m_shown. The range check covers a list whose count and m_shown differ; the
    // id is then empty and nothing is followed.
    const int selected = SelectedRow();
    const std::string selectedId =
        selected >= 0 && selected < int(m_shown.size()) ? m_shown[size_t(selected)].OrderId : std::string();
    m_all = orders;
    // Newest first. The sort is stable, so orders with the same time keep the order in which they
    // were passed in and do not swap places as long as that order stays the same.
    std::stable_sort(m_all.begin(), m_all.end(), [](const TOrderRecord& a, const TOrderRecord& b) {
        return a.InsertDateTime > b.InsertDateTime;
    });
    Filter();
    ShowRows(selectedId);
}

// Rebuilds m_shown from m_all and touches neither the list nor its selection, which is left to
// ShowRows. While the box has no window it counts as unchecked and all orders pass.
void CJyFuturesQueryOrderWnd::Filter()
{
    m_shown.clear();
    const bool onlyCancellable = m_cancellable.GetSafeHwnd() && m_cancellable.GetCheck() == BST_CHECKED;
    if (!onlyCancellable) {
        m_shown = m_all;
        return;
    }
    std::copy_if(m_all.begin(), m_all.end(), std::back_inserter(m_shown),
                 [](const TOrderRecord& order) { return Cancellable(order.OrderState); });
}

void CJyFuturesQueryOrderWnd::ShowRows(const std::string& selectedId)
{
    if (!m_list.GetSafeHwnd())
        return;
    // The count comes first, so that a row that exists only in the new contents can be selected
    // below.
    m_list.SetItemCount(int(m_shown.size()));
    // Stays -1 when nothing was selected or the order has left the list; a selection still on the
    // list is then cleared, as its row may now be another order. Example: the order in row 2 is
    // selected and a newer one arrives on top. The id is found in row 3, and Select moves the
    // selection there.
    int follow = -1;
    for (size_t i = 0; i < m_shown.size() && !selectedId.empty(); ++i)
        if (m_shown[i].OrderId == selectedId) {
            follow = int(i);
            break;
        }
    if (follow >= 0)
        Select(follow);
    else if (SelectedRow() >= 0)
        m_list.SetItemState(SelectedRow(), 0, LVIS_SELECTED | LVIS_FOCUSED);
    // The list holds no texts of its own, so it cannot tell that the contents behind an unchanged
    // row count are different; it has to be told to redraw.
    m_list.RedrawItems(0, int(m_shown.size()));
    m_list.AutoSizeColumns(-1);
}

void CJyFuturesQueryOrderWnd::OnCancellableClicked()
{
    const int selected = SelectedRow();
    const std::string selectedId =
        selected >= 0 && selected < int(m_shown.size()) ? m_shown[size_t(selected)].OrderId : std::string();
    // Filtering starts from m_all, so unchecking the box brings the hidden orders back without
    // going to the cache.
    Filter();
    ShowRows(selectedId);
}

// Gives the text of a cell, empty for a row or column out of range. CancelSelected also reads the
// state and the ids of an order through this method, so changing what those columns show also
// changes what a cancel checks and sends.
std::string CJyFuturesQueryOrderWnd::CellText(int row, int column) const
{
    if (row < 0 || row >= int(m_shown.size()))
        return std::string();
    const TOrderRecord& r = m_shown[size_t(row)];
    const bool numbers = m_flavour.lists.orderNumbers;
    switch (column) {
    case eTime:
        return CJyDict::GetFFormatTime(r.InsertDateTime, 0);
    case eCode:
        return r.CommodityNo + r.ContractNo;
    case eSide:
        return CJyDict::GetFOrderSide(r.Direct);
    case eOffset:
        return CJyDict::GetFPositionEffect(r.Offset);
    case ePrice:
        return r.OrderType == m_flavour.marketOrderType ? "市价" : r.OrderPrice;
    case eVolume:
        return r.OrderVol;
    case eMatched:
        return r.MatchVol;
    case eState:
        return CJyDict::GetFOrderStatus(r.OrderState);
    case eRemark:
        // A remark is put in brackets before the error text: "x" and "y" give "[x] y". Without a
        // remark the error text stands alone.
        return r.Remark.empty() ? r.ErrorText : Format("[%s] %s", r.Remark, r.ErrorText);
    case eOrderNo:
        // The CFD cache keeps the order number where the futures one keeps
        // the system number.
        return numbers ? r.SystemNo : r.OrderId;
    case eName:
        return r.Name;
    case eSystemNo:
        return numbers ? std::string() : r.SystemNo;
    case eId:
        return numbers ? r.OrderId : std::string();
    default:
        return std::string();
    }
}

// ---- cancels ------------------------------------------------------------------

CEntrustRequest* CJyFuturesQueryOrderWnd::MakeCancel(const std::string& orderId, const std::string& orderNo) const
{
    // The caller receives a plain pointer and has to hand it on: CancelSelected gives it to
    // CommitRequest, CancelAll to m_run.
    auto* request = new CEntrustRequest(m_flavour);
    request->m_account = m_account;
    request->action = 1;
    request->order_id = orderId;
    request->order_no = orderNo;
    request->m_shown.caption = kCancelCaption;
    return request;
}

void CJyFuturesQueryOrderWnd::CancelSelected(bool fromButton)
{
    const int row = SelectedRow();
    if (row < 0 || row >= int(m_shown.size())) {
        if (fromButton)
            MessageBox(kSelectFirst, kPrompt, MB_OK);
        return;
    }
    // This compares the displayed wording, not the state code, so kFinalStates must be spelled
    // exactly as GetFOrderStatus returns it. A state that is not in that list goes on to the
    // request.
    const std::string state = CellText(row, eState);
    for (const char* final : kFinalStates)
        if (state == final) {
            MessageBox(kNotCancellable, kPrompt, MB_OK);
            return;
        }
    // With orderNumbers set, eId holds the order id and eOrderNo the order number. Otherwise
    // eOrderNo holds the order id itself and the number is sent empty.
    CEntrustRequest* request = m_flavour.lists.orderNumbers ? MakeCancel(CellText(row, eId), CellText(row, eOrderNo))
                                                            : MakeCancel(CellText(row, eOrderNo), std::string());
    // A single cancel tells its result either way.
    request->m_shown.success = kCancelled;
    CommitRequest(request);
}

void CJyFuturesQueryOrderWnd::CancelAll()
{
    // A second click while a run's cancels wait would cancel them twice.
    if (m_run.Running())
        return;
    // The orders asked about are the ones listed when the trader is asked:
    // one that a push lists while the box is open was never confirmed.
    std::vector<std::pair<std::string, std::string>> asked;
    // With the box unchecked m_shown also holds orders that can no longer be cancelled, hence the
    // test. Ids are copied instead of rows, since rows can change while the question is open.
    for (const TOrderRecord& order : m_shown)
        if (Cancellable(order.OrderState))
            asked.emplace_back(order.OrderId, m_flavour.lists.orderNumbers ? order.SystemNo : std::string());
    // The question box handles messages while it is open, so the window can be destroyed or
    // another run started meanwhile. The token is taken beforehand and shared, so it can still be
    // read when this object is gone. The order of the tests matters: *alive comes before m_run,
    // which is a member and must not be touched after destruction.
    const std::shared_ptr<const bool> alive = AliveToken();
    if (MessageBox(kAskAll, kPrompt, MB_YESNO) != IDYES || !*alive || m_run.Running())
        return;
    // To the link at once: it sends them in turn and keeps them when the
    // window goes. A refusal within the run shows nothing; a lost link's
    // word about each cancel does.
    std::vector<CTradeRequest*> cancels;
    for (const auto& [orderId, orderNo] : asked) {
        CEntrustRequest* cancel = MakeCancel(orderId, orderNo);
        cancel->m_shown.refusal = false;
        cancels.push_back(cancel);
    }
    m_run.Start(*this, cancels, tradecommon::CConfirmedRun::eGoesOn);
}

void CJyFuturesQueryOrderWnd::OnResponse(CRequest* request)
{
    // The cast gives null for a request of another class, and the name check drops entrust
    // requests of another kind.
    auto* answer = dynamic_cast<CEntrustRequest*>(request);
    if (!answer || answer->m_name != CEntrustRequest::kName)
        return;
    // The run hears of the answer before any message is put up, and also when AnswerBox finds
    // nothing to show.
    m_run.Answered(*answer);
    std::string caption, text;
    if (answer->AnswerBox(caption, text, false))
        PopMessage(caption, text, MB_ICONINFORMATION);
}

void CJyFuturesQueryOrderWnd::Export()
{
    tradecommon::CListExport::Run(this, m_list, kExportName, CJyFuturesPositionWnd::kExportFailed);
}

// ---- messages -----------------------------------------------------------------

BOOL CJyFuturesQueryOrderWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        const unsigned id = LOWORD(wParam);
        const unsigned* ids = m_flavour.lists.orderIds;
        if (id == ids[eOrdCancellable]) {
            OnCancellableClicked();
            return TRUE;
        }
        if (id == ids[eOrdCancel]) {
            CancelSelected(true);
            return TRUE;
        }
        if (id == ids[eOrdCancelAll]) {
            CancelAll();
            return TRUE;
        }
        if (id == ids[eOrdExport]) {
            Export();
            return TRUE;
        }
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CJyFuturesQueryOrderWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == m_flavour.lists.orderIds[eOrdList]) {
        if (header->code == LVN_GETDISPINFO) {
            LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(lParam)->item;
            // The list may ask for a row that m_shown no longer has, so the index is checked
            // before CellText is called. The text goes into the list's own buffer, whose size is
            // passed along.
            if ((item.mask & LVIF_TEXT) && item.iItem >= 0 && item.iItem < int(m_shown.size()))
                tradecommon::CopyCellText(CellText(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
            *result = 0;
            return TRUE;
        }
        if (header->code == NM_DBLCLK) {
            // The false keeps a double click on the empty part of the list silent; only the button
            // asks the trader to select an order first.
            CancelSelected(false);
            *result = 0;
            return TRUE;
        }
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CJyFuturesQueryOrderWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (!m_list.GetSafeHwnd() || !m_cancel.GetSafeHwnd() || !m_export.GetSafeHwnd())
        return;
    // Sizes are taken once, on the first sizing with the controls present. Later calls only place
    // the buttons again for the new width.
    if (m_buttonRows.IsEmpty()) {
        // "全部撤单" as wide as "撤单"; "可撤" narrower, but never narrower
        // than its caption needs (the box and the gap beside it differ from
        // desktop to desktop).
        const CButtonRows::TItem first = CButtonRows::Where(m_cancel);
        SIZE ideal {};
        // A button 80 wide gives 60 for the box; if its caption needs 66, the box gets 66. When no
        // ideal size is available, the 60 stands.
        const int boxWidth = std::max(first.width - kBoxNarrower, m_cancellable.GetIdealSize(&ideal) ? int(ideal.cx) : 0);
        CButtonRows::TItem box = CButtonRows::Where(m_cancellable);
        box.width = std::max(0, boxWidth);
        m_buttonRows.Take({first, {&m_cancelAllButton, first.width, first.height, first.top}, box},
                          CButtonRows::Where(m_export), {kButtonLeft, kButtonGap, kExportRight});
    }
    // The buttons are placed first because the list starts below what Place returns for this
    // width. The lower bound of 0 keeps a very small window from giving the list a negative size.
    const int top = m_buttonRows.Place(cx) + kListMargin;
    m_list.MoveWindow(kListMargin, top, std::max(0, cx - kListMargin), std::max(0, cy - top), TRUE);
}

} // namespace futures
