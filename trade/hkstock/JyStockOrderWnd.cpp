#include "trade/hkstock/JyStockOrderWnd.h"

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "engine/NumberText.h"
#include "outside/brennic/JYMsgBox.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplate.h"
#include "trade/common/ListCells.h"
#include "trade/common/StockEntryRules.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryHoldRequest.h"
#include "trade/hkstock/QueryMaxEntrustAmountRequest.h"
#include "trade/hkstock/SablonResourceScope.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace sablon {

using Rules = tradecommon::CStockEntryRules;

namespace {

const char* const kClickTopic = "单击品种";
const char* const kKeyTopic = "键盘切换品种";
// Commands from the page.
const char* const kSellableCommand = "刷新可卖数量";
const char* const kHoldingCommand = "双击持仓";
const char* const kOrderCommand = "双击委托";
const char* const kClickPriceCommand = "点击价格";
const char* const kQuoteCommand = "个股行情";
// Commands to the page.
const char* const kSwitchStock = "切换股票";
const char* const kClearStock = "清除股票";
const char* const kSetStock = "设置品种";
const char* const kChartValue = "分时或K线";
const char* const kChartRoute = "行情.分析";
const char* const kRefreshCommand = "刷新通知";
// The side texts of an order.
const char* const kBuySide = "证券买入";
const char* const kSellSide = "证券卖出";
const char* const kBuyMaxLabel = "可买数量";
// The send button's colours (COLORREF) by mode, and the clear button's.
constexpr COLORREF kBuyColour = 4342503;    // red
constexpr COLORREF kSellColour = 0xD57800;  // blue
constexpr COLORREF kChangeColour = 2130932; // orange
constexpr COLORREF kClearColour = 0xA7A7A7;
constexpr COLORREF kWhite = 0xFFFFFF;
// A price at or below this is no price.
constexpr double kNoPrice = 0.00001;
// A price from this on has a step of its own.
constexpr double kSteppedPrice = 0.001;
// Fields of a "双击委托" value.
constexpr size_t kOrderFields = 6;
// The quote parameters "个股行情" carries: p0-p3 prices, p4 the unit.
constexpr size_t kQuotePrices = 4;
constexpr size_t kQuoteUnit = 4;

std::string Whole(long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

// A text of digits alone.
bool IsWhole(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A finite decimal number and nothing else.
bool IsDecimal(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

} // namespace

CJyStockOrderWnd::CJyStockOrderWnd()
    : CTradeView(IDD)
{
    m_clickId = CommitRequest(new CAlterRequest(kClickTopic));
    m_keyId = CommitRequest(new CAlterRequest(kKeyTopic));
}

CJyStockOrderWnd::~CJyStockOrderWnd() = default;

CDialogTemplate CJyStockOrderWnd::Template()
{
    using T = TDialogItem;
    constexpr DWORD kSpin = UDS_ARROWKEYS;
    constexpr DWORD kReadOnly = ES_READONLY | ES_AUTOHSCROLL;
    CDialogTemplate entry(IDD, 152, 176, "宋体", 9, WS_CHILD);
    entry.Add(T::CText(0, "证券市场", 5, 7, 33, 8))
        .Add(T::ComboBox(IDC_MARKET, 42, 5, 104, 53, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP))
        .Add(T::CText(0, "证券代码", 5, 25, 33, 8))
        .Add(T::ComboBox(IDC_CODE, 42, 22, 104, 106, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP))
        .Add(T::CText(IDC_PRICE_LABEL, "买入价格", 5, 43, 33, 8))
        .Add(T::EditText(IDC_PRICE, 42, 40, 45, 14, ES_AUTOHSCROLL))
        .Add(T::Control(IDC_PRICE_SPIN, "", UPDOWN_CLASS, kSpin, 87, 40, 10, 14))
        .Add(T::EditText(IDC_STEP, 99, 40, 29, 14, kReadOnly))
        .Add(T::LText(IDC_CURRENCY, "港元", 130, 42, 18, 8))
        .Add(T::CText(IDC_MAX_LABEL, "可买数量", 5, 63, 33, 8))
        .Add(T::EditText(IDC_MAX, 42, 59, 92, 14, kReadOnly))
        .Add(T::LText(0, "股", 135, 62, 8, 8))
        .Add(T::CText(IDC_QTY_LABEL, "买入数量", 5, 82, 33, 8))
        .Add(T::EditText(IDC_QTY, 42, 78, 45, 14, ES_NUMBER | ES_AUTOHSCROLL))
        .Add(T::Control(IDC_QTY_SPIN, "", UPDOWN_CLASS, kSpin, 87, 78, 10, 14))
        .Add(T::EditText(IDC_UNIT, 99, 78, 35, 14, kReadOnly))
        .Add(T::LText(0, "股", 135, 80, 8, 8))
        .Add(T::CText(0, "交易类型", 5, 101, 33, 8))
        .Add(T::ComboBox(IDC_TYPE, 42, 98, 104, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP))
        .Add(T::PushButton(IDC_ALL, "全仓", 6, 116, 31, 14))
        .Add(T::PushButton(IDC_HALF, "1/2", 42, 116, 31, 14))
        .Add(T::PushButton(IDC_THIRD, "1/3", 78, 116, 31, 14))
        .Add(T::PushButton(IDC_QUARTER, "1/4", 114, 116, 31, 14))
        .Add(T::PushButton(IDC_CLEAR, "清空", 6, 134, 67, 22))
        .Add(T::PushButton(IDC_SEND, "买入", 78, 134, 67, 22))
        .Add(T::LText(IDC_STATUS, "", 8, 160, 136, 14));
    return entry;
}

BOOL CJyStockOrderWnd::Create(CWnd* parent)
{
    CSablonResourceScope scope;
    return CTradeView::Create(IDD, parent);
}

void CJyStockOrderWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_MARKET, m_market);
    DDX_Control(dx, IDC_CODE, m_code);
    DDX_Control(dx, IDC_PRICE, m_price);
    DDX_Control(dx, IDC_STEP, m_step);
    DDX_Control(dx, IDC_MAX, m_max);
    DDX_Control(dx, IDC_QTY, m_qty);
    DDX_Control(dx, IDC_UNIT, m_unit);
    DDX_Control(dx, IDC_TYPE, m_type);
    DDX_Control(dx, IDC_CLEAR, m_clear);
    DDX_Control(dx, IDC_SEND, m_send);
}

void CJyStockOrderWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    if (m_mode == eSell)
        SetSellMode();
    else if (m_mode == eChange)
        SetChangeMode();
    else
        SetBuyMode();
    m_clear.SetTextColor(kWhite);
    m_clear.SetHoverTextColor(kWhite);
    m_clear.SetFaceColor(kClearColour);
    m_clear.SetHoverColor(kClearColour);
    m_clear.SetFrameColor(kClearColour);
    m_clear.SetHoverFrameColor(kClearColour);
    m_clear.ApplyColours();
    if (m_market.GetSafeHwnd()) {
        m_market.ResetContent();
        for (int i = 0; i < Rules::kMarketCount; ++i)
            m_market.AddString(Rules::Market(i).text);
        m_market.SetCurSel(0);
    }
    if (m_type.GetSafeHwnd()) {
        m_type.ResetContent();
        for (int i = 0; i < Rules::kOrderTypeCount; ++i)
            m_type.AddString(Rules::OrderTypeText(i));
        m_type.SetCurSel(0);
    }
    m_code.SetRangeForHK();
    m_price.SetDecimalBits(CPriceEdit::kHKDecimals);
    m_step.SetDecimalBits(CPriceEdit::kHKDecimals);
    SetText(IDC_CURRENCY, Rules::Market(Rules::kHongKong).currency);
}

