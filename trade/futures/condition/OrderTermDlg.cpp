/*
 * Lets the trader enter a new conditional order or amend a held one, checks the input and sends
 * it. OnInitDialog fills the boxes, requests the contract list and, when m_condId is set, loads
 * the held condition before choosing a layout. Choosing a contract subscribes to its quote, and
 * m_stock then supplies the reference price, tick and precision for the checks and the spins. OnOK
 * reads the whole form into a request, asks what needs asking and commits it. m_sentId marks the
 * order in flight until OnResponse closes the dialog or reopens it for correction.
 */
#include "trade/futures/condition/OrderTermDlg.h"

#include "engine/Market.h"
#include "engine/NumberText.h"
#include "engine/StockNowRequestEx.h"
#include "platform/core/Str.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/DataExchange.h"
#include "trade/futures/AddConditionRequest.h"
#include "trade/futures/ContractListInfoRequest.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/SpreadText.h"
#include "trade/futures/condition/CondOrderSource.h"
#include "trade/futures/condition/CondTemplates.h"
#include "trade/common/ResourceScope.h"
#include "trade/futures/ViewDialogs.h"

#include <ctime>
#include <utility>

namespace futures {

using core::str::Format;

namespace {

// The order in these lists is part of the protocol: ReadCondition sends the selected index plus 1
// for the source and the comparison, and the bare index for the validity. FillFromHeld maps the
// codes back.
const char* const kSources[] = {"最新价", "买一价", "卖一价"};
const char* const kCompares[] = {">=", "<="};
const char* const kValidities[] = {"当日", "永久"};
// Here the text itself is sent, and IsOrderPrice accepts exactly these words. The default price
// type is an index into this list, whose length kOrderPriceCount must match.
const char* const kOrderPrices[] = {"对手价", "最新价", "超价", "市价"};
// The order price refused, naming the field and what it takes.
const char* const kBadOrderPrice = "委托价格无效：请输入价格，或选择对手价、最新价、超价、市价";
constexpr int kOrderPriceCount = 4;

// Prices closer than this are equal.
constexpr double kEpsilon = 0.00001;
// Gaps of the layouts below the 开仓 radio, the separator 12159 and the notes.
constexpr int kSimpleLineGap = 1;
// Leaves room for the price and quantity row, which the simple layout hides. These gaps are added
// to window rectangles, so they are pixels and not dialog units.
constexpr int kAdvancedLineGap = 41;
constexpr int kNotesGap = 2;
constexpr int kOpeningNotesGap = 62;
constexpr int kButtonsGap = 18;
// The longest price text the spin writes.
constexpr size_t kMaxPriceText = 13;

// The distance edits of an opening order, by their labels.
const std::pair<UINT, const char*> kDistances[] = {
    {IDC_TERM_STOP, "止损价差"}, {IDC_TERM_FLOAT, "浮动价差"}, {IDC_TERM_PROFIT, "止盈价差"}};

const char* const kNotes = "1、条件单不保证成交在触发价\n2、“条件单”在云端运行，关闭，断开软件后仍然有效";

bool InRange(UINT id, UINT first, UINT last)
{
    return id >= first && id <= last;
}

// Makes two clock times comparable as one number: 14:30:05 gives 50400 + 1800 + 5 = 52205.
int SecondsOfDay(int hour, int minute, int second)
{
    return hour * 3600 + minute * 60 + second;
}

} // namespace

COrderTermDlg::COrderTermDlg(CWnd* parent) : CDialog(IDD_ORDER_TERM, parent) {}

COrderTermDlg::~COrderTermDlg()
{
    CancelAllRequest();
}

INT_PTR COrderTermDlg::DoModal()
{
    // Stays open until the modal loop ends, so the template can be found when the dialog is
    // created inside it.
    tradecommon::CResourceScope scope(CCondTemplates::Register());
    return CDialog::DoModal();
}

BOOL COrderTermDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CDataExchange dx(this, FALSE);
    DDX_Control(&dx, IDC_TERM_CONTRACT, m_picker);
    DDX_Control(&dx, IDC_TERM_SOURCE, m_source);
    DDX_Control(&dx, IDC_TERM_COMPARE, m_compare);
    DDX_Control(&dx, IDC_TERM_VALID, m_valid);
    DDX_Control(&dx, IDC_TERM_TIME, m_time);
    DDX_Control(&dx, IDC_TERM_ORDER_PRICE, m_orderPrice);
    m_picker.SetRangeForFutures();
    m_time.SetFormat("HH:mm:ss");

