#include "trade/stock/JyStockOrderWnd.h"

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "outside/brennic/JYMsgBox.h"
#include "outside/brennic/WireCodes.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/common/StockEntryRules.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/QueryMaxEntrustAmountRequest.h"

#include <cstdio>
#include <utility>

namespace mirrel {

using tradecommon::CStockEntryRules;

namespace {

const char* const kClickTopic = "单击品种";
const char* const kKeyTopic = "键盘切换品种";
// Commands from and to the page.
const char* const kHoldingCommand = "双击持仓";
const char* const kPriceClickCommand = "点击价格";
const char* const kQuoteCommand = "个股行情";
const char* const kRefreshNotice = "刷新通知";
const char* const kShowStock = "切换股票";
const char* const kClearStock = "清除股票";
const char* const kSetSecurity = "设置品种";
const char* const kChartValue = "分时或K线";
const char* const kChartRoute = "行情.分析";

// Prices at or below these mean "no price".
constexpr double kLeastPrice = 0.001;
constexpr double kNoPrice = 0.00001;
// The quote panel's parameters: last, sell, buy, previous close, unit.
constexpr size_t kQuoteLast = 0;
constexpr size_t kQuoteSell = 1;
constexpr size_t kQuoteBuy = 2;
constexpr size_t kQuoteClose = 3;
constexpr size_t kQuoteUnit = 4;
// The price edit takes a price of this many characters.
constexpr UINT kPriceChars = 13;
// The parts of the maximum that 1/2, 1/3 and 1/4 take.
constexpr int kHalf = 2;
constexpr int kThird = 3;
constexpr int kQuarter = 4;

// Template 2012 (dialog units).
const char* const kFace = "宋体";
constexpr int kPoint = 9;
constexpr UINT kLabel = 0xFFFF;
constexpr int kWidth = 152;
constexpr int kHeight = 246;
constexpr DWORD kSpinStyle = UDS_ARROWKEYS;

struct TSide {
    const char* price;
    const char* max;
    const char* qty;
    const char* send;
    COLORREF colour;
};
const TSide kSides[] = {
    {"买入价格", "可买数量", "买入数量", "买入", CJyStockOrderWnd::kBuyColour},
    {"卖出价格", "可卖数量", "卖出数量", "卖出", CJyStockOrderWnd::kSellColour},
};

} // namespace

CJyStockOrderWnd::CJyStockOrderWnd()
    : CTradeView(IDD)
{
    m_clickId = CommitRequest(new CAlterRequest(kClickTopic));
    m_keyId = CommitRequest(new CAlterRequest(kKeyTopic));
}

CJyStockOrderWnd::~CJyStockOrderWnd() = default;

void CJyStockOrderWnd::RegisterTemplate(HINSTANCE module)
{
    using T = TDialogItem;
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD kCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    CDialogTemplate form(IDD, kWidth, kHeight, kFace, kPoint, WS_CHILD);
    form.Add(T::PushButton(IDC_BUY, "买入交易", 4, 1, 72, 28))
        .Add(T::PushButton(IDC_SELL, "卖出交易", 75, 1, 72, 28))
        .Add(T::CText(kLabel, "证券市场", 5, 37, 33, 8))
        .Add(T::ComboBox(IDC_MARKET, 42, 35, 104, 53, kList))
        .Add(T::CText(kLabel, "证券代码", 5, 55, 33, 8))
        .Add(T::ComboBox(IDC_CODE, 42, 52, 104, 106, kCombo))
        .Add(T::CText(IDC_PRICE_LABEL, "买入价格", 5, 73, 33, 8))
        .Add(T::EditText(IDC_PRICE, 42, 70, 45, 14, kEdit))
        .Add(T::Control(IDC_PRICE_SPIN, "", UPDOWN_CLASS, kSpinStyle, 87, 70, 10, 14))
        .Add(T::EditText(IDC_STEP, 99, 70, 29, 14, kEdit | ES_READONLY))
        .Add(T::LText(IDC_CURRENCY, "港元", 130, 72, 16, 8))
        .Add(T::CText(IDC_MAX_LABEL, "可买数量", 5, 93, 33, 8))
        .Add(T::EditText(IDC_MAX, 42, 89, 92, 14, kEdit | ES_READONLY))
        .Add(T::LText(kLabel, "股", 135, 92, 8, 8))
        .Add(T::CText(IDC_QTY_LABEL, "买入数量", 5, 112, 33, 8))
        .Add(T::EditText(IDC_QTY, 42, 108, 45, 14, kEdit | ES_NUMBER))
        .Add(T::Control(IDC_QTY_SPIN, "", UPDOWN_CLASS, kSpinStyle, 87, 108, 10, 14))
        .Add(T::EditText(IDC_UNIT, 99, 108, 35, 14, kEdit | ES_READONLY))
        .Add(T::LText(kLabel, "股", 135, 110, 8, 8))
        .Add(T::CText(kLabel, "交易类型", 5, 131, 33, 8))
        .Add(T::ComboBox(IDC_ORDER_TYPE, 42, 128, 104, 80, kList))
        .Add(T::PushButton(IDC_ALL, "全仓", 6, 145, 31, 14))
        .Add(T::PushButton(IDC_HALF, "1/2", 42, 145, 31, 14))
        .Add(T::PushButton(IDC_THIRD, "1/3", 78, 145, 31, 14))
        .Add(T::PushButton(IDC_QUARTER, "1/4", 114, 145, 31, 14))
        .Add(T::PushButton(IDC_CLEAR, "清空", 6, 163, 67, 22))
        .Add(T::PushButton(IDC_SEND, "买入", 78, 163, 67, 22))
        .Add(T::LText(IDC_HINT, "", 8, 190, 136, 38));
    CDialogTemplates::Register(module, form);
}

void CJyStockOrderWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_BUY, m_buy);
    DDX_Control(dx, IDC_SELL, m_sell);
    DDX_Control(dx, IDC_MARKET, m_market);
    DDX_Control(dx, IDC_CODE, m_code);
    DDX_Control(dx, IDC_PRICE, m_price);
    DDX_Control(dx, IDC_STEP, m_step);
    DDX_Control(dx, IDC_CURRENCY, m_currency);
    DDX_Control(dx, IDC_MAX, m_max);
    DDX_Control(dx, IDC_QTY, m_qty);
    DDX_Control(dx, IDC_UNIT, m_unit);
    DDX_Control(dx, IDC_ORDER_TYPE, m_orderType);
    DDX_Control(dx, IDC_CLEAR, m_clear);
    DDX_Control(dx, IDC_SEND, m_send);
    DDX_Control(dx, IDC_HINT, m_hint);
}