void CJyStockOrderWnd::ApplyMode(const char* priceLabel, const char* maxLabel, const char* qtyLabel,
                                 const char* send, COLORREF colour)
{
    SetText(IDC_PRICE_LABEL, priceLabel);
    SetText(IDC_MAX_LABEL, maxLabel);
    SetText(IDC_QTY_LABEL, qtyLabel);
    SetText(IDC_SEND, send);
    m_send.SetTextColor(kWhite);
    m_send.SetHoverTextColor(kWhite);
    m_send.SetFaceColor(colour);
    m_send.SetHoverColor(colour);
    m_send.SetFrameColor(colour);
    m_send.SetHoverFrameColor(colour);
    m_send.ApplyColours();
    if (m_send.GetSafeHwnd())
        m_send.Invalidate();
}

void CJyStockOrderWnd::SetBuyMode()
{
    m_mode = eBuy;
    ApplyMode("买入价格", kBuyMaxLabel, "买入数量", "买入", kBuyColour);
}

void CJyStockOrderWnd::SetSellMode()
{
    m_mode = eSell;
    ApplyMode("卖出价格", "可卖数量", "卖出数量", "卖出", kSellColour);
}

void CJyStockOrderWnd::SetChangeMode()
{
    m_mode = eChange;
    ApplyMode("买入价格", kBuyMaxLabel, "买入数量", "改单", kChangeColour);
    for (CWnd* fixed : {static_cast<CWnd*>(&m_market), static_cast<CWnd*>(&m_code), static_cast<CWnd*>(&m_type)})
        if (fixed->GetSafeHwnd())
            fixed->EnableWindow(FALSE);
}

