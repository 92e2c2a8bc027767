#include "outside/lumeth/QuoteRanking.h"

#include "engine/AnsweredQuote.h"
#include "engine/NowFieldRequest.h"

#include <algorithm>

using QuoteRequest::CNowFieldRequest;

bool CQuoteRanking::CanRank(STKFIELD_TYPE field)
{
    return !CAnsweredQuote::NowFieldsOf(field).empty();
}

bool CQuoteRanking::Parse(const std::string& category, STKFIELD_TYPE& field, std::string& rest)
{
    const std::string prefix = kPrefix;
    if (category.compare(0, prefix.size(), prefix) != 0)
        return false;
    const size_t dot = category.find('.', prefix.size());
    const std::string name =
        category.substr(prefix.size(), dot == std::string::npos ? std::string::npos : dot - prefix.size());
    const int number = CStock::GetFieldType(name.c_str());
    if (number < 0 || !CanRank(number))
        return false;
    field = number;
    rest = dot == std::string::npos ? std::string() : category.substr(dot + 1);
    return true;
}

void CQuoteRanking::Set(STKFIELD_TYPE field, bool descending)
{
    if (field != m_field)
        m_values.clear();
    m_field = CanRank(field) ? field : 0;
    m_descending = descending;
}

void CQuoteRanking::Clear()
{
    m_field = 0;
    m_values.clear();
    m_waiting = 0;
}

std::vector<CNowFieldRequest*> CQuoteRanking::NewRequests(const std::vector<CStock>& stocks)
{
    std::vector<CNowFieldRequest*> requests;
    m_waiting = 0;
    if (!IsOn() || stocks.empty())
        return requests;
    // Always as the securities, also for a block of market classes: the
    // answer to a block is kept in its securities' own figures (their
    // previous settlement), and a ranking changes none of them.
    for (int field : CAnsweredQuote::NowFieldsOf(m_field)) {
        auto* request = new CNowFieldRequest(ENOWFIELD(field));
        request->m_stocks = stocks;
        requests.push_back(request);
    }
    m_waiting = requests.size();
    return requests;
}

bool CQuoteRanking::Take(const CNowFieldRequest& answer)
{
    // Values pair with the securities asked by position: an answer with
    // another count would put them on the wrong ones, and the field keeps
    // what it had.
    const std::vector<CStock>& asked = answer.m_stocks;
    if (asked.size() == answer.m_values.size()) {
        std::map<CStock, uint32_t>& values = m_values[answer.m_field];
        values.clear();
        for (size_t i = 0; i < asked.size(); ++i)
            if (answer.m_values[i].m_present)
                values[asked[i]] = answer.m_values[i].m_value;
    }
    if (m_waiting > 0)
        --m_waiting;
    return m_waiting == 0;
}

bool CQuoteRanking::RankValue(const CStock& stock, double& value) const
{
    // The figure the column would show with the answered values: the
    // catalogue makes it, from the security's own report where a value the
    // figure reads was not answered. Without the column's own value the
    // security has no place in the ranking.
    auto answered = [&](int field, uint32_t& raw) {
        const auto values = m_values.find(field);
        if (values == m_values.end())
            return false;
        const auto it = values->second.find(stock);
        if (it == values->second.end())
            return false;
        raw = it->second;
        return true;
    };
    const std::vector<int> fields = CAnsweredQuote::NowFieldsOf(m_field);
    CAnsweredQuote quote(stock);
    for (size_t i = 0; i < fields.size(); ++i) {
        uint32_t raw = 0;
        if (answered(fields[i], raw))
            quote.Put(fields[i], raw);
        else if (i == 0)
            return false;
    }
    return !fields.empty() && quote.ShownValue(m_field, value);
}

std::vector<CStock> CQuoteRanking::Order(const std::vector<CStock>& stocks) const
{
    std::map<CStock, double> keys;
    for (const CStock& stock : stocks) {
        double value = 0;
        if (RankValue(stock, value))
            keys[stock] = value;
    }
    std::vector<CStock> ordered = stocks;
    std::stable_sort(ordered.begin(), ordered.end(), [&](const CStock& a, const CStock& b) {
        const auto x = keys.find(a), y = keys.find(b);
        if (x == keys.end() || y == keys.end())
            return x != keys.end() && y == keys.end();
        return m_descending ? x->second > y->second : x->second < y->second;
    });
    return ordered;
}