std::string CJyStockOrderWnd::Text(const CWnd& control)
{
    std::string text;
    if (control.GetSafeHwnd())
        control.GetWindowText(text);
    return text;
}

void CJyStockOrderWnd::SetText(CWnd& control, const std::string& text)
{
    if (control.GetSafeHwnd())
        control.SetWindowText(text);
}

void CJyStockOrderWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_buy.SetType(CSButtonEx::kBuy);
    m_sell.SetType(CSButtonEx::kSell);
    if (m_side == CStockEntryRules::kSell)
        OnBnClickedSell();
    else
        OnBnClickedBuy();
    m_clear.SetTextColor(kWhite);
    m_clear.SetHoverTextColor(kWhite);
    m_clear.SetFaceColor(kClearColour);
    m_clear.SetHoverColor(kClearColour);
    m_clear.SetFrameColor(kClearColour);
    m_clear.SetHoverFrameColor(kClearColour);
    if (m_market.GetSafeHwnd()) {
        for (int i = 0; i < CStockEntryRules::kMarketCount; ++i)
            m_market.AddString(CStockEntryRules::Market(i).text);
        m_market.SetCurSel(0);
    }
    if (m_orderType.GetSafeHwnd()) {
        for (int i = 0; i < CStockEntryRules::kOrderTypeCount; ++i)
            m_orderType.AddString(CStockEntryRules::OrderTypeText(i));
        m_orderType.SetCurSel(0);
    }
    m_marketIndex = CStockEntryRules::kHongKong;
    m_code.SetRangeForHK();
    m_price.SetDecimalBits(CPriceEdit::kHKDecimals);
    m_step.SetDecimalBits(CPriceEdit::kHKDecimals);
    if (m_price.GetSafeHwnd())
        m_price.SetLimitText(kPriceChars);
    SetText(m_currency, CStockEntryRules::Market(CStockEntryRules::kHongKong).currency);
}

