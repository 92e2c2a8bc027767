#include "trade/hkstock/HkRequest.h"

#include "engine/Stock.h"

#include <cmath>
#include <cstdio>

namespace sablon {

const char* const CHkRequest::kKind = "股票交易";

namespace {
// Room for a price or a date; a double's widest "%.3f" stays below it.
constexpr size_t kNumberRoom = 400;
} // namespace

CHkRequest::CHkRequest(const char* name)
    : CFuturesRequest(kKind, name)
{
}

std::string CHkRequest::PriceText(double price, long precision)
{
    char text[kNumberRoom];
    std::snprintf(text, sizeof text, precision == 2 ? "%.2f" : "%.3f", price);
    return text;
}

bool CHkRequest::PriceText(const CStock& stock, double price, std::string& text)
{
    if (!std::isfinite(price))
        return false;
    text = PriceText(price, long(stock.GetPrecision()));
    return true;
}

std::string CHkRequest::DateText(int year, int month, int day)
{
    char text[kNumberRoom];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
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
