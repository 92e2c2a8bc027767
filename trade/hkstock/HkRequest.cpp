#include "trade/hkstock/HkRequest.h"

#include "engine/Stock.h"

#include <cmath>
#include <cstdio>

namespace sablon {

const char* const CHkRequest::kKind = "股票交易";
const char* const CHkRequest::kUnknownError = "未知错误";
const char* const CHkRequest::kInvalidBody = "请求参数无效";

namespace {
// Room for a price or a date; a double's widest "%.3f" stays far below.
constexpr size_t kNumberRoom = 400;
} // namespace

CHkRequest::CHkRequest(const char* name)
{
    m_kind = kKind;
    m_name = name;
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

CJsonBody CHkRequest::BeginBody() const
{
    CJsonBody body;
    body.Text("account_id", m_account.m_id).Text("session_id", m_account.GetData("session_id"));
    return body;
}

void CHkRequest::Send(const char* command, const CJsonBody& body)
{
    if (!body.Ok()) {
        Decline(-1, kInvalidBody);
        return;
    }
    Request(command, body.Str());
}

void CHkRequest::_OnResponse(char* text, int length)
{
    m_handled = false;
    CTradeRequest::_OnResponse(text, length);
    // The base keeps an unreadable answer to itself; it still ends here.
    if (m_handled || !text || length <= 0 || m_errno == kNotLoggedIn || m_errno == kSessionGone)
        return;
    OnResponse(text, length);
}

void CHkRequest::OnResponse(char* text, int length)
{
    m_handled = true;
    CJsonAnswer answer;
    const size_t n = text && length > 0 ? size_t(length) : 0;
    const bool parsed = n > 0 && answer.Parse(text, n) && answer.Root().IsObject();
    const CJsonNode code = parsed ? answer["errno"] : CJsonNode();
    if (!parsed || !(code.IsString() || code.IsNumber())) {
        m_errno = -1;
        m_message = kUnknownError;
        OnRefused();
        return;
    }
    m_errno = answer.Errno(-1);
    const CJsonNode message = answer["message"];
    if (message.IsString())
        m_message = message.Text();
    else if (m_errno != 0)
        m_message = kUnknownError;
    if (m_errno != 0) {
        OnRefused();
        return;
    }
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
