/*
 * Carries what the quick and standard tickets share, from the choice of a contract to the answer
 * to an order. A choice arrives as a window message at OnContractChosen, which drops the old
 * contract's figures and subscribes the new quote; OnQuote refreshes the buttons while m_follow is
 * set and asks once for the largest quantity. The order helpers fill a TTicketOrder step by step
 * and show their own refusals, and ConfirmAndSend asks the user before CommitOrder. Sent orders
 * are noted in m_sent by request id, so OnOrderAnswer can name them.
 */
#include "trade/futures/JyFuturesOrderTicket.h"

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "engine/Market.h"
#include "engine/NumberText.h"
#include "engine/StockNowRequestEx.h"
#include "platform/core/Str.h"
#include "trade/futures/ViewDialogs.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DC.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/ContractListInfoRequest.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/ParamTab.h"
#include "trade/futures/QueryMaxQtyRequest.h"
#include "trade/common/ResourceScope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace futures {

namespace {

// The constructor subscribes to both topics, and OnReply recognises their notices by the ids it
// kept.
const char* const kClickTopic = "单击品种";
const char* const kKeyTopic = "键盘切换品种";
const char* const kQuoteName = "个股行情信息";
const char* const kChartCommand = "设置品种";
const char* const kChartValue = "分时或K线";
const char* const kChartRoute = "行情.分析";
const char* const kMaxQtyCommand = "查询最大可开";
const char* const kRefreshCommand = "刷新查询窗口";
const char* const kJumpCommand = "跳转菜单";
const char* const kConditionRoute = "条件单";
const char* const kShowContract = "显示合约";
// The cache's notice of what changed; its value holds the cache's flags.
const char* const kRefreshNotice = "刷新通知";
// Goes out in place of a number when "超价" is picked.
const char* const kOverPriced = "OverPriced";
const char* const kMarketPrice = "市价";
// The products whose market orders go out as a limit far from the last
// price: the Hong Kong index contracts and A50. A product is the code's
// letters before its month digits ("MHI06" is MHI, "CNH06" and "USDCNH" are
// none of them).
const char* const kLimitMarketProducts[] = {"HSI", "MHI", "CN"};
// The market rule's limit at or below 0 (a sell below 400) is no price.
const char* const kMarketRuleNoPrice = "市价委托价格（最新价减400）不大于0，请改用限价委托";

// A price below this is no price.
constexpr double kNoPrice = 1e-6;
// More decimals than any contract's precision.
constexpr int kMostDecimals = 10;
// The spins read at most this much of an edit.
constexpr size_t kSpinChars = 13;
// The contract code's year: two characters four from its end.
constexpr size_t kYearFromEnd = 4;
// For "MHI2606" the year starts at 7 - 4 = 3 and covers "26".
constexpr size_t kYearLength = 2;
// A quote's futures year-month carries the month in its last two digits
// (202701, 2701); a smaller value is the year alone.
constexpr long kMonthPlace = 100;
constexpr long kTwoDigits = 100;
// The price buttons' text colours: buy red, sell green.
constexpr COLORREF kBuyTextColour = RGB(188, 6, 6);
constexpr COLORREF kSellTextColour = RGB(8, 138, 2);
// The side labels' colours: buy red, sell green.
constexpr COLORREF kBuyLabelColour = RGB(189, 15, 14);
constexpr COLORREF kSellLabelColour = RGB(10, 140, 4);
// Message-box icons of the answers.
constexpr UINT kInfoIcon = 64;
constexpr UINT kWarnIcon = 48;

// Strips the trailing digits and compares the rest as a whole: "MHI2606" and "MHI06" both give
// "MHI". An empty code or one of digits alone gives an empty product, which matches nothing in the
// table.
bool IsLimitMarketContract(const std::string& contract)
{
    const size_t last = contract.find_last_not_of("0123456789");
    const std::string product = last == std::string::npos ? std::string() : contract.substr(0, last + 1);
    return std::any_of(std::begin(kLimitMarketProducts), std::end(kLimitMarketProducts),
                       [&](const char* index) { return product == index; });
}

std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// One opener for all tickets, made at the first call, so it can be set before the first ticket
// exists. It is empty until SetConditionOpener runs, and OnCondition tests for that.
CJyFuturesOrderTicket::ConditionOpener& Opener()
{
    static CJyFuturesOrderTicket::ConditionOpener opener;
    return opener;
}

} // namespace

// The position here is the mode's number throughout: the row in the price box, the index into the
// TModeShow tables and the saved priceType. A new order of these texts must be made in all of
// them.
const char* const CJyFuturesOrderTicket::kModeTexts[eModeCount] = {"对手价", "最新价", "超价", "市价"};
const char* const CJyFuturesOrderTicket::kKeepContract = "记住合约";
const char* const CJyFuturesOrderTicket::kKeptContract = "取合约";
const char* const CJyFuturesOrderTicket::kViewRoute = "视图";

void CJyFuturesOrderTicket::SetConditionOpener(ConditionOpener opener)
{
    Opener() = std::move(opener);
}

CJyFuturesOrderTicket::CJyFuturesOrderTicket(const TFlavour& flavour, UINT templateId, const TModeShow& show)
    : CTradeView(templateId)
    , m_flavour(flavour)
    , m_templateId(templateId)
    , m_show(show)
{
    // Returned by OnCtlColor for the side labels, so it has to live as long as the window.
    m_nullBrush.CreateNullBrush();
    m_clickId = CommitRequest(new CAlterRequest(kClickTopic));
    m_keyId = CommitRequest(new CAlterRequest(kKeyTopic));
}

