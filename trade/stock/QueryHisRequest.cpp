#include "trade/stock/QueryHisRequest.h"

#include <cstdio>

namespace mirrel {

namespace {
const char kGap[] = " ";
// Room for "%04d%02d%02d" of any int.
constexpr size_t kDateRoom = 48;

std::string DateText(const CTimeEx& time)
{
    char text[kDateRoom];
    std::snprintf(text, sizeof text, "%04d%02d%02d", time.GetYear(), time.GetMonth(), time.GetDay());
    return text;
}
} // namespace

CQueryHisRequest::CQueryHisRequest(const char* name, const char* command)
    : CStockRequest(name)
    , m_command(command)
{
}

void CQueryHisRequest::OnRequest()
{
    CJsonBody body = StockBody(kGap);
    body.Text("begin_date", DateText(begin_date), kGap).Text("end_date", DateText(end_date), kGap);
    Send(m_command, body);
}

CJsonNode CQueryHisRequest::Rows(const CJsonAnswer& answer, bool parsed, int errNo)
{
    if (!parsed || errNo != 0)
        return CJsonNode();
    CJsonNode list = answer["body"]["list"];
    return list.IsArray() ? list : CJsonNode();
}

} // namespace mirrel