    m_defaultPrice = CCondOrderSource::DefaultPriceType();
    // Taken before any layout is applied, so it holds the full template size. SetLayout shrinks
    // from this and not from the current size; otherwise repeated switching would make the dialog
    // smaller each time.
    GetWindowRect(&m_savedRect);
    for (const char* text : kSources)
        m_source.AddString(text);
    for (const char* text : kCompares)
        m_compare.AddString(text);
    for (const char* text : kValidities)
        m_valid.AddString(text);
    for (const char* text : kOrderPrices)
        m_orderPrice.AddString(text);
    m_valid.SetCurSel(0);
    m_expanded = true;
    m_source.SetCurSel(0);
    m_compare.SetCurSel(0);
    Check(IDC_TERM_PRICE_COND, true);
    Check(IDC_TERM_BUY, true);
    Check(IDC_TERM_OPEN, true);
    // A value outside the list selects nothing: the price text stays empty.
    m_orderPrice.SetCurSel(m_defaultPrice >= 0 && m_defaultPrice < kOrderPriceCount ? m_defaultPrice : -1);
    SetDlgItemText(IDC_TERM_QTY, "1");

    // The answer fills the contract box and selects m_contractCode in OnResponse. Until the box
    // gives a code, OnOK refuses to send.
    auto* contracts = new CContractListInfoRequest;
    contracts->m_account = m_account;
    CommitRequest(contracts);

    // A new order starts collapsed, with the default choices made above.
    if (m_condId.empty()) {
        m_expanded = false;
        SetDlgItemText(IDC_TERM_ADVANCED, "高级");
        SetLayout(eSimple);
    }
    SetDlgItemText(IDC_TERM_SUMMARY, Format("%s，价格 对手价，数量 1", m_contractCode.c_str()).c_str());
    SetDlgItemText(IDC_TERM_NOTES, kNotes);
    if (!m_condId.empty()) {
        SetDlgItemText(IDC_TERM_ADVANCED, "简化");
        // Must come before the layout, because it sets m_heldClose, on which the choice between
        // opening and closing depends.
        FillFromHeld();
        SetLayout(m_heldClose ? eClosing : eOpening);
    }
    return TRUE;
}

