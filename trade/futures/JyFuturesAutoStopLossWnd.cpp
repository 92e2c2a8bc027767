/*
 * Edits stop-loss, take-profit and floating-stop distances per commodity and side; the list shows
 * what the server answered. StartUp builds a buy and a sell row for each commodity and requests
 * the settings, OnResponse writes answers into those rows, and ShowGroup redraws the chosen group.
 * A clicked row is copied into the input fields; Commit reads code and side back from the list and
 * sends the fields. One flag tracks input not yet answered or refused, another keeps the window's
 * own writes from counting as input.
 */
#include "trade/futures/JyFuturesAutoStopLossWnd.h"

#include "platform/qt/DC.h"
#include "platform/qt/DataExchange.h"
#include "trade/futures/AutoStopLossSetRequest.h"
#include "trade/futures/CommodityGroups.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/ParamTemplates.h"


namespace futures {

namespace {

const char* const kRequestName = "设置自动止损止盈";
const char* const kChooseFirst = "请先选择合约!";
const char* const kNoLossSpread = "未设置止损价差!";
// Display text that doubles as data: Commit turns it back into "B" or "S" and OnCtlColor picks the
// colour by it, so its wording must stay distinct from kSell.
const char* const kBuy = "买";
const char* const kSell = "卖";
const char* const kUnset = "0";

const char* const kHeadings[] = {"品种", "名称", "买卖", "止损价差", "止盈价差", "浮动止损"};
constexpr int kColumnCount = 6;
// These indexes, kHeadings and the argument order of AddItem in ShowGroup must change together, as
// cells are read back by column.
enum { kCodeColumn, kNameColumn, kSideColumn, kLossColumn, kProfitColumn, kFloatColumn };

// Side label colours: red for buying, green for selling.
constexpr COLORREF kBuyColor = RGB(255, 0, 0);
constexpr COLORREF kSellColor = RGB(0, 128, 0);

constexpr int kGroupFontPoints = 120; // 12 points
const char* const kGroupFontFace = "宋体";
constexpr int kSpinTextLimit = 13;
// Layout in pixels, as on the over-price tab.
constexpr int kButtonRight = 15;
constexpr int kButtonRaise = 2;
constexpr int kListGap = 2;

} // namespace

CJyFuturesAutoStopLossWnd::CJyFuturesAutoStopLossWnd(const TFlavour& flavour)
    : CParamTab(flavour, TFlavour::eAutoStopLossTab)
{
}

void CJyFuturesAutoStopLossWnd::DoDataExchange(CDataExchange* dx)
{
    CParamTab::DoDataExchange(dx);
    DDX_Control(dx, IDC_AUTO_GROUPS, m_groupList);
    DDX_Control(dx, IDC_AUTO_LIST, m_list);
    DDX_Control(dx, IDC_AUTO_LOSS, m_loss);
    DDX_Control(dx, IDC_AUTO_PROFIT, m_profit);
    DDX_Control(dx, IDC_AUTO_FLOAT, m_float);
    DDX_Control(dx, IDC_AUTO_NAME, m_name);
    DDX_Control(dx, IDC_AUTO_SIDE, m_side);
}

void CJyFuturesAutoStopLossWnd::OnInitialUpdate()
{
    CParamTab::OnInitialUpdate();
    if (m_groupFont.CreatePointFont(kGroupFontPoints, kGroupFontFace))
        m_groupList.SetFont(m_groupFont);
    m_list.SetHeadings(kHeadings, kColumnCount, LVCFMT_CENTER);
    // Rows stay in the order of the commodities, each buy row before its sell row.
    m_list.SetDefaultSort(0);
    if (CWnd* button = GetDlgItem(int(IDC_AUTO_APPLY))) {
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // Taken once from the button's original place, in client coordinates; OnSize reuses it, so
        // the raise does not add up over resizes.
        m_applyTop = rect.top - kButtonRaise;
    }
}

void CJyFuturesAutoStopLossWnd::StartUp()
{
    m_groups = CCommodityGroups::Groups();
    m_groupList.ResetContent();
    for (const CBlock& group : m_groups)
        m_groupList.AddString(group.GetName().c_str());
    m_currentGroup.clear();
    // SetCurSel sends no LBN_SELCHANGE, so the group's name is fetched here rather than through
    // OnGroupChosen.
    if (m_groupList.GetCount() > 0) {
        m_groupList.SetCurSel(0);
        m_groupList.GetText(0, m_currentGroup);
    }
    // The rows must exist before the answer comes, since OnResponse fills existing rows and adds
    // none. Until then their distances are "0".
    m_rows.clear();
    for (const CCommodityGroups::TCommodity& commodity : CCommodityGroups::Commodities(m_groups)) {
        m_rows.push_back({commodity.group, commodity.code, "B"});
        m_rows.push_back({commodity.group, commodity.code, "S"});
    }
    auto* request = new CAutoStopLossSetRequest(Flavour().family);
    request->type = "0";
    CommitNewest(request);
}

void CJyFuturesAutoStopLossWnd::OnResponse(CRequest* request)
{
    if (!request || request->m_name != kRequestName)
        return;
    auto* answer = static_cast<CAutoStopLossSetRequest*>(request);
    bool apply = false;
    // On false the pending mark stays as it was; with apply unset the mark is cleared but rows and
    // list keep their contents.
    if (!TakeAnswer(answer, apply))
        return;
    m_nothingPending = true;
    if (!apply)
        return;
    // Finds the row by code and side, not by the displayed group, so settings of groups out of
    // view are kept too. A pair without a row is dropped.
    auto take = [this](const std::string& code, const std::string& side, const std::string& loss1,
                       const std::string& loss2, const std::string& loss3) {
        for (TAutoLossRow& row : m_rows)
            if (row.code == code && row.side == side) {
                row.loss1 = loss1;
                row.loss2 = loss2;
                row.loss3 = loss3;
                return;
            }
    };
    if (answer->type == "0") {
        for (const TAutoStopLossSetting& s : answer->settings)
            take(s.commodity, s.side, s.loss1, s.loss2, s.loss3);
    } else if (answer->type == "1") {
        take(answer->commodity, answer->side, answer->loss1, answer->loss2, answer->loss3);
    } else {
        for (TAutoLossRow& row : m_rows)
            row.loss1 = row.loss2 = row.loss3 = kUnset;
    }
    ShowGroup();
}

// Rebuilds the list from m_rows. Two commodities give buy, sell, blank, buy, sell: the blank goes
// in at shown = 2, so the second pair sits at list rows 3 and 4. List indexes therefore must not
// be used on m_rows.
void CJyFuturesAutoStopLossWnd::ShowGroup()
{
    m_list.DeleteAllItems();
    int shown = 0;
    for (const TAutoLossRow& row : m_rows) {
        if (row.group != m_currentGroup)
            continue;
        // An empty row between the pairs of a commodity's two sides.
        if (shown > 0 && shown % 2 == 0)
            m_list.AddItem(std::vector<std::string>());
        ++shown;
        m_list.AddItem(row.code, CFuturesTables::GetCommodityName(row.code), row.side == "B" ? kBuy : kSell, row.loss1,
                       row.loss2, row.loss3);
    }
    m_list.AutoSizeColumns();
}

// Setting an edit's text raises EN_CHANGE, which OnCommand ignores while m_filling is set. The
// flag is not counted, so calls must not nest.
void CJyFuturesAutoStopLossWnd::Fill(CWnd& control, const std::string& text)
{
    m_filling = true;
    control.SetWindowText(text.c_str());
    m_filling = false;
}

void CJyFuturesAutoStopLossWnd::ClearChoice()
{
    Fill(m_name, "");
    Fill(m_side, "");
    Fill(m_loss, "");
    Fill(m_profit, "");
    Fill(m_float, "");
}

// Shows the message, then ends the commit as refused. The window may be destroyed while the box is
// open, so the token is taken beforehand and no member is touched once it reads false.
void CJyFuturesAutoStopLossWnd::Refuse(const char* text, CWnd* focus)
{
    const std::shared_ptr<const bool> alive = AliveToken();
    MessageBox(text);
    if (!*alive)
        return;
    if (focus)
        SetCtrlFocus(*focus);
    m_nothingPending = true;
    RefuseCommit();
}

void CJyFuturesAutoStopLossWnd::Commit()
{
    const int row = m_list.GetSelectionMark();
    std::string name;
    m_name.GetWindowText(name);
    // An empty name also catches the blank separator row, whose cells leave the label empty, and a
    // choice already cleared after a send or group change.
    if (row < 0 || name.empty()) {
        Refuse(kChooseFirst, nullptr);
        return;
    }
    const std::string code = m_list.GetItemText(row, kCodeColumn);
    const std::string side = m_list.GetItemText(row, kSideColumn).find(kBuy) != std::string::npos ? "B" : "S";
    // The distances go out as the integers their texts begin with, as atol
    // reads them ("5abc" is 5, nothing is 0), held within int.
    const int loss = LeadingInt(TrimmedText(IDC_AUTO_LOSS));
    const int floating = LeadingInt(TrimmedText(IDC_AUTO_FLOAT));
    const int profit = LeadingInt(TrimmedText(IDC_AUTO_PROFIT));
    // A floating stop needs a stop-loss distance: loss 0 with floating 5 is refused and focus goes
    // to the floating field; loss 3 with floating 5 is sent.
    if (floating > 0 && loss == 0) {
        Refuse(kNoLossSpread, &m_float);
        return;
    }
    auto* request = new CAutoStopLossSetRequest(Flavour().family);
    request->type = "1";
    request->commodity = code;
    request->side = side;
    request->loss1 = std::to_string(loss);
    request->loss2 = std::to_string(profit);
    request->loss3 = std::to_string(floating);
    CommitSend(request);
    ClearChoice();
}

// Asks the server to reset; the rows keep their old distances until OnResponse takes the answer.
void CJyFuturesAutoStopLossWnd::Reset()
{
    auto* request = new CAutoStopLossSetRequest(Flavour().family);
    request->type = "2";
    CommitNewest(request);
    ClearChoice();
}

void CJyFuturesAutoStopLossWnd::OnGroupChosen()
{
    // Cleared first, so distances entered for a row of the old group are not left standing beside
    // the new one.
    ClearChoice();
    const int index = m_groupList.GetCurSel();
    if (index < 0)
        return;
    m_groupList.GetText(index, m_currentGroup);
    ShowGroup();
}

void CJyFuturesAutoStopLossWnd::OnRowClicked()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_list.GetItemCount() || m_groupList.GetCurSel() < 0)
        return;
    Fill(m_name, m_list.GetItemText(row, kNameColumn));
    Fill(m_side, m_list.GetItemText(row, kSideColumn));
    Fill(m_loss, m_list.GetItemText(row, kLossColumn));
    Fill(m_profit, m_list.GetItemText(row, kProfitColumn));
    Fill(m_float, m_list.GetItemText(row, kFloatColumn));
    // OnCtlColor chooses the colour from the label's text, so the label is repainted once that
    // text has changed.
    m_side.Invalidate();
}

