/*
 * Runs the order entry form, from picking a security to handing over a confirmed order. A security
 * arrives from the code box, a quote-area notice or a double-clicked holding; the page is told of
 * it, its first usable quote fills the price, and a query for the maximum follows, whose answer
 * ShowMaximum takes. m_stock, m_marketIndex, m_quoteFilled and m_known carry the state between
 * these steps, and answers and quotes are matched against m_stock before they count. Sending reads
 * all fields into one TEntryOrder before the questions that can let other input in, and works from
 * that copy. The arithmetic and the texts come from CStockEntryRules.
 */
#include "trade/common/StockEntryWnd.h"

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "engine/NumberText.h"
#include "outside/brennic/JYMsgBox.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplate.h"
#include "trade/common/StockEntryRules.h"

#include <cmath>

namespace tradecommon {

namespace {

using Rules = CStockEntryRules;

const char* const kClickTopic = "单击品种";
const char* const kKeyTopic = "键盘切换品种";
// Commands from the page.
const char* const kHoldingCommand = "双击持仓";
const char* const kPriceClickCommand = "点击价格";
const char* const kQuoteCommand = "个股行情";
// Commands to the page.
const char* const kShowStock = "切换股票";
const char* const kClearStock = "清除股票";
const char* const kSetStock = "设置品种";
const char* const kChartValue = "分时或K线";
const char* const kChartRoute = "行情.分析";

// A price at or below this is no price.
constexpr double kNoPrice = 0.00001;
// A price from this on has a step of its own (and is worth a maximum).
constexpr double kSteppedPrice = 0.001;
// Two prices within half a thousandth (the finest an entry takes) are one.
constexpr double kSamePrice = 0.0005;
// The quote panel's parameters: p0-p3 prices, p4 the trading unit.
constexpr size_t kQuotePrices = 4;
// An index, where kQuotePrices is a count: the unit follows directly on the four prices, so both
// are 4.
constexpr size_t kQuoteUnit = 4;
// The price box takes a price of this many characters.
constexpr UINT kPriceChars = 13;
// The parts of the maximum that 1/2, 1/3 and 1/4 take.
constexpr int kHalf = 2;
constexpr int kThird = 3;
constexpr int kQuarter = 4;
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Template items without an id of their own.
constexpr UINT kLabel = 0xFFFF;

} // namespace

CStockEntryWnd::CStockEntryWnd(UINT dialog, const TEntryIds& ids)
    : CTradeView(dialog)
    , m_ids(ids)
{
    // The ids are kept because OnReply recognises the two notices by them.
    m_clickId = CommitRequest(new CAlterRequest(kClickTopic));
    m_keyId = CommitRequest(new CAlterRequest(kKeyTopic));
}

CStockEntryWnd::~CStockEntryWnd() = default;

// Labels and the send button start with the buy side's words. ShowFace replaces them through their
// ids, which is why the price, maximum and quantity labels have one while the fixed labels share
// kLabel. The layout moves the quick buttons, the send row and the hint separately from the fields
// above them.
void CStockEntryWnd::AddControls(CDialogTemplate& form, const TEntryIds& ids, const TEntryLayout& at)
{
    using T = TDialogItem;
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD kCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD kSpin = UDS_ARROWKEYS;
    // What the entry shows and no one types (the price step, 可买数量, the
    // unit): Tab passes it by on the way from the price to the quantity.
    const auto shown = [](UINT id, int x, int y, int cx, int cy) {
        TDialogItem item = T::EditText(id, x, y, cx, cy, ES_READONLY);
        item.style &= ~DWORD(WS_TABSTOP);
        return item;
    };
    const int y = at.top;
    form.Add(T::CText(kLabel, "证券市场", 5, y + 7, 33, 8))
        .Add(T::ComboBox(ids.market, 42, y + 5, 104, 53, kList))
        .Add(T::CText(kLabel, "证券代码", 5, y + 25, 33, 8))
        .Add(T::ComboBox(ids.code, 42, y + 22, 104, 106, kCombo))
        .Add(T::CText(ids.priceLabel, "买入价格", 5, y + 43, 33, 8))
        .Add(T::EditText(ids.price, 42, y + 40, 45, 14))
        .Add(T::Control(ids.priceSpin, "", UPDOWN_CLASS, kSpin, 87, y + 40, 10, 14))
        .Add(shown(ids.step, 99, y + 40, 29, 14))
        .Add(T::LText(ids.currency, "港元", 130, y + 42, at.currencyWidth, 8))
        .Add(T::CText(ids.maxLabel, "可买数量", 5, y + 63, 33, 8))
        .Add(shown(ids.max, 42, y + 59, 92, 14))
        .Add(T::LText(kLabel, "股", 135, y + 62, 8, 8))
        .Add(T::CText(ids.qtyLabel, "买入数量", 5, y + 82, 33, 8))
        .Add(T::EditText(ids.qty, 42, y + 78, 45, 14, ES_NUMBER))
        .Add(T::Control(ids.qtySpin, "", UPDOWN_CLASS, kSpin, 87, y + 78, 10, 14))
        .Add(shown(ids.unit, 99, y + 78, 35, 14))
        .Add(T::LText(kLabel, "股", 135, y + 80, 8, 8))
        .Add(T::CText(kLabel, "交易类型", 5, y + 101, 33, 8))
        .Add(T::ComboBox(ids.orderType, 42, y + 98, 104, 80, kList))
        .Add(T::PushButton(ids.all, "全仓", 6, at.quickTop, 31, 14))
        .Add(T::PushButton(ids.half, "1/2", 42, at.quickTop, 31, 14))
        .Add(T::PushButton(ids.third, "1/3", 78, at.quickTop, 31, 14))
        .Add(T::PushButton(ids.quarter, "1/4", 114, at.quickTop, 31, 14))
        .Add(T::PushButton(ids.clear, "清空", 6, at.sendTop, 67, 22))
        .Add(T::PushButton(ids.send, "买入", 78, at.sendTop, 67, 22))
        .Add(T::LText(ids.hint, "", 8, at.hintTop, 136, at.hintHeight));
}

// Only the controls that are called through members are bound here. The labels, spins, quick
// buttons and the hint are reached by id, so a new control needs a line here only if it gets a
// member.
void CStockEntryWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, int(m_ids.market), m_market);
    DDX_Control(dx, int(m_ids.code), m_code);
    DDX_Control(dx, int(m_ids.price), m_price);
    DDX_Control(dx, int(m_ids.step), m_step);
    DDX_Control(dx, int(m_ids.max), m_max);
    DDX_Control(dx, int(m_ids.qty), m_qty);
    DDX_Control(dx, int(m_ids.unit), m_unit);
    DDX_Control(dx, int(m_ids.orderType), m_orderType);
    DDX_Control(dx, int(m_ids.clear), m_clear);
    DDX_Control(dx, int(m_ids.send), m_send);
}

