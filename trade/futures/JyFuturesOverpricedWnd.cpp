/*
 * Keeps a buy and a sell step for each commodity and lets the user change them one group at a
 * time. StartUp fills m_records with defaults and asks for the stored settings; OnResponse writes
 * the answer into the records, and ShowGroup lists those of the chosen group. A clicked row fills
 * the edit fields, the spins step them and Commit sends them. Commit and Reset leave the records
 * alone until their answer arrives.
 */
#include "trade/futures/JyFuturesOverpricedWnd.h"

#include "platform/qt/DataExchange.h"
#include "trade/futures/CommodityGroups.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/OverpricedSetRequest.h"
#include "trade/futures/ParamTemplates.h"


namespace futures {

namespace {

// OnResponse compares this name before its static_cast, so it must stay equal to the name
// COverpricedSetRequest carries.
const char* const kRequestName = "设置超价参数";
// The position in this array is the value sent and received as price_type, \"0\" for the first
// item and \"1\" for the second, so reordering the items changes what a stored setting means.
const char* const kBaseItems[] = {"最新价", "对手价"};
const char* const kHeadings[] = {"品种", "名称", "买超价(最小变动价位点数)", "卖超价(最小变动价位点数)"};
constexpr int kColumnCount = 4;
// The order must match both kHeadings and the arguments of AddItem in ShowGroup, because
// OnRowClicked reads the cells back by these numbers.
enum { kCodeColumn, kNameColumn, kBuyColumn, kSellColumn };

// The group list's font: 12 points.
constexpr int kGroupFontPoints = 120;
const char* const kGroupFontFace = "宋体";
// A spin reads at most this many characters of its edit.
constexpr int kSpinTextLimit = 13;
// Layout in pixels: the button's distance from the right edge and how much
// higher than the template it sits; the list's gap right of the group list.
constexpr int kButtonRight = 15;
constexpr int kButtonRaise = 2;
constexpr int kListGap = 2;

std::string Format(int value)
{
    return std::to_string(value);
}

} // namespace

// These stand in until an answer brings settings, after a reset, and for a step of 0 in Commit.
// Their signs agree with the limits in Step: buy stops at 1, sell at -1.
const char* const CJyFuturesOverpricedWnd::kDefaultBuy = "1";
const char* const CJyFuturesOverpricedWnd::kDefaultSell = "-1";

CJyFuturesOverpricedWnd::CJyFuturesOverpricedWnd(const TFlavour& flavour)
    : CParamTab(flavour, TFlavour::eOverpricedTab)
{
}

void CJyFuturesOverpricedWnd::DoDataExchange(CDataExchange* dx)
{
    CParamTab::DoDataExchange(dx);
    DDX_Control(dx, IDC_OVER_BASE, m_base);
    DDX_Control(dx, IDC_OVER_GROUPS, m_groupList);
    DDX_Control(dx, IDC_OVER_LIST, m_list);
    DDX_Control(dx, IDC_OVER_BUY, m_buy);
    DDX_Control(dx, IDC_OVER_SELL, m_sell);
}

void CJyFuturesOverpricedWnd::OnInitialUpdate()
{
    CParamTab::OnInitialUpdate();
    // The font is a member because a Win32 control uses the font it is given without copying it,
    // so it must live as long as the list.
    if (m_groupFont.CreatePointFont(kGroupFontPoints, kGroupFontFace))
        m_groupList.SetFont(m_groupFont);
    if (CWnd* spare = GetDlgItem(int(IDC_OVER_SPARE)))
        spare->ShowWindow(SW_HIDE);
    for (const char* item : kBaseItems)
        m_base.AddString(item);
    m_base.SetCurSel(0);
    m_list.SetHeadings(kHeadings, kColumnCount, LVCFMT_CENTER);
    if (CWnd* button = GetDlgItem(int(IDC_OVER_APPLY))) {
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The raised top is worked out once and reused by OnSize. Subtracting kButtonRaise from
        // the current position at each resize would make the button creep upwards.
        m_applyTop = rect.top - kButtonRaise;
    }
}

int CJyFuturesOverpricedWnd::FindRecord(const std::vector<TRecord>& records, const std::string& commodity)
{
    // An empty string is found inside any code, so without this test the second loop would match
    // the first record.
    if (commodity.empty())
        return -1;
    // Exact matches are tried over all records before partial ones. With the codes \"IF\" and
    // \"I\", a search for \"I\" gives index 1, where the partial search alone would stop at 0.
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].code == commodity)
            return int(i);
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].code.find(commodity) != std::string::npos)
            return int(i);
    return -1;
}