void CJyStockOrderWnd::ShowSide(int side)
{
    m_side = side;
    const TSide& shown = kSides[side == CStockEntryRules::kSell ? 1 : 0];
    m_buy.EnableButton(side == CStockEntryRules::kBuy ? 1 : 0);
    m_sell.EnableButton(side == CStockEntryRules::kSell ? 1 : 0);
    for (const auto& [id, text] : {std::pair<UINT, const char*>(IDC_PRICE_LABEL, shown.price),
                                   {IDC_MAX_LABEL, shown.max}, {IDC_QTY_LABEL, shown.qty}})
        if (CWnd* label = GetDlgItem(int(id)))
            label->SetWindowText(text);
    SetText(m_send, shown.send);
    m_send.SetFaceColor(shown.colour);
    m_send.SetHoverColor(shown.colour);
    m_send.SetFrameColor(shown.colour);
    m_send.SetHoverFrameColor(shown.colour);
    m_send.SetTextColor(kWhite);
    m_send.SetHoverTextColor(kWhite);
    if (m_send.GetSafeHwnd())
        m_send.Invalidate();
    if (CStockEntryRules::ReadPrice(Text(m_price)) > kLeastPrice)
        QueryMaxQty(0);
}

void CJyStockOrderWnd::OnBnClickedBuy() { ShowSide(CStockEntryRules::kBuy); }

void CJyStockOrderWnd::OnBnClickedSell() { ShowSide(CStockEntryRules::kSell); }

void CJyStockOrderWnd::OnSelchangeMarket()
{
    const int index = m_market.GetSafeHwnd() ? m_market.GetCurSel() : m_marketIndex;
    if (index == m_marketIndex || index < 0 || index >= CStockEntryRules::kMarketCount)
        return;
    m_marketIndex = index;
    OnBnClickedClear();
    const tradecommon::TEntryMarket& market = CStockEntryRules::Market(index);
    switch (index) {
    case 1:
        m_code.SetRangeForStockSZ();
        break;
    case 2:
        m_code.SetRangeForStockSH();
        break;
    case 3:
        m_code.SetRangeForUSA();
        break;
    default:
        m_code.SetRangeForHK();
        break;
    }
    m_price.SetDecimalBits(market.decimals);
    m_step.SetDecimalBits(market.decimals);
    if (market.stepText)
        SetText(m_step, market.stepText);
    SetText(m_currency, market.currency);
    if (market.unitText)
        SetText(m_unit, market.unitText);
}

void CJyStockOrderWnd::OnBnClickedClear()
{
    m_code.ClearCurStock();
    SetText(m_code, "");
    // The entry's security goes with the code's text: a send after 清空
    // must not order the security shown before.
    m_stock = CStock();
    m_quoteFilled = 0;
    for (CWnd* field : {static_cast<CWnd*>(&m_price), static_cast<CWnd*>(&m_max), static_cast<CWnd*>(&m_qty),
                        static_cast<CWnd*>(&m_hint)})
        SetText(*field, "");
    if (m_orderType.GetSafeHwnd())
        m_orderType.SetCurSel(0);
    if (m_marketIndex == CStockEntryRules::kHongKong) {
        SetText(m_step, "");
        SetText(m_unit, "");
    }
    for (UINT id : {UINT(IDC_PRICE), UINT(IDC_STEP), UINT(IDC_PRICE_SPIN)})
        if (CWnd* control = GetDlgItem(int(id)))
            control->EnableWindow(TRUE);
    SendToPage(kClearStock, nullptr);
}

void CJyStockOrderWnd::ClearInputs()
{
    if (m_price.GetSafeHwnd() && m_price.IsWindowEnabled())
        SetText(m_price, "");
    SetText(m_max, "");
    SetText(m_qty, "");
    SetText(m_hint, "");
    if (m_marketIndex == CStockEntryRules::kHongKong) {
        SetText(m_step, "");
        SetText(m_unit, "");
    }
}

LRESULT CJyStockOrderWnd::OnStockSelected(WPARAM, LPARAM)
{
    ClearInputs();
    m_quoteFilled = 0;
    m_stock = CStock();
    m_stock.SetCode(m_code.GetSelectedMarket(), m_code.GetSelectedStockCode());
    if (m_stock.IsAvailable()) {
        SendToPage(kShowStock, &m_stock);
        SendToPage(kSetSecurity, &m_stock, kChartValue, kChartRoute);
    } else {
        SendToPage(kClearStock, nullptr);
    }
    return 0;
}

void CJyStockOrderWnd::SendToPage(const char* name, const CStock* stock, const char* value, const char* route)
{
    CWnd* page = GetSafeHwnd() ? GetParent() : nullptr;
    if (!page)
        return;
    CCommand command(name, CCmdVal(std::string(value)), route);
    if (stock)
        command.m_stock = *stock;
    SendCommand(page, &command);
}

