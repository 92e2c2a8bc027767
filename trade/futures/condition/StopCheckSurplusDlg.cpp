#include "trade/futures/condition/StopCheckSurplusDlg.h"

#include "engine/Market.h"
#include "engine/NumberText.h"
#include "engine/StockNowRequestEx.h"
#include "platform/core/Str.h"
#include "platform/core/Time.h"
#include "platform/qt/DataExchange.h"
#include "trade/futures/AddStopProfitRequest.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/condition/CondOrderSource.h"
#include "trade/futures/condition/CondTemplates.h"
#include "trade/common/ResourceScope.h"
#include "trade/futures/ViewDialogs.h"

#include <algorithm>
#include <ctime>

namespace futures {

using core::str::Format;

namespace {

const char* const kHeadings[CStopCheckSurplusDlg::eColumnCount] = {"设置时间", "数量", "止损价", "浮动止损",
                                                                      "止盈价", "有效期", "编号", "标识"};
const char* const kNotes =
    "说明： 1. 直接点击“数量”、“止损价”、“浮动止损”、“止盈价”及“有效期”进行修改。\r\n如不填价格则表示不使用该功能；\r\n"
    "             2.  “止损止盈”不保证能以指定价成交；";
// Column widths after sizing to content (pixels); the id and the
// reservation are not shown.
constexpr int kStopWidth = 80;
constexpr int kFloatWidth = 70;
constexpr int kProfitWidth = 80;
// A price at or below this is not set (rows and reservations).
constexpr double kNoPrice = 0.0001;
// Prices closer than this are equal (the price rules).
constexpr float kEpsilon = 0.00001f;
// The private messages' results.
constexpr LRESULT kSpinHandled = 0;
constexpr LRESULT kSpinWithoutEdit = 1;

// The lots and prices of the rows, typed or listed, and of the position: a
// text that holds no number is none (0).
int Lots(const std::string& text)
{
    return IntOr(text, 0);
}
double Price(const std::string& text)
{
    return DecimalOr(text, 0);
}

bool HasPrice(const std::string& text)
{
    return Price(text) >= kNoPrice;
}

// A row's quantity as typed: a whole number of lots, 0 or more ("2.5" and
// "2手" are none: such a row is never read as 0, which would delete it).
bool TypedLots(const std::string& text, int& lots)
{
    return ReadWhole(text, lots) && lots >= 0;
}

// A quantity refused, naming the field.
const char* const kBadQuantity = "数量必须是整数手数，请修改后再保存";

// A price cell as typed: empty (the price is not used) or a number. Any
// other text ("94.5x", "94,5", "1e2", a full-width "９４") is refused and
// kept, to be mended: it is never read as no price, which would leave a
// listed order without its prices and delete it.
bool TypedPrice(const std::string& text)
{
    double value = 0;
    return text.empty() || ReadDecimal(text, value);
}
std::string BadPrice(int column)
{
    return Format("%s必须是数字，请修改后再保存", kHeadings[column]);
}

// Says why 保存 sends nothing and, unless the dialog went while the box was
// open, lets 保存 be pressed again; false: the dialog is gone.
bool RefuseSave(CDialog& dialog, const char* text)
{
    if (!CViewDialogs::Box(dialog, text))
        return false;
    if (CWnd* ok = dialog.GetDlgItem(IDOK))
        ok->EnableWindow(TRUE);
    return true;
}

} // namespace

CStopCheckSurplusDlg::CStopCheckSurplusDlg(CWnd* parent) : CDialogEx(IDD_STOP_SURPLUS, parent) {}

CStopCheckSurplusDlg::~CStopCheckSurplusDlg()
{
    // The quote goes with the dialog; the batch it handed to the link
    // still goes out.
    CancelAllRequest();
}

std::string CStopCheckSurplusDlg::QuoteCode(const std::string& code)
{
    if (code.size() < 4)
        return code;
    return code.substr(0, code.size() - 4) + code.substr(code.size() - 2);
}

INT_PTR CStopCheckSurplusDlg::DoModal()
{
    tradecommon::CResourceScope scope(CCondTemplates::Register());
    return CDialogEx::DoModal();
}

std::string CStopCheckSurplusDlg::Now() const
{
    const time_t seconds = time_t(CTime::GetCurrentTime().GetTime());
    struct tm now{};
    localtime_r(&seconds, &now);
    return Format("%04d-%02d-%02d %02d:%02d:%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                  now.tm_min, now.tm_sec);
}

void CStopCheckSurplusDlg::AddNewRow(const std::string& quantity)
{
    m_list.AddItem(Now(), quantity, "", "", "", "当日", "", "");
}

BOOL CStopCheckSurplusDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CDataExchange dx(this, FALSE);
    DDX_Control(&dx, IDC_STOP_LIST, m_list);

    const std::string quote = QuoteCode(m_contractCode);
    const std::string exchange = CFuturesTables::GetExchangeByCommodity(m_contractCode);
    m_stock.SetCode(static_cast<unsigned char>(CMarket::GetMarketID(exchange.c_str())), quote);
    SetDlgItemText(IDC_STOP_TITLE,
                   Format("为 %s （%s,投机）设置止损止盈。", m_contractCode, IsLong() ? "买入" : "卖出").c_str());

    m_list.SetHeadings(kHeadings, eColumnCount, LVCFMT_CENTER);
    m_list.SetDefaultSort(0);
    for (int column = eQuantity; column <= eProfit; ++column)
        m_list.AddEditableColIdx(column);
    m_list.AddComboBoxColIdx(eValidity);
    m_list.AddComboBoxString("当日");
    m_list.AddComboBoxString("永久");

    CheckRadioButton(IDC_STOP_AUTO, IDC_STOP_DEFAULT, IDC_STOP_AUTO);
    SetDlgItemText(IDC_STOP_NOTES, kNotes);

    auto* quoteRequest = new QuoteRequest::CStockNowRequestEx;
    quoteRequest->m_stocks.push_back(m_stock);
    CommitRequest(quoteRequest);

    const std::string side = IsLong() ? "B" : "S";
    m_remaining = Lots(m_quantity);
    std::vector<TCondRecord> orders;
    CCondOrderSource::GetStopLosses(m_account, orders);
    for (const TCondRecord& order : orders) {
        if (order.Code != m_contractCode || order.Direct != side || !IsActiveStopLoss(order))
            continue;
        m_existing.push_back(order);
        auto price = [](const std::string& text) { return Price(text) > kNoPrice ? text : std::string(); };
        m_list.AddItem(order.InsertTime, order.OrderVol, price(order.StopPrice), price(order.FloatPrice),
                       price(order.ProfitPrice), order.TimeInForce != "0" ? "永久" : "当日", order.Id, order.OrderVol);
        m_remaining -= Lots(order.OrderVol);
    }
    if (m_remaining > 0)
        AddNewRow(Format("%d", m_remaining));

    m_list.AutoSizeColumns(-1);
    m_list.SetColumnWidth(eStop, kStopWidth);
    m_list.SetColumnWidth(eFloat, kFloatWidth);
    m_list.SetColumnWidth(eProfit, kProfitWidth);
    m_list.SetColumnWidth(eId, 0);
    m_list.SetColumnWidth(eReserved, 0);
    return TRUE;
}

std::string CStopCheckSurplusDlg::PriceProblem(int column, const std::string& text, float last) const
{
    const float price = float(Price(text));
    if (price <= kEpsilon)
        return std::string();
    const float gap = price - last;
    if (column == eStop) {
        if (IsLong() && gap > -kEpsilon)
            return "止损价不能高于最新价";
        if (!IsLong() && gap < kEpsilon)
            return "止损价不能低于最新价";
    } else if (column == eProfit) {
        if (IsLong() && gap < kEpsilon)
            return "止盈价不能低于最新价";
        if (!IsLong() && gap > -kEpsilon)
            return "止盈价不能高于最新价";
    }
    return std::string();
}

void CStopCheckSurplusDlg::OnEndEdit(int row, int column)
{
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    if (column == eQuantity) {
        // Refused: the row stays as it is, to be mended; nothing is
        // rebuilt from a quantity that is no number.
        int lots = 0;
        if (!TypedLots(m_list.GetItemText(row, eQuantity), lots)) {
            CViewDialogs::Box(*this, kBadQuantity);
            return;
        }
        Rebuild();
        return;
    }
    if (column < eStop || column > eProfit)
        return;
    // Refused, and kept as typed: the row and its reservation stay as they
    // are until it is mended.
    if (!TypedPrice(m_list.GetItemText(row, column))) {
        CViewDialogs::Box(*this, BadPrice(column).c_str());
        return;
    }
    if (column == eFloat)
        return;
    const std::string problem = PriceProblem(column, m_list.GetItemText(row, column), m_stock.NewPrice());
    if (!problem.empty()) {
        if (!CViewDialogs::Box(*this, problem.c_str()))
            return;
        m_list.SetItemText(row, column, "");
    }
    const int previous = Lots(m_list.GetItemText(row, eReserved));
    if (HasPrice(m_list.GetItemText(row, eStop)) || HasPrice(m_list.GetItemText(row, eProfit))) {
        const std::string quantity = m_list.GetItemText(row, eQuantity);
        m_remaining += previous;
        m_list.SetItemText(row, eReserved, quantity);
        m_remaining -= Lots(quantity);
    } else {
        m_remaining += previous;
        m_list.SetItemText(row, eReserved, "");
    }
}

int CStopCheckSurplusDlg::BadPriceColumn(int row)
{
    for (int column = eStop; column <= eProfit; ++column)
        if (!TypedPrice(m_list.GetItemText(row, column)))
            return column;
    return -1;
}

LRESULT CStopCheckSurplusDlg::OnCellSpin(CWnd* edit, NMUPDOWN* updown, int row, int column)
{
    if (!edit || !updown || row < 0 || row >= m_list.GetItemCount())
        return kSpinWithoutEdit;
    const bool up = updown->iDelta < 0;
    std::string text;
    edit->GetWindowText(text);
    if (column == eQuantity) {
        m_remaining += Lots(m_list.GetItemText(row, eReserved));
        int quantity = Lots(text);
        if (up && quantity < m_remaining)
            ++quantity;
        else if (!up && quantity > 0)
            --quantity;
        const std::string written = Format("%d", quantity);
        edit->SetWindowText(written);
        m_list.SetItemText(row, eReserved, written);
        m_remaining -= quantity;
        return kSpinHandled;
    }
    if (column < eStop || column > eProfit)
        return kSpinHandled;
    const double tick = m_stock.GetMindiff();
    double value = Price(text);
    if (text.empty()) {
        value = column == eFloat ? tick : double(m_stock.NewPrice());
    } else if (up) {
        value += tick;
    } else if (value - tick >= -kEpsilon) {
        value -= tick;
    } else {
        return kSpinHandled;
    }
    const std::string format = Format("%%.%df", int(m_stock.GetPrecision()));
    edit->SetWindowText(Format(format.c_str(), value));
    return kSpinHandled;
}

void CStopCheckSurplusDlg::Rebuild()
{
    m_mode = GetCheckedRadioButton(IDC_STOP_AUTO, IDC_STOP_DEFAULT) - int(IDC_STOP_AUTO);
    if (m_mode < eAuto || m_mode > eDefaultLots)
        m_mode = eAuto;
    int uncovered = Lots(m_quantity);
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        int quantity = 0;
        // A quantity or a price refused keeps its row until it is mended;
        // the row's lots, when they are a number, stay covered.
        if (!TypedLots(m_list.GetItemText(row, eQuantity), quantity))
            continue;
        if (BadPriceColumn(row) >= 0) {
            uncovered -= quantity;
            continue;
        }
        if (quantity == 0
            || (!HasPrice(m_list.GetItemText(row, eStop)) && !HasPrice(m_list.GetItemText(row, eProfit)))) {
            m_list.DeleteItem(row);
            continue;
        }
        uncovered -= quantity;
    }
    if (m_mode == eOneLot) {
        for (int i = 0; i < uncovered; ++i)
            AddNewRow("1");
    } else if (uncovered > 0) {
        AddNewRow(Format("%d", uncovered));
    }
}