// Copies a held condition into the controls. If the conditions cannot be had or the id is not
// among them, it returns early and the defaults stay in place.
void COrderTermDlg::FillFromHeld()
{
    std::vector<TCondRecord> conditions;
    if (!CCondOrderSource::GetConditions(m_account, conditions))
        return;
    const TCondRecord* held = nullptr;
    for (const TCondRecord& record : conditions) {
        if (record.Id == m_condId) {
            held = &record;
            break;
        }
    }
    if (!held)
        return;
    m_contractCode = held->Code;
    // An amendment keeps its contract, so the box is locked.
    m_picker.EnableWindow(FALSE);
    SetDlgItemText(IDC_TERM_SUMMARY, Format("%s，价格 %s，数量 %s", held->Code.c_str(), held->OrderType.c_str(),
                                            held->OrderVol.c_str())
                                         .c_str());
    if (held->CondType != "0") {
        Check(IDC_TERM_TIME_COND, true);
        Check(IDC_TERM_PRICE_COND, false);
        std::string digits;
        for (char c : held->CondTime)
            if (c != ':')
                digits += c;
        // With the colons removed, "14:30:05" becomes 143005. Dividing by 10000 gives 14, 143005 /
        // 100 % 100 gives 30, and the remainder by 100 gives 5.
        const INT64 n = WholeOr(digits, 0);
        struct tm today{};
        const time_t now = time_t(CTime::GetCurrentTime().GetTime());
        localtime_r(&now, &today);
        SYSTEMTIME st{};
        // The picker takes a complete date and time, so today's date fills the rest. ReadCondition
        // later uses only the time of day.
        st.wYear = WORD(today.tm_year + 1900);
        st.wMonth = WORD(today.tm_mon + 1);
        st.wDay = WORD(today.tm_mday);
        st.wHour = WORD(n / 10000);
        st.wMinute = WORD(n / 100 % 100);
        st.wSecond = WORD(n % 100);
        m_time.SetTime(&st);
    } else {
        Check(IDC_TERM_PRICE_COND, true);
        Check(IDC_TERM_TIME_COND, false);
        // Reverses the index plus 1 of ReadCondition: "1" selects the first entry. Any code not
        // named falls to the last one.
        m_compare.SetCurSel(held->CondCondition == "1" ? 0 : 1);
        m_source.SetCurSel(held->CondPriceType == "1" ? 0 : held->CondPriceType == "2" ? 1 : 2);
        // A price of zero means none, and the edit then stays empty.
        if (DecimalOr(held->CondPrice, 0) > kEpsilon)
            SetDlgItemText(IDC_TERM_PRICE_EDIT, held->CondPrice.c_str());
    }
    const bool buy = held->Direct == "B";
    Check(IDC_TERM_BUY, buy);
    Check(IDC_TERM_SELL, !buy);
    m_heldClose = held->Offset == "O" ? 0 : 1;
    Check(IDC_TERM_OPEN, !m_heldClose);
    Check(IDC_TERM_CLOSE, m_heldClose);
    // Holds either one of the price words or a number as text, so it is written as text and not
    // selected by index.
    m_orderPrice.SetWindowText(held->OrderType);
    SetDlgItemText(IDC_TERM_QTY, held->OrderVol.c_str());
    m_valid.SetCurSel(held->TimeInForce == "0" ? 0 : 1);
    const std::pair<UINT, const std::string*> distances[] = {
        {IDC_TERM_STOP, &held->StopPrice}, {IDC_TERM_FLOAT, &held->FloatPrice}, {IDC_TERM_PROFIT, &held->ProfitPrice}};
    // Distances of zero are left empty, which ReadCondition in turn takes as no distance.
    for (const auto& [id, text] : distances)
        if (DecimalOr(*text, 0) > kEpsilon)
            SetDlgItemText(int(id), text->c_str());
}

// Shows the rows that belong to the layout, then stacks the lower part from top to bottom. The
// positions start from the 开仓 radio, which is not moved here, so a repeated call gives the same
// result.
void COrderTermDlg::SetLayout(ELayout layout)
{
    m_layout = layout;
    auto rectOf = [this](UINT id) {
        // A missing control yields an empty rectangle, while the two helpers below simply skip it.
        RECT rect{};
        if (CWnd* item = GetDlgItem(int(id))) {
            item->GetWindowRect(&rect);
            ScreenToClient(&rect);
        }
        return rect;
    };
    auto moveTop = [&](UINT id, int top) {
        if (CWnd* item = GetDlgItem(int(id))) {
            RECT rect = rectOf(id);
            item->MoveWindow(rect.left, top, rect.right - rect.left, rect.bottom - rect.top);
        }
    };
    auto show = [this](UINT id, bool on) {
        if (CWnd* item = GetDlgItem(int(id)))
            item->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };

    const bool simple = layout == eSimple;
    show(IDC_TERM_SUMMARY, simple);
    show(IDC_TERM_LINE1, simple);
    show(IDC_TERM_CONTRACT, !simple);
    show(IDC_TERM_CONTRACT_LABEL, !simple);
    // Walks the whole id range from 12163 to 12184 and relies on its numbering. The ids 12171 to
    // 12175 have no control and are skipped; a new control given an id in this range would be
    // shown and hidden along with the others.
    for (UINT id = IDC_TERM_ORDER_LABEL; id <= IDC_TERM_PROFIT_SPIN; ++id) {
        // The three distance rows belong to opening orders only, while the price, quantity and
        // validity row also serves closing ones.
        const bool distance = InRange(id, IDC_TERM_STOP_LABEL, IDC_TERM_PROFIT_SPIN);
        show(id, layout == eOpening || (layout == eClosing && !distance));
    }
    show(IDC_TERM_LINE4, layout == eOpening);

    const int openBottom = rectOf(IDC_TERM_OPEN).bottom;
    // Each step reads the position the step before has just set, so the order must stay. With the
    // radio's bottom at 140, the separator goes to 141 in the simple layout and to 181 in the
    // others.
    moveTop(IDC_TERM_LINE3, openBottom + (simple ? kSimpleLineGap : kAdvancedLineGap));
    moveTop(IDC_TERM_NOTES, rectOf(IDC_TERM_LINE3).bottom + (layout == eOpening ? kOpeningNotesGap : kNotesGap));
    const int buttonsTop = rectOf(IDC_TERM_NOTES).bottom + kButtonsGap;
    for (UINT id : {UINT(IDC_TERM_ADVANCED), UINT(IDOK), UINT(IDCANCEL)})
        moveTop(id, buttonsTop);

    const int shrink = simple ? kSimpleShrink : layout == eClosing ? kClosingShrink : 0;
    // The size is what matters here, as CenterWindow places the dialog again right after.
    SetWindowPos(nullptr, m_savedRect.left, m_savedRect.top, m_savedRect.right - m_savedRect.left,
                 m_savedRect.bottom - m_savedRect.top - shrink, SWP_NOZORDER);
    CenterWindow();
    Invalidate();
}