CJyFuturesOrderTicket::~CJyFuturesOrderTicket() = default;

int CJyFuturesOrderTicket::CreateView(CWnd* parent)
{
    // Must outlive Create, which looks the template up while this scope is open.
    tradecommon::CResourceScope scope(COrderTicketTemplates::Register(m_flavour));
    return Create(m_templateId, parent);
}

const char* CJyFuturesOrderTicket::GetTicketClassName() const
{
    const TFlavour::TOrderTickets& tickets = m_flavour.orderTickets;
    // A template other than the quick one counts as the standard ticket.
    return tickets.classes[m_templateId == tickets.quick ? TFlavour::eTicketQuick : TFlavour::eTicketStandard];
}

void CJyFuturesOrderTicket::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    BindContractControl(dx);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_QTY)), m_qty);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_PRICE)), m_price);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_BUY)), m_buy);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_SELL)), m_sell);
}

void CJyFuturesOrderTicket::BindContractControl(CDataExchange* dx)
{
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_PICKER)), m_picker);
}

void CJyFuturesOrderTicket::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    // Settings come first, since SelectDefaultMode at the end reads priceType from them.
    LoadSettings();
    m_qty.SetWindowText("1");
    // Set before SetButtonPrices, which joins each caption to its price on the button.
    m_buyCaption = "买入";
    m_sellCaption = "卖出";
    m_buy.SetTextColor(kBuyTextColour);
    m_buy.SetHoverTextColor(kBuyTextColour);
    m_buy.ApplyColours();
    m_sell.SetTextColor(kSellTextColour);
    m_sell.SetHoverTextColor(kSellTextColour);
    m_sell.ApplyColours();
    SetButtonPrices(FormatPrice(0), FormatPrice(0));
    m_picker.SetRangeForFutures();
    for (const char* mode : kModeTexts)
        m_price.AddString(mode);
    // Works only after the modes have been added: a row must exist to be selected.
    SelectDefaultMode();
}

void CJyFuturesOrderTicket::StartUp()
{
    LoadSettings();
    SelectDefaultMode();
}

void CJyFuturesOrderTicket::LoadSettings()
{
    m_settings = CTradeConfig::Load();
}

void CJyFuturesOrderTicket::SelectDefaultMode()
{
    const int mode = m_settings.priceType;
    // A saved number outside the table, such as -1 or eModeCount, falls back to the opposite
    // price.
    m_price.SetCurSel(mode >= 0 && mode < eModeCount ? mode : eOpposite);
}

// A picked row gives the mode directly. Without a selection the text is compared with the mode
// names, so a name typed or set as text still counts; -1 means the field holds something else,
// usually a typed price.
int CJyFuturesOrderTicket::CurrentMode() const
{
    const int selected = m_price.GetCurSel();
    if (selected >= 0 && selected < eModeCount)
        return selected;
    const std::string text = Text(const_cast<CPriceComboEx&>(m_price));
    for (int i = 0; i < eModeCount; ++i)
        if (text == kModeTexts[i])
            return i;
    return -1;
}

bool CJyFuturesOrderTicket::IsModeText(const std::string& text) const
{
    for (const char* mode : kModeTexts)
        if (text == mode)
            return true;
    return false;
}

void CJyFuturesOrderTicket::SetItemText(UINT id, const std::string& text)
{
    // A template that lacks the item is passed over, so shared code can write labels that some
    // tickets do not have.
    if (CWnd* item = GetDlgItem(int(COrderTicketTemplates::Id(m_flavour, id))))
        item->SetWindowText(text);
}

CWnd* CJyFuturesOrderTicket::Item(UINT futuresId) const
{
    return GetDlgItem(int(COrderTicketTemplates::Id(m_flavour, futuresId)));
}

std::string CJyFuturesOrderTicket::Text(CWnd& control) const
{
    std::string text;
    if (control.GetSafeHwnd())
        control.GetWindowText(text);
    return text;
}

// A precision outside 0 to most is replaced by kStartDecimals, not cut to the limit: with most 10,
// a precision of 2 stays 2, while 12 or -1 gives the start value.
int CJyFuturesOrderTicket::DecimalsOf(const CStock& instrument, int most)
{
    if (!instrument.IsAvailable())
        return kStartDecimals;
    const LONG precision = instrument.GetPrecision();
    return precision >= 0 && precision <= most ? int(precision) : kStartDecimals;
}

int CJyFuturesOrderTicket::Decimals() const
{
    return DecimalsOf(m_instrument, kMostDecimals);
}

std::string CJyFuturesOrderTicket::PriceText(double value, int decimals)
{
    char buffer[64];
    // The clamp matters at the low end too: printf treats a negative precision as if none were
    // given and would write six decimals.
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, kMostDecimals), value);
    return buffer;
}

std::string CJyFuturesOrderTicket::FormatPrice(double value) const
{
    return PriceText(value, Decimals());
}

// Returns false and leaves value and written untouched when the text is not a number or is finer
// than the contract allows. The range is not judged here; callers refuse prices that are too small
// themselves.
bool CJyFuturesOrderTicket::ReadTypedPrice(const std::string& text, int decimals, double& value,
                                           std::string& written)
{
    double typed = 0;
    if (!ReadDecimal(text, typed))
        return false;
    // Digits past the contract's, other than trailing zeros, would be
    // rounded away by the writing.
    const std::string number = Trim(text);
    const size_t dot = number.find('.');
    size_t end = number.size();
    if (dot != std::string::npos)
        while (end > dot + 1 && number[end - 1] == '0')
            --end;
    // "12.50" has its dot at 2 and end moves from 5 to 4, which leaves one digit, so it passes
    // with one decimal. "12.45" keeps two and is refused.
    const size_t digits = dot == std::string::npos ? 0 : end - dot - 1;
    if (decimals < 0 || digits > size_t(decimals))
        return false;
    value = typed;
    written = PriceText(typed, decimals);
    return true;
}

