/*
 * Shows an account's futures positions with running profit figures and sends the orders that
 * close, reverse or lock them. Refresh copies contracts, holds and stops from the cache, Rebuild
 * turns them into list rows and m_prices, and Subscribe asks for the quotes that ApplyQuotes and
 * UpdateRow write into the rows. One row number stands for the same position in the list, m_holds
 * and m_prices, so they have to be filled together and in the same order. Button orders go through
 * m_run, whose answers bring the buttons back in OnResponse; a double click commits its single
 * order directly.
 */
#include "trade/futures/JyFuturesPositionWnd.h"

#include "engine/Command.h"
#include "engine/Market.h"
#include "engine/NumberText.h"
#include "engine/StockNowRequestEx.h"
#include "engine/Style.h"
#include "outside/brennic/JyDict.h"
#include "platform/core/Str.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/common/ListExport.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/ListTemplates.h"
#include "trade/common/ResourceScope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace futures {

using core::str::Format;

const char* const CJyFuturesPositionWnd::kExportName = "持仓记录";
const char* const CJyFuturesPositionWnd::kExportFailed = "打开文件失败!";

namespace {

// The order has to match the cells Rebuild adds and the column constants by which cells are read
// and written.
const char* const kHeadings[] = {"合约", "方向", "属性", "持仓", "可用", "止损/数量/价格类型", "止盈/数量/价格类型",
                                 "开仓均价", "计算价格", "盈利价差", "浮动盈亏", "浮盈比例", "名称"};
constexpr int kFuturesColumns = int(std::size(kHeadings));
// The CFD build heads the first column so and adds the commodity and the
// contract at the end.
const char* const kCfdFirstHeading = "商品名称";
const char* const kCfdTail[] = {"品种", "合约"};

// This name and the next three are compared or sent, not shown: the first two are matched on
// arrival, the other two name commands to the parent.
const char* const kQuoteName = "个股行情信息";
const char* const kRefreshNotice = "刷新通知";
const char* const kCloseRefresh = "平仓刷新";
const char* const kHandOn = "双击持仓";
const char* const kOrderCaption = "委托提示";
const char* const kNoPrice = "获取当前合约最新价失败";
const char* const kSelectFirst = "请先选中合约再操作";
// Filled with the contract first and the side second.
const char* const kDoubleClickAsk = "要对 %s 的%s持仓,进行市价全平？";
const char* const kCloseCaption = "平仓提示";
const char* const kPositionGone = "该持仓已不存在，未发出平仓委托";
const char* const kShortCloseText = "可平数量不足";
const char* const kReverseCaption = "反手提示";
const char* const kShortReverseText = "可用数量不足，反手失败";
const char* const kLockCaption = "锁仓提示";
const char* const kShortLockText = "可用数量不足，锁仓失败";

// Contracts whose market orders go out as limits at the last price ± this.
const char* const kLimitCodes[] = {"HSI", "MHI", "CN"};
constexpr double kLimitDistance = 400;
// A last price at or below this is no price yet.
constexpr double kNoLastPrice = 1e-6;
// A stop or profit price at or below this is not set.
constexpr double kNoStopPrice = 0.0001;
// A floating profit this close to zero shows without a sign.
constexpr double kZeroProfit = 0.00001;
// A deposit at or below this gives no profit ratio.
constexpr double kNoDeposit = 1e-6;
// A first cell this short is no contract.
constexpr size_t kShortestCode = 4;
// Layout (pixels): the buttons' left margin and gaps, the export button's
// right margin, the list's margins.
constexpr int kButtonLeft = 10;
constexpr int kButtonGap = 10;
constexpr int kExportRight = 12;
constexpr int kListMargin = 2;

CJyFuturesPositionWnd::StopLossOpener& Opener()
{
    // One opener shared by all windows of this class. It is empty until SetStopLossOpener sets it,
    // and stop cells do not react until then.
    static CJyFuturesPositionWnd::StopLossOpener opener;
    return opener;
}

std::string Fixed(double value, int decimals)
{
    // The clamp keeps a bad precision from asking for a negative or huge number of decimals, and
    // snprintf cuts whatever exceeds the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 10), value);
    return text;
}

// Never a negative zero.
double Unsigned0(double value)
{
    // For example -0.000004 becomes 0.000004, which two decimals print as 0.00 instead of -0.00.
    return std::fabs(value) < kZeroProfit ? std::fabs(value) : value;
}

// Type "4" reads differently in the stop and the profit column. An unknown type gives an empty
// text, so the cell then ends with its slash.
std::string PriceTypeText(const std::string& type, bool profit)
{
    if (type == "0")
        return "对手价";
    if (type == "1")
        return "最新价";
    if (type == "2")
        return "超价";
    if (type == "3")
        return "市价";
    if (type == "4")
        return profit ? "止盈价" : "止损价";
    return std::string();
}

bool TakesLimit(const std::string& shortCode)
{
    // The code may stand anywhere in the contract, not just at its start: "MHI05" matches through
    // "MHI".
    for (const char* code : kLimitCodes)
        if (shortCode.find(code) != std::string::npos)
            return true;
    return false;
}

std::string Trimmed(std::string text)
{
    return core::str::Trim(text);
}

} // namespace