// m_expanded and the button's caption change together. The caption names the next action, so 高级
// means the dialog is collapsed, and OnOffsetClicked relies on that.
void COrderTermDlg::OnAdvanced()
{
    if (m_expanded) {
        m_expanded = false;
        SetDlgItemText(IDC_TERM_ADVANCED, "高级");
        SetLayout(eSimple);
        return;
    }
    m_expanded = true;
    SetDlgItemText(IDC_TERM_ADVANCED, "简化");
    // While an amendment's offset has not been chosen anew, expanding goes back to the held one.
    // After a choice, or for a new order, the radios decide.
    if (!m_condId.empty() && !m_offsetChosen) {
        Check(IDC_TERM_CLOSE, m_heldClose);
        Check(IDC_TERM_OPEN, !m_heldClose);
        SetLayout(m_heldClose ? eClosing : eOpening);
        return;
    }
    SetLayout(Checked(IDC_TERM_CLOSE) ? eClosing : eOpening);
}

void COrderTermDlg::OnOffsetClicked(bool close)
{
    // The simple layout is the same for both offsets, so there is nothing to rearrange while
    // collapsed.
    if (GetDlgItemText(IDC_TERM_ADVANCED) == "高级")
        return;
    // From here on the trader's choice outranks the held condition's offset when the dialog is
    // expanded again.
    if (!m_condId.empty())
        m_offsetChosen = true;
    SetDlgItemText(IDC_TERM_ADVANCED, "简化");
    SetLayout(close ? eClosing : eOpening);
}

void COrderTermDlg::OnContractChosen()
{
    const std::string selected = m_picker.GetSelectedStockCode();
    if (m_quoteId) {
        // One subscription per dialog: the previous contract's goes.
        CancelRequest(m_quoteId);
        m_quoteId = 0;
    }
    // An empty stock keeps the price checks and the spins from working with the quote of the
    // contract chosen before.
    if (selected.empty()) {
        m_stock = CStock();
        return;
    }
    m_contractCode = m_picker.GetCode();
    const std::string exchange = CFuturesTables::GetExchangeByCommodity(selected);
    m_stock.SetCode(static_cast<unsigned char>(CMarket::GetMarketID(exchange.c_str())), selected);
    auto* quote = new QuoteRequest::CStockNowRequestEx;
    quote->m_stocks.push_back(m_stock);
    // The id is kept so that the next choice can cancel this subscription.
    m_quoteId = CommitRequest(quote);
}

// The price that the trigger is compared with, matching the entry chosen in the source box.
// Whatever is neither the first nor the second entry gives the best ask.
double COrderTermDlg::Reference() const
{
    switch (m_source.GetCurSel()) {
    case 0:
        return m_stock.NewPrice();
    case 1:
        return m_stock.BuyPrice(0);
    default:
        return m_stock.SellPrice(0);
    }
}

std::string COrderTermDlg::FormatPrice(double value) const
{
    // The doubled percent sign survives the first pass, so a precision of 2 builds "%.2f", and
    // 3500.5 then becomes "3500.50".
    const std::string format = Format("%%.%df", int(m_stock.GetPrecision()));
    std::string text = Format(format.c_str(), value);
    if (text.size() > kMaxPriceText)
        text.resize(kMaxPriceText);
    return text;
}

