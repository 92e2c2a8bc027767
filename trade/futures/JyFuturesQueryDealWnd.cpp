/*
 * Shows an account's deals on a list that holds no text of its own and asks for each cell as it
 * draws. Refresh takes the deals from the account cache into m_all; ShowView derives m_shown from
 * them, either sorted or summed per group, and ShowRows tells the list the new row count. OnNotify
 * then answers the list's requests from m_shown through CellText, so m_shown and the row count
 * must change together. The checked radio button carries the chosen view from one refresh to the
 * next.
 */
#include "trade/futures/JyFuturesQueryDealWnd.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "outside/brennic/JyDict.h"
#include "platform/core/Str.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/common/ListCells.h"
#include "trade/common/ListExport.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/JyFuturesPositionWnd.h"
#include "trade/futures/ListTemplates.h"
#include "trade/common/ResourceScope.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_map>

namespace futures {

namespace {

// The order must match EColumn, as CellText picks its field by column number. The T+1 column
// stands last so that ColumnCount can leave it out by counting one less.
const char* const kHeadings[] = {"成交时间", "合约", "买卖", "开平", "成交价格", "手数",
                                 "委托号", "名称", "系统号", "成交号", "T+1标志"};
constexpr int kFuturesColumns = int(std::size(kHeadings));
// Indexed by EView, so the order must match; the last name stands for eNoView.
const char* const kViewNames[] = {"成交明细", "按委托汇总", "按合约汇总", "记录"};
const char* const kRefreshNotice = "刷新通知";
// Layout (pixels).
constexpr int kRadioLeft = 10;
constexpr int kRadioGap = 2;
constexpr int kFirstNarrower = 10; // "成交明细" is this much narrower
constexpr int kExportRight = 12;
constexpr int kExportTop = 2;
constexpr int kListMargin = 2;

// Builds the text that deals must share to be summed into one row. The separator keeps field
// borders apart: without it "A" with "BC" and "AB" with "C" would give the same key.
std::string GroupKey(const TMatchRecord& deal, CJyFuturesQueryDealWnd::EView view)
{
    if (view == CJyFuturesQueryDealWnd::eByOrder)
        return deal.OrderId;
    // Fields joined by a byte no code holds.
    return deal.CommodityNo + '\x01' + deal.ContractNo + '\x01' + deal.Direct + '\x01' + deal.Offset;
}

} // namespace

CJyFuturesQueryDealWnd::CJyFuturesQueryDealWnd(const TFlavour& flavour)
    : CTradeView(flavour.lists.deals)
    , m_flavour(flavour)
{
}

CJyFuturesQueryDealWnd::~CJyFuturesQueryDealWnd() = default;

int CJyFuturesQueryDealWnd::CreateView(CWnd* parent)
{
    // The scope is a named local so that it lasts until Create has returned, as Create looks up
    // the dialog template by its id.
    tradecommon::CResourceScope scope(CListTemplates::Register(m_flavour));
    return Create(m_flavour.lists.deals, parent);
}

int CJyFuturesQueryDealWnd::ColumnCount() const
{
    // 11 columns with the next-day flag, 10 without it.
    return m_flavour.lists.dealNextDay ? kFuturesColumns : kFuturesColumns - 1;
}

const char* CJyFuturesQueryDealWnd::ExportName() const
{
    return kViewNames[m_view];
}

void CJyFuturesQueryDealWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    const unsigned* ids = m_flavour.lists.dealIds;
    // The three radio ids lie side by side in the flavour's table, in the order of EView.
    // OnCommand and ShowDeals count on the same order when they turn an index into a view.
    for (int i = 0; i < 3; ++i)
        DDX_Control(dx, int(ids[eDealDetail + i]), m_radios[i]);
    DDX_Control(dx, int(ids[eDealExport]), m_export);
    DDX_Control(dx, int(ids[eDealList]), m_list);
}

void CJyFuturesQueryDealWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_list.SetDefaultSort(0);
    // The detail view is the first choice; the first ShowDeals reads it from the buttons.
    m_radios[0].SetCheck(BST_CHECKED);
    m_radios[1].SetCheck(BST_UNCHECKED);
    m_radios[2].SetCheck(BST_UNCHECKED);
    m_list.SetHeadings(kHeadings, ColumnCount(), 0);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CJyFuturesQueryDealWnd::StartUp()
{
    Refresh();
}