int CJyStockOrderWnd::Side() const
{
    if (m_mode == eChange)
        return m_loaded.side == kBuySide ? Rules::kBuy : Rules::kSell;
    return m_mode == eSell ? Rules::kSell : Rules::kBuy;
}

bool CJyStockOrderWnd::SellLabels() const
{
    return m_mode == eSell || (m_mode == eChange && m_loaded.side == kSellSide);
}

std::string CJyStockOrderWnd::Text(UINT id) const
{
    std::string text;
    if (CWnd* control = GetSafeHwnd() ? GetDlgItem(id) : nullptr)
        control->GetWindowText(text);
    return text;
}

void CJyStockOrderWnd::SetText(UINT id, const std::string& text)
{
    if (GetSafeHwnd())
        SetDlgItemText(id, text.c_str());
}

void CJyStockOrderWnd::SendToPage(const char* word, bool withStock, const char* value, const char* route)
{
    CWnd* page = GetSafeHwnd() ? GetParent() : nullptr;
    if (!page)
        return;
    CCommand command(word, CCmdVal(value), route);
    command.m_account = m_account;
    if (withStock)
        command.m_stock = m_stock;
    SendCommand(page, &command);
}

void CJyStockOrderWnd::SelectMarket(int index)
{
    if (m_market.GetSafeHwnd())
        m_market.SetCurSel(index);
    OnSelchangeMarket();
}

void CJyStockOrderWnd::OnSelchangeMarket()
{
    const int index = m_market.GetSafeHwnd() ? m_market.GetCurSel() : 0;
    if (index < 0 || index == m_marketIndex)
        return;
    m_marketIndex = index;
    OnBnClickedClear();
    const tradecommon::TEntryMarket& market = Rules::Market(index);
    switch (market.marketId) {
    case 1: m_code.SetRangeForStockSZ(); break;
    case 0: m_code.SetRangeForStockSH(); break;
    case '9': m_code.SetRangeForUSA(); break;
    default: m_code.SetRangeForHK(); break;
    }
    m_price.SetDecimalBits(market.decimals);
    m_step.SetDecimalBits(market.decimals);
    if (market.stepText)
        SetText(IDC_STEP, market.stepText);
    SetText(IDC_CURRENCY, market.currency);
    if (market.unitText)
        SetText(IDC_UNIT, market.unitText);
}

void CJyStockOrderWnd::ClearInputs()
{
    if (m_price.GetSafeHwnd() && m_price.IsWindowEnabled())
        SetText(IDC_PRICE, "");
    SetText(IDC_MAX, "");
    SetText(IDC_QTY, "");
    SetStatus("");
    if (m_marketIndex == Rules::kHongKong) {
        SetText(IDC_STEP, "");
        SetText(IDC_UNIT, "");
    }
}

LRESULT CJyStockOrderWnd::OnStockSelected(WPARAM flag)
{
    ClearInputs();
    m_priceFilled = 0;
    m_stock.SetCode(m_code.GetSelectedMarket(), m_code.GetSelectedStockCode());
    if (m_stock.IsAvailable()) {
        SendToPage(kSwitchStock, true);
        if (flag)
            SendToPage(kSetStock, true, kChartValue, kChartRoute);
    } else {
        SendToPage(kClearStock, false);
    }
    return 0;
}