// Without a window, or without that control, the text is "", which the number readers turn into
// their fallback. SetText does nothing in the same case, so neither needs a test by the caller.
std::string CStockEntryWnd::Text(UINT id) const
{
    std::string text;
    if (CWnd* control = GetSafeHwnd() ? GetDlgItem(int(id)) : nullptr)
        control->GetWindowText(text);
    return text;
}

void CStockEntryWnd::SetText(UINT id, const std::string& text)
{
    if (CWnd* control = GetSafeHwnd() ? GetDlgItem(int(id)) : nullptr)
        control->SetWindowText(text);
}

double CStockEntryWnd::ValueOf(UINT id) const
{
    return DecimalOr(Text(id), 0); // 0: an empty field, or one that holds no number
}

// Also false while the box does not exist. Sending takes false to mean that the order carries no
// price.
bool CStockEntryWnd::PriceEnabled() const
{
    return m_price.GetSafeHwnd() && m_price.IsWindowEnabled();
}

void CStockEntryWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    ShowStartFace();
    m_clear.SetTextColor(kWhite);
    m_clear.SetHoverTextColor(kWhite);
    m_clear.SetFaceColor(kEntryClearColour);
    m_clear.SetHoverColor(kEntryClearColour);
    m_clear.SetFrameColor(kEntryClearColour);
    m_clear.SetHoverFrameColor(kEntryClearColour);
    if (m_market.GetSafeHwnd()) {
        // Emptied first, so that running this again would not double the items.
        m_market.ResetContent();
        for (int i = 0; i < Rules::kMarketCount; ++i)
            m_market.AddString(Rules::Market(i).text);
        m_market.SetCurSel(Rules::kHongKong);
    }
    if (m_orderType.GetSafeHwnd()) {
        m_orderType.ResetContent();
        for (int i = 0; i < Rules::kOrderTypeCount; ++i)
            m_orderType.AddString(Rules::OrderTypeText(i));
        m_orderType.SetCurSel(0);
    }
    // SetCurSel sends no CBN_SELCHANGE, and OnSelchangeMarket would ignore an index equal to this
    // one, so Hong Kong's code range, decimals and currency are set by hand here.
    m_marketIndex = Rules::kHongKong;
    m_code.SetRangeForHK();
    m_price.SetDecimalBits(CPriceEdit::kHKDecimals);
    m_step.SetDecimalBits(CPriceEdit::kHKDecimals);
    if (m_price.GetSafeHwnd())
        m_price.SetLimitText(kPriceChars);
    SetText(m_ids.currency, Rules::Market(Rules::kHongKong).currency);
}