int CJyFuturesQueryDealWnd::OnCommandEx(void* sender, CCommand* command)
{
    // The notice is answered here with 1; any other command goes to the base class.
    if (command && command->m_name == kRefreshNotice) {
        Refresh();
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

void CJyFuturesQueryDealWnd::Refresh()
{
    CHalvaneCache* cache = CHalvaneCache::Find(CHalvaneCache::GetCacheList(), m_account);
    // Without a cache for the account the rows shown before stay as they are.
    if (!cache)
        return;
    ShowDeals(cache->Matches());
}

void CJyFuturesQueryDealWnd::ShowDeals(const std::vector<TMatchRecord>& deals)
{
    m_all = deals;
    // Newest first, and the stable sort keeps deals of the same time in the order they came.
    std::stable_sort(m_all.begin(), m_all.end(), [](const TMatchRecord& a, const TMatchRecord& b) {
        return a.MatchDateTime > b.MatchDateTime;
    });
    m_shown = m_all;
    EView view = eNoView;
    // The handle test lets this run before the controls exist: no view is found then, and m_shown
    // simply holds the sorted deals.
    for (int i = 0; i < 3 && view == eNoView; ++i)
        if (m_radios[i].GetSafeHwnd() && m_radios[i].GetCheck() == BST_CHECKED)
            view = EView(i);
    if (view != eNoView)
        ShowView(view);
}

void CJyFuturesQueryDealWnd::SortDetail(std::vector<TMatchRecord>& deals)
{
    // The numbers are compared as text, so "9" comes before "10".
    std::stable_sort(deals.begin(), deals.end(),
                     [](const TMatchRecord& a, const TMatchRecord& b) { return a.MatchNo > b.MatchNo; });
}

// Walks the deals once, adding each to the sums of its group, and formats the totals at the end.
// Two lots at 100 and one at 103 give an amount of 303 and a volume of 3, so the row shows 101, or
// "101.00" with two decimals.
std::vector<TMatchRecord> CJyFuturesQueryDealWnd::Summarise(const std::vector<TMatchRecord>& deals, EView view)
{
    struct TSums {
        double amount = 0; // Σ price × volume
        long long volume = 0;
    };
    std::vector<TMatchRecord> rows;
    std::vector<TSums> sums;
    std::unordered_map<std::string, size_t> groups;
    for (const TMatchRecord& deal : deals) {
        const double price = DecimalOr(deal.MatchPrice, 0);
        const long long volume = IntOr(deal.MatchVol, 0);
        // emplace leaves an existing entry alone, so the index given, that of the next free row,
        // counts only for a new group. rows and sums grow together, which lets one index serve
        // both.
        auto [found, added] = groups.emplace(GroupKey(deal, view), rows.size());
        if (added) {
            // The first deal lends the row its remaining fields. Its deal number is cleared as the
            // row stands for several deals, and per contract the order and system numbers go as
            // well because a group may span orders.
            rows.push_back(deal);
            rows.back().MatchNo.clear();
            if (view == eByContract) {
                rows.back().OrderId.clear();
                rows.back().SystemNo.clear();
            }
            sums.push_back(TSums{});
        } else {
            // Each further deal overwrites the time, so the row ends with that of the group's last
            // deal in the order given.
            rows[found->second].MatchDateTime = deal.MatchDateTime;
        }
        TSums& sum = sums[found->second];
        sum.amount += price * double(volume);
        sum.volume += volume;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%lld", sums[i].volume);
        rows[i].MatchVol = text;
        // A group without volume gets the price 0 instead of a division by zero.
        const double average = sums[i].volume != 0 ? sums[i].amount / double(sums[i].volume) : 0;
        // The precision is that of the group's first deal, held between 0 and 10 digits so that an
        // odd value cannot produce a huge or negative one.
        std::snprintf(text, sizeof text, "%.*f", std::clamp(rows[i].Decimal, 0, 10), average);
        rows[i].MatchPrice = text;
    }
    return rows;
}

void CJyFuturesQueryDealWnd::ShowView(EView view)
{
    m_view = view;
    if (view == eDetail) {
        SortDetail(m_all);
        m_shown = m_all;
    } else if (view == eByOrder || view == eByContract) {
        // Summaries are made from m_all and not from m_shown, which may already hold summed rows.
        m_shown = Summarise(m_all, view);
    }
    ShowRows();
}

void CJyFuturesQueryDealWnd::ShowRows()
{
    if (!m_list.GetSafeHwnd())
        return;
    // The list learns only the number of rows. The redraw is needed as well, since a refresh may
    // change the contents while the count stays the same.
    m_list.SetItemCount(int(m_shown.size()));
    m_list.RedrawItems(0, int(m_shown.size()));
    m_list.AutoSizeColumns(-1);
}

std::string CJyFuturesQueryDealWnd::CellText(int row, int column) const
{
    // Guards against a row number from before the rows shrank.
    if (row < 0 || row >= int(m_shown.size()))
        return std::string();
    const TMatchRecord& r = m_shown[size_t(row)];
    const bool full = m_flavour.lists.dealNextDay;
    switch (column) {
    case eTime:
        return CJyDict::GetFFormatTime(r.MatchDateTime, 1);
    case eCode:
        return r.CommodityNo + r.ContractNo;
    case eSide:
        return CJyDict::GetFOrderSide(r.Direct);
    case eOffset:
        return CJyDict::GetFPositionEffect(r.Offset);
    case ePrice:
        return r.MatchPrice;
    case eVolume:
        return r.MatchVol;
    case eOrderId:
        return r.OrderId;
    case eName:
        return r.Name;
    case eSystemNo:
        // Without the next-day flag the system number column keeps its heading but its cells stay
        // empty.
        return full ? r.SystemNo : std::string();
    case eMatchNo:
        return r.MatchNo;
    case eNextDay:
        return full ? (r.AddOne == "Y" ? "是" : "否") : std::string();
    default:
        return std::string();
    }
}

void CJyFuturesQueryDealWnd::Export()
{
    // The proposed name follows the current view, for instance "按委托汇总" for the sums per order.
    tradecommon::CListExport::Run(this, m_list, ExportName(), CJyFuturesPositionWnd::kExportFailed);
}

BOOL CJyFuturesQueryDealWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        const unsigned id = LOWORD(wParam);
        const unsigned* ids = m_flavour.lists.dealIds;
        for (int i = 0; i < 3; ++i)
            if (id == ids[eDealDetail + i]) {
                // All three buttons are set by hand, so exactly one is checked whatever they did
                // on the click itself. ShowDeals reads that state at the next refresh.
                for (int j = 0; j < 3; ++j)
                    m_radios[j].SetCheck(i == j ? BST_CHECKED : BST_UNCHECKED);
                ShowView(EView(i));
                return TRUE;
            }
        if (id == ids[eDealExport]) {
            Export();
            return TRUE;
        }
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CJyFuturesQueryDealWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The control id is tested too, because notifications of other child controls arrive here as
    // well.
    if (header && header->idFrom == m_flavour.lists.dealIds[eDealList] && header->code == LVN_GETDISPINFO) {
        LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(lParam)->item;
        // The text is written into the list's own buffer, whose size limits the copy. A request
        // for a row outside m_shown is still answered, but leaves the buffer as it was.
        if ((item.mask & LVIF_TEXT) && item.iItem >= 0 && item.iItem < int(m_shown.size()))
            tradecommon::CopyCellText(CellText(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
        *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CJyFuturesQueryDealWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (!m_list.GetSafeHwnd() || !m_export.GetSafeHwnd())
        return;
    CRect middle;
    // The middle button is the measure for all three. The first is derived from it and not from
    // its own width, so it does not lose another 10 pixels at each resize.
    m_radios[1].GetWindowRect(&middle);
    ScreenToClient(&middle);
    int x = kRadioLeft;
    for (int i = 0; i < 3; ++i) {
        // With a middle width of 90 the buttons start at 10, 92 and 184, the first being 80 wide.
        const int width = i == 0 ? std::max(0, middle.Width() - kFirstNarrower) : middle.Width();
        m_radios[i].MoveWindow(x, middle.top, width, middle.Height(), TRUE);
        x += width + kRadioGap;
    }
    CRect rect;
    m_export.GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The button keeps its size and stays 12 pixels from the right edge: in a width of 800, a
    // button 60 wide starts at 728.
    m_export.MoveWindow(cx - kExportRight - rect.Width(), kExportTop, rect.Width(), rect.Height(), TRUE);
    const int top = kExportTop + rect.Height() + kListMargin;
    // The list begins below the export button and reaches the right and bottom edges; the lower
    // limit of 0 covers a window smaller than the offsets.
    m_list.MoveWindow(kListMargin, top, std::max(0, cx - kListMargin), std::max(0, cy - top), TRUE);
}

} // namespace futures
