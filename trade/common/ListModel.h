#pragma once

// The rows of a trade list page: the full list, a copy of the account's
// records in display order, and the shown list, which is the full list in
// detail mode or its summary (one merged record per group, then a total
// row). Orders and deals are shown newest first: a stable sort on the time
// text compared as plain bytes, later text first, so records with equal time
// texts keep the cache's order. The page formats the cells of shown row r
// from Shown()[r], or from the totals when IsTotalRow(r).

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tradecommon {

// The totals of a summary, added up over every record (absorbed ones
// included): up to two quantities and the filled amount.
struct TSummaryTotals {
    long long qty = 0;
    long long qty2 = 0;
    double amount = 0;
};

template <class T>
class CListModel {
public:
    // Replaces the full list with `records` in the cache's order, sorted
    // newest first by timeOf(record) (a text); shows them all.
    template <class TimeOf>
    void FillNewestFirst(std::vector<T> records, TimeOf timeOf)
    {
        // Sorts positions, not the records: a record is many texts, and a
        // long answer's records would be moved about many times each.
        std::vector<size_t> order(records.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return timeOf(records[b]) < timeOf(records[a]); });
        std::vector<T> sorted;
        sorted.reserve(records.size());
        for (size_t i : order)
            sorted.push_back(std::move(records[i]));
        Fill(std::move(sorted));
    }

    // Replaces the full list with `records` as they are; shows them all.
    void Fill(std::vector<T> records)
    {
        m_full = std::move(records);
        ShowAll();
    }

    void Clear() { Fill({}); }

    // Detail mode: the shown list is the full list, no total row.
    void ShowAll()
    {
        m_shown = m_full;
        m_hasTotal = false;
        m_totals = {};
    }

    // Summary mode: starting from the first record, each record absorbs
    // every later one of the same group (keyOf gives equal texts) and the
    // absorbed ones are dropped, so a group stands where its first (newest)
    // record stood. absorb(into, from) adds quantities and weighs prices;
    // addTotals(totals, record) runs once per full-list record. A total row
    // follows the groups, also for an empty list.
    template <class KeyOf, class Absorb, class AddTotals>
    void Group(KeyOf keyOf, Absorb absorb, AddTotals addTotals)
    {
        m_shown.clear();
        m_totals = {};
        std::unordered_map<std::string, size_t> groupOf;
        groupOf.reserve(m_full.size());
        for (const T& record : m_full) {
            addTotals(m_totals, record);
            auto [it, added] = groupOf.emplace(keyOf(record), m_shown.size());
            if (added)
                m_shown.push_back(record);
            else
                absorb(m_shown[it->second], record);
        }
        m_hasTotal = true;
    }

    const std::vector<T>& Full() const { return m_full; }
    const std::vector<T>& Shown() const { return m_shown; }
    const TSummaryTotals& Totals() const { return m_totals; }
    bool HasTotalRow() const { return m_hasTotal; }
    // Rows the list control shows: the shown records, then the total row.
    int RowCount() const { return int(m_shown.size()) + (m_hasTotal ? 1 : 0); }
    bool IsTotalRow(int row) const { return m_hasTotal && row == int(m_shown.size()); }
    // The shown record of a row, null for the total row and outside the list.
    const T* Record(int row) const
    {
        return row >= 0 && size_t(row) < m_shown.size() ? &m_shown[size_t(row)] : nullptr;
    }

private:
    std::vector<T> m_full;
    std::vector<T> m_shown;
    TSummaryTotals m_totals;
    bool m_hasTotal = false;
};

} // namespace tradecommon