void CStopCheckSurplusDlg::OnDeleteAll()
{
    if (CViewDialogs::Box(*this, "删除所有的止损止盈设置？", "确认", MB_YESNO) != IDYES)
        return;
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        for (int column = eStop; column <= eProfit; ++column)
            m_list.SetItemText(row, column, "");
        m_list.DeleteItem(row);
    }
    AddNewRow(m_quantity);
    m_remaining = Lots(m_quantity);
}

void CStopCheckSurplusDlg::OnOK()
{
    // 保存 again while the batch is out would send it twice.
    if (m_batch.Running())
        return;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    // A row whose quantity or a price is no number sends nothing at all:
    // its order stays on the server as it is.
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        int lots = 0;
        if (!TypedLots(m_list.GetItemText(row, eQuantity), lots)) {
            RefuseSave(*this, kBadQuantity);
            return;
        }
        if (const int column = BadPriceColumn(row); column >= 0) {
            RefuseSave(*this, BadPrice(column).c_str());
            return;
        }
    }
    const float last = m_stock.NewPrice();
    m_pending.clear();
    m_refused.clear();
    const std::string quote = QuoteCode(m_contractCode);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const std::string quantity = m_list.GetItemText(row, eQuantity);
        const std::string stop = m_list.GetItemText(row, eStop);
        const std::string profit = m_list.GetItemText(row, eProfit);
        if (Lots(quantity) == 0 || (Price(stop) <= kEpsilon && Price(profit) <= kEpsilon))
            continue;
        for (int column : {int(eProfit), int(eStop)}) {
            const std::string problem = PriceProblem(column, column == eStop ? stop : profit, last);
            if (!problem.empty()) {
                if (RefuseSave(*this, problem.c_str()))
                    m_pending.clear();
                return;
            }
        }
        auto request = std::make_unique<CAddStopProfitRequest>();
        request->m_account = m_account;
        request->contract_no = quote;
        request->order_side = IsLong() ? "B" : "S";
        // Sent bare: the row's whole lots.
        request->order_qty = Format("%d", Lots(quantity));
        request->stop_price = stop;
        request->float_price = m_list.GetItemText(row, eFloat);
        request->profit_price = profit;
        request->order_mode = m_list.GetItemText(row, eValidity) == "当日" ? "0" : "1";
        request->loss_id = m_list.GetItemText(row, eId);
        m_pending.push_back(std::move(request));
    }
    DropSettled();
    SendBatch();
}