// Yields the list's own spelling, and only while the text still matches the chosen code apart from
// case and outer blanks. If the user edits the text after choosing, the result is empty and the
// order is refused instead of going out for the earlier contract.
std::string CJyFuturesOrderTicket::ChosenContract(const CFutureComboEx& picker)
{
    const std::string chosen = picker.GetCode();
    std::string text;
    if (picker.GetSafeHwnd())
        picker.GetWindowText(text);
    return !chosen.empty() && core::str::CompareNoCase(Trim(text), chosen) == 0 ? chosen : std::string();
}

void CJyFuturesOrderTicket::ShowPrices()
{
    // m_follow is set by a new contract, a picked mode and Reset, and cleared by typing or
    // stepping a price. While it is clear, quotes leave the buttons alone.
    if (m_follow) {
        ApplyShow(m_show.onQuote);
        return;
    }
    // The price the order would carry, or none: a text that is no price,
    // or has more digits than the contract's, is refused when sent, so the
    // buttons never show it rounded ("2084.45" is not "2084.4").
    double typed = 0;
    std::string written;
    if (!ReadTypedPrice(Text(m_price), Decimals(), typed, written) || typed <= 0)
        written.clear();
    SetButtonPrices(written, written);
}

void CJyFuturesOrderTicket::RenderButton(CNormalButton& button, const std::string& caption, const std::string& price)
{
    if (button.GetSafeHwnd())
        button.SetWindowText(caption + "\n" + price);
}

// The texts are kept in members so that a change of caption can draw the last prices again, and a
// change of price the last captions.
void CJyFuturesOrderTicket::SetButtonPrices(const std::string& buy, const std::string& sell)
{
    m_buyPrice = buy;
    m_sellPrice = sell;
    RenderButton(m_buy, m_buyCaption, m_buyPrice);
    RenderButton(m_sell, m_sellCaption, m_sellPrice);
}

void CJyFuturesOrderTicket::SetButtonCaptions(const std::string& buy, const std::string& sell)
{
    m_buyCaption = buy;
    m_sellCaption = sell;
    RenderButton(m_buy, m_buyCaption, m_buyPrice);
    RenderButton(m_sell, m_sellCaption, m_sellPrice);
}

void CJyFuturesOrderTicket::ApplyShow(const EShow* table)
{
    // With a typed price there is no mode to look up, so the buttons stay as they are.
    const int mode = CurrentMode();
    if (mode < 0)
        return;
    switch (table[mode]) {
    case eShowOpposite:
        // A buyer meets the sell price and a seller the buy price: with 100 bid and 101 asked, the
        // buy button shows 101 and the sell button 100. ResolvePrice pairs them the same way when
        // the order is sent.
        SetButtonPrices(FormatPrice(m_instrument.SellPrice(0)), FormatPrice(m_instrument.BuyPrice(0)));
        break;
    case eShowLast:
        SetButtonPrices(FormatPrice(m_instrument.NewPrice()), FormatPrice(m_instrument.NewPrice()));
        break;
    case eShowZero:
        SetButtonPrices(FormatPrice(0), FormatPrice(0));
        break;
    case eShowKeep:
        break;
    }
}

void CJyFuturesOrderTicket::Refuse(const char* text, CWnd* focus)
{
    CViewDialogs::Refuse(*this, text, focus);
}

bool CJyFuturesOrderTicket::ConfirmOrder(const std::vector<std::string>& lines, int side)
{
    return CViewDialogs::ConfirmOrder(*this, lines, side);
}

// ---- quotes and choices ------------------------------------------------------

void CJyFuturesOrderTicket::SubscribeQuote()
{
    // m_quoteId is already 0 when CancelRequest runs, so a reply that arrives during the cancel is
    // no longer taken for the current quote.
    if (m_quoteId)
        CancelRequest(std::exchange(m_quoteId, 0));
    if (!m_instrument.IsAvailable())
        return;
    auto* request = new QuoteRequest::CStockNowRequestEx();
    request->m_stocks.push_back(m_instrument);
    // The quote server answers a new subscription inside the commit: the id
    // is known before, so that first answer counts.
    m_quoteId = request->GetID();
    CommitRequest(request);
}

void CJyFuturesOrderTicket::SendChartFollow()
{
    CCommand command(kChartCommand, CCmdVal(std::string(kChartValue)), kChartRoute);
    // The contract travels in m_stock; the value only names the kind of chart.
    command.m_stock = m_instrument;
    SendCommand(GetParent(), &command);
}

// Asks by a command to the parent instead of committing a request here. The answer comes back
// through OnResponse, which checks its code against the contract shown by then.
void CJyFuturesOrderTicket::RequestMaxQty()
{
    const std::string code = ContractQueryCode();
    // The answer counts the lots as they are now: a later change asks again.
    m_askedCode = code;
    m_askedLots = LotsOfContract(code);
    CCommand command(kMaxQtyCommand, CCmdVal(code), "");
    SendCommand(GetParent(), &command);
}

// For commodity "MHI" and contract "2606" the tail is "06", so the codes "MHI2606", "MHI" and
// "MHI06" all match. An empty code matches nothing, so a ticket without a contract counts no lots.
bool CJyFuturesOrderTicket::IsOfContract(const std::string& commodity, const std::string& contract,
                                         const std::string& code)
{
    const std::string tail = contract.size() > kYearLength ? contract.substr(contract.size() - kYearLength) : contract;
    return !code.empty() && (commodity + contract == code || commodity == code || commodity + tail == code);
}