void CJyStockOrderWnd::OnReply(CRequest* request)
{
    if (!request)
        return;
    const int id = request->GetID();
    if (id == 0 || (id != m_clickId && id != m_keyId))
        return;
    const auto* notice = static_cast<CAlterRequest*>(request);
    if (notice->m_data)
        Follow(*static_cast<const CStock*>(notice->m_data));
}

void CJyStockOrderWnd::Follow(const CStock& stock)
{
    if (stock.GetCode() == m_code.GetSelectedStockCode())
        return;
    const int index = CStockEntryRules::FollowMarketIndex(stock.m_market);
    if (index < 0)
        return;
    if (m_market.GetSafeHwnd())
        m_market.SetCurSel(index);
    OnSelchangeMarket();
    m_code.SetCurSelStock(stock);
}

void CJyStockOrderWnd::OnHolding(const CStock& stock)
{
    const int index = CStockEntryRules::HoldMarketIndex(stock.m_market);
    if (m_market.GetSafeHwnd())
        m_market.SetCurSel(index);
    OnSelchangeMarket();
    m_code.SetCurSelStock(stock);
    SendToPage(kSetSecurity, &m_stock, kChartValue, kChartRoute);
}

int CJyStockOrderWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    const std::string& name = command->m_name;
    if (name == kHoldingCommand) {
        OnHolding(command->m_stock);
        return 1;
    }
    if (name == kPriceClickCommand) {
        if (m_price.GetSafeHwnd() && m_price.IsWindowEnabled()) {
            const std::string text = command->m_value.GetText();
            SetText(m_price, text);
            if (m_marketIndex == CStockEntryRules::kHongKong)
                UpdatePriceStep(CStockEntryRules::ReadPrice(text));
            SetCtrlFocus(m_price);
        }
        return 1;
    }
    if (name == kQuoteCommand) {
        OnQuote(*command);
        return 1;
    }
    if (name == kRefreshNotice)
        return 1;
    return CTradeView::OnCommandEx(sender, command);
}

void CJyStockOrderWnd::OnQuote(const CCommand& command)
{
    if (m_quoteFilled || command.m_value.GetText() != m_stock.GetCode() || m_stock.GetCode().empty())
        return;
    m_quoteFilled = 1;
    auto param = [&command](size_t i) {
        return i < command.m_params.size() ? CStockEntryRules::ReadPrice(command.m_params[i]) : 0.0;
    };
    const double price = CStockEntryRules::QuotePrice(m_side, param(kQuoteLast), param(kQuoteSell),
                                                      param(kQuoteBuy), param(kQuoteClose));
    if (m_stock.m_market == 'H') {
        SetText(m_unit, kQuoteUnit < command.m_params.size() ? command.m_params[kQuoteUnit] : std::string());
        UpdatePriceStep(price);
    }
    if (m_price.GetSafeHwnd())
        m_price.SetValue(price);
    if (!(price > kNoPrice)) {
        m_quoteFilled = 0;
        return;
    }
    QueryMaxQty(price);
}

int CJyStockOrderWnd::UpdatePriceStep(double price)
{
    const std::string step = CStockEntryRules::PriceStepText(price);
    if (step.empty())
        return 0;
    SetText(m_step, step);
    return 1;
}

void CJyStockOrderWnd::OnDeltaposPriceSpin(int delta)
{
    const bool up = delta < 0;
    const double price = CStockEntryRules::ReadPrice(Text(m_price));
    const double step = CStockEntryRules::ReadPrice(Text(m_step));
    const bool hongKong = m_code.GetSelectedMarket() == 'H';
    const std::string text = CStockEntryRules::SpinPriceText(price, step, up, m_price.GetDecimalBits(), hongKong);
    // Only Hong Kong prices have a step of their own; the others keep 0.01.
    if (m_marketIndex == CStockEntryRules::kHongKong)
        UpdatePriceStep(CStockEntryRules::ReadPrice(text));
    SetText(m_price, text);
    SetCtrlFocus(m_price);
}

void CJyStockOrderWnd::OnDeltaposQtySpin(int delta)
{
    const long long unit = CStockEntryRules::ReadUnit(Text(m_unit));
    const long long qty = CStockEntryRules::ReadWholeNumber(Text(m_qty));
    SetText(m_qty, std::to_string(CStockEntryRules::SpinQuantity(qty, unit, delta < 0)));
    SetCtrlFocus(m_qty);
}