void CStopCheckSurplusDlg::DropSettled()
{
    // A listed order that fired or went while the dialog was open is sent
    // nothing, neither an amend (which would arm it anew) nor a delete; the
    // list of what did not succeed says so.
    for (auto it = m_existing.begin(); it != m_existing.end();) {
        const CCondOrderSource::EHeldNow now = CCondOrderSource::StopLossNow(m_account, it->Id);
        if (now != CCondOrderSource::eFired && now != CCondOrderSource::eGone) {
            ++it;
            continue;
        }
        std::erase_if(m_pending, [&](const auto& request) { return request->loss_id == it->Id; });
        m_refused.push_back(Format("编号%s：%s，未修改", it->Id, CCondOrderSource::HeldNowText(now)));
        it = m_existing.erase(it);
    }
}

void CStopCheckSurplusDlg::SendBatch()
{
    // What is still listed and no row sends again was removed by the user:
    // deleted on the server, after the rows.
    for (const TCondRecord& order : m_existing) {
        const bool sentAgain = std::any_of(m_pending.begin(), m_pending.end(),
                                           [&](const auto& request) { return request->loss_id == order.Id; });
        if (sentAgain)
            continue;
        auto request = std::make_unique<CAddStopProfitRequest>();
        request->m_account = m_account;
        request->contract_no = order.Code;
        request->order_side = order.Direct;
        request->order_qty = order.OrderVol;
        request->loss_id = order.Id;
        m_pending.push_back(std::move(request));
    }
    m_existing.clear();
    // The batch goes to the account's link at once, which sends it in turn
    // and keeps it when the dialog ends before the last answer (取消): the
    // account's view then tells what the server refused, by name.
    std::vector<CTradeRequest*> batch;
    for (std::unique_ptr<CAddStopProfitRequest>& request : m_pending)
        batch.push_back(request.release());
    m_pending.clear();
    if (!m_batch.Start(*this, batch, tradecommon::CConfirmedRun::eGoesOn))
        Finish();
}