void CJyStockOrderWnd::OnReply(CRequest* request)
{
    if (!request || request->GetID() == 0 || (request->GetID() != m_clickId && request->GetID() != m_keyId))
        return;
    auto* notice = static_cast<CAlterRequest*>(request);
    if (!notice->m_data)
        return;
    const CStock stock = *static_cast<const CStock*>(notice->m_data);
    if (stock.GetCode() == m_code.GetSelectedStockCode())
        return;
    const int index = Rules::FollowMarketIndex(stock.m_market);
    if (index < 0)
        return;
    SelectMarket(index);
    m_code.SetCurSelStock(stock);
}

int CJyStockOrderWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return CTradeView::OnCommandEx(sender, command);
    const std::string& word = command->m_name;
    if (word == kSellableCommand) {
        const long long unit = Rules::ReadUnit(Text(IDC_UNIT));
        const long long value = Rules::ReadWholeNumber(command->m_value.GetText());
        SetText(IDC_MAX, unit > 0 ? Whole(Rules::RoundToUnits(value, unit)) : Text(IDC_UNIT));
        Focus(m_qty);
        return CTradeView::OnCommandEx(sender, command);
    }
    if (word == kHoldingCommand) {
        SelectMarket(Rules::HoldMarketIndex(command->m_stock.m_market));
        m_code.SetCurSelStock(command->m_stock);
        SendToPage(kSetStock, true, kChartValue, kChartRoute);
        return 1;
    }
    if (word == kOrderCommand)
        return OnLoadOrder(*command);
    if (word == kClickPriceCommand) {
        if (m_price.GetSafeHwnd() && m_price.IsWindowEnabled()) {
            const double price = Rules::ReadPrice(command->m_value.GetText());
            m_price.SetValue(price);
            if (m_marketIndex == Rules::kHongKong)
                UpdatePriceStep(price);
        }
        Focus(m_price);
        return 1;
    }
    if (word == kQuoteCommand)
        return OnQuote(*command);
    return CTradeView::OnCommandEx(sender, command);
}

bool CJyStockOrderWnd::ParseOrder(const std::string& value, TLoadedOrder& order)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = value.find(';', start);
        fields.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A ';' inside a server's field would shift the others: no load then.
    if (fields.size() != kOrderFields || !IsDecimal(fields[3]) || !IsWhole(fields[4]) || !IsWhole(fields[5]))
        return false;
    order.id = fields[0];
    order.side = fields[1];
    order.type = fields[2];
    order.price = DecimalOr(fields[3], 0);
    order.qty = fields[4];
    order.outstanding = fields[5];
    return true;
}

int CJyStockOrderWnd::OnLoadOrder(CCommand& command)
{
    TLoadedOrder order;
    if (!ParseOrder(command.m_value.GetText(), order))
        return 1;
    m_loaded = order;
    SelectMarket(Rules::HoldMarketIndex(command.m_stock.m_market));
    const TStockKey& now = m_stock;
    const TStockKey& next = command.m_stock;
    const bool same = m_stock.IsAvailable() && now == next && m_code.GetSelectedStockCode() == m_stock.GetCode();
    m_code.SetCurSelStock(command.m_stock);
    // The picker tells of a new security only; the same one loaded again
    // still takes this order's price and quantity from the next quote.
    if (same)
        OnStockSelected(0);
    if (m_type.GetSafeHwnd()) {
        const int type = m_type.FindStringExact(-1, m_loaded.type.c_str());
        if (type >= 0)
            m_type.SetCurSel(type);
        // 竞价盘 carries no price; any other order's price can be changed,
        // also after a 竞价盘 was loaded before it.
        const BOOL priced = m_type.GetCurSel() != Rules::kAuctionOrder;
        if (!priced)
            SetText(IDC_PRICE, "");
        m_price.EnableWindow(priced);
        if (CWnd* spin = GetDlgItem(IDC_PRICE_SPIN))
            spin->EnableWindow(priced);
    }
    if (m_loaded.side == kBuySide)
        SetBuyMode();
    else
        SetSellMode();
    m_mode = eChange;
    SendToPage(kSetStock, true, kChartValue, kChartRoute);
    return 1;
}

