/*
 * Turns the quote server's answers into an order of the list's securities. Set picks the field,
 * NewRequests opens a round with one request for each now-field, and Take gathers the answers and
 * swaps the round in whole when the last one comes. Order and RankValue read the finished round
 * alone, so a round in flight leaves the order shown as it is.
 */
#include "outside/lumeth/QuoteRanking.h"

#include "engine/AnsweredQuote.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteClock.h"

#include <algorithm>

using QuoteRequest::CNowFieldRequest;

// The time a round's answers are of, in each security's market's own time:
// reckoned once for a run of securities of one time zone.
class CQuoteRanking::CAnswerTime {
public:
    explicit CAnswerTime(const CTimeEx& instant) : m_instant(instant) {}
    // The reference is good until the next call, which may convert to another zone.
    const CTimeEx& Of(const CStock& stock)
    {
        const CMarketImpl* market = stock.GetMarketImpl();
        const int zone = market ? market->m_timeZone : 0;
        // m_known covers the first call: a zone of 0 equals the initial m_zone and would otherwise
        // return m_local before it was ever set.
        if (!m_known || zone != m_zone) {
            m_local = CQuoteClock::InZone(m_instant, zone);
            m_zone = zone;
            m_known = true;
        }
        return m_local;
    }

private:
    CTimeEx m_instant;
    bool m_known = false;
    int m_zone = 0;
    CTimeEx m_local;
};

namespace {

// Gives the key part of a security, so that the sort, the search and the tests for the same
// security all compare alike; the binary search in PositionOf depends on that.
const TStockKey& KeyOf(const CStock& stock)
{
    return stock;
}

} // namespace

bool CQuoteRanking::CanRank(STKFIELD_TYPE field)
{
    return !CAnsweredQuote::NowFieldsOf(field).empty();
}

bool CQuoteRanking::Parse(const std::string& category, STKFIELD_TYPE& field, std::string& rest)
{
    const std::string prefix = kPrefix;
    if (category.compare(0, prefix.size(), prefix) != 0)
        return false;
    // Only the first dot after the prefix splits, so a category with dots of its own stays whole:
    // "排名.F.自选.A" gives the name F and the rest "自选.A". Without that dot the rest is empty.
    const size_t dot = category.find('.', prefix.size());
    const std::string name =
        category.substr(prefix.size(), dot == std::string::npos ? std::string::npos : dot - prefix.size());
    const int number = CStock::GetFieldType(name.c_str());
    // The caller's field and rest stay untouched on failure.
    if (number < 0 || !CanRank(number))
        return false;
    field = number;
    rest = dot == std::string::npos ? std::string() : category.substr(dot + 1);
    return true;
}

void CQuoteRanking::Set(STKFIELD_TYPE field, bool descending)
{
    field = CanRank(field) ? field : 0;
    // Turning the direction of the same field keeps its answers, so Order can use them at once. A
    // field that cannot be ranked becomes 0, which switches the ranking off.
    if (field != m_field) {
        Clear();
        m_field = field;
        m_fields = CAnsweredQuote::NowFieldsOf(field);
    }
    m_descending = descending;
}

void CQuoteRanking::Clear()
{
    m_field = 0;
    m_fields.clear();
    m_asking.clear();
    m_incoming.clear();
    // With nothing awaited, Take ignores an answer that still comes in.
    m_waiting = 0;
    m_asked.clear();
    m_values.clear();
    m_byKey.clear();
}

std::vector<CNowFieldRequest*> CQuoteRanking::NewRequests(const std::vector<CStock>& stocks)
{
    std::vector<CNowFieldRequest*> requests;
    // The open round ends here even when no new one follows. The last whole round stays, and Order
    // works from it until the new one is complete.
    m_waiting = 0;
    m_asking.clear();
    m_incoming.clear();
    if (!IsOn() || stocks.empty())
        return requests;
    // Always as the securities, also for a block of market classes: the
    // answer to a block is kept in its securities' own figures (their
    // previous settlement), and a ranking changes none of them.
    for (int field : m_fields) {
        auto* request = new CNowFieldRequest(ENOWFIELD(field));
        request->m_stocks = stocks;
        requests.push_back(request);
    }
    m_asking = stocks;
    // One empty slot for each field. As m_asking is not empty here, a slot still empty at the end
    // shows Take that its field was not answered.
    m_incoming.assign(m_fields.size(), {});
    m_whole = true;
    m_waiting = requests.size();
    return requests;
}