// Takes a comparable snapshot of what can change the largest quantity. The order digest covers all
// the account's orders, so a change in another contract's order counts as well; deals and holdings
// are limited to the given contract. Without a cache or a code the snapshot is the default one.
CJyFuturesOrderTicket::TLots CJyFuturesOrderTicket::LotsOfContract(const std::string& code) const
{
    TLots lots;
    const CHalvaneCache* cache = CHalvaneCache::Find(CHalvaneCache::GetCacheList(), m_account);
    if (!cache || code.empty())
        return lots;
    // Every order's id, state and matched lots, in the cache's order, as a
    // digest: taken at each refresh notice, so no copy of the texts.
    const std::hash<std::string> hash;
    // Multiplying before each addition makes the digest depend on the order of the fields, and
    // unsigned overflow wraps by definition.
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull; // odd: spreads each field's hash
    for (const TOrderRecord& order : cache->Orders())
        for (const std::string* text : {&order.OrderId, &order.OrderState, &order.MatchVol})
            lots.orders = lots.orders * kMix + hash(*text);
    for (const TMatchRecord& deal : cache->Matches())
        lots.deals += IsOfContract(deal.CommodityNo, deal.ContractNo, code) ? 1 : 0;
    for (const THoldRecord& hold : cache->RawHolds()) {
        if (!IsOfContract(hold.CommodityNo, hold.ContractNo, code))
            continue;
        // Index 0 holds the "B" side; every other direction is added to index 1.
        const size_t side = hold.Direct == "B" ? 0 : 1;
        lots.held[side] += hold.TradeVol;
        lots.frozen[side] += hold.FrozenVol;
    }
    return lots;
}

// A refresh notice does not mean that this contract's figures changed, so a new question goes out
// only if the code or the snapshot differs from the one noted in RequestMaxQty.
void CJyFuturesOrderTicket::OnLotsChanged()
{
    const std::string code = ContractQueryCode();
    if (code.empty())
        return;
    if (code != m_askedCode || !(LotsOfContract(code) == m_askedLots))
        RequestMaxQty();
}

// Repeated choices of the same contract are not sent again. The template id goes along as a
// parameter, so the quick and the standard ticket can each have a contract of their own.
void CJyFuturesOrderTicket::KeepContract(const std::string& code)
{
    if (code == m_kept)
        return;
    m_kept = code;
    CCommand keep(kKeepContract, CCmdVal(code), kViewRoute);
    keep.m_params.push_back(std::to_string(m_templateId));
    SendCommand(GetParent(), &keep);
}

std::string CJyFuturesOrderTicket::KeptContract()
{
    CCommand ask(kKeptContract, CCmdVal(std::string()), kViewRoute);
    ask.m_params.push_back(std::to_string(m_templateId));
    SendCommand(GetParent(), &ask);
    // The answer is read from the same command object, so the receiver has to fill it in before
    // SendCommand returns.
    return ask.m_value.GetText();
}

void CJyFuturesOrderTicket::OnContractChosen(WPARAM follow)
{
    // Lets the next valid quote ask for the largest quantity of the new contract.
    m_firstQuote = 0;
    LoadSettings();
    SelectDefaultMode();
    m_follow = true;
    // Kept by the view for this kind of ticket on the next page.
    KeepContract(m_picker.GetCode());
    const std::string code = m_picker.GetSelectedStockCode();
    // A choice without a stock code means no contract: the old quote and figures must go, not stay
    // beside an empty picker.
    if (code.empty()) {
        ClearContract();
        return;
    }
    if (code != m_instrument.GetCode()) {
        m_buy.EnableWindow(TRUE);
        m_sell.EnableWindow(TRUE);
    }
    const std::string exchange = CFuturesTables::GetExchangeByCommodity(code);
    // Set before ShowPrices, which takes both the prices and the number of decimals from
    // m_instrument.
    m_instrument.SetCode(CMarket::GetMarketID(exchange.c_str()), code);
    // The prices shown so far were the previous contract's.
    ShowPrices();
    m_qty.SetWindowText("1");
    // The lots shown were the previous contract's: none until this one's
    // answer comes.
    SetItemText(IDC_TICKET_BUY_QTY, "");
    SetItemText(IDC_TICKET_SELL_QTY, "");
    ClearEntriesOnChoice();
    // follow is the message's wParam; with 0 the ticket changes its contract and leaves the chart
    // where it is.
    if (follow)
        SendChartFollow();
    // Last on purpose: the first quote may arrive inside this call, and OnQuote then needs the new
    // instrument, m_follow and m_firstQuote in place.
    SubscribeQuote();
}

void CJyFuturesOrderTicket::ClearContract()
{
    // Dropped before the prices are cleared. OnReply ignores an id of 0, so a late quote cannot
    // fill them again.
    if (m_quoteId)
        CancelRequest(std::exchange(m_quoteId, 0));
    m_instrument = CStock();
    SetButtonPrices(FormatPrice(0), FormatPrice(0));
    m_buy.EnableWindow(TRUE);
    m_sell.EnableWindow(TRUE);
    SetItemText(IDC_TICKET_BUY_QTY, "");
    SetItemText(IDC_TICKET_SELL_QTY, "");
    OnContractCleared();
}

void CJyFuturesOrderTicket::OnQuote()
{
    // A quote without a last price neither changes the buttons nor uses up the first-quote
    // request.
    if (m_instrument.NewPrice() < kNoPrice)
        return;
    if (m_follow)
        ApplyShow(m_show.onQuote);
    // Once per choice of contract; later questions come from changed lots, the timer or the user.
    if (!m_firstQuote) {
        m_firstQuote = 1;
        RequestMaxQty();
    }
}