void CStockEntryWnd::ShowFace(const TEntryFace& face)
{
    SetText(m_ids.priceLabel, face.priceLabel);
    SetText(m_ids.maxLabel, face.maxLabel);
    SetText(m_ids.qtyLabel, face.qtyLabel);
    SetText(m_ids.send, face.send);
    m_send.SetTextColor(kWhite);
    m_send.SetHoverTextColor(kWhite);
    // The plain and the hover colours are the same, so the button keeps its side's colour under
    // the mouse.
    m_send.SetFaceColor(face.colour);
    m_send.SetHoverColor(face.colour);
    m_send.SetFrameColor(face.colour);
    m_send.SetHoverFrameColor(face.colour);
    if (m_send.GetSafeHwnd())
        m_send.Invalidate();
}

// Without a parent the word is dropped silently. The command lives on this stack frame, so a
// receiver must not keep its address after the call.
void CStockEntryWnd::SendToPage(const char* word, bool withStock, const char* value, const char* route)
{
    CWnd* page = GetSafeHwnd() ? GetParent() : nullptr;
    if (!page)
        return;
    CCommand command(word, CCmdVal(std::string(value)), route);
    command.m_account = m_account;
    if (withStock)
        command.m_stock = m_stock;
    SendCommand(page, &command);
}

void CStockEntryWnd::ShowInChart()
{
    SendToPage(kSetStock, true, kChartValue, kChartRoute);
}

void CStockEntryWnd::SelectMarket(int index)
{
    if (m_market.GetSafeHwnd())
        m_market.SetCurSel(index);
    // Called directly, because setting the selection from code does not raise the change
    // notification.
    OnSelchangeMarket();
}

void CStockEntryWnd::OnSelchangeMarket()
{
    const int index = m_market.GetSafeHwnd() ? m_market.GetCurSel() : m_marketIndex;
    // Choosing the market already shown ends here, so it does not wipe what has been typed. A
    // combo box without a selection gives -1 and ends here too.
    if (index == m_marketIndex || index < 0 || index >= Rules::kMarketCount)
        return;
    // Stored before the clearing, which reads it to decide about the step and the unit. From
    // Shenzhen to Hong Kong the clearing thus empties the old "0.01" and "100", which Hong Kong's
    // null entries would not replace; in the other direction the texts below overwrite what is
    // left of Hong Kong's.
    m_marketIndex = index;
    OnBnClickedClear();
    const TEntryMarket& market = Rules::Market(index);
    switch (market.marketId) {
    case 1:
        m_code.SetRangeForStockSZ();
        break;
    case 0:
        m_code.SetRangeForStockSH();
        break;
    case '9':
        m_code.SetRangeForUSA();
        break;
    default:
        m_code.SetRangeForHK();
        break;
    }
    m_price.SetDecimalBits(market.decimals);
    m_step.SetDecimalBits(market.decimals);
    // A null text leaves the field as the clearing left it: empty, until a quote brings Hong
    // Kong's step and unit.
    if (market.stepText)
        SetText(m_ids.step, market.stepText);
    SetText(m_ids.currency, market.currency);
    if (market.unitText)
        SetText(m_ids.unit, market.unitText);
}

void CStockEntryWnd::OnBnClickedClear()
{
    m_code.ClearCurStock();
    // The security goes with the code box's text: a cleared entry never
    // sends for a security it no longer shows.
    m_stock = CStock();
    // Lets the next matching quote fill the fields again. m_known may stay, since MaximumFor
    // compares security, side and price before it uses it.
    m_quoteFilled = 0;
    for (UINT id : {m_ids.code, m_ids.price, m_ids.max, m_ids.qty, m_ids.hint})
        SetText(id, "");
    if (m_orderType.GetSafeHwnd())
        m_orderType.SetCurSel(0);
    // The other markets have a fixed step and unit that only a change of market writes, so
    // emptying them here would leave the fields blank.
    if (m_marketIndex == Rules::kHongKong) {
        SetText(m_ids.step, "");
        SetText(m_ids.unit, "");
    }
    // With the price box enabled again, PriceEnabled is true and the next order carries a price.
    for (UINT id : {m_ids.price, m_ids.step, m_ids.priceSpin})
        if (CWnd* control = GetSafeHwnd() ? GetDlgItem(int(id)) : nullptr)
            control->EnableWindow(TRUE);
    SendToPage(kClearStock, false);
}

