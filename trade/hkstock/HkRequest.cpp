/*
 * Sorts answers into accepted and refused for the derived requests, and turns a JSON list into
 * rows of texts by a key table.
 */
#include "trade/hkstock/HkRequest.h"

#include "trade/futures/RequestFamily.h"

namespace sablon {

CHkRequest::CHkRequest(const char* name)
    : CFuturesRequest(futures::TRequestFamily::Stock().kind, name)
{
}

void CHkRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    if (!parsed || m_errno != 0)
        OnRefused();
    else
        OnAccepted(answer["body"]);
}

void CHkRequest::ReadRows(const CJsonNode& list, const char* const* keys, size_t count, std::vector<TRow>& rows)
{
    // Anything but an array counts as an empty list, so rows of an earlier answer never remain.
    const size_t n = list.IsArray() ? list.Size() : 0;
    rows.assign(n, TRow());
    for (size_t i = 0; i < n; ++i) {
        const CJsonNode item = list[i];
        TRow& row = rows[i];
        row.resize(count);
        for (size_t k = 0; k < count; ++k)
            if (keys[k])
                row[k] = item.Text(keys[k]);
    }
}

} // namespace sablon