// Puts the year back into a quote code, the reverse of QuoteCodeOfContract. For "MHI06" with
// 202606 the year is 202606 / 100 = 2026, then 2026 % 100 = 26, which gives "MHI2606"; 2606 and a
// plain 26 lead to the same result. A code shorter than two characters has no month and gives an
// empty string.
std::string CJyFuturesOrderTicket::ContractOfQuote(const CStock& stock)
{
    const std::string code = stock.GetCode();
    if (code.size() < kYearLength)
        return std::string();
    const long yearMonth = long(stock.GetQHYear());
    const long year = yearMonth >= kMonthPlace ? yearMonth / kMonthPlace : yearMonth;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02ld", year % kTwoDigits);
    return code.substr(0, code.size() - kYearLength) + digits + code.substr(code.size() - kYearLength);
}

void CJyFuturesOrderTicket::OnQuoteSideChange(const CStock& stock)
{
    // A contract already in the picker is not set again, since choosing it would put the quantity
    // and the price mode back to their defaults.
    const std::string code = ContractOfQuote(stock);
    // A contract the account does not trade leaves the ticket as it is.
    if (!code.empty() && m_picker.GetCode() != code && m_picker.IsListed(code))
        m_picker.SetFutureCode(code);
}

void CJyFuturesOrderTicket::OnReply(CRequest* request)
{
    if (!request)
        return;
    const int id = request->GetID();
    // An id of 0 stands for no subscription, so it must not match a reply that has no id either.
    if (id != 0 && id == m_quoteId && request->m_name == kQuoteName) {
        OnQuote();
        return;
    }
    if ((id == m_clickId || id == m_keyId) && id != 0) {
        // The static cast relies on the id test above: both ids belong to CAlterRequest objects
        // committed in the constructor, and their data is read as a CStock.
        auto* notice = static_cast<CAlterRequest*>(request);
        if (notice->m_data)
            OnQuoteSideChange(*static_cast<const CStock*>(notice->m_data));
    }
}

void CJyFuturesOrderTicket::OnResponse(CRequest* request)
{
    if (!request)
        return;
    if (auto* list = dynamic_cast<CContractListInfoRequest*>(request)) {
        // The list goes in before a code is set, because a code the picker does not list yet
        // cannot be chosen.
        m_picker.InitCodeList(list->contracts);
        // A contract shown before the list came is chosen now; else the one
        // this ticket had on the page before (every page change builds the
        // tickets again).
        std::string code = std::exchange(m_shownContract, std::string());
        if (code.empty())
            code = KeptContract();
        if (!code.empty())
            m_picker.SetFutureCode(code);
    } else if (request->m_name == CEntrustRequest::kName) {
        if (auto* answer = dynamic_cast<CEntrustRequest*>(request))
            OnOrderAnswer(*answer);
    } else if (auto* maxQty = dynamic_cast<CQueryMaxQtyRequest*>(request)) {
        // Asked at every change of contract: an answer about a contract the
        // ticket has left since is not this one's.
        if (maxQty->code == ContractQueryCode())
            OnMaxQty(*maxQty);
    }
}

int CJyFuturesOrderTicket::OnCommandEx(void* sender, CCommand* command)
{
    if (command && command->m_name == kRefreshNotice) {
        constexpr int kLotsChanges = CHalvaneCache::eOrders | CHalvaneCache::eMatches | CHalvaneCache::eHolds;
        // The value is a number made of bit flags. A notice about other data alone is still marked
        // as handled but asks for nothing.
        if (IntOr(command->m_value.GetText(), 0) & kLotsChanges)
            OnLotsChanged();
        return 1;
    }
    if (command && command->m_name == kShowContract) {
        const std::string code = command->m_value.GetText();
        // The picker is read back right after the call to learn whether the code was taken. This
        // command then goes on to the base class, unlike the refresh notice.
        m_picker.SetFutureCode(code);
        // Not listed yet: kept until the contract list comes.
        m_shownContract = m_picker.GetCode() == code ? std::string() : code;
    }
    return CTradeView::OnCommandEx(sender, command);
}

// ---- the order -----------------------------------------------------------------

bool CJyFuturesOrderTicket::CheckInstrument()
{
    if (m_instrument.IsAvailable())
        return true;
    Refuse("请输入有效合约代码！", &ContractControl());
    return false;
}

// Fills order.price for either kind of input. A mode leaves order.deviation empty, so the question
// about distance from the market comes up for typed prices only.
bool CJyFuturesOrderTicket::ReadPrice(TTicketOrder& order, bool buy)
{
    const std::string text = Text(m_price);
    if (IsModeText(text)) {
        // 市价 and 超价 stay words, which the box and the result show.
        order.price = ResolvePrice(text, buy);
        return true;
    }
    // Read whole and sent as the box shows it, in the contract's digits.
    double typed = 0;
    if (!ReadTypedPrice(text, Decimals(), typed, order.price) || typed <= 0) {
        Refuse("请输入有效价格！", &m_price);
        return false;
    }
    order.deviation = DeviationQuestion(typed);
    return true;
}

