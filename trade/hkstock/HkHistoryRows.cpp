/*
 * Shows a list of deals through m_order, a vector of indices into a base: the caller's full list,
 * or the merged copy in m_merged. Base() picks between the two by m_isMerged, so the flag, the
 * merged copy and the indices have to change together, as they do in Show and Clear. Sort only
 * rearranges the indices.
 */
#include "trade/hkstock/HkHistoryRows.h"

#include "trade/common/ListCells.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace sablon {

namespace {
const std::vector<TRow> kNoRows;

// A group's key: each text with its length before it, so no two
// different triples meet.
std::string GroupKey(const TRow& deal)
{
    // Without the lengths, "1" and "23" would run together just like "12" and "3"; with them the
    // keys begin "1:12:23" and "2:121:3".
    std::string key;
    for (int field : {eDealMarket, eDealCode, eDealSide}) {
        key += std::to_string(deal[size_t(field)].size());
        key += ':';
        key += deal[size_t(field)];
    }
    return key;
}
} // namespace

void CHkHistoryRows::Fill(const std::vector<TRow>* full, bool merge)
{
    m_full = full;
    Show(merge);
}

void CHkHistoryRows::Clear()
{
    m_full = nullptr;
    m_merged.clear();
    m_isMerged = false;
    m_order.clear();
}

void CHkHistoryRows::Show(bool merge)
{
    m_isMerged = merge && m_full;
    m_merged = m_isMerged ? MergeDeals(*m_full) : std::vector<TRow>();
    // Base() reads the flag and the merged rows, so both are set before its size is taken.
    m_order.resize(Base().size());
    std::iota(m_order.begin(), m_order.end(), 0u);
}

const std::vector<TRow>& CHkHistoryRows::Base() const
{
    if (m_isMerged)
        return m_merged;
    return m_full ? *m_full : kNoRows;
}

const TRow* CHkHistoryRows::Row(int r) const
{
    if (r < 0 || size_t(r) >= m_order.size())
        return nullptr;
    // The pointer leads into m_merged or the caller's list, so it must not be kept across a Show,
    // a Clear or a change of that list.
    return &Base()[m_order[size_t(r)]];
}

std::string CHkHistoryRows::CellText(const TRow& row, const THisColumn& column, const std::string& account)
{
    if (column.field < 0)
        return account;
    if (size_t(column.field) >= row.size())
        return {};
    const std::string& text = row[size_t(column.field)];
    return column.lookup ? column.lookup(text) : text;
}

std::string CHkHistoryRows::CellText(int r, const THisColumn& column, const std::string& account) const
{
    const TRow* row = Row(r);
    return row ? CellText(*row, column, account) : std::string();
}

void CHkHistoryRows::Sort(const THisColumn& column, bool ascending, const std::string& account)
{
    const std::vector<TRow>& base = Base();
    auto order = [&](auto less) {
        // Descending order swaps the arguments. Negating the result would put equal keys before
        // one another both ways, which std::stable_sort does not allow.
        if (ascending)
            std::stable_sort(m_order.begin(), m_order.end(), less);
        else
            std::stable_sort(m_order.begin(), m_order.end(), [&less](uint32_t a, uint32_t b) { return less(b, a); });
    };
    switch (column.key) {
    case EHisKey::Number: {
        // Keys by row index, read once.
        std::vector<double> keys(base.size());
        for (uint32_t i : m_order)
            keys[i] = tradecommon::LeadingAmount(CellText(base[i], column, account));
        order([&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        break;
    }
    case EHisKey::Shown: {
        std::vector<std::string> keys(base.size());
        for (uint32_t i : m_order)
            keys[i] = CellText(base[i], column, account);
        order([&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        break;
    }
    case EHisKey::Field: {
        const size_t field = size_t(column.keyField);
        static const std::string kEmpty;
        // A row without the field compares as empty text and so comes first in ascending order.
        auto text = [&](uint32_t i) -> const std::string& { return field < base[i].size() ? base[i][field] : kEmpty; };
        order([&text](uint32_t a, uint32_t b) { return text(a) < text(b); });
        break;
    }
    }
}

std::vector<TRow> CHkHistoryRows::MergeDeals(const std::vector<TRow>& deals)
{
    std::vector<TRow> merged;
    std::unordered_map<std::string, size_t> groupOf;
    groupOf.reserve(deals.size());
    for (const TRow& deal : deals) {
        if (deal.size() < eHisDealFields)
            continue;
        // merged.size() is the index a new group's row is about to take; for a known key emplace
        // changes nothing and gives the index stored before.
        auto [it, added] = groupOf.emplace(GroupKey(deal), merged.size());
        if (added) {
            // A group of one deal keeps its price text as the answer gave it; a second deal brings
            // the three decimals.
            merged.push_back(deal);
            merged.back()[eDealOrderId].clear();
            merged.back()[eDealTime].clear();
            continue;
        }
        TRow& p = merged[it->second];
        using tradecommon::LeadingAmount;
        long long qty = tradecommon::LeadingQuantity(p[eDealQty]);
        const long long qQty = tradecommon::LeadingQuantity(deal[eDealQty]);
        // qty must still be the sum before this deal: 100 at 10 joined by 300 at 12 gives
        // "11.500", and only then does the quantity become 400.
        const double price = tradecommon::WeightedPrice(LeadingAmount(deal[eDealPrice]), qQty,
                                                        LeadingAmount(p[eDealPrice]), qty);
        tradecommon::AddQuantity(qty, qQty);
        p[eDealQty] = std::to_string(qty);
        p[eDealPrice] = tradecommon::FormatPrice("%.3f", price);
    }
    return merged;
}

} // namespace sablon