bool CQuoteRanking::Take(const CNowFieldRequest& answer)
{
    if (m_waiting == 0)
        return true;
    // Values pair with the securities asked by position: an answer with
    // another count would put them on the wrong ones.
    const auto field = std::find(m_fields.begin(), m_fields.end(), answer.m_field);
    if (field != m_fields.end() && answer.m_values.size() == m_asking.size() && answer.m_stocks == m_asking)
        m_incoming[size_t(field - m_fields.begin())] = answer.m_values;
    else
        m_whole = false;
    // An answer that does not pair is counted too, so that the round still comes to its end.
    if (--m_waiting > 0)
        return false;
    // The count alone is not enough: with two fields, two answers for the first bring m_waiting to
    // 0 while the second slot is still empty.
    if (m_whole && std::none_of(m_incoming.begin(), m_incoming.end(), [&](const TValues& v) {
            return v.size() != m_asking.size();
        })) {
        m_asked = std::move(m_asking);
        m_values = std::move(m_incoming);
        m_answeredAt = CQuoteClock::GetInstance().Instant();
        m_byKey.resize(m_asked.size());
        // Positions are sorted instead of the securities, because m_values is read by the position
        // in m_asked. Keys C, A, B give 1, 2, 0.
        for (size_t i = 0; i < m_byKey.size(); ++i)
            m_byKey[i] = uint32_t(i);
        std::sort(m_byKey.begin(), m_byKey.end(),
                  [&](uint32_t a, uint32_t b) { return KeyOf(m_asked[a]) < KeyOf(m_asked[b]); });
    }
    m_asking.clear();
    m_incoming.clear();
    return true;
}

int CQuoteRanking::PositionOf(const CStock& stock) const
{
    const auto it = std::lower_bound(m_byKey.begin(), m_byKey.end(), KeyOf(stock),
                                     [&](uint32_t at, const TStockKey& key) { return KeyOf(m_asked[at]) < key; });
    // The search stops at the first key not below the one sought, so a security that was not asked
    // for must be told apart by comparing keys.
    return it != m_byKey.end() && KeyOf(m_asked[*it]) == KeyOf(stock) ? int(*it) : -1;
}

bool CQuoteRanking::RankValue(const CStock& stock, double& value) const
{
    const int position = PositionOf(stock);
    CAnswerTime at(m_answeredAt);
    // The position is tested first: -1 turned into a size_t would index far outside the values.
    return position >= 0 && RankValueAt(stock, size_t(position), at, value);
}

bool CQuoteRanking::RankValueAt(const CStock& stock, size_t position, CAnswerTime& at, double& value) const
{
    // The figure the column will show with the answered values, which the
    // catalogue makes. Without the column's own value the security has no
    // place in the ranking; another value not answered reads as 0.
    if (m_fields.empty() || !m_values[0][position].m_present)
        return false;
    CAnsweredQuote quote(stock, at.Of(stock));
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // m_fields and m_values run in step, since Set drops the values whenever it changes the
        // fields.
        const QuoteRequest::TNowFieldValue& answered = m_values[i][position];
        if (answered.m_present)
            quote.Put(m_fields[i], answered.m_value);
    }
    return quote.ShownValue(m_field, value);
}

std::vector<CStock> CQuoteRanking::Order(const std::vector<CStock>& stocks) const
{
    struct TRanked {
        double figure;
        uint32_t row;
    };
    std::vector<TRanked> ranked;
    std::vector<uint32_t> unranked;
    ranked.reserve(stocks.size());
    CAnswerTime at(m_answeredAt);
    // Mostly the list asked for, in the order asked.
    const bool asAsked = stocks.size() == m_asked.size();
    for (size_t row = 0; row < stocks.size(); ++row) {
        // Equal counts do not prove equal lists, so each row's key is compared as well, and a row
        // that has moved is looked up by key.
        const int position = asAsked && KeyOf(stocks[row]) == KeyOf(m_asked[row]) ? int(row) : PositionOf(stocks[row]);
        double figure = 0;
        if (position >= 0 && RankValueAt(stocks[row], size_t(position), at, figure))
            ranked.push_back({figure, uint32_t(row)});
        else
            unranked.push_back(uint32_t(row));
    }
    // Each direction has its own stable sort, as reversing one result would also reverse the ties.
    // Figures 3, 5, 3 in rows 0, 1, 2 give rows 1, 0, 2 descending and 0, 2, 1 ascending.
    if (m_descending)
        std::stable_sort(ranked.begin(), ranked.end(), [](const TRanked& a, const TRanked& b) { return a.figure > b.figure; });
    else
        std::stable_sort(ranked.begin(), ranked.end(), [](const TRanked& a, const TRanked& b) { return a.figure < b.figure; });
    std::vector<CStock> ordered;
    ordered.reserve(stocks.size());
    for (const TRanked& r : ranked)
        ordered.push_back(stocks[r.row]);
    for (uint32_t row : unranked)
        ordered.push_back(stocks[row]);
    return ordered;
}