// Returns the question to ask, or an empty string when the price is close enough. The point check
// wins when both checks are on.
std::string CJyFuturesOrderTicket::DeviationQuestion(double typed) const
{
    const double last = m_instrument.NewPrice();
    // Positive when the typed price lies below the last one.
    const double distance = last - typed;
    const bool inTicks = m_flavour.orderTickets.deviationInTicks;
    double tick = m_instrument.GetMindiff();
    // Without a tick the point check counts steps of the contract's last
    // decimal, whether or not the percent check is on too (that one warns
    // only below the market); without a usable precision the percent
    // threshold judges in its place.
    bool points = m_settings.pointConfirm;
    bool percent = m_settings.percentConfirm;
    if (points && inTicks && !(tick > 0)) {
        const LONG precision = m_instrument.GetPrecision();
        if (precision >= 0 && precision <= kMostDecimals) {
            // A precision of 2 gives a step of 0.01.
            tick = std::pow(10.0, -double(precision));
        } else {
            points = false;
            percent = true;
        }
    }
    if (points) {
        const double limit = DecimalOr(m_settings.pointValue, 0);
        // With last 100, typed 99 and a tick of 0.5 the distance is 2 steps, over a limit of 1;
        // typed 101 gives -2 and asks as well. Rounding to float drops the tiny error of the
        // division, so 3.0000000000001 steps do not exceed a limit of 3.
        const float steps = inTicks ? float(distance / tick) : float(distance);
        if (steps < -limit || steps > limit)
            return "下单价格偏离市价 " + m_settings.pointValue + " 个点位,是否继续下单？";
    } else if (percent) {
        const double limit = DecimalOr(m_settings.percentValue, 0);
        // With last 20000 and a value of 1 the threshold is 200: typed 19800 asks, 19801 does not,
        // and a price above the market gives a negative distance.
        if (distance >= last * limit / 100)
            return "下单价格偏离市价 " + m_settings.percentValue + "%,是否继续下单？";
    }
    return std::string();
}

// Turns the two modes that have a number at this moment into that number. Other texts come back
// unchanged, and FillPrice deals with the words later.
std::string CJyFuturesOrderTicket::ResolvePrice(const std::string& price, bool buy) const
{
    if (price == kModeTexts[eOpposite])
        return FormatPrice(buy ? m_instrument.SellPrice(0) : m_instrument.BuyPrice(0));
    if (price == kModeTexts[eLast])
        return FormatPrice(m_instrument.NewPrice());
    return price;
}

bool CJyFuturesOrderTicket::CheckQuantity(int& quantity)
{
    // Written even when the check fails, so the caller must go by the result and not by the value.
    quantity = TypedQuantity(Text(m_qty));
    if (quantity > 0)
        return true;
    Refuse("委托数量不能小于0!", &m_qty);
    return false;
}

// Cuts the two year characters out: "MHI2606" becomes "MHI" and "06", joined to "MHI06". A text of
// fewer than four characters has no place for a year and gives an empty string.
std::string CJyFuturesOrderTicket::QuoteCodeOfContract(const std::string& contract)
{
    if (contract.size() < kYearFromEnd)
        return std::string();
    const size_t year = contract.size() - kYearFromEnd;
    return contract.substr(0, year) + contract.substr(year + kYearLength);
}

std::vector<std::string> CJyFuturesOrderTicket::ConfirmLines(const std::string& contract, bool buy, bool closing,
                                                             const std::string& lots, const std::string& price,
                                                             const std::vector<std::string>& more)
{
    std::vector<std::string> lines = {
        "合 约 代 码：" + contract,
        std::string("买       卖：") + (buy ? "买入" : "卖出"),
        std::string(closing ? "平       仓：" : "开       仓：") + lots,
        "委 托 价 格：" + price,
    };
    // Extra lines, such as the spreads of the standard ticket, go between the price and the
    // closing blank line.
    lines.insert(lines.end(), more.begin(), more.end());
    lines.push_back("\r\n");
    return lines;
}

// Gives both spellings at once: listed is for the box and the result message, code is what the
// caller puts into the request.
bool CJyFuturesOrderTicket::ContractCode(std::string& listed, std::string& code)
{
    listed = ChosenContract(m_picker);
    code = QuoteCodeOfContract(listed);
    if (code.empty()) {
        Refuse("请输入有效合约代码！", &m_picker);
        return false;
    }
    return true;
}

bool CJyFuturesOrderTicket::FillPrice(CEntrustRequest& request, const std::string& price, bool buy)
{
    // Holds for every path except the plain market order, which replaces it below.
    request.order_type = m_flavour.limitOrderType;
    if (price == kModeTexts[eOverPrice]) {
        request.order_price = kOverPriced;
        return true;
    }
    if (price != kModeTexts[eMarket]) {
        request.order_price = price;
        return true;
    }
    // Reads the code out of the request, so the caller must have filled one of the two fields
    // before.
    const std::string& contract = request.commodity_no.empty() ? request.contract_no : request.commodity_no;
    if (!IsLimitMarketContract(contract)) {
        request.order_type = m_flavour.marketOrderType;
        request.order_price = kMarketPrice;
        return true;
    }
    const double last = m_instrument.NewPrice();
    // The limit is worked out from the last price, so without one there is nothing to send.
    if (last < kNoPrice) {
        Refuse("获取当前合约最新价失败");
        return false;
    }
    char buffer[64];
    // With the distance of 400 that the refusal text names, a sell at last 20000 goes out as
    // "19600.0"; at last 300 it would be "-100.0" and is refused below.
    std::snprintf(buffer, sizeof buffer, "%.1lf", buy ? last + kMarketDistance : last - kMarketDistance);
    // Judged as it goes out: "0.0" is no price either.
    double sent = 0;
    if (!ReadDecimal(buffer, sent) || sent <= 0) {
        Refuse(kMarketRuleNoPrice, &m_price);
        return false;
    }
    request.order_price = buffer;
    return true;
}

