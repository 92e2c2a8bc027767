/*
 * Tiles four minute charts over one page and keeps them on neighbouring securities of a set held
 * here. OnCreate asks for the current security and set, later commands bring new ones, and
 * ShowPage then hands each chart its security. The charts' requests follow the page: OnShowWindow
 * starts and stops them.
 */
#include "outside/pelliq/MultiChartView.h"

#include "engine/Command.h"
#include "outside/pelliq/MinuteChartView.h"
#include "platform/core/Rect.h"
#include "platform/core/WindowStyles.h"

#include <algorithm>

namespace {

const char* const kGlobalRoute = "全局";
const char* const kGetStockSet = "获取品种集";

}

IMPLEMENT_DYNCREATE(CMultiChartView, CQuoteView)

int CMultiChartView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    // A slot whose window could not be created stays null, so each loop over m_charts has to test
    // for it.
    for (CMinuteChartView*& chart : m_charts) {
        chart = new CMinuteChartView;
        if (!chart->Create(WS_CHILD | WS_VISIBLE, this))
            chart = nullptr;
    }
    // The page opens on the quote area's current security and set.
    CCommand ask(kGetStockSet, CCmdVal(), kGlobalRoute);
    if (CCommand::SendTo(GetParent(), this, &ask)) {
        if (ask.m_stockList)
            m_stocks = *ask.m_stockList;
        ShowPage(ask.m_stock);
    }
    return 0;
}

CMinuteChartView* CMultiChartView::GetChart(int index) const
{
    return index >= 0 && index < kCharts ? m_charts[size_t(index)] : nullptr;
}

int CMultiChartView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    // An empty set keeps the stored one but still counts as taken below, so the page is laid out
    // again.
    if (command->m_stockList && !command->m_stockList->empty())
        m_stocks = *command->m_stockList;
    const bool took = command->m_stock.IsAvailable() || command->m_stockList;
    if (took)
        ShowPage(command->m_stock);
    if (command->m_route.empty())
        return took ? 1 : 0;
    return CQuoteView::OnCommandEx(sender, command);
}

void CMultiChartView::ShowPage(const CStock& first)
{
    size_t start = 0;
    auto it = std::find(m_stocks.begin(), m_stocks.end(), first);
    if (it != m_stocks.end())
        start = size_t(it - m_stocks.begin());
    for (size_t i = 0; i < m_charts.size(); ++i) {
        if (!m_charts[i])
            continue;
        CStock stock;
        // The page wraps round the set but shows no security twice: with 6 entries and start 4 the
        // charts get 4, 5, 0, 1; with 2 entries and start 1 they get 1, 0 and two blanks.
        if (!m_stocks.empty() && i < m_stocks.size())
            stock = m_stocks[(start + i) % m_stocks.size()];
        else if (i == 0)
            stock = first;
        m_charts[i]->SetStock(stock);
    }
    // SetStock may have started requests; a hidden page drops them until OnShowWindow asks again.
    if (!IsWindowVisible())
        for (CMinuteChartView* chart : m_charts)
            if (chart)
                chart->StopData();
}

void CMultiChartView::RequestData()
{
    for (CMinuteChartView* chart : m_charts)
        if (chart)
            chart->RequestData();
}

void CMultiChartView::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    for (CMinuteChartView* chart : m_charts) {
        if (!chart)
            continue;
        if (show)
            chart->RequestData();
        else
            chart->StopData();
    }
}

void CMultiChartView::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    LayoutCharts(cx, cy);
}

void CMultiChartView::LayoutCharts(int cx, int cy)
{
    // Two by two.
    const int halfWidth = cx / 2;
    const int halfHeight = cy / 2;
    for (int i = 0; i < kCharts; ++i) {
        if (!m_charts[size_t(i)])
            continue;
        const int column = i % 2;
        const int row = i / 2;
        const int left = column * halfWidth;
        const int top = row * halfHeight;
        // The right column and bottom row take the odd pixel: a width of 801 splits into 400 and
        // 401.
        const int right = column ? cx : halfWidth;
        const int bottom = row ? cy : halfHeight;
        m_charts[size_t(i)]->MoveWindow(left, top, right - left, bottom - top);
    }
}
