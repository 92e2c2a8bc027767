/*
 * Runs a fixed list of conditions against the securities of one market and hands those that meet
 * the chosen one to the quote list. RunRow cancels a run still waiting, notes the condition and
 * the market, and commits a request for the market's securities. OnReply counts that request's
 * notices, and the second notice or the timer, whichever comes first, leads to Finish, which does
 * the picking. m_pickId ties these steps together: it is nonzero while a run waits, and
 * StopFollowing clears it.
 */
#include "outside/formula/StockPickerView.h"

#include "engine/Command.h"
#include "engine/Market.h"
#include "engine/StockNowRequestEx.h"

#include <cmath>
#include <cstdio>

namespace {

const char* const kGlobalRoute = "全局";
const char* const kGetStockSet = "获取品种集";
const char* const kQuoteListRoute = "行情报价";
const char* const kChoose = "选择";
// The quote list's category for what the picker shows.
const char* const kPickedCategory = "条件选股";
const char* const kNoneFound = "没有符合条件的品种";

// The timer that ends a run without the server's values.
constexpr UINT_PTR kPickTimer = 5201;
// The request tells at once with the values in the database, then with the
// server's: the second notice is the one a run waits for.
constexpr int kServerNotice = 2;

// Thresholds from this size on read with 万 and 亿.
constexpr double kBigValue = 1e4;

// Fields read as percentages: the catalogue keeps them as shares.
constexpr double kPercent = 100.0;
constexpr double kPlain = 1.0;

}

IMPLEMENT_DYNCREATE(CStockPickerView, CFormulaPane)

bool TPickCondition::Matches(const CStock& stock) const
{
    double value = 0;
    // Written as a negated comparison so that a price that is not a number is turned away along
    // with zero and negative ones.
    if (!(stock.NewPrice() > 0) || !stock.GetFieldValue(field, value))
        return false;
    // A stored 0.025 with scale 100 becomes 2.5 and passes a threshold of 2. Both comparisons are
    // strict, so a value equal to the threshold fails either way.
    value *= scale;
    return above ? value > threshold : value < threshold;
}

const std::vector<TPickCondition>& CStockPickerView::Conditions()
{
    // The index in this list is both the table's row and m_condition, so GetRows must keep the
    // same order. A fall is a negative change: -0.03 becomes -3, which is below -2 and meets the
    // fourth condition.
    static const std::vector<TPickCondition> conditions = {
        {"涨幅大于0", 3, true, 0, kPercent},
        {"涨幅小于0", 3, false, 0, kPercent},
        {"涨幅大于2%", 3, true, 2, kPercent},
        {"跌幅大于2%", 3, false, -2, kPercent},
        {"振幅大于3%", 16, true, 3, kPercent},
        {"量比大于1", 15, true, 1, kPlain},
        {"股价低于10元", 4, false, 10, kPlain},
        {"成交额大于1亿", 14, true, 1e8, kPlain},
    };
    return conditions;
}

std::vector<std::string> CStockPickerView::GetHeading() const
{
    return {"条件", "字段", "比较"};
}

std::vector<std::vector<std::string>> CStockPickerView::GetRows() const
{
    std::vector<std::vector<std::string>> rows;
    for (const TPickCondition& c : Conditions()) {
        char number[48];
        std::snprintf(number, sizeof number, "%g%s", c.threshold, c.scale == kPercent ? "%" : "");
        // 1e8 goes through FormatBigVal, while 10 stays "10" and -2 with the percent scale becomes
        // "-2%".
        const std::string value = std::fabs(c.threshold) >= kBigValue ? CStock::FormatBigVal(c.threshold) : number;
        rows.push_back({c.label, CStock::GetFieldName(c.field), std::string(c.above ? "> " : "< ") + value});
    }
    return rows;
}

std::vector<int> CStockPickerView::GetColumnShares() const
{
    return {40, 30, 30};
}