void CJyFuturesPositionWnd::SetStopLossOpener(StopLossOpener opener)
{
    // Replaces the opener for windows that already exist too; an empty one turns the click on stop
    // cells off again.
    Opener() = std::move(opener);
}

CJyFuturesPositionWnd::CJyFuturesPositionWnd(const TFlavour& flavour)
    : CTradeView(flavour.lists.positions)
    , m_flavour(flavour)
{
}

CJyFuturesPositionWnd::~CJyFuturesPositionWnd()
{
    // The quote subscription goes with the window; the closes it handed to
    // the link still go out, and the account's view hears their answers.
    CancelAllRequest();
}

int CJyFuturesPositionWnd::CreateView(CWnd* parent)
{
    // Registration comes before Create, and the scope lasts until Create has returned.
    tradecommon::CResourceScope scope(CListTemplates::Register(m_flavour));
    return Create(m_flavour.lists.positions, parent);
}

int CJyFuturesPositionWnd::ColumnCount() const
{
    // 13 columns, or 15 where the two CFD columns are added.
    return m_flavour.lists.unitSpread ? kFuturesColumns + int(std::size(kCfdTail)) : kFuturesColumns;
}

void CJyFuturesPositionWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    // The button ids have to follow one another in EAction's order from ePosCloseAll on; OnCommand
    // turns an id back into an action by the same offset.
    const unsigned* ids = m_flavour.lists.positionIds;
    for (int i = 0; i < eActionCount; ++i)
        DDX_Control(dx, int(ids[ePosCloseAll + i]), m_actions[i]);
    DDX_Control(dx, int(ids[ePosExport]), m_export);
    DDX_Control(dx, int(ids[ePosList]), m_list);
}

void CJyFuturesPositionWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_list.SetDefaultSort(0);
    const COLORREF hover = CStyle::GetColor("下单输入框", "买入文本");
    for (CMFCButtonEx& button : m_actions)
        button.SetHoverTextColor(hover);
    std::vector<std::string> headings(std::begin(kHeadings), std::end(kHeadings));
    if (m_flavour.lists.unitSpread) {
        headings[eCode] = kCfdFirstHeading;
        headings.insert(headings.end(), std::begin(kCfdTail), std::end(kCfdTail));
    }
    m_list.SetHeadings(headings.data(), int(headings.size()), 0);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CJyFuturesPositionWnd::StartUp()
{
    Refresh();
}

int CJyFuturesPositionWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (command && command->m_name == kRefreshNotice) {
        Refresh();
        // Set by a close action or a confirmed double click. The parent is told after the refresh,
        // when the rows are already new, and the flag is cleared before the send so that a further
        // refresh caused by it does not send the notice again.
        if (m_closeRefresh) {
            m_closeRefresh = false;
            CCommand notice(kCloseRefresh, CCmdVal(std::string()), "");
            SendCommand(GetParent(), &notice);
        }
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

// ---- rows and quotes ----------------------------------------------------------

std::string CJyFuturesPositionWnd::ShortCode(const std::string& commodity, const std::string& contract)
{
    // Commodity "HSI" with contract "2405" gives "HSI05"; a contract of two characters or fewer is
    // used whole. Quotes and orders use this form, while the list shows the full "HSI2405".
    return commodity + (contract.size() > 2 ? contract.substr(contract.size() - 2) : contract);
}

std::string CJyFuturesPositionWnd::StopCellText(const std::vector<TCondRecord>& stops, const std::string& code,
                                                const std::string& direct, bool profit)
{
    // The first active record for the contract and side that has a price set wins, and later ones
    // are not shown. A price of 19800 with 2 lots at type "3" reads "19800/2/市价". A price that is
    // no number counts as 0, hence as not set.
    for (const TCondRecord& r : stops) {
        const std::string& price = profit ? r.ProfitPrice : r.StopPrice;
        if (r.Code == code && r.Direct == direct && IsActiveStopLoss(r)
            && DecimalOr(price, 0) > kNoStopPrice)
            return Format("%s/%s/%s", price, r.OrderVol, PriceTypeText(profit ? r.OrderType2 : r.OrderType1, profit));
    }
    return std::string();
}

int CJyFuturesPositionWnd::SelectedRow() const
{
    if (!m_list.GetSafeHwnd())
        return -1;
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CJyFuturesPositionWnd::Select(int row)
{
    // The old row is deselected first, so that one row at most stays selected. A negative row just
    // clears the selection.
    const int selected = SelectedRow();
    if (selected >= 0 && selected != row)
        m_list.SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0)
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

std::string CJyFuturesPositionWnd::CellText(int row, int column) const
{
    // An absent row gives an empty text, which the callers' IntOr turns into 0 lots, so nothing is
    // ordered for it.
    if (!m_list.GetSafeHwnd() || row < 0 || row >= m_list.GetItemCount())
        return std::string();
    return m_list.GetItemText(row, column);
}

std::string CJyFuturesPositionWnd::RowKey(int row) const
{
    if (row < 0 || row >= int(m_holds.size()) || row >= m_list.GetItemCount())
        return std::string();
    const THoldRecord& h = m_holds[size_t(row)];
    // Gives for example "HSI2405|B". Row numbers change when the list is refilled, this key does
    // not. Rebuild puts the same text together for m_editKey, so the two have to stay alike.
    return h.CommodityNo + h.ContractNo + "|" + h.Direct;
}

int CJyFuturesPositionWnd::RowOfKey(const std::string& key) const
{
    // RowKey answers an empty text for a row that is not there, so an empty key must be refused
    // before the search or it could match such a row.
    if (key.empty())
        return -1;
    // If two holds share contract and side, the first is found.
    for (size_t i = 0; i < m_holds.size(); ++i)
        if (RowKey(int(i)) == key)
            return int(i);
    return -1;
}

void CJyFuturesPositionWnd::Refresh()
{
    // Without a cache for the account the rows and the subscription stay as they are.
    CHalvaneCache* cache = CHalvaneCache::Find(CHalvaneCache::GetCacheList(), m_account);
    if (!cache)
        return;
    // Has to be read before GetHoldList replaces m_holds, because RowKey takes the contract and
    // side from there.
    const std::string selectedKey = RowKey(SelectedRow());
    m_contracts = cache->Contracts();
    cache->GetHoldList(m_holds);
    cache->GetStopLossList(m_stops);
    // Rows first, so the subscription's first answer, which comes straight
    // from the commit, finds the rows it updates.
    Rebuild();
    if (const int row = RowOfKey(selectedKey); row >= 0)
        Select(row);
    Subscribe();
}

void CJyFuturesPositionWnd::Rebuild()
{
    // Cleared even when there is no list window, so that Subscribe then finds nothing to ask for.
    m_prices.clear();
    if (!m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    const bool cfd = m_flavour.lists.unitSpread;
    // Each commodity's contract value, the first listed one's, looked up
    // once per position.
    std::unordered_map<std::string, int> multipliers;
    for (const tagCommodityInfo& c : m_contracts)
        multipliers.emplace(c.commodity, c.value);
    for (const THoldRecord& h : m_holds) {
        const std::string code = h.CommodityNo + h.ContractNo;
        const std::string key = code + "|" + h.Direct;
        std::string stop, profit;
        // While the stop editor is open for this position, its two cells keep the texts saved at
        // the click, whatever the cache delivers in the meantime.
        if (!m_editKey.empty() && key == m_editKey) {
            stop = m_savedStop;
            profit = m_savedProfit;
        } else {
            stop = StopCellText(m_stops, code, h.Direct, false);
            profit = StopCellText(m_stops, code, h.Direct, true);
        }
        // The available lots are the held ones less the frozen ones: 5 held and 2 frozen show 3.
        // RunAction reads them back from this cell. The four empty cells are the quote columns,
        // which UpdateRow fills.
        std::vector<std::string> cells = {code, CJyDict::GetFOrderSide(h.Direct), "-",
                                          Format("%d", h.TradeVol), Format("%d", h.TradeVol - h.FrozenVol),
                                          stop, profit, Fixed(h.TradePrice, h.Decimals),
                                          "", "", "", "", h.Name};
        if (cfd) {
            cells.push_back(h.CommodityNo);
            cells.push_back(h.ContractNo);
        }
        m_list.AddItem(cells);

        TPriceRecord price;
        const std::string shortCode = ShortCode(h.CommodityNo, h.ContractNo);
        // The quote is asked for by the short code in the market of the commodity's exchange;
        // BuildOrder later takes its contract from this stock.
        price.stock = CStock(CMarket::GetMarketID(CFuturesTables::GetExchangeByCommodity(h.CommodityNo).c_str()),
                             shortCode);
        price.direct = h.Direct;
        price.deposit = h.Deposit;
        price.average = h.TradePrice;
        price.amount = h.Amount;
        price.volume = h.TradeVol;
        const auto contract = multipliers.find(h.CommodityNo);
        // A commodity missing from the contract list counts with a multiplier of 1, so its profit
        // is the bare price difference.
        price.multiplier = contract != multipliers.end() ? contract->second : 1;
        // Added once for each AddItem above, which keeps the indexes of m_prices and the list
        // equal.
        m_prices.push_back(price);
    }
    m_list.AutoSizeColumns(-1);
}

void CJyFuturesPositionWnd::Subscribe()
{
    // One subscription per window: the previous one goes by its id.
    if (m_quoteId)
        CancelRequest(std::exchange(m_quoteId, 0));
    // Tested after the cancel, so that an emptied list also ends the old subscription.
    if (m_prices.empty())
        return;
    auto* request = new QuoteRequest::CStockNowRequestEx();
    for (const TPriceRecord& price : m_prices)
        request->m_stocks.push_back(price.stock);
    // The first answer can arrive inside CommitRequest, before m_quoteId holds the new id. The
    // flag lets OnResponse accept it all the same.
    m_subscribing = true;
    m_quoteId = CommitRequest(request);
    m_subscribing = false;
}

void CJyFuturesPositionWnd::ApplyQuotes()
{
    bool changed = false;
    for (size_t i = 0; i < m_prices.size(); ++i) {
        // The price is read from the stock itself, not from the answer. A row whose price did not
        // move is not written again.
        const float price = m_prices[i].stock.NewPrice();
        if (price != m_prices[i].last) {
            m_prices[i].last = price;
            UpdateRow(i, price);
            changed = true;
        }
    }
    // Only the quote columns changed: the others keep their widths.
    if (changed)
        for (int column = eLastPrice; column <= eRatio; ++column)
            m_list.AutoSizeColumns(column);
}

void CJyFuturesPositionWnd::UpdateRow(size_t row, float price)
{
    const TPriceRecord& p = m_prices[row];
    const int decimals = int(p.stock.GetPrecision());
    // The price is rounded to the contract's decimals and read back, so that the figures below
    // agree with the price the user sees.
    const std::string last = Fixed(price, decimals);
    const double q = DecimalOr(last, 0);
    const bool isLong = p.direct == "B";
    double spread = 0;
    double profit = 0;
    std::string spreadText;
    if (m_flavour.lists.unitSpread) {
        // The spread is per unit here, so the volume comes in with the profit: long 2 lots at
        // 100.5, now 102, multiplier 10, gives 1.5 and 1.5 × 2 × 10 = 30.
        spread = isLong ? q - p.average : p.average - q;
        spreadText = Fixed(Unsigned0(spread), decimals);
        profit = DecimalOr(spreadText, 0) * p.volume * p.multiplier;
    } else {
        // The spread is on the whole position here and already contains the volume: 2 × 102 less
        // an amount of 201 gives 3, and 3 × 10 = 30. Multiplying by the volume again would count
        // it twice.
        spread = isLong ? p.volume * q - p.amount : p.amount - p.volume * q;
        spreadText = Fixed(Unsigned0(spread), decimals);
        profit = DecimalOr(spreadText, 0) * p.multiplier;
    }
    profit = Unsigned0(profit);
    const int item = int(row);
    m_list.SetItemText(item, eLastPrice, last);
    m_list.SetItemText(item, eSpread, spreadText);
    m_list.SetItemText(item, eFloat, Format("%.2lf", profit));
    // A profit of 30 on a deposit of 600 shows 5.00%. Without a usable deposit the ratio is 0.00%,
    // which avoids a division by zero.
    m_list.SetItemText(item, eRatio, Format("%.2f%%", p.deposit > kNoDeposit ? profit / p.deposit * 100 : 0.0));
}

void CJyFuturesPositionWnd::OnResponse(CRequest* request)
{
    if (!request)
        return;
    if (request->m_name == kQuoteName && dynamic_cast<QuoteRequest::CStockNowRequestEx*>(request)) {
        // An answer to a cancelled subscription fails the id test and is dropped, so it does not
        // touch the rows.
        if (m_subscribing || (m_quoteId != 0 && request->GetID() == m_quoteId))
            ApplyQuotes();
        return;
    }
    auto* order = dynamic_cast<CEntrustRequest*>(request);
    if (!order || order->m_name != CEntrustRequest::kName)
        return;
    // The run has to see the answer before Running is asked below. An order from a double click is
    // not part of the run, so its answer leaves the buttons alone.
    const bool ofTheRun = m_run.Answered(*order);
    std::string caption, text;
    if (order->AnswerBox(caption, text, false))
        PopMessage(caption, text, MB_ICONEXCLAMATION);
    // The buttons come back once every order of the actions is answered.
    if (ofTheRun && !m_run.Running())
        EnableActions(TRUE);
}

// ---- close actions ------------------------------------------------------------

std::unique_ptr<CEntrustRequest> CJyFuturesPositionWnd::BuildOrder(int row, const char* offset, int quantity)
{
    // Null comes back for a row without a price record and for a limit contract without a last
    // price, so callers have to test the result.
    if (row < 0 || row >= int(m_prices.size()))
        return nullptr;
    const TPriceRecord& p = m_prices[size_t(row)];
    const std::string shortCode = p.stock.GetCode();
    auto order = std::make_unique<CEntrustRequest>(m_flavour);
    order->m_account = m_account;
    order->action = 0;
    order->contract_no = shortCode;
    order->order_mode = "0";
    // The order takes the side opposite to the position: a row showing 买 gives "S", any other text
    // "B". With offset "C" that closes the position, with "O" it opens the opposite one, which is
    // the lock.
    order->order_side = core::str::CompareNoCase(Trimmed(CellText(row, eSide)), "买") == 0 ? "S" : "B";
    order->order_offset = offset;
    order->order_qty = quantity;
    // A refusal shows the server's words; a success, nothing.
    order->m_shown.caption = kOrderCaption;
    if (TakesLimit(shortCode)) {
        const double last = p.stock.NewPrice();
        // A market order needs no price, but a limit cannot be worked out without one.
        if (last <= kNoLastPrice)
            return nullptr;
        // At a last price of 20000 a buy goes out at 20400 and a sell at 19600, on the far side of
        // the market in both cases.
        const double price = order->order_side == "B" ? last + kLimitDistance : last - kLimitDistance;
        order->order_price = Fixed(price, int(p.stock.GetPrecision()));
        order->order_type = m_flavour.limitOrderType;
    } else {
        order->order_type = m_flavour.marketOrderType;
    }
    return order;
}

void CJyFuturesPositionWnd::EnableActions(BOOL enable)
{
    for (CMFCButtonEx& button : m_actions)
        if (button.GetSafeHwnd())
            button.EnableWindow(enable);
}

void CJyFuturesPositionWnd::RunAction(EAction action)
{
    struct TRule {
        bool closeRefresh;
        const char* offset;
        int num, den; // quantity = available × num / den
        const char* shortCaption;
        const char* shortText;
    };
    // Indexed by EAction, so the order must match it. With 7 lots available the double quantity is
    // 14, a third 2 and a half 3. With 2 lots a third comes to 0, which is reported as too few.
    // The first entry needs no texts, because closing all skips such rows without a message.
    static const TRule kRules[eActionCount] = {
        {true, "C", 1, 1, nullptr, nullptr},
        {true, "C", 1, 1, kCloseCaption, kShortCloseText},
        {false, "C", 2, 1, kReverseCaption, kShortReverseText},
        {false, "O", 1, 1, kLockCaption, kShortLockText},
        {true, "C", 1, 3, kCloseCaption, kShortCloseText},
        {true, "C", 1, 2, kCloseCaption, kShortCloseText},
    };
    const TRule& rule = kRules[action];
    if (rule.closeRefresh)
        m_closeRefresh = true;
    // Off before anything else, so that a second click cannot start another action. A path that
    // returns while the window lives has to settle the buttons itself.
    EnableActions(FALSE);
    std::vector<std::unique_ptr<CEntrustRequest>> orders;
    if (action == eCloseAll) {
        // Rows with nothing available or without a needed price are passed over, and the remaining
        // ones are still closed.
        for (int row = 0; row < int(m_prices.size()); ++row) {
            const int available = IntOr(CellText(row, eAvailable), 0);
            if (available <= 0)
                continue;
            if (auto order = BuildOrder(row, rule.offset, available))
                orders.push_back(std::move(order));
        }
    } else {
        const int row = SelectedRow();
        // With no row chosen the method goes on with an empty order list, and its last lines
        // decide about the buttons.
        if (row < 0 || row >= int(m_prices.size())) {
            const std::shared_ptr<const bool> alive = AliveToken();
            MessageBox(kSelectFirst);
            if (!*alive)
                return;
        } else {
            // Multiplied before the division, which drops the remainder; dividing first would turn
            // a third or a half into other lots.
            const int quantity = IntOr(CellText(row, eAvailable), 0) * rule.num / rule.den;
            if (quantity <= 0) {
                PopMessage(rule.shortCaption, rule.shortText, MB_ICONEXCLAMATION);
                // The buttons return only if no run is under way, the same condition OnResponse
                // applies.
                EnableActions(!m_run.Running());
                return;
            }
            auto order = BuildOrder(row, rule.offset, quantity);
            if (!order) {
                const std::shared_ptr<const bool> alive = AliveToken();
                MessageBox(kNoPrice);
                if (*alive)
                    EnableActions(!m_run.Running());
                return;
            }
            orders.push_back(std::move(order));
        }
    }
    // The link has them at once and sends them in turn, each after the
    // answer to the one before; a page change no longer drops any.
    std::vector<CTradeRequest*> run;
    // release gives up ownership, so the orders are no longer freed here once m_run has them.
    for (std::unique_ptr<CEntrustRequest>& order : orders)
        run.push_back(order.release());
    m_run.Start(*this, run, tradecommon::CConfirmedRun::eGoesOn);
    // The run can be over already, as when there was nothing to send; no answer would then come to
    // bring the buttons back.
    if (!m_run.Running())
        EnableActions(TRUE);
}

bool CJyFuturesPositionWnd::HasClosable(int row, int lots)
{
    // Does more than test: on a refusal the user has already been told, so callers just return.
    if (IntOr(CellText(row, eAvailable), 0) >= lots)
        return true;
    PopMessage(kCloseCaption, kShortCloseText, MB_ICONEXCLAMATION);
    return false;
}

void CJyFuturesPositionWnd::OnRowDoubleClick()
{
    const int row = SelectedRow();
    if (row < 0 || row >= int(m_prices.size()) || !HasClosable(row))
        return;
    // The close is made before the box from the row asked about: its
    // contract, side, lots and price are what 确定 sends.
    const int lots = IntOr(CellText(row, eAvailable), 0);
    std::unique_ptr<CEntrustRequest> order = BuildOrder(row, "C", lots);
    if (!order) {
        MessageBox(kNoPrice);
        return;
    }
    // The list says 买 or its opposite, the question speaks of a long or short position.
    const std::string side = CellText(row, eSide) == "买" ? "多头" : "空头";
    // The box's loop runs cache ticks, which fill the rows again: the
    // position asked about is found again by its contract and side.
    const std::string key = RowKey(row);
    // The window can go while the box is open, so the token is taken first and tested before any
    // member is used.
    const std::shared_ptr<const bool> alive = AliveToken();
    const int answer = MessageBox(Format(kDoubleClickAsk, CellText(row, eCode), side).c_str(), kCloseCaption, MB_OKCANCEL);
    if (!*alive || answer != IDOK)
        return;
    // Gone, or fewer lots to close than were asked about: nothing is sent.
    const int now = RowOfKey(key);
    if (now < 0) {
        PopMessage(kCloseCaption, kPositionGone, MB_ICONEXCLAMATION);
        return;
    }
    // If 5 lots were asked about and 3 are left, nothing goes out. If there are more now, the
    // order still closes the 5 that were confirmed.
    if (!HasClosable(now, lots))
        return;
    // Set after the last refusal, so that a cancelled or dropped close does not cause a notice to
    // the parent.
    m_closeRefresh = true;
    // To the link at once, behind a running close action's orders: the link
    // sends one at a time. The buttons stay as they are.
    CommitRequest(order.release());
}

void CJyFuturesPositionWnd::OnRowClick(int row, int column)
{
    // In the CFD build a click on these two cells counts as a click on an ordinary cell.
    const bool stopCell = column == eStopCell || column == eProfitCell;
    if (stopCell && !m_flavour.lists.unitSpread) {
        if (row < 0 || row >= int(m_holds.size()) || !Opener())
            return;
        // Key and texts have to be in place before the opener runs, because a refresh during it
        // makes Rebuild look for them.
        m_editKey = RowKey(row);
        m_savedStop = CellText(row, eStopCell);
        m_savedProfit = CellText(row, eProfitCell);
        // Called through a copy, so that setting another opener during the call does not destroy
        // the one that is running.
        StopLossOpener opener = Opener();
        const std::shared_ptr<const bool> alive = AliveToken();
        // The cells stay fixed for as long as this call lasts; once the key is cleared, the next
        // refill shows the cached stops again.
        opener(this, m_account, CellText(row, eCode), Trimmed(CellText(row, eSide)), CellText(row, eVolume));
        if (*alive)
            m_editKey.clear();
        return;
    }
    // What is handed on is the selected row, not the row and column of the click.
    const int selected = SelectedRow();
    if (selected < 0)
        return;
    const std::string code = CellText(selected, eCode);
    if (code.size() <= kShortestCode)
        return;
    CCommand command(kHandOn, CCmdVal(std::string()), "");
    // The receiver gets contract, side and available lots in this order, all as text.
    command.m_params = {Format("%s", code), Format("%s", Trimmed(CellText(selected, eSide))),
                        Format("%s", CellText(selected, eAvailable))};
    SendCommand(GetParent(), &command);
}

void CJyFuturesPositionWnd::Export()
{
    tradecommon::CListExport::Run(this, m_list, kExportName, kExportFailed);
}

// ---- messages -----------------------------------------------------------------

BOOL CJyFuturesPositionWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        const unsigned id = LOWORD(wParam);
        const unsigned* ids = m_flavour.lists.positionIds;
        for (int i = 0; i < eActionCount; ++i)
            if (id == ids[ePosCloseAll + i]) {
                RunAction(EAction(i));
                return TRUE;
            }
        if (id == ids[ePosExport]) {
            Export();
            return TRUE;
        }
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CJyFuturesPositionWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == m_flavour.lists.positionIds[ePosList]) {
        if (header->code == NM_CLICK) {
            const auto* click = reinterpret_cast<NMITEMACTIVATE*>(lParam);
            OnRowClick(click->iItem, click->iSubItem);
            *result = 0;
            return TRUE;
        }
        if (header->code == NM_DBLCLK) {
            OnRowDoubleClick();
            *result = 0;
            return TRUE;
        }
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CJyFuturesPositionWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    // A size can arrive before the controls are attached, when there is nothing to place yet.
    if (!m_list.GetSafeHwnd() || !m_actions[0].GetSafeHwnd() || !m_export.GetSafeHwnd())
        return;
    // The template places are taken once, before the first move. Reading them again later would
    // give places this method has already changed.
    if (m_buttonRows.IsEmpty()) {
        // The six action buttons keep the size and top of the first one.
        const CButtonRows::TItem first = CButtonRows::Where(m_actions[0]);
        std::vector<CButtonRows::TItem> actions;
        for (CMFCButtonEx& button : m_actions)
            actions.push_back({&button, first.width, first.height, first.top});
        m_buttonRows.Take(std::move(actions), CButtonRows::Where(m_export), {kButtonLeft, kButtonGap, kExportRight});
    }
    // The list starts below the button rows, whose height can depend on the width, so the buttons
    // are placed first.
    const int top = m_buttonRows.Place(cx) + kListMargin;
    // At a width of 800 the list runs from 2 to the right edge. The lower limit of 0 keeps a very
    // small window from giving negative sizes.
    m_list.MoveWindow(kListMargin, top, std::max(0, cx - kListMargin), std::max(0, cy - top), TRUE);
}

} // namespace futures