void CJyStockOrderWnd::OnEnKillfocusPrice()
{
    if (CStockEntryRules::ReadPrice(Text(m_price)) > kLeastPrice)
        QueryMaxQty(0);
}

void CJyStockOrderWnd::Quick(int parts)
{
    SetText(m_qty, CStockEntryRules::QuickQuantityText(Text(m_max), Text(m_unit), parts));
}

void CJyStockOrderWnd::OnBnClickedAll() { Quick(1); }
void CJyStockOrderWnd::OnBnClickedHalf() { Quick(kHalf); }
void CJyStockOrderWnd::OnBnClickedThird() { Quick(kThird); }
void CJyStockOrderWnd::OnBnClickedQuarter() { Quick(kQuarter); }

void CJyStockOrderWnd::QueryMaxQty(double price)
{
    SetText(m_max, "");
    // No security, nothing to ask the server: the maximum of a failed answer.
    if (m_stock.GetCode().empty()) {
        SetText(m_max, CStockEntryRules::MaxQuantityText(false, 0, Text(m_unit)));
        return;
    }
    auto* request = new CQueryMaxEntrustAmountRequest;
    request->m_account = m_account;
    request->stock = m_stock;
    if (m_side == CStockEntryRules::kSell) {
        request->side = wire::stock_side::kSell;
    } else {
        request->side = wire::stock_side::kBuy;
        request->price = price > kNoPrice ? price : CStockEntryRules::ReadPrice(Text(m_price));
    }
    CommitRequest(request);
}

void CJyStockOrderWnd::OnResponse(CRequest* request)
{
    if (!request)
        return;
    if (request->m_name == CQueryMaxEntrustAmountRequest::kName) {
        if (auto* answer = dynamic_cast<CQueryMaxEntrustAmountRequest*>(request))
            OnMaxAnswer(*answer);
    } else if (request->m_name == CEntrustRequest::kName) {
        if (auto* answer = dynamic_cast<CEntrustRequest*>(request))
            OnOrderAnswer(*answer);
    }
}

void CJyStockOrderWnd::OnMaxAnswer(const CQueryMaxEntrustAmountRequest& answer)
{
    SetText(m_max, CStockEntryRules::MaxQuantityText(answer.m_errno == 0, answer.max_qty, Text(m_unit)));
}

void CJyStockOrderWnd::OnOrderAnswer(const CEntrustRequest& answer)
{
    if (answer.m_errno != 0) {
        PopMessage(tradecommon::kRefusedTitle, answer.m_message, MB_ICONWARNING);
        return;
    }
    SetText(m_hint, "");
    PopMessage(tradecommon::kResultTitle,
               CStockEntryRules::OrderResultText(answer.stock.GetCode(), answer.order_price, answer.order_qty,
                                                 answer.answer_order_id),
               MB_ICONINFORMATION);
    QueryMaxQty(0);
}

int CJyStockOrderWnd::GetTradeTypeCode() const
{
    const int index = m_orderType.GetSafeHwnd() ? m_orderType.GetCurSel() : -1;
    return CStockEntryRules::TradeTypeCode(index, m_side);
}

int CJyStockOrderWnd::IsPriceReasonable() const
{
    return CStockEntryRules::IsPriceReasonable(m_side, CStockEntryRules::ReadPrice(Text(m_price)),
                                               CStockEntryRules::ReadPrice(Text(m_step)), m_stock.SellPrice(0),
                                               m_stock.BuyPrice(0))
        ? 1
        : 0;
}

int CJyStockOrderWnd::IsPriceOnTick() const
{
    return CStockEntryRules::IsPriceOnTick(CStockEntryRules::ReadPrice(Text(m_price)),
                                           CStockEntryRules::ReadPrice(Text(m_step)))
        ? 1
        : 0;
}