void CJyFuturesOrderTicket::ConfirmAndSend(TTicketOrder order, int side)
{
    if (!order.deviation.empty()) {
        // The message box runs a message loop in which the ticket may be destroyed, so the token
        // is checked before a member is used again. The order is held by value; if the ticket is
        // gone, returning frees the request.
        const std::shared_ptr<const bool> alive = AliveToken();
        const int answer = MessageBox(order.deviation.c_str(), "安全提示", MB_OKCANCEL);
        if (!*alive)
            return;
        if (answer != IDOK) {
            SetCtrlFocus(m_price);
            return;
        }
    }
    // Comes after the deviation question, so one order can ask twice. With twiceConfirm off it
    // goes out without the box.
    if (m_settings.twiceConfirm && !ConfirmOrder(order.lines, side))
        return;
    CommitOrder(std::move(order));
}

void CJyFuturesOrderTicket::CommitOrder(TTicketOrder order)
{
    // Ownership leaves the order here and passes on with CommitRequest.
    CEntrustRequest* request = order.request.release();
    request->m_account = m_account;
    request->action = 0;
    // Noted before the commit: the answer may come inside it.
    m_sent[request->GetID()] = {order.contract, order.price};
    CommitRequest(request);
}

void CJyFuturesOrderTicket::OnOrderAnswer(CEntrustRequest& answer)
{
    // The result names the order as it was sent.
    TSent sent = {answer.contract_no, answer.order_price};
    // An answer whose id was not noted, such as one to a request made elsewhere, is named by its
    // own fields. The note is removed on failure as well, so m_sent does not grow.
    if (auto it = m_sent.find(answer.GetID()); it != m_sent.end()) {
        sent = std::move(it->second);
        m_sent.erase(it);
    }
    // A failure ends here: no refresh, no new quantity question, and OnOrderDone is not called.
    if (answer.m_errno != 0) {
        PopMessage("委托提示", answer.m_message, kWarnIcon);
        return;
    }
    char text[512];
    std::snprintf(text, sizeof text, "合 约 代 码: %s\r\n委 托 价 格: %s\r\n委 托 数 量: %d\r\n",
                  sent.contract.c_str(), sent.price.c_str(), answer.order_qty);
    PopMessage(answer.action == 1 ? "撤单结果" : "委托结果", text, kInfoIcon);
    CCommand refresh(kRefreshCommand, CCmdVal(std::string()), "");
    SendCommand(GetParent(), &refresh);
    // Asks for the new largest quantity after a delay. Setting the same timer again restarts it,
    // so answers in quick succession lead to one question.
    SetTimer(kMaxQtyTimer, kMaxQtyDelay);
    OnOrderDone();
}

void CJyFuturesOrderTicket::Reset()
{
    LoadSettings();
    m_qty.SetWindowText("1");
    m_buy.EnableWindow(TRUE);
    m_sell.EnableWindow(TRUE);
    m_follow = true;
    SelectDefaultMode();
    // Selecting a row from code sends no CBN_SELCHANGE, so the buttons are brought up to date by
    // hand. The contract stays chosen.
    ApplyShow(m_show.onSelection);
}

void CJyFuturesOrderTicket::OnCondition()
{
    if (!m_flavour.orderTickets.conditionButton || !m_instrument.IsAvailable() || !Opener())
        return;
    const std::string code = m_picker.GetCode();
    // The opener is outside code that may close the ticket while it runs. The code is taken
    // before, and the jump is made only if the ticket still exists and something was saved.
    const std::shared_ptr<const bool> alive = AliveToken();
    const bool saved = Opener()(this, m_account, code);
    if (*alive && saved) {
        CCommand jump(kJumpCommand, CCmdVal(code), kConditionRoute);
        SendCommand(GetParent(), &jump);
    }
}

// ---- controls ------------------------------------------------------------------

int CJyFuturesOrderTicket::TypedQuantity(const std::string& text)
{
    return IntOr(text, 0);
}

// A negative delta adds one and a positive delta takes one off: "5" becomes "6" or "4". Lowering
// stops at 0, so "1" and "0" both give "0", and raising stops at the largest int instead of
// overflowing.
std::string CJyFuturesOrderTicket::StepIntegerText(const std::string& text, int delta)
{
    const std::string head = text.substr(0, kSpinChars);
    const int value = CParamTab::LeadingInt(head);
    if (delta < 0)
        return std::to_string(value < std::numeric_limits<int>::max() ? value + 1 : value);
    double typed = 0;
    LeadingDecimal(head, typed);
    return std::to_string(typed > 1.0 ? value - 1 : 0);
}

void CJyFuturesOrderTicket::StepInteger(CEdit& edit, int delta)
{
    edit.SetWindowText(StepIntegerText(Text(edit), delta));
}

void CJyFuturesOrderTicket::StepPrice(int delta)
{
    const int mode = CurrentMode();
    // "超价" and "市价" stand for no number that could be stepped, so they stay as they are.
    if (!m_instrument.IsAvailable() || ContractQueryCode().empty() || mode == eOverPrice ||
        mode == eMarket)
        return;
    // From here the price is the user's, and quotes must not write over the buttons.
    m_follow = false;
    double value = DecimalOr(Text(m_price).substr(0, kSpinChars), 0);
    // A mode name reads as 0, so the first step starts from the last price: 2084.5 with a tick of
    // 0.5 goes to 2085.0 or 2084.0.
    if (value < kNoPrice)
        value = m_instrument.NewPrice();
    const double tick = m_instrument.GetMindiff();
    value += delta < 0 ? tick : -tick;
    std::string text = FormatPrice(value).substr(0, kSpinChars);
    // Cleared before the text is set, because clearing a combo box's selection also empties its
    // edit.
    m_price.SetCurSel(-1);
    m_price.SetWindowText(text);
    SetButtonPrices(text, text);
}