// Handles one arrow click for six spins. Prices move by the contract's tick, quantities and
// distances by 1.
void COrderTermDlg::OnSpin(UINT id, int delta)
{
    // The default range of a Win32 up-down control runs from 100 down to 0, so its up arrow
    // reports a negative delta.
    const bool up = delta < 0;
    const double tick = m_stock.GetMindiff();
    if (id == IDC_TERM_PRICE_SPIN) {
        double value = DecimalOr(GetDlgItemText(IDC_TERM_PRICE_EDIT), 0);
        // An empty or zero edit starts from the market. With a reference of 3500 and a tick of 1,
        // the first click up writes 3501.
        if (value < kEpsilon)
            value = Reference();
        value += up ? tick : -tick;
        SetDlgItemText(IDC_TERM_PRICE_EDIT, FormatPrice(value).c_str());
        return;
    }
    if (id == IDC_TERM_ORDER_SPIN) {
        std::string text;
        m_orderPrice.GetWindowText(text);
        // These two words have no single quoted price to step from, so the click is ignored.
        if (text == "超价" || text == "市价")
            return;
        // The first click on 对手价 or 最新价 only replaces the word with its present price, which is
        // the best ask for a buyer and the best bid for a seller. Ticks are added from the next
        // click on, once the box holds a number.
        double value;
        if (text == "对手价")
            value = Checked(IDC_TERM_BUY) ? m_stock.SellPrice(0) : m_stock.BuyPrice(0);
        else if (text == "最新价")
            value = m_stock.NewPrice();
        else
            value = DecimalOr(text, 0) + (up ? tick : -tick);
        m_orderPrice.SetWindowText(FormatPrice(value));
        return;
    }
    UINT edit = 0;
    // The lowest value the down arrow can reach: 1 for the quantity, which must be positive, and 0
    // for a distance.
    int floor = 0;
    switch (id) {
    case IDC_TERM_QTY_SPIN:
        edit = IDC_TERM_QTY;
        floor = 1;
        break;
    case IDC_TERM_STOP_SPIN:
        edit = IDC_TERM_STOP;
        break;
    case IDC_TERM_FLOAT_SPIN:
        edit = IDC_TERM_FLOAT;
        break;
    case IDC_TERM_PROFIT_SPIN:
        edit = IDC_TERM_PROFIT;
        break;
    default:
        return;
    }
    int value = 0;
    ReadWhole(GetDlgItemText(int(edit)), value);
    // Going down from 3 gives 2, then 1, and after that the floor, so a quantity stays at 1 while
    // a distance ends at 0.
    if (up)
        ++value;
    else
        value = value > 1 ? value - 1 : floor;
    SetDlgItemText(int(edit), Format("%d", value).c_str());
}

// Sends the order in stages: read the form, ask the question, check that an amended condition is
// still held, then commit. Leaving at any stage sends nothing.
void COrderTermDlg::OnOK()
{
    // One order at a time: a second 确定 (or Enter) waits for the answer.
    if (m_sentId != 0)
        return;
    if (m_picker.GetCode().empty()) {
        MessageBox("指定的合约不可交易");
        return;
    }
    // The condition is read whole before any question: what the trader is
    // asked about is what goes, whatever the dialog's fields or the quote
    // become while a box is open.
    std::string question;
    std::unique_ptr<CAddConditionRequest> request = ReadCondition(question);
    // The user has already been told why, so there is nothing more to show.
    if (!request)
        return;
    if (!question.empty() && CViewDialogs::Box(*this, question.c_str(), nullptr, MB_OKCANCEL) != IDOK)
        return;
    // An amend goes only for a condition still held: one that fired or went
    // while the dialog was open is not armed again. Nothing is sent and the
    // dialog ends, having said so.
    if (!m_condId.empty()) {
        // Checked after the question box, since the condition can fire while that box is open.
        const CCondOrderSource::EHeldNow now = CCondOrderSource::ConditionNow(m_account, m_condId);
        if (now == CCondOrderSource::eFired || now == CCondOrderSource::eGone) {
            const std::string text = Format("条件单%s%s，未修改", m_condId, CCondOrderSource::HeldNowText(now));
            if (CViewDialogs::Box(*this, text.c_str()))
                EndDialog(IDCANCEL);
            return;
        }
    }
    // Known before the commit: the answer may come inside it.
    m_sentId = request->GetID();
    // Disabled before the commit and not after it: a refusal that arrives inside the commit
    // enables the button again, and a later disable would lock it.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    // release gives up ownership, so the request must not be touched after this line.
    CommitRequest(request.release());
}

