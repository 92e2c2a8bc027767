/*
 * Reads, sets or resets the over-price settings, depending on the type the caller filled in.
 * OnRequest builds the body that the type needs, and OnAnswer turns the answer to a read into
 * price_type and the settings list.
 */
#include "trade/futures/OverpricedSetRequest.h"

namespace futures {

namespace {
const char kCommand[] = "SetPrice";
// The tab run the server expects before "price".
const char kGap[] = "\t\t\t\t";
} // namespace

COverpricedSetRequest::COverpricedSetRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "设置超价参数")
{
}

void COverpricedSetRequest::OnRequest()
{
    const int kind = SettingsType(type);
    // A negative kind means the type is none of the known ones; the command then goes out with an
    // empty body.
    if (kind < 0) {
        Request(kCommand, std::string());
        return;
    }
    CJsonBody body = BeginBody();
    body.Number("type", kind);
    if (kind == 1) {
        BareInteger(body, "price_type", price_type);
        // Without a commodity just the price choice is set, and the tick fields are ignored.
        if (!commodity.empty()) {
            CJsonBody row;
            row.Text("commodity", commodity);
            BareInteger(row, "loss1", loss1);
            BareInteger(row, "loss2", loss2);
            body.Array("price", {row}, kGap);
        }
    }
    Send(kCommand, body);
}

void COverpricedSetRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    CJsonNode body = answer["body"];
    // Answers to a set or a reset stop here, so price_type keeps the value that was sent.
    if (!parsed || m_errno != 0 || type != "0" || !body.IsObject())
        return;
    price_type = body.Text("price_type");
    CJsonNode list = body["list"];
    // A missing or malformed list counts as zero rows.
    for (size_t i = 0, n = list.IsArray() ? list.Size() : 0; i < n; ++i) {
        CJsonNode row = list[i];
        settings.push_back({row.Text("commodity"), row.Text("loss1"), row.Text("loss2")});
    }
}

} // namespace futures