void CJyFuturesOverpricedWnd::StartUp()
{
    m_groups = CCommodityGroups::Groups();
    m_groupList.ResetContent();
    for (const CBlock& group : m_groups)
        m_groupList.AddString(group.GetName().c_str());
    m_currentGroup.clear();
    if (m_groupList.GetCount() > 0) {
        m_groupList.SetCurSel(0);
        // The name is read back from the list, so it belongs to row 0 whatever order the list
        // keeps. ShowGroup compares it with each record's group.
        m_groupList.GetText(0, m_currentGroup);
    }
    m_records.clear();
    for (const CCommodityGroups::TCommodity& commodity : CCommodityGroups::Commodities(m_groups))
        m_records.push_back({commodity.group, commodity.code, kDefaultBuy, kDefaultSell});

    // Type \"0\" asks for all settings, \"1\" stores one and \"2\" resets; OnResponse tells the
    // answers apart by the same field.
    auto* request = new COverpricedSetRequest(Flavour().family);
    request->type = "0";
    CommitNewest(request);
    Invalidate();
}

void CJyFuturesOverpricedWnd::OnResponse(CRequest* request)
{
    if (!request || request->m_name != kRequestName)
        return;
    auto* answer = static_cast<COverpricedSetRequest*>(request);
    bool apply = false;
    if (!TakeAnswer(answer, apply))
        return;
    m_clean = true;
    if (!apply)
        return;
    m_basePrice = answer->price_type;
    if (!m_basePrice.empty())
        m_base.SetCurSel(LeadingInt(m_basePrice));
    if (answer->type == "0") {
        for (const TOverpricedSetting& setting : answer->settings) {
            const int index = FindRecord(m_records, setting.commodity);
            if (index >= 0) {
                m_records[size_t(index)].buy = setting.loss1;
                m_records[size_t(index)].sell = setting.loss2;
            }
        }
    } else if (answer->type == "1") {
        // Only an exact code counts here, unlike in FindRecord. The commodity is empty when Commit
        // ran with no row selected; then just the base price was sent and no record changes.
        for (TRecord& record : m_records)
            if (!answer->commodity.empty() && record.code == answer->commodity) {
                record.buy = answer->loss1;
                record.sell = answer->loss2;
                break;
            }
    } else {
        for (TRecord& record : m_records) {
            record.buy = kDefaultBuy;
            record.sell = kDefaultSell;
        }
    }
    ShowGroup();
}

void CJyFuturesOverpricedWnd::ShowGroup()
{
    m_list.DeleteAllItems();
    for (const TRecord& record : m_records) {
        if (record.group != m_currentGroup)
            continue;
        m_list.AddItem(record.code, CFuturesTables::GetCommodityName(record.code), record.buy, record.sell);
    }
    m_list.AutoSizeColumns();
}

void CJyFuturesOverpricedWnd::ClearChoice()
{
    SetDlgItemText(int(IDC_OVER_GROUP), "");
    SetDlgItemText(int(IDC_OVER_NAME), "");
    m_buy.SetWindowText("");
    m_sell.SetWindowText("");
}

void CJyFuturesOverpricedWnd::Commit()
{
    auto* request = new COverpricedSetRequest(Flavour().family);
    request->type = "1";
    // The fields must be read before ClearChoice blanks them at the end.
    m_basePrice = Format(m_base.GetCurSel());
    request->price_type = m_basePrice;
    if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0) {
        // The steps go out as the numbers the spins made; none means the default.
        const int buy = LeadingInt(TrimmedText(IDC_OVER_BUY));
        const int sell = LeadingInt(TrimmedText(IDC_OVER_SELL));
        request->commodity = CFuturesTables::GetCommodityCode(GetDlgItemText(int(IDC_OVER_NAME)));
        // A buy field of \"3\" goes out as \"3\", while \"0\" goes out as \"1\"; a sell field of
        // \"0\" goes out as \"-1\".
        request->loss1 = buy == 0 ? kDefaultBuy : Format(buy);
        request->loss2 = sell == 0 ? kDefaultSell : Format(sell);
    }
    CommitSend(request);
    ClearChoice();
}

void CJyFuturesOverpricedWnd::Reset()
{
    auto* request = new COverpricedSetRequest(Flavour().family);
    request->type = "2";
    CommitNewest(request);
    ClearChoice();
    m_base.SetCurSel(0);
}

