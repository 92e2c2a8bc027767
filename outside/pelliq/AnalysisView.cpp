#include "outside/pelliq/AnalysisView.h"

#include "engine/Command.h"
#include "outside/pelliq/DetailPanel.h"
#include "outside/pelliq/KLineChartView.h"
#include "outside/pelliq/MinuteChartView.h"
#include "outside/pelliq/StockPane.h"
#include "platform/core/Rect.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WindowStyles.h"

#include <algorithm>

namespace {

const char* const kShowMinutes = "分时图";
const char* const kSetStock = "设置品种";
// The trades take at most this share of the width, and show only where
// the chart keeps at least this many times their width.
constexpr int kDetailMostShare = 3;
constexpr int kChartLeastFactor = 2;

}

IMPLEMENT_DYNCREATE(CAnalysisView, CQuoteView)

int CAnalysisView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    // A pane whose window could not be made has deleted itself: the page
    // goes on without it.
    m_minute = MakePane<CMinuteChartView>();
    m_klines = MakePane<CKLineChartView>();
    m_detail = MakePane<CDetailPanel>();
    // Without a minute chart the page opens on the K-line.
    m_kline = !m_minute && m_klines;
    return 0;
}

template <class TPane>
TPane* CAnalysisView::MakePane()
{
    auto* pane = new TPane;
    return pane->Create(WS_CHILD, this) ? pane : nullptr;
}

std::vector<CStockPane*> CAnalysisView::Panes() const
{
    std::vector<CStockPane*> panes;
    for (CStockPane* pane : std::initializer_list<CStockPane*>{m_minute, m_klines, m_detail})
        if (pane)
            panes.push_back(pane);
    return panes;
}

int CAnalysisView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    const bool took = command->m_stock.IsAvailable();
    if (took)
        SetStock(command->m_stock);
    if (command->m_name == kShowMinutes)
        ShowKLine(false);
    const bool mine = took || command->m_name == kShowMinutes || command->m_name == kSetStock;
    if (command->m_route.empty() || mine)
        return mine ? 1 : 0;
    return CQuoteView::OnCommandEx(sender, command);
}

void CAnalysisView::SetStock(const CStock& stock)
{
    m_stock = stock;
    const bool hidden = !GetSafeHwnd() || !IsWindowVisible();
    for (CStockPane* pane : Panes()) {
        pane->SetStock(stock);
        if (hidden)
            pane->StopData();   // nothing runs for a hidden page
    }
}

CQuoteView* CAnalysisView::CurrentChart() const
{
    return m_kline ? static_cast<CQuoteView*>(m_klines) : static_cast<CQuoteView*>(m_minute);
}

void CAnalysisView::ShowKLine(bool show)
{
    // The page keeps the chart it has when the other could not be made.
    if (show == m_kline || !(show ? static_cast<CQuoteView*>(m_klines) : static_cast<CQuoteView*>(m_minute)))
        return;
    m_kline = show;
    Arrange();
    if (GetFocus() == m_minute || GetFocus() == m_klines || GetFocus() == this)
        CurrentChart()->SetFocus();
}

void CAnalysisView::ShowDetail(bool show)
{
    m_detailShown = show;
    Arrange();
}

void CAnalysisView::RequestData()
{
    if (CQuoteView* chart = CurrentChart())
        chart->RequestData();
    if (m_detailShown && m_detail)
        m_detail->RequestData();
}

void CAnalysisView::Arrange()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int width = std::min(CDetailPanel::PreferredWidth(), client.Width() / kDetailMostShare);
    const bool detail = m_detailShown && m_detail && client.Width() - width >= kChartLeastFactor * width;
    const int chartRight = detail ? client.right - width : client.right;
    const bool visible = IsWindowVisible();
    for (CQuoteView* chart : std::initializer_list<CQuoteView*>{m_minute, m_klines}) {
        if (!chart)
            continue;
        const bool current = chart == CurrentChart();
        chart->MoveWindow(client.left, client.top, chartRight - client.left, client.Height());
        if (current && visible && !chart->IsWindowVisible())
            chart->ShowWindow(SW_SHOW);
        else if ((!current || !visible) && chart->IsWindowVisible())
            chart->ShowWindow(SW_HIDE);
    }
    if (!m_detail)
        return;
    m_detail->MoveWindow(chartRight, client.top, client.right - chartRight, client.Height());
    if (detail && visible && !m_detail->IsWindowVisible())
        m_detail->ShowWindow(SW_SHOW);
    else if ((!detail || !visible) && m_detail->IsWindowVisible())
        m_detail->ShowWindow(SW_HIDE);
}

void CAnalysisView::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    Arrange();
}

void CAnalysisView::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    // The children show and hide (and ask or stop asking) with the page.
    Arrange();
}

void CAnalysisView::OnSetFocus(CWnd* oldWnd)
{
    CQuoteView::OnSetFocus(oldWnd);
    if (CQuoteView* chart = CurrentChart())
        chart->SetFocus();
}

void CAnalysisView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_F5:
    case VK_RETURN:
        ShowKLine(!m_kline);
        return;
    case VK_F1:
        ShowDetail(!m_detailShown);
        return;
    default:
        break;
    }
    // A key sent to the page goes to its chart first; one the chart leaves
    // climbs on from here.
    CQuoteView* chart = CurrentChart();
    if (chart && !chart->IsKeyDownProced()) {
        chart->SendMessage(WM_KEYDOWN, key, LPARAM((flags << 16) | (repeat & 0xFFFF)));
        return;
    }
    CQuoteView::OnKeyDown(key, repeat, flags);
}