void CJyStockOrderWnd::OnBnClickedSend()
{
    SetText(m_hint, "");
    const std::string code = m_stock.GetCode();
    if (code.empty()) {
        SetText(m_hint, tradecommon::kHintCode);
        SetCtrlFocus(m_code);
        return;
    }
    const char tag = m_code.GetSelectedMarket();
    if (CStockEntryRules::IsBShare(tag, code)) {
        MessageBox(tradecommon::kBShareText, tradecommon::kBoxTitle, MB_ICONWARNING);
        return;
    }
    CStock order;
    order.SetCode(tag, code);
    const bool priced = m_price.GetSafeHwnd() && m_price.IsWindowEnabled();
    const double price = CStockEntryRules::ReadPrice(Text(m_price));
    if (priced && !(price > kNoPrice)) {
        SetText(m_hint, tradecommon::kHintPrice);
        SetCtrlFocus(m_price);
        return;
    }
    if (tag == 'H' && priced) {
        if (!IsPriceReasonable()
            && MessageBox(tradecommon::kOddPriceText, tradecommon::kBoxTitle, MB_ICONWARNING | MB_OKCANCEL) != IDOK) {
            SetCtrlFocus(m_price);
            return;
        }
        if (!IsPriceOnTick()) {
            MessageBox(tradecommon::kOffTickText, tradecommon::kBoxTitle, MB_ICONWARNING);
            SetCtrlFocus(m_price);
            return;
        }
    }
    const long long maximum = CStockEntryRules::ReadWholeNumber(Text(m_max));
    int qty = 0;
    if (!CStockEntryRules::ReadOrderQuantity(Text(m_qty), qty)) {
        SetText(m_hint, tradecommon::kHintQuantity);
        SetCtrlFocus(m_qty);
        return;
    }
    if (qty > maximum) {
        const char* text = m_side == CStockEntryRules::kSell ? tradecommon::kOverMaxSellText
                                                             : tradecommon::kOverMaxBuyText;
        if (MessageBox(text, tradecommon::kBoxTitle, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES) {
            SetCtrlFocus(m_qty);
            return;
        }
    }
    const int orderType = m_orderType.GetSafeHwnd() ? m_orderType.GetCurSel() : 0;
    CJYMsgBox confirm(this);
    confirm.SetPwdCtrl(0);
    for (const std::string& line :
         CStockEntryRules::ConfirmLines(Text(m_code), price, long(order.GetPrecision()), qty, orderType))
        confirm.AddLine(line);
    if (confirm.DoModal() != IDOK) {
        SetFocus();
        return;
    }
    auto* request = new CEntrustRequest;
    request->m_account = m_account;
    request->trade_type = GetTradeTypeCode();
    request->action = 0;
    request->stock = order;
    request->order_qty = qty;
    request->order_price = price;
    CommitRequest(request);
    SetCtrlFocus(m_qty);
    SetText(m_qty, "");
    SetText(m_hint, "");
}

BOOL CJyStockOrderWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_BUY:
            OnBnClickedBuy();
            return TRUE;
        case IDC_SELL:
            OnBnClickedSell();
            return TRUE;
        case IDC_ALL:
            OnBnClickedAll();
            return TRUE;
        case IDC_HALF:
            OnBnClickedHalf();
            return TRUE;
        case IDC_THIRD:
            OnBnClickedThird();
            return TRUE;
        case IDC_QUARTER:
            OnBnClickedQuarter();
            return TRUE;
        case IDC_CLEAR:
            OnBnClickedClear();
            return TRUE;
        case IDC_SEND:
            OnBnClickedSend();
            return TRUE;
        default:
            break;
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
        // The entry writes the numbers itself.
        *result = 1;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

LRESULT CJyStockOrderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CStockComboEx::kStockChosenMessage)
        return OnStockSelected(wParam, lParam);
    return CTradeView::WindowProc(message, wParam, lParam);
}

BOOL CJyStockOrderWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        CWnd* focus = GetFocus();
        const HWND focusWnd = focus ? focus->GetSafeHwnd() : nullptr;
        const bool inCode = focusWnd && (focusWnd == m_code.GetSafeHwnd() || ::GetParent(focusWnd) == m_code.GetSafeHwnd());
        switch (msg->wParam) {
        case VK_RETURN:
            if (!focus || inCode)
                break;
            if (focusWnd == m_qty.GetSafeHwnd()) {
                OnBnClickedSend();
                return TRUE;
            }
            if (focus->GetClassName() == "Button") {
                SendMessage(WM_COMMAND, MAKEWPARAM(focus->GetDlgCtrlID(), BN_CLICKED), LPARAM(focusWnd));
                return TRUE;
            }
            msg->wParam = VK_TAB;
            break;
        case VK_LEFT:
        case VK_RIGHT:
            if (focusWnd && focusWnd == m_price.GetSafeHwnd()) {
                m_price.SetFocus();
                m_price.AddData(msg->wParam == VK_RIGHT ? 1 : 0);
                return TRUE;
            }
            break;
        case VK_UP:
        case VK_DOWN:
            if (!inCode)
                msg->wParam = VK_TAB;
            break;
        default:
            break;
        }
    }
    return CTradeView::PreTranslateMessage(msg);
}

} // namespace mirrel