void CJyFuturesOverpricedWnd::OnGroupChosen()
{
    ClearChoice();
    // This has to follow ClearChoice: setting an edit's text raises EN_CHANGE in Win32, and
    // OnCommand answers that by setting m_clean to false.
    m_clean = true;
    const int index = m_groupList.GetCurSel();
    if (index < 0)
        return;
    m_groupList.GetText(index, m_currentGroup);
    ShowGroup();
}

void CJyFuturesOverpricedWnd::OnRowClicked()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || m_groupList.GetCurSel() < 0)
        return;
    SetDlgItemText(int(IDC_OVER_GROUP), m_currentGroup.c_str());
    SetDlgItemText(int(IDC_OVER_NAME), m_list.GetItemText(row, kNameColumn).c_str());
    m_buy.SetWindowText(m_list.GetItemText(row, kBuyColumn).c_str());
    m_sell.SetWindowText(m_list.GetItemText(row, kSellColumn).c_str());
}

void CJyFuturesOverpricedWnd::Step(bool buy, int delta)
{
    m_clean = false;
    CEdit& edit = buy ? m_buy : m_sell;
    char text[kSpinTextLimit + 1] = {};
    edit.GetWindowText(text, sizeof text);
    const int value = LeadingInt(text);
    int next;
    // Buy at 5 with a positive delta gives 4, and at 1 it stays 1. Sell at -3 with a negative
    // delta gives -2, and at -1 it stays -1. A value on the wrong side, such as a sell of 4, goes
    // straight to -1 there.
    if (buy) // up adds a step; down never below 1
        next = delta < 0 ? StepUp(value) : (value > 1 ? value - 1 : 1);
    else     // down takes a step; up never above -1
        next = delta >= 0 ? StepDown(value) : (value < -1 ? value + 1 : -1);
    edit.SetWindowText(Format(next).c_str());
}

BOOL CJyFuturesOverpricedWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == IDC_OVER_APPLY && code == BN_CLICKED) {
        Commit();
        return TRUE;
    }
    if (id == IDC_OVER_GROUPS && code == LBN_SELCHANGE) {
        OnGroupChosen();
        return TRUE;
    }
    // These changes only mark the tab as edited; the message still goes on to the base class.
    if (((id == IDC_OVER_BUY || id == IDC_OVER_SELL) && code == EN_CHANGE)
        || (id == IDC_OVER_BASE && code == CBN_SELCHANGE))
        m_clean = false;
    return CParamTab::OnCommand(wParam, lParam);
}

BOOL CJyFuturesOverpricedWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_OVER_LIST && header->code == NM_CLICK) {
        OnRowClicked();
        if (result)
            *result = 0;
        return TRUE;
    }
    if (header && header->code == UDN_DELTAPOS
        && (header->idFrom == IDC_OVER_BUY_SPIN || header->idFrom == IDC_OVER_SELL_SPIN)) {
        // NMHDR is the first member of NMUPDOWN, so the cast is valid once the code is known to be
        // UDN_DELTAPOS.
        Step(header->idFrom == IDC_OVER_BUY_SPIN, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        if (result)
            *result = 0;
        return TRUE;
    }
    return CParamTab::OnNotify(wParam, lParam, result);
}

void CJyFuturesOverpricedWnd::OnSize(UINT type, int cx, int cy)
{
    CParamTab::OnSize(type, cx, cy);
    CWnd* button = GetDlgItem(int(IDC_OVER_APPLY));
    // A resize can arrive before the controls are attached and m_applyTop is set, and there is
    // nothing to lay out then.
    if (!button || !m_list.GetSafeHwnd() || m_applyTop < 0)
        return;
    CRect rect;
    button->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // With cx 600 and a button 80 wide, the left edge is 600 - 15 - 80 = 505.
    button->MoveWindow(cx - kButtonRight - rect.Width(), m_applyTop, rect.Width(), rect.Height());
    CRect groups;
    m_groupList.GetWindowRect(&groups);
    ScreenToClient(&groups);
    m_groupList.MoveWindow(groups.left, groups.top, groups.Width(), cy - groups.top);
    // The list takes the rest of the width: a group list ending at 100 puts it at 102, and with cx
    // 600 it is 498 wide.
    const int left = groups.right + kListGap;
    m_list.MoveWindow(left, groups.top, cx - left, cy - groups.top);
}

} // namespace futures