int CJyStockOrderWnd::OnQuote(CCommand& command)
{
    if (m_priceFilled || command.m_value.GetText() != m_stock.GetCode())
        return 1;
    m_priceFilled = 1;
    double p[kQuotePrices] = {};
    for (size_t i = 0; i < kQuotePrices && i < command.m_params.size(); ++i)
        p[i] = Rules::ReadPrice(command.m_params[i]);
    const std::string unit = command.m_params.size() > kQuoteUnit ? command.m_params[kQuoteUnit] : std::string();
    const bool hongKong = m_stock.m_market == 'H';
    if (m_mode == eChange) {
        if (hongKong) {
            SetText(IDC_UNIT, unit);
            UpdatePriceStep(m_loaded.price);
        }
        m_price.SetValue(m_loaded.price);
        SetText(IDC_QTY, m_loaded.qty);
        QueryMaxQty(m_loaded.price);
        return 1;
    }
    const double price = Rules::QuotePrice(Side(), p[0], p[1], p[2], p[3]);
    if (price > kNoPrice) {
        if (hongKong) {
            SetText(IDC_UNIT, unit);
            UpdatePriceStep(price);
        }
        m_price.SetValue(price);
        QueryMaxQty(price);
    } else {
        m_priceFilled = 0;
    }
    return 1;
}

int CJyStockOrderWnd::UpdatePriceStep(double price)
{
    const std::string step = Rules::PriceStepText(price);
    if (step.empty())
        return 0;
    SetText(IDC_STEP, step);
    return 1;
}

void CJyStockOrderWnd::QueryMaxQty(double price)
{
    SetText(IDC_MAX, "");
    if (m_mode == eSell || Text(IDC_MAX_LABEL) != kBuyMaxLabel) {
        QuerySellableQty();
        return;
    }
    auto* request = new CQueryMaxEntrustAmountRequest(m_stock, price > kNoPrice ? price : m_price.GetValue());
    request->m_account = m_account;
    CommitRequest(request);
}

void CJyStockOrderWnd::QuerySellableQty()
{
    auto* request = new CQueryHoldRequest;
    request->m_account = m_account;
    CommitRequest(request);
}

void CJyStockOrderWnd::ShowMaximum(long long maximum)
{
    const std::string unitText = Text(IDC_UNIT);
    const long long unit = Rules::ReadUnit(unitText);
    if (unit < 1) {
        SetText(IDC_MAX, unitText);
        return;
    }
    long long shown = Rules::RoundToUnits(maximum, unit);
    // A change may take back what the order still has outstanding.
    if (m_mode == eChange)
        shown += Rules::ReadWholeNumber(m_loaded.outstanding);
    SetText(IDC_MAX, Whole(shown));
}

void CJyStockOrderWnd::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<CHkRequest*>(request);
    if (!answer)
        return;
    if (answer->m_name == CQueryMaxEntrustAmountRequest::kName) {
        auto* max = dynamic_cast<CQueryMaxEntrustAmountRequest*>(answer);
        ShowMaximum(max && max->m_errno == 0 ? max->m_maxQty : 0);
        return;
    }
    if (answer->m_name == CQueryHoldRequest::kName) {
        long long sellable = 0;
        auto* hold = dynamic_cast<CQueryHoldRequest*>(answer);
        if (hold && hold->m_errno == 0)
            for (const TRow& row : hold->m_rows)
                if (row.size() > records::eHoldSellable && row[records::eHoldCode] == m_stock.GetCode())
                    tradecommon::AddQuantity(sellable, WholeOr(row[records::eHoldSellable], 0));
        ShowMaximum(sellable);
        return;
    }
    if (answer->m_name == CEntrustRequest::kName) {
        auto* order = dynamic_cast<CEntrustRequest*>(answer);
        if (!order || order->m_errno != 0) {
            PopMessage(tradecommon::kRefusedTitle, answer->m_message, MB_ICONEXCLAMATION);
            return;
        }
        SetStatus("");
        PopMessage(tradecommon::kResultTitle,
                   Rules::OrderResultText(order->m_stock.GetCode(), order->m_price, order->m_qty, order->m_newOrderId),
                   MB_ICONINFORMATION);
        QueryMaxQty(0);
        SendToPage(kRefreshCommand, true);
    }
}