CMarket CStockPickerView::GetMarket()
{
    CCommand ask(kGetStockSet, CCmdVal(), kGlobalRoute);
    if (CWnd* parent = GetParent())
        CCommand::SendTo(parent, this, &ask);
    if (ask.m_stock.IsAvailable())
        return ask.m_stock.GetMarket();
    if (GetStock().IsAvailable())
        return GetStock().GetMarket();
    std::vector<CMarket> markets;
    CMarket::GetMarketList(markets);
    std::vector<CStock> stocks;
    for (const CMarket& market : markets) {
        market.GetStockList(stocks);
        if (!stocks.empty())
            return market;
    }
    return CMarket();
}

std::vector<CStock> CStockPickerView::Matching(const CMarket& market, const TPickCondition& condition)
{
    std::vector<CStock> stocks, picked;
    market.GetStockList(stocks);
    for (const CStock& stock : stocks)
        if (condition.Matches(stock))
            picked.push_back(stock);
    return picked;
}

void CStockPickerView::RunRow(int row)
{
    if (row < 0 || row >= int(Conditions().size()))
        return;
    StopFollowing();
    m_condition = row;
    m_market = GetMarket();
    auto* request = new QuoteRequest::CStockNowRequestEx;
    m_market.GetStockList(request->m_stocks);
    // The first notice comes inside the commit.
    m_pickId = request->GetID();
    // Cleared before the commit, or a notice counted there would be lost and the run would wait
    // for the timer.
    m_notices = 0;
    CommitRequest(request);
    // If the run already finished inside the commit, m_pickId is 0 again and no timer is started.
    if (m_pickId && GetSafeHwnd())
        SetTimer(kPickTimer, kPickWaitMs);
}

void CStockPickerView::OnReply(CRequest* request)
{
    if (!request || !m_pickId || request->GetID() != m_pickId)
        return;
    if (++m_notices >= kServerNotice)
        Finish();
}

void CStockPickerView::OnTimer(UINT_PTR id)
{
    if (id != kPickTimer) {
        CFormulaPane::OnTimer(id);
        return;
    }
    if (m_pickId)
        Finish();
}

void CStockPickerView::OnDestroy()
{
    StopFollowing();
    CFormulaPane::OnDestroy();
}

void CStockPickerView::StopFollowing()
{
    // A second call finds m_pickId at 0 and cancels nothing, so RunRow, Finish and OnDestroy can
    // call this whether or not a run waits.
    if (m_pickId)
        CancelRequest(m_pickId);
    m_pickId = 0;
    if (GetSafeHwnd())
        KillTimer(kPickTimer);
}

void CStockPickerView::Finish()
{
    // Stopping first clears m_pickId, so a late notice or timer tick cannot finish the same run
    // twice.
    StopFollowing();
    if (m_condition < 0 || m_condition >= int(Conditions().size()))
        return;
    const TPickCondition& condition = Conditions()[size_t(m_condition)];
    m_picked = Matching(m_market, condition);
    char status[160];
    if (m_picked.empty())
        std::snprintf(status, sizeof status, "%s %s: %s", m_market.GetName().c_str(), condition.label, kNoneFound);
    else
        std::snprintf(status, sizeof status, "%s %s: 选出 %zu 只", m_market.GetName().c_str(), condition.label,
                      m_picked.size());
    m_status = status;
    if (GetSafeHwnd())
        Invalidate(FALSE);
    if (m_picked.empty())
        return;
    // An empty list would let the quote area hand over its own set.
    CCommand show(kChoose, CCmdVal(kPickedCategory), kQuoteListRoute);
    // The command points at the member list, so m_picked has to stay as it is until SendTo
    // returns.
    show.m_stockList = &m_picked;
    show.m_stock = m_picked.front();
    if (CWnd* parent = GetParent())
        CCommand::SendTo(parent, this, &show);
}

std::string CStockPickerView::GetStatus() const
{
    return m_status;
}