// Turns the form into a request without sending it. Null means that the input was refused and the
// user told; a non-empty question means that the order is valid but needs a confirmation.
std::unique_ptr<CAddConditionRequest> COrderTermDlg::ReadCondition(std::string& question)
{
    // Field 0 leaves the focus where it is. Returning nullptr lets a caller refuse and leave in
    // one statement.
    auto refuse = [this](const std::string& text, UINT field) {
        if (CViewDialogs::Box(*this, text.c_str()) && field)
            GotoDlgCtrl(GetDlgItem(int(field)));
        return nullptr;
    };
    const bool priceCondition = Checked(IDC_TERM_PRICE_COND);
    std::string trigger = GetDlgItemText(IDC_TERM_PRICE_EDIT);
    core::str::Trim(trigger);
    if (priceCondition) {
        // A trigger that is no number fails the comparison's own check.
        double value = 0;
        const bool typed = ReadDecimal(trigger, value);
        std::string source;
        m_source.GetWindowText(source);
        const double reference = Reference();
        const double tick = m_stock.GetMindiff();
        if (m_compare.GetCurSel() == 0) {
            // With >=, the trigger may not lie below the reference, since such a condition would
            // already be met. Equal prices pass thanks to the epsilon.
            if (!typed || value - reference < -kEpsilon)
                return refuse(Format("条件价格必须大于%s", source.c_str()), 0);
            // Buying on a rise far above the market is allowed, but only after a question. It is
            // asked once the trigger lies kFarTicks ticks or more above the reference, so a tick
            // of 1 and a reference of 3500 give a limit of 3500 + kFarTicks.
            if (Checked(IDC_TERM_BUY) && value - kFarTicks * tick - reference >= -kEpsilon)
                question = Format("条件价高于%s，是否确定条件设置买入。", source.c_str());
        } else {
            if (!typed || value - reference > kEpsilon)
                return refuse(Format("条件价格必须小于%s", source.c_str()), 0);
            // The mirror case: selling on a fall, with the trigger as many ticks below the
            // reference.
            if (Checked(IDC_TERM_SELL) && reference - value - kFarTicks * tick >= -kEpsilon)
                question = Format("条件价低于%s，是否确认条件设置卖出。", source.c_str());
        }
    }
    // The order's price: one of the box's words, or a price. Any other text
    // would reach the server as a limit it reads its own way, or as no
    // price at all.
    std::string price;
    m_orderPrice.GetWindowText(price);
    core::str::Trim(price);
    if (!IsOrderPrice(price))
        return refuse(kBadOrderPrice, IDC_TERM_ORDER_PRICE);
    // The quantity goes out bare: only a whole number of lots above 0.
    const std::string quantity = GetDlgItemText(IDC_TERM_QTY);
    int lots = 0;
    if (!ReadWhole(quantity, lots) || lots <= 0)
        return refuse("委托数量不能小于0!", IDC_TERM_QTY);
    // An opening order's distances go out as whole ticks; one that is no
    // whole number would go out as none, an order without the protection
    // the trader typed. An empty distance is none.
    const bool opening = Checked(IDC_TERM_OPEN);
    if (opening) {
        for (const auto& [id, name] : kDistances) {
            int ticks = 0;
            if (!CSpreadText::Read(GetDlgItemText(int(id)), ticks))
                return refuse(CSpreadText::NotWhole(name), id);
        }
    }

    auto request = std::make_unique<CAddConditionRequest>();
    request->m_account = m_account;
    request->order_side = Checked(IDC_TERM_BUY) ? "B" : "S";
    request->order_offset = opening ? "O" : "C";
    request->order_price = price;
    request->order_qty = quantity;
    request->contract_no = m_picker.GetSelectedStockCode();
    // Only one kind of trigger is filled in: either cond_time, or cond1 to cond3 with source,
    // comparison and price.
    if (Checked(IDC_TERM_TIME_COND)) {
        SYSTEMTIME picked{};
        m_time.GetTime(&picked);
        struct tm now{};
        const time_t seconds = time_t(CTime::GetCurrentTime().GetTime());
        localtime_r(&seconds, &now);
        // Only an order valid for the day is held to this. At 14:30:00, which is 52200 seconds, a
        // time of 09:00:00 or 32400 seconds is refused, while the present second still passes.
        if (m_valid.GetCurSel() == 0
            && SecondsOfDay(picked.wHour, picked.wMinute, picked.wSecond)
                   < SecondsOfDay(now.tm_hour, now.tm_min, now.tm_sec)) {
            MessageBox("条件单时间必须大于当前时间");
            return nullptr;
        }
        // Two digits for each part, so 9:05:07 goes out as "09:05:07".
        request->cond_time = Format("%02d:%02d:%02d", picked.wHour, picked.wMinute, picked.wSecond);
    } else {
        request->cond1 = Format("%d", m_source.GetCurSel() + 1);
        request->cond2 = Format("%d", m_compare.GetCurSel() + 1);
        request->cond3 = trigger;
    }
    // A closing order leaves the distances unset, even if text remains in the hidden edits.
    if (opening) {
        request->stop_price = GetDlgItemText(IDC_TERM_STOP);
        request->float_price = GetDlgItemText(IDC_TERM_FLOAT);
        request->profit_price = GetDlgItemText(IDC_TERM_PROFIT);
    }
    request->order_mode = Format("%d", m_valid.GetCurSel());
    // Empty for a new order; an id makes the request an amendment of that condition.
    request->cond_id = m_condId;
    return request;
}