// The lighter clearing for a new pick: the code box, the order type and the enabled state stay. A
// disabled price box keeps its text.
void CStockEntryWnd::ClearInputs()
{
    if (PriceEnabled())
        SetText(m_ids.price, "");
    for (UINT id : {m_ids.max, m_ids.qty, m_ids.hint})
        SetText(id, "");
    if (m_marketIndex == Rules::kHongKong) {
        SetText(m_ids.step, "");
        SetText(m_ids.unit, "");
    }
}

LRESULT CStockEntryWnd::OnStockSelected(WPARAM byUser)
{
    ClearInputs();
    m_quoteFilled = 0;
    // m_stock has to be set before the page hears of it: the command carries it, and OnQuote
    // compares the quotes that follow with its code. A pick without a usable security leaves it
    // unavailable and has the page clear its display instead.
    m_stock = CStock();
    m_stock.SetCode(m_code.GetSelectedMarket(), m_code.GetSelectedStockCode());
    if (m_stock.IsAvailable()) {
        SendToPage(kShowStock, true);
        // A pick made by code, with a zero parameter, moves the chart only where
        // ChartFollowsEveryPick says so; Follow relies on this, while OnHolding calls ShowInChart
        // itself.
        if (byUser || ChartFollowsEveryPick())
            ShowInChart();
    } else {
        SendToPage(kClearStock, false);
    }
    return 0;
}

void CStockEntryWnd::OnReply(CRequest* request)
{
    // Id 0 is refused before the comparison, so that a reply without an id cannot match a notice
    // whose own id is 0.
    if (!request || request->GetID() == 0 || (request->GetID() != m_clickId && request->GetID() != m_keyId))
        return;
    // The cast is unchecked; the id match above is what vouches for the type, as the constructor
    // committed a CAlterRequest under both ids.
    const auto* notice = static_cast<CAlterRequest*>(request);
    if (notice->m_data && FollowsQuoteArea())
        Follow(*static_cast<const CStock*>(notice->m_data));
}

void CStockEntryWnd::Follow(const CStock& picked)
{
    // A copy: the market switch below may change what the notice points at.
    const CStock stock = picked;
    // A notice for the code already selected stops here, so a repeated click in the quote area
    // does not wipe the typed price and quantity.
    if (stock.GetCode() == m_code.GetSelectedStockCode())
        return;
    const int index = Rules::FollowMarketIndex(stock.m_market);
    if (index < 0)
        return;
    // The market comes before the code: a change of market empties the code box and sets the range
    // it chooses from.
    SelectMarket(index);
    m_code.SetCurSelStock(stock);
}

void CStockEntryWnd::OnHolding(const CStock& stock)
{
    // Unlike Follow, this has no test for the same code, and a market id outside the list selects
    // Hong Kong instead of being ignored. The market again goes first, because changing it clears
    // the entry.
    SelectMarket(Rules::HoldMarketIndex(stock.m_market));
    m_code.SetCurSelStock(stock);
    ShowInChart();
}

int CStockEntryWnd::OnOwnCommand(void*, CCommand*)
{
    // A negative result means not handled. An override that returns 0 or more ends the dispatch in
    // OnCommandEx with that value.
    return -1;
}

int CStockEntryWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return CTradeView::OnCommandEx(sender, command);
    // Asked before the common words, so a derived entry can take over one of them as well as add
    // its own.
    const int own = OnOwnCommand(sender, command);
    if (own >= 0)
        return own;
    const std::string& word = command->m_name;
    if (word == kHoldingCommand) {
        OnHolding(command->m_stock);
        return 1;
    }
    if (word == kPriceClickCommand) {
        OnPriceClick(command->m_value.GetText());
        return 1;
    }
    if (word == kQuoteCommand) {
        OnQuote(*command);
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

void CStockEntryWnd::OnPriceClick(const std::string& text)
{
    double price = 0;
    // A disabled price box or a text that is no number changes nothing, and the focus stays where
    // it was.
    if (!PriceEnabled() || !ReadDecimal(text, price))
        return;
    m_price.SetValue(price);
    if (m_marketIndex == Rules::kHongKong)
        UpdatePriceStep(price);
    // No maximum is asked for here; that happens when the price box loses the focus again.
    SetCtrlFocus(m_price);
}

void CStockEntryWnd::OnQuote(const CCommand& command)
{
    // Only the first usable quote of a pick fills the fields, so later ones do not overwrite a
    // price the user has typed. A quote for another code, or one arriving with no security chosen,
    // is dropped.
    if (m_quoteFilled || m_stock.GetCode().empty() || command.m_value.GetText() != m_stock.GetCode())
        return;
    // Raised before the filling, so a quote that came in during it would be turned away. It is
    // lowered again when no price was usable, which gives the next quote its chance.
    m_quoteFilled = 1;
    // 0: a price the panel does not know.
    std::vector<double> prices(kQuotePrices, 0.0);
    for (size_t i = 0; i < kQuotePrices && i < command.m_params.size(); ++i)
        prices[i] = DecimalOr(command.m_params[i], 0);
    // A quote with fewer than five parameters gives an empty unit, and missing prices stay 0.
    const std::string unit = command.m_params.size() > kQuoteUnit ? command.m_params[kQuoteUnit] : std::string();
    if (!FillFromQuote(prices, unit))
        m_quoteFilled = 0;
}

// Expects at least four prices, which OnQuote provides even for a short quote. False means that
// nothing was written.
bool CStockEntryWnd::FillFromQuote(const std::vector<double>& p, const std::string& unitText)
{
    const double price = Rules::QuotePrice(Side(), p[0], p[1], p[2], p[3]);
    if (!(price > kNoPrice))
        return false;
    // The unit has to be in its field before the query goes out, because ShowMaximum rounds the
    // answer by that field's text.
    FillPrice(price, unitText);
    QueryMaxQty(price);
    return true;
}

void CStockEntryWnd::FillPrice(double price, const std::string& unitText)
{
    // Only Hong Kong takes its unit and step from the quote; the others keep those of the market
    // table. Both are written even when the price box is disabled.
    if (m_stock.m_market == 'H') {
        SetText(m_ids.unit, unitText);
        UpdatePriceStep(price);
    }
    if (PriceEnabled())
        m_price.SetValue(price);
}

// Returns 1 when a step was written. Below 0.001 there is none, so the field keeps its text and
// the result is 0.
int CStockEntryWnd::UpdatePriceStep(double price)
{
    const std::string step = Rules::PriceStepText(price);
    if (step.empty())
        return 0;
    SetText(m_ids.step, step);
    return 1;
}

void CStockEntryWnd::OnDeltaposPriceSpin(int delta)
{
    // An up-down control's default range runs from 100 down to 0, so its up arrow reports a
    // negative delta.
    const bool up = delta < 0;
    const std::string text = Rules::SpinPriceText(ValueOf(m_ids.price), ValueOf(m_ids.step), up,
                                                  m_price.GetDecimalBits(), m_code.GetSelectedMarket() == 'H');
    // Only Hong Kong prices have a step of their own; the other markets
    // keep theirs (0.01).
    if (m_marketIndex == Rules::kHongKong) {
        // The step shown is that of the price just reached, not of the one left, so crossing into
        // another band updates the box.
        double next = 0;
        if (ReadDecimal(text, next))
            UpdatePriceStep(next);
    }
    SetText(m_ids.price, text);
    SetCtrlFocus(m_price);
}

void CStockEntryWnd::OnDeltaposQtySpin(int delta)
{
    // No unit known: the spin steps by nothing.
    const INT64 unit = WholeOr(Text(m_ids.unit), 0);
    const INT64 quantity = WholeOr(Text(m_ids.qty), 0);
    // With unit 100 an empty quantity counts as 0, so up gives "100" and down "0". The quantity is
    // not brought to a whole unit: 150 goes up to 250.
    SetText(m_ids.qty, std::to_string(Rules::SpinQuantity(quantity, unit, delta < 0)));
    SetCtrlFocus(m_qty);
}

void CStockEntryWnd::OnEnKillfocusPrice()
{
    // The 0 makes QueryMaxQty read the price box. The query goes out whenever the box loses the
    // focus with a price above 0.001, changed or not.
    if (ValueOf(m_ids.price) > kSteppedPrice)
        QueryMaxQty(0);
}

void CStockEntryWnd::Quick(int parts)
{
    // Works on the texts shown, so before the maximum has arrived 全仓 copies an empty text, and the
    // parts come to "0" once a unit is known.
    SetText(m_ids.qty, Rules::QuickQuantityText(Text(m_ids.max), Text(m_ids.unit), parts));
}

void CStockEntryWnd::OnBnClickedAll() { Quick(1); }
void CStockEntryWnd::OnBnClickedHalf() { Quick(kHalf); }
void CStockEntryWnd::OnBnClickedThird() { Quick(kThird); }
void CStockEntryWnd::OnBnClickedQuarter() { Quick(kQuarter); }

void CStockEntryWnd::QueryMaxQty(double price)
{
    // Emptied first, so that the maximum for an earlier price or security is not on show while the
    // answer is awaited.
    SetText(m_ids.max, "");
    // No security, nothing to ask the server: the maximum of a failed answer.
    if (m_stock.GetCode().empty()) {
        SetText(m_ids.max, Rules::ShownMaximum(0, Text(m_ids.unit)).text);
        return;
    }
    // An argument that is no price stands for the price box's own; callers without a fresh price
    // pass 0.
    CommitMaxQuery(price > kNoPrice ? price : ValueOf(m_ids.price));
}

void CStockEntryWnd::ShowMaximum(const TStockKey& stock, int side, double price, INT64 maximum, INT64 takenBack)
{
    // An answer about a security the entry no longer shows is old news.
    if (!(stock == TStockKey(m_stock)))
        return;
    // The unit is read when the answer arrives, not when the query was sent. The number is kept
    // beside the text, together with the side and the price it holds for, for MaximumFor to
    // compare.
    const Rules::TShownMaximum shown = Rules::ShownMaximum(maximum, Text(m_ids.unit), takenBack);
    SetText(m_ids.max, shown.text);
    m_known = TKnownMaximum{stock, side, price, shown.value};
}

std::optional<INT64> CStockEntryWnd::MaximumFor(const CStock& order, double price) const
{
    const int side = Side();
    // No value means nothing suitable is known, and sending then skips the question about the
    // maximum. A change of side drops the stored one.
    if (!m_known || !(m_known->stock == TStockKey(order)) || m_known->side != side)
        return std::nullopt;
    // A buy's maximum depends on its price; a sell's on the holdings alone.
    if (side != Rules::kSell && !(std::fabs(m_known->price - price) < kSamePrice))
        return std::nullopt;
    return m_known->value;
}

void CStockEntryWnd::OnOrderAnswer(int errNo, const std::string& message, const std::string& code, double price,
                                   int quantity, const std::string& orderId)
{
    // A refused order leaves the fields and the maximum as they are, so the user can correct and
    // send again.
    if (errNo != 0) {
        PopMessage(kRefusedTitle, message, MB_ICONWARNING);
        return;
    }
    SetText(m_ids.hint, "");
    PopMessage(kResultTitle, Rules::OrderResultText(code, price, quantity, orderId), MB_ICONINFORMATION);
    // An accepted order changes what can still be bought or sold, so the maximum is asked for anew
    // at the price in the box.
    QueryMaxQty(0);
    OnOrderAccepted();
}

int CStockEntryWnd::GetTradeTypeCode() const
{
    const int index = m_orderType.GetSafeHwnd() ? m_orderType.GetCurSel() : -1;
    return Rules::TradeTypeCode(index, Side());
}

int CStockEntryWnd::IsPriceReasonable() const
{
    // SellPrice(0) goes in as the ask and BuyPrice(0) as the bid; the order matters, since the
    // near and far bands are laid around them by side. The step is the one the box shows.
    return Rules::IsPriceReasonable(Side(), ValueOf(m_ids.price), ValueOf(m_ids.step), m_stock.SellPrice(0),
                                    m_stock.BuyPrice(0))
        ? 1
        : 0;
}

int CStockEntryWnd::IsPriceOnTick() const
{
    const double price = ValueOf(m_ids.price);
    // A Hong Kong price is on the exchange's step for that price, not on
    // the step the box shows for the last quote: across a band's edge the
    // two differ.
    const double step = m_code.GetSelectedMarket() == 'H' ? Rules::PriceStep(price) : ValueOf(m_ids.step);
    return Rules::IsPriceOnTick(price, step) ? 1 : 0;
}

// A hook for derived entries. False ends the sending without a word, so an override that refuses
// has to tell the user itself.
bool CStockEntryWnd::MaySend(const CStock&)
{
    return true;
}

// Goes in four stages: the security is checked, the fields are read into one order, the order is
// tested, and the user confirms it. Missing input puts a hint in the form and the focus on the
// field. An odd price or an excessive quantity is only a question, while a price off its step is
// refused.
void CStockEntryWnd::OnBnClickedSend()
{
    // The boxes below run modal loops, in which the page may retire this
    // entry: after each, nothing of it is touched unless it still lives.
    const std::shared_ptr<const bool> alive = AliveToken();
    UpdateData(TRUE);
    SetText(m_ids.hint, "");
    const std::string code = m_stock.GetCode();
    if (code.empty()) {
        SetText(m_ids.hint, kHintCode);
        SetCtrlFocus(m_code);
        return;
    }
    const char tag = m_code.GetSelectedMarket();
    if (Rules::IsBShare(tag, code)) {
        MessageBox(kBShareText, kBoxTitle, MB_ICONWARNING);
        return;
    }
    TEntryOrder order;
    // Built from the code box's market and m_stock's code, so the order has a security of its own
    // that a later pick cannot change.
    order.stock.SetCode(tag, code);
    if (!MaySend(order.stock))
        return;
    // The whole order, and all the checks below test, read before the first
    // box: its loop lets the quote area and the page reach the entry.
    order.codeText = Text(m_ids.code);
    order.side = Side();
    order.typeIndex = m_orderType.GetSafeHwnd() ? m_orderType.GetCurSel() : -1;
    order.tradeType = Rules::TradeTypeCode(order.typeIndex, order.side);
    order.priced = PriceEnabled();
    order.orderId = ChangedOrderId();
    const double shownPrice = ValueOf(m_ids.price);
    // shownPrice is kept apart, because the maximum is looked up by what the box shows even when
    // the order carries 0.
    order.price = order.priced ? shownPrice : 0;
    const bool quantityRead = Rules::ReadOrderQuantity(Text(m_ids.qty), order.quantity);
    // Plausibility and step are tested for Hong Kong orders with a price; all others count as
    // passed.
    const bool hongKongPrice = tag == 'H' && order.priced;
    // Both tests read the live fields and m_stock's quotes, so they have to run here and not after
    // a box has been open.
    const bool reasonable = !hongKongPrice || IsPriceReasonable();
    const bool onTick = !hongKongPrice || IsPriceOnTick();
    const std::optional<INT64> maximum = MaximumFor(order.stock, shownPrice);
    const int direct = ConfirmDirect();

    if (order.tradeType < 0) {
        SetText(m_ids.hint, kHintType);
        SetCtrlFocus(m_orderType);
        return;
    }
    // The comparison is negated so that a NaN is refused as well.
    if (order.priced && !(order.price > kNoPrice)) {
        SetText(m_ids.hint, kHintPrice);
        SetCtrlFocus(m_price);
        return;
    }
    if (!reasonable) {
        const int answer = MessageBox(kOddPriceText, kBoxTitle, MB_ICONWARNING | MB_OKCANCEL);
        // Tested before the answer, because the next step on a refusal already uses a member.
        if (!*alive)
            return;
        if (answer != IDOK) {
            SetCtrlFocus(m_price);
            return;
        }
    }
    if (!onTick) {
        MessageBox(Rules::OffTickText(shownPrice).c_str(), kBoxTitle, MB_ICONWARNING);
        if (*alive)
            SetCtrlFocus(m_price);
        return;
    }
    if (!quantityRead) {
        SetText(m_ids.hint, kHintQuantity);
        SetCtrlFocus(m_qty);
        return;
    }
    // Example: with a known maximum of 1000, an order for 1200 asks and one for 1000 does not.
    if (maximum && order.quantity > *maximum) {
        const char* text = order.side == Rules::kSell ? kOverMaxSellText : kOverMaxBuyText;
        // No is the default button, so a hasty Enter does not send.
        const int answer = MessageBox(text, kBoxTitle, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2);
        if (!*alive)
            return;
        if (answer != IDYES) {
            SetCtrlFocus(m_qty);
            return;
        }
    }
    CJYMsgBox confirm(this);
    if (direct)
        confirm.SetDirect(direct);
    confirm.SetPwdCtrl(0);
    // The lines come from the order and not from the fields, so what is confirmed is what
    // CommitOrder gets.
    for (const std::string& line : Rules::ConfirmLines(order))
        confirm.AddLine(line);
    const INT_PTR confirmed = confirm.DoModal();
    if (!*alive)
        return;
    if (confirmed != IDOK) {
        SetFocus();
        return;
    }
    // Takes the order as read before the boxes; the fields may show something else by now.
    CommitOrder(order);
    SetCtrlFocus(m_qty);
    // An empty quantity is refused by the check above, so another Enter does not repeat the order.
    SetText(m_ids.qty, "");
    SetText(m_ids.hint, "");
}

BOOL CStockEntryWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // BN_CLICKED is 0, which is also the code of a menu command, so the id decides; whatever
    // matches none of the six buttons goes on to the tests below and the base.
    if (code == BN_CLICKED) {
        const std::pair<UINT, void (CStockEntryWnd::*)()> buttons[] = {
            {m_ids.all, &CStockEntryWnd::OnBnClickedAll},     {m_ids.half, &CStockEntryWnd::OnBnClickedHalf},
            {m_ids.third, &CStockEntryWnd::OnBnClickedThird}, {m_ids.quarter, &CStockEntryWnd::OnBnClickedQuarter},
            {m_ids.clear, &CStockEntryWnd::OnBnClickedClear}, {m_ids.send, &CStockEntryWnd::OnBnClickedSend},
        };
        for (const auto& [button, handler] : buttons)
            if (id == button) {
                (this->*handler)();
                // Leaves at once: the boxes of the send handler may have ended this entry, so no
                // member is read after the handler.
                return TRUE;
            }
    }
    if (id == m_ids.market && code == CBN_SELCHANGE) {
        OnSelchangeMarket();
        return TRUE;
    }
    if (id == m_ids.price && code == EN_KILLFOCUS) {
        OnEnKillfocusPrice();
        return TRUE;
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CStockEntryWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const bool spin = header && (header->idFrom == m_ids.priceSpin || header->idFrom == m_ids.qtySpin);
    if (spin && header->code == UDN_DELTAPOS) {
        // The structure is read as NMUPDOWN only after the id and the code have shown that a spin
        // sent it.
        const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
        if (header->idFrom == m_ids.priceSpin)
            OnDeltaposPriceSpin(delta);
        else
            OnDeltaposQtySpin(delta);
        // A result of 0 lets the control change its own position.
        if (result)
            *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

LRESULT CStockEntryWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The code box reports a pick with this message, and its wParam tells whether the user made
    // it.
    if (message == CStockComboEx::kStockChosenMessage)
        return OnStockSelected(wParam);
    return CTradeView::WindowProc(message, wParam, lParam);
}

BOOL CStockEntryWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN)
        return CTradeView::PreTranslateMessage(msg);
    CWnd* focus = CWnd::GetFocus();
    const HWND focused = focus ? focus->GetSafeHwnd() : nullptr;
    const HWND code = m_code.GetSafeHwnd();
    // In a drop-down combo box the focus sits in the inner edit, so the parent of the focused
    // window is compared too. This has to be known before the arrows are turned into Tab further
    // below.
    const bool inCode = focused && code && (focused == code || ::GetParent(focused) == code);
    const UINT key = UINT(msg->wParam);
    // The code box keeps Enter and the arrows for its list of choices.
    if ((key == VK_RETURN || key == VK_UP || key == VK_DOWN) && inCode)
        return FALSE;
    // FALSE passes the key on to normal dispatch, untranslated.
    if (key == VK_RETURN && !focus)
        return FALSE;
    // Enter in the quantity box, the last one typed into, sends the order like a click on the
    // button.
    if (key == VK_RETURN && focused == m_qty.GetSafeHwnd()) {
        OnBnClickedSend();
        return TRUE;
    }
    if ((key == VK_LEFT || key == VK_RIGHT) && focused && focused == m_price.GetSafeHwnd()) {
        // Left and right change the price instead of moving the caret: the key is used up here and
        // does not reach the edit.
        m_price.AddData(key == VK_RIGHT ? 1 : 0);
        return TRUE;
    }
    // In the entry both arrows move on to the next field, as Tab does.
    if (key == VK_UP || key == VK_DOWN)
        msg->wParam = VK_TAB;
    // Enter on a button clicks it, elsewhere it moves on like Tab.
    return CTradeView::PreTranslateMessage(msg);
}

} // namespace tradecommon