BOOL CJyFuturesOrderTicket::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Mapped back to the shared numbers, so one switch serves every flavour's template.
    const UINT id = COrderTicketTemplates::FuturesId(m_flavour, LOWORD(wParam));
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_TICKET_BUY:
            SendOrder(true);
            return TRUE;
        case IDC_TICKET_SELL:
            SendOrder(false);
            return TRUE;
        case IDC_TICKET_MAXQTY:
            RequestMaxQty();
            return TRUE;
        case IDC_TICKET_RESET:
            Reset();
            return TRUE;
        case IDC_TICKET_CONDITION:
            OnCondition();
            return TRUE;
        default:
            break;
        }
    }
    if (id == IDC_TICKET_PRICE && code == CBN_SELCHANGE) {
        m_follow = true;
        // Uses the table for selections, which may show another price than the one for quotes.
        ApplyShow(m_show.onSelection);
        return TRUE;
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CJyFuturesOrderTicket::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == UDN_DELTAPOS) {
        const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
        const UINT spin = COrderTicketTemplates::FuturesId(m_flavour, UINT(header->idFrom));
        bool handled = true;
        switch (spin) {
        case IDC_TICKET_PRICE_SPIN:
            StepPrice(delta);
            break;
        case IDC_TICKET_QTY_SPIN:
            StepInteger(m_qty, delta);
            break;
        default:
            // The spread edits belong to a derived ticket, so they are looked up by number. If the
            // template has none, the notification goes on to the base class.
            if (CWnd* edit = spin == IDC_TICKET_STOP_SPIN     ? Item(IDC_TICKET_STOP)
                             : spin == IDC_TICKET_PROFIT_SPIN ? Item(IDC_TICKET_PROFIT)
                             : spin == IDC_TICKET_FLOAT_SPIN  ? Item(IDC_TICKET_FLOAT)
                                                              : nullptr)
                StepInteger(*static_cast<CEdit*>(edit), delta);
            else
                handled = false;
            break;
        }
        if (handled) {
            if (result)
                *result = 0;
            return TRUE;
        }
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

LRESULT CJyFuturesOrderTicket::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CFutureComboEx::kContractChosenMessage) {
        OnContractChosen(wParam);
        return 0;
    }
    if (message == CPriceComboEx::kPriceTypedMessage) {
        // Cleared first, since ShowPrices chooses between the quote and the typed text by this
        // flag.
        m_follow = false;
        ShowPrices();
        return 0;
    }
    return CTradeView::WindowProc(message, wParam, lParam);
}

void CJyFuturesOrderTicket::OnTimer(UINT_PTR id)
{
    if (id == kMaxQtyTimer) {
        // Windows timers repeat, so it is stopped here to fire once per order.
        KillTimer(kMaxQtyTimer);
        RequestMaxQty();
        return;
    }
    CTradeView::OnTimer(id);
}

void CJyFuturesOrderTicket::OnDestroy()
{
    KillTimer(kSpareTimer);
    KillTimer(kMaxQtyTimer);
    CTradeView::OnDestroy();
}

HBRUSH CJyFuturesOrderTicket::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    const int id = wnd ? int(COrderTicketTemplates::FuturesId(m_flavour, UINT(wnd->GetDlgCtrlID()))) : 0;
    if (id == int(IDC_TICKET_BUY_LABEL) || id == int(IDC_TICKET_SELL_LABEL)) {
        dc->SetTextColor(id == int(IDC_TICKET_BUY_LABEL) ? kBuyLabelColour : kSellLabelColour);
        // Together with the empty brush this leaves the dialog's own background visible behind the
        // label.
        dc->SetBkMode(TRANSPARENT);
        return m_nullBrush;
    }
    return CTradeView::OnCtlColor(dc, wnd, ctlColor);
}

BOOL CJyFuturesOrderTicket::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        CWnd* focus = GetFocus();
        CWnd& picker = ContractControl();
        // The focus may be on the picker itself or on its child edit, whose parent is the picker.
        const bool inPicker = focus && (focus == &picker || ::GetParent(focus->GetSafeHwnd()) == picker.GetSafeHwnd());
        switch (msg->wParam) {
        case VK_RETURN:
            if (!focus || inPicker)
                break;
            // Enter in the quantity is swallowed, so it neither moves the focus nor sends
            // anything.
            if (focus == &m_qty || focus->GetSafeHwnd() == m_qty.GetSafeHwnd())
                return TRUE;
            if (focus->GetClassName() == "Button") {
                // Enter on a button is passed on as a click and takes the same way through
                // OnCommand as the mouse.
                SendMessage(WM_COMMAND, MAKEWPARAM(focus->GetDlgCtrlID(), BN_CLICKED), LPARAM(focus->GetSafeHwnd()));
                return TRUE;
            }
            // The key is changed inside the message, so the base class treats Enter as Tab and
            // moves to the next control.
            msg->wParam = VK_TAB;
            break;
        case VK_LEFT:
        case VK_RIGHT:
            if (focus && focus->GetSafeHwnd() == m_price.GetSafeHwnd()) {
                m_price.SetFocus();
                return TRUE;
            }
            break;
        case VK_UP:
        case VK_DOWN:
            // The picker needs the arrows for its own list; in other controls they move the focus.
            if (!inPicker)
                msg->wParam = VK_TAB;
            break;
        default:
            break;
        }
    }
    return CTradeView::PreTranslateMessage(msg);
}

} // namespace futures
