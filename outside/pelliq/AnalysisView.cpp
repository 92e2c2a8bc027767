#include "outside/pelliq/AnalysisView.h"

#include "engine/Command.h"
#include "outside/pelliq/DetailPanel.h"
#include "outside/pelliq/KLineChartView.h"
#include "outside/pelliq/MinuteChartView.h"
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
    m_minute = new CMinuteChartView;
    m_klines = new CKLineChartView;
    m_detail = new CDetailPanel;
    for (CQuoteView* child : std::initializer_list<CQuoteView*>{m_minute, m_klines, m_detail})
        child->Create(WS_CHILD, this);
    return 0;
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
    if (!m_minute)
        return;
    m_minute->SetStock(stock);
    m_klines->SetStock(stock);
    m_detail->SetStock(stock);
    if (!IsWindowVisible()) {
        // Nothing runs for a hidden page.
        m_minute->StopData();
        m_klines->StopData();
        m_detail->StopData();
    }
}

CQuoteView* CAnalysisView::CurrentChart() const
{
    return m_kline ? static_cast<CQuoteView*>(m_klines) : static_cast<CQuoteView*>(m_minute);
}

void CAnalysisView::ShowKLine(bool show)
{
    if (show == m_kline)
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
    if (!m_minute)
        return;
    CurrentChart()->RequestData();
    if (m_detailShown)
        m_detail->RequestData();
}

void CAnalysisView::Arrange()
{
    if (!m_minute || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int width = std::min(CDetailPanel::PreferredWidth(), client.Width() / kDetailMostShare);
    const bool detail = m_detailShown && client.Width() - width >= kChartLeastFactor * width;
    const int chartRight = detail ? client.right - width : client.right;
    const bool visible = IsWindowVisible();
    for (CQuoteView* chart : std::initializer_list<CQuoteView*>{m_minute, m_klines}) {
        const bool current = chart == CurrentChart();
        chart->MoveWindow(client.left, client.top, chartRight - client.left, client.Height());
        if (current && visible && !chart->IsWindowVisible())
            chart->ShowWindow(SW_SHOW);
        else if ((!current || !visible) && chart->IsWindowVisible())
            chart->ShowWindow(SW_HIDE);
    }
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
    if (m_minute)
        CurrentChart()->SetFocus();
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
    CQuoteView* chart = m_minute ? CurrentChart() : nullptr;
    if (chart && !chart->IsKeyDownProced()) {
        chart->SendMessage(WM_KEYDOWN, key, LPARAM((flags << 16) | (repeat & 0xFFFF)));
        return;
    }
    CQuoteView::OnKeyDown(key, repeat, flags);
}