int CJyStockOrderWnd::GetTradeTypeCode() const
{
    const int index = m_type.GetSafeHwnd() ? m_type.GetCurSel() : -1;
    return Rules::TradeTypeCode(index, Side());
}

int CJyStockOrderWnd::IsPriceReasonable() const
{
    if (m_mode == eChange)
        return 1;
    return Rules::IsPriceReasonable(Side(), m_price.GetValue(), m_step.GetValue(), m_stock.SellPrice(0),
                                    m_stock.BuyPrice(0))
        ? 1
        : 0;
}

int CJyStockOrderWnd::IsPriceOnTick() const
{
    return Rules::IsPriceOnTick(m_price.GetValue(), m_step.GetValue()) ? 1 : 0;
}

void CJyStockOrderWnd::OnBnClickedSend()
{
    UpdateData(TRUE);
    SetStatus("");
    const std::string code = m_stock.GetCode();
    if (code.empty()) {
        SetStatus(tradecommon::kHintCode);
        Focus(m_code);
        return;
    }
    const char market = m_code.GetSelectedMarket();
    if (Rules::IsBShare(market, code)) {
        MessageBox(tradecommon::kBShareText, tradecommon::kBoxTitle, MB_ICONWARNING);
        return;
    }
    CStock order;
    order.SetCode(market, code);
    const double price = m_price.GetValue();
    const bool priced = m_price.GetSafeHwnd() && m_price.IsWindowEnabled();
    if (priced && price <= kNoPrice) {
        SetStatus(tradecommon::kHintPrice);
        Focus(m_price);
        return;
    }
    if (market == 'H' && priced) {
        if (!IsPriceReasonable()
            && MessageBox(tradecommon::kOddPriceText, tradecommon::kBoxTitle, MB_ICONWARNING | MB_OKCANCEL) != IDOK) {
            Focus(m_price);
            return;
        }
        if (!IsPriceOnTick()) {
            MessageBox(tradecommon::kOffTickText, tradecommon::kBoxTitle, MB_ICONWARNING);
            Focus(m_price);
            return;
        }
    }
    const long long maximum = Rules::ReadWholeNumber(Text(IDC_MAX));
    int quantity = 0;
    if (!Rules::ReadOrderQuantity(Text(IDC_QTY), quantity)) {
        SetStatus(tradecommon::kHintQuantity);
        Focus(m_qty);
        return;
    }
    if (quantity > maximum
        && MessageBox(SellLabels() ? tradecommon::kOverMaxSellText : tradecommon::kOverMaxBuyText,
                      tradecommon::kBoxTitle, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2)
            != IDYES) {
        Focus(m_qty);
        return;
    }
    CJYMsgBox confirm(this);
    confirm.SetDirect(Side() == Rules::kBuy ? CJYMsgBox::kBuy : CJYMsgBox::kSell);
    const int type = m_type.GetSafeHwnd() ? m_type.GetCurSel() : -1;
    for (const std::string& line :
         Rules::ConfirmLines(Text(IDC_CODE), price, order.GetPrecision(), quantity, type))
        confirm.AddLine(line);
    confirm.SetPwdCtrl(0);
    if (confirm.DoModal() != IDOK) {
        SetFocus();
        return;
    }
    auto* request = new CEntrustRequest;
    request->m_account = m_account;
    request->m_tradeType = GetTradeTypeCode();
    request->m_stock = order;
    request->m_price = price;
    request->m_qty = quantity;
    if (m_mode == eChange) {
        request->m_mode = CEntrustRequest::eModify;
        request->m_orderId = m_loaded.id;
    } else {
        request->m_mode = CEntrustRequest::eInsert;
    }
    CommitRequest(request);
    Focus(m_qty);
    SetText(IDC_QTY, "");
    SetStatus("");
}

void CJyStockOrderWnd::OnBnClickedClear()
{
    m_code.ClearCurStock();
    // The security goes with the code box's text: a cleared entry never
    // sends for a security it no longer shows.
    m_stock = CStock();
    SetText(IDC_CODE, "");
    SetText(IDC_PRICE, "");
    SetText(IDC_MAX, "");
    SetText(IDC_QTY, "");
    if (m_type.GetSafeHwnd())
        m_type.SetCurSel(0);
    SetStatus("");
    if (m_marketIndex == Rules::kHongKong) {
        SetText(IDC_STEP, "");
        SetText(IDC_UNIT, "");
    }
    for (UINT id : {UINT(IDC_PRICE), UINT(IDC_STEP), UINT(IDC_PRICE_SPIN)})
        if (CWnd* control = GetSafeHwnd() ? GetDlgItem(id) : nullptr)
            control->EnableWindow(TRUE);
    SendToPage(kClearStock, false);
}

