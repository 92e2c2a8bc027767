/*
 * Reads, sends and resets the account's trigger rules through one kind of request, whose type
 * tells its answers apart. StartUp asks for the stored rules, Commit sends what the controls hold
 * and Reset goes back to the defaults. OnResponse turns an accepted answer into a TRules, and Show
 * puts that into the controls. The combo boxes' selected indexes travel as the values themselves,
 * so the order of their items is part of the exchange with the server.
 */
#include "trade/futures/JyFuturesStopLossWnd.h"

#include "platform/qt/DataExchange.h"
#include "trade/futures/ParamTemplates.h"
#include "trade/futures/StopLossSetRequest.h"


namespace futures {

namespace {

// OnResponse drops requests of any other name before it casts to CStopLossSetRequest.
const char* const kRequestName = "设置止损止盈";
const char* const kNoLossCount = "未设置止损连续笔数!";
const char* const kNoProfitCount = "未设置止盈连续笔数!";

const char* const kBasisItems[] = {"最新价", "买卖价"};
// kMarketPrice is index 3 in both order lists, so "市价" has to stay the fourth item in each.
const char* const kLossOrderItems[] = {"对手价", "最新价", "超价", "市价", "止损价"};
const char* const kProfitOrderItems[] = {"对手价", "最新价", "超价", "市价", "止盈价"};

// A spin reads at most this many characters of its edit.
constexpr int kSpinTextLimit = 13;
// Marks a reading request's values as not yet given by the server.
constexpr int kNotRead = -1;

} // namespace

CJyFuturesStopLossWnd::CJyFuturesStopLossWnd(const TFlavour& flavour)
    : CParamTab(flavour, TFlavour::eStopLossTab)
{
}

void CJyFuturesStopLossWnd::DoDataExchange(CDataExchange* dx)
{
    CParamTab::DoDataExchange(dx);
    DDX_Control(dx, IDC_LOSS_COUNT, m_lossCount);
    DDX_Control(dx, IDC_PROFIT_COUNT, m_profitCount);
    DDX_Control(dx, IDC_LOSS_BASIS, m_lossBasis);
    DDX_Control(dx, IDC_PROFIT_BASIS, m_profitBasis);
    DDX_Control(dx, IDC_LOSS_ORDER, m_lossOrder);
    DDX_Control(dx, IDC_PROFIT_ORDER, m_profitOrder);
}

void CJyFuturesStopLossWnd::OnInitialUpdate()
{
    CParamTab::OnInitialUpdate();
    for (const char* item : kBasisItems) {
        m_lossBasis.AddString(item);
        m_profitBasis.AddString(item);
    }
    for (const char* item : kLossOrderItems)
        m_lossOrder.AddString(item);
    for (const char* item : kProfitOrderItems)
        m_profitOrder.AddString(item);
    m_lossBasis.SetCurSel(0);
    m_profitBasis.SetCurSel(0);
    m_lossOrder.SetCurSel(kMarketPrice);
    m_profitOrder.SetCurSel(kMarketPrice);
}

void CJyFuturesStopLossWnd::StartUp()
{
    auto* request = new CStopLossSetRequest(Flavour().family);
    request->type = "0";
    // A 0 here could pass for a real index, so the values start at -1 and OnResponse can tell that
    // none came back.
    request->loss1 = request->price1 = request->order1 = kNotRead;
    request->loss2 = request->price2 = request->order2 = kNotRead;
    CommitNewest(request);
}

void CJyFuturesStopLossWnd::Reset()
{
    auto* request = new CStopLossSetRequest(Flavour().family);
    request->type = "2";
    CommitNewest(request);
    // The defaults show at once, without waiting for the answer.
    Show(TRules());
}

void CJyFuturesStopLossWnd::Commit()
{
    const std::string loss = TrimmedText(IDC_LOSS_COUNT);
    const std::string profit = TrimmedText(IDC_PROFIT_COUNT);
    // With both counts empty, the loss count is the one reported and focused.
    if (loss.empty() || profit.empty()) {
        RefuseCommit();
        CEdit& edit = loss.empty() ? m_lossCount : m_profitCount;
        // The window can be destroyed while the message box is open, so the token is taken before
        // it and the edit is touched only if the window is still there.
        const std::shared_ptr<const bool> alive = AliveToken();
        MessageBox(loss.empty() ? kNoLossCount : kNoProfitCount);
        if (*alive)
            SetCtrlFocus(edit);
        return;
    }
    auto* request = new CStopLossSetRequest(Flavour().family);
    request->type = "1";
    // The fields ending in 1 carry the stop-loss side, those ending in 2 the take-profit side.
    request->loss1 = LeadingInt(loss);
    request->price1 = m_lossBasis.GetCurSel();
    request->loss2 = LeadingInt(profit);
    request->price2 = m_profitBasis.GetCurSel();
    request->order1 = m_lossOrder.GetCurSel();
    request->order2 = m_profitOrder.GetCurSel();
    CommitSend(request);
}

void CJyFuturesStopLossWnd::OnResponse(CRequest* request)
{
    if (!request || request->m_name != kRequestName)
        return;
    auto* answer = static_cast<CStopLossSetRequest*>(request);
    bool apply = false;
    if (!TakeAnswer(answer, apply) || !apply)
        return;
    // An answer to a reset, type "2", skips the branch below and shows these defaults: counts 1,
    // bases 0, orders 3.
    TRules rules;
    if (answer->type == "0" || answer->type == "1") {
        // A reading answer without settings leaves the controls as they are.
        if (answer->loss1 == kNotRead || answer->loss2 == kNotRead)
            return;
        // The values follow the member order of TRules, with both orders last; all are ints, so a
        // swapped pair would still compile.
        rules = {answer->loss1, answer->price1, answer->loss2, answer->price2, answer->order1, answer->order2};
    }
    Show(rules);
}

void CJyFuturesStopLossWnd::Show(const TRules& rules)
{
    m_lossCount.SetWindowText(std::to_string(rules.lossCount).c_str());
    m_profitCount.SetWindowText(std::to_string(rules.profitCount).c_str());
    m_lossBasis.SetCurSel(rules.lossBasis);
    m_profitBasis.SetCurSel(rules.profitBasis);
    m_lossOrder.SetCurSel(rules.lossOrder);
    m_profitOrder.SetCurSel(rules.profitOrder);
    Invalidate();
}

void CJyFuturesStopLossWnd::Step(CEdit& edit, int delta)
{
    char text[kSpinTextLimit + 1] = {};
    edit.GetWindowText(text, sizeof text);
    // Going down, 5 becomes 4, while 1, 0 or a negative number becomes 1.
    const int value = LeadingInt(text);
    // Up adds one; down never goes below 1.
    const int next = delta < 0 ? StepUp(value) : (value > 1 ? value - 1 : 1);
    edit.SetWindowText(std::to_string(next).c_str());
}

BOOL CJyFuturesStopLossWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == UDN_DELTAPOS
        && (header->idFrom == IDC_LOSS_SPIN || header->idFrom == IDC_PROFIT_SPIN)) {
        // NMUPDOWN begins with the NMHDR, and the code checked above proves that the larger
        // structure was sent.
        const auto* spin = reinterpret_cast<const NMUPDOWN*>(lParam);
        Step(header->idFrom == IDC_LOSS_SPIN ? m_lossCount : m_profitCount, spin->iDelta);
        if (result)
            *result = 0;
        return TRUE;
    }
    return CParamTab::OnNotify(wParam, lParam, result);
}

} // namespace futures