void CStopCheckSurplusDlg::Finish()
{
    if (m_refused.empty())
        EndDialog(IDOK);
    else
        PostMessage(kShowRefused);
}

void CStopCheckSurplusDlg::ShowRefused()
{
    std::string text = "以下止损止盈设置未成功：";
    for (const std::string& line : m_refused)
        text += "\r\n" + line;
    if (CViewDialogs::Box(*this, text.c_str(), "提示", MB_OK | MB_ICONWARNING))
        EndDialog(IDOK);
}

void CStopCheckSurplusDlg::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<CAddStopProfitRequest*>(request);
    if (!answer || !m_batch.Answered(*answer))
        return;
    if (answer->m_errno != 0) {
        // A lost link's word names the request already.
        const std::string name = answer->Describe();
        m_refused.push_back(answer->m_message.find(name) != std::string::npos ? answer->m_message
                                                                               : name + "：" + answer->m_message);
    }
    if (!m_batch.Running())
        Finish();
}

BOOL CStopCheckSurplusDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_STOP_DELETE_ALL:
            OnDeleteAll();
            return TRUE;
        case IDC_STOP_AUTO:
        case IDC_STOP_ONE:
        case IDC_STOP_DEFAULT:
            Rebuild();
            return TRUE;
        default:
            break;
        }
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

LRESULT CStopCheckSurplusDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CSortListCtrl::kSpinMessage)
        return OnCellSpin(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), reinterpret_cast<NMUPDOWN*>(lParam), m_list.GetRow(),
                          m_list.GetCol());
    if (message == kShowRefused) {
        ShowRefused();
        return 0;
    }
    if (message == CSortListCtrl::kEndEditMessage) {
        OnEndEdit(m_list.GetRow(), m_list.GetCol());
        return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

} // namespace futures