void CJyFuturesAutoStopLossWnd::Step(CEdit& edit, int delta)
{
    // Set by hand, since Fill below hides the edit's change from OnCommand.
    m_nothingPending = false;
    char text[kSpinTextLimit + 1] = {};
    edit.GetWindowText(text, sizeof text);
    const int value = LeadingInt(text);
    // Up adds a step; down goes to 0 from 1 or below.
    const int next = delta < 0 ? StepUp(value) : (value > 1 ? value - 1 : 0);
    Fill(edit, std::to_string(next));
}

BOOL CJyFuturesAutoStopLossWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == IDC_AUTO_APPLY && code == BN_CLICKED) {
        Commit();
        return TRUE;
    }
    if (id == IDC_AUTO_GROUPS && code == LBN_SELCHANGE) {
        OnGroupChosen();
        return TRUE;
    }
    // Typing in a distance is a change to send, as a spin's step is.
    if ((id == IDC_AUTO_LOSS || id == IDC_AUTO_PROFIT || id == IDC_AUTO_FLOAT) && code == EN_CHANGE && !m_filling)
        m_nothingPending = false;
    return CParamTab::OnCommand(wParam, lParam);
}

BOOL CJyFuturesAutoStopLossWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_AUTO_LIST && header->code == NM_CLICK) {
        OnRowClicked();
        if (result)
            *result = 0;
        return TRUE;
    }
    if (header && header->code == UDN_DELTAPOS) {
        CEdit* edit = header->idFrom == IDC_AUTO_LOSS_SPIN     ? &m_loss
                      : header->idFrom == IDC_AUTO_PROFIT_SPIN ? &m_profit
                      : header->idFrom == IDC_AUTO_FLOAT_SPIN  ? &m_float
                                                               : nullptr;
        if (edit) {
            Step(*edit, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
            if (result)
                *result = 0;
            return TRUE;
        }
    }
    return CParamTab::OnNotify(wParam, lParam, result);
}

HBRUSH CJyFuturesAutoStopLossWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CParamTab::OnCtlColor(dc, wnd, ctlColor);
    if (wnd && wnd->GetDlgCtrlID() == int(IDC_AUTO_SIDE)) {
        std::string side;
        wnd->GetWindowText(side);
        // Any text but the buy label, empty included, takes the sell colour; the base's brush is
        // kept.
        dc->SetTextColor(side == kBuy ? kBuyColor : kSellColor);
    }
    return brush;
}

// Keeps the button at the right edge and stretches both lists to the bottom. With cx = 600, a
// button 80 wide goes to x = 505; groups ending at 120 put the list at 122, 478 wide.
void CJyFuturesAutoStopLossWnd::OnSize(UINT type, int cx, int cy)
{
    CParamTab::OnSize(type, cx, cy);
    CWnd* button = GetDlgItem(int(IDC_AUTO_APPLY));
    // A resize can arrive before the controls are bound and m_applyTop is set; until then nothing
    // is laid out.
    if (!button || !m_list.GetSafeHwnd() || m_applyTop < 0)
        return;
    CRect rect;
    button->GetWindowRect(&rect);
    ScreenToClient(&rect);
    button->MoveWindow(cx - kButtonRight - rect.Width(), m_applyTop, rect.Width(), rect.Height());
    CRect groups;
    m_groupList.GetWindowRect(&groups);
    ScreenToClient(&groups);
    m_groupList.MoveWindow(groups.left, groups.top, groups.Width(), cy - groups.top);
    const int left = groups.right + kListGap;
    m_list.MoveWindow(left, groups.top, cx - left, cy - groups.top);
}

} // namespace futures