void CJyStockOrderWnd::OnEnKillfocusPrice()
{
    if (m_price.GetValue() > kSteppedPrice)
        QueryMaxQty(0);
}

void CJyStockOrderWnd::OnDeltaposPriceSpin(int delta)
{
    const bool up = delta < 0;
    const std::string text = Rules::SpinPriceText(m_price.GetValue(), m_step.GetValue(), up,
                                                  m_price.GetDecimalBits(), m_code.GetSelectedMarket() == 'H');
    UpdatePriceStep(Rules::ReadPrice(text));
    SetText(IDC_PRICE, text);
    Focus(m_price);
}

void CJyStockOrderWnd::OnDeltaposQtySpin(int delta)
{
    const long long quantity = Rules::SpinQuantity(Rules::ReadWholeNumber(Text(IDC_QTY)),
                                                   Rules::ReadUnit(Text(IDC_UNIT)), delta < 0);
    SetText(IDC_QTY, Whole(quantity));
    Focus(m_qty);
}

void CJyStockOrderWnd::OnBnClickedQuick(int parts)
{
    SetText(IDC_QTY, Rules::QuickQuantityText(Text(IDC_MAX), Text(IDC_UNIT), parts));
}

BOOL CJyStockOrderWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_ALL: OnBnClickedQuick(1); return TRUE;
        case IDC_HALF: OnBnClickedQuick(2); return TRUE;
        case IDC_THIRD: OnBnClickedQuick(3); return TRUE;
        case IDC_QUARTER: OnBnClickedQuick(4); return TRUE;
        case IDC_CLEAR: OnBnClickedClear(); return TRUE;
        case IDC_SEND: OnBnClickedSend(); return TRUE;
        default: break;
        }
    }
    if (id == IDC_MARKET && code == CBN_SELCHANGE) {
        OnSelchangeMarket();
        return TRUE;
    }
    if (id == IDC_PRICE && code == EN_KILLFOCUS) {
        OnEnKillfocusPrice();
        return TRUE;
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CJyStockOrderWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == UDN_DELTAPOS
        && (header->idFrom == IDC_PRICE_SPIN || header->idFrom == IDC_QTY_SPIN)) {
        const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
        if (header->idFrom == IDC_PRICE_SPIN)
            OnDeltaposPriceSpin(delta);
        else
            OnDeltaposQtySpin(delta);
        if (result)
            *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

LRESULT CJyStockOrderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CStockComboEx::kStockChosenMessage)
        return OnStockSelected(wParam);
    return CTradeView::WindowProc(message, wParam, lParam);
}

BOOL CJyStockOrderWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN)
        return CTradeView::PreTranslateMessage(msg);
    CWnd* focus = CWnd::GetFocus();
    const HWND focused = focus ? focus->GetSafeHwnd() : nullptr;
    CWnd* focusParent = focus ? focus->GetParent() : nullptr;
    const bool inCode = focused && m_code.GetSafeHwnd()
        && (focused == m_code.GetSafeHwnd() || (focusParent && focusParent->GetSafeHwnd() == m_code.GetSafeHwnd()));
    const UINT key = UINT(msg->wParam);
    if (key == VK_RETURN && focused && focused == m_qty.GetSafeHwnd()) {
        OnBnClickedSend();
        return TRUE;
    }
    if (key == VK_RETURN && (inCode || !focus))
        return FALSE;
    if ((key == VK_LEFT || key == VK_RIGHT) && focused && focused == m_price.GetSafeHwnd()) {
        m_price.AddData(key == VK_RIGHT ? 1 : 0);
        return TRUE;
    }
    if ((key == VK_UP || key == VK_DOWN) && inCode)
        return FALSE;
    return CTradeView::PreTranslateMessage(msg);
}

} // namespace sablon