// The match with the words is exact, so the caller trims first. "对手价" and "3500" pass, while "0"
// and "-5" do not.
bool COrderTermDlg::IsOrderPrice(const std::string& text)
{
    for (const char* word : kOrderPrices)
        if (text == word)
            return true;
    double value = 0;
    return ReadDecimal(text, value) && value > 0;
}

void COrderTermDlg::OnResponse(CRequest* request)
{
    if (!request)
        return;
    if (auto* contracts = dynamic_cast<CContractListInfoRequest*>(request)) {
        m_picker.InitCodeList(contracts->contracts);
        // The code can be selected only once the list is in the box, hence this order.
        m_picker.SetFutureCode(m_contractCode);
        return;
    }
    if (auto* condition = dynamic_cast<CAddConditionRequest*>(request)) {
        // An answer that does not belong to the order in flight must neither close the dialog nor
        // unlock it.
        if (condition->GetID() != m_sentId)
            return;
        // Cleared first, because OnOK refuses to send while it is set.
        m_sentId = 0;
        if (condition->m_errno == 0) {
            EndDialog(IDOK);
            return;
        }
        // Refused: the user sees why and may correct the order.
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->EnableWindow(TRUE);
        // The text is kept in a member and the box is opened through a posted message. This
        // handler can thus return first, which matters because it may be running inside the
        // commit, and a message box would start its own message loop there.
        m_refusal = condition->m_message;
        PostMessage(kShowRefusal);
    }
}

// 高级 ends here, while a click on an offset radio goes on to the base class after the layout has
// changed.
BOOL COrderTermDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_TERM_ADVANCED:
            OnAdvanced();
            return TRUE;
        case IDC_TERM_OPEN:
            OnOffsetClicked(false);
            break;
        case IDC_TERM_CLOSE:
            OnOffsetClicked(true);
            break;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL COrderTermDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == UDN_DELTAPOS) {
        const UINT id = UINT(header->idFrom);
        if (id == IDC_TERM_PRICE_SPIN || id == IDC_TERM_ORDER_SPIN || id == IDC_TERM_QTY_SPIN
            || id == IDC_TERM_STOP_SPIN || id == IDC_TERM_FLOAT_SPIN || id == IDC_TERM_PROFIT_SPIN) {
            // Only the sign of the delta is used; the spin's own position has no meaning here.
            OnSpin(id, reinterpret_cast<NMUPDOWN*>(lParam)->iDelta);
            if (result)
                *result = 0;
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// Picks up two private messages: the contract box reporting a choice, and the refusal posted by
// OnResponse.
LRESULT COrderTermDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CFutureComboEx::kContractChosenMessage) {
        OnContractChosen();
        return 0;
    }
    if (message == kShowRefusal) {
        MessageBox(m_refusal.c_str(), "提示", MB_OK | MB_ICONWARNING);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Swallows Esc before the dialog can treat it as a cancel, so that key does not throw away what
// was typed. The 取消 button still closes the dialog.
BOOL COrderTermDlg::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

} // namespace futures
