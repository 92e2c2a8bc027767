/*
 * Turns the deal rows of a settlement statement answer into text records. Rows, from the base
 * class, picks the array out of the answer; each element is then copied field by field, with its
 * two date-time texts cut into date and time and its two codes worded where the flavour asks for
 * it.
 */
#include "trade/futures/QuerySettDealRecordRequest.h"

#include "platform/core/Gbk.h"

namespace futures {

namespace {

// "YYYY-MM-DD HH:MM:SS": the date is its first 10 characters, the time the 8
// from position 11.
constexpr size_t kDateTimeLength = 19;
constexpr size_t kDateLength = 10;
constexpr size_t kTimeAt = 11;
constexpr size_t kTimeLength = 8;

void SplitDateTime(const std::string& text, std::string& date, std::string& time)
{
    // Both parts are cleared first, so each early return below leaves no value from an earlier
    // call.
    date.clear();
    time.clear();
    // Every cut must fall between characters, or the parts stay empty.
    if (text.size() < kDateLength || !core::gbk::IsCharBoundary(text, kDateLength))
        return;
    // With fewer than 19 characters no time is taken: "2019-03-04 09:30" keeps its date and leaves
    // the time empty.
    if (text.size() >= kDateTimeLength) {
        // Positions 11 and 19 bound the time: "2019-03-04 09:30:15" gives "2019-03-04" and
        // "09:30:15". The character at position 10 is skipped whatever it is.
        for (size_t at : {kTimeAt, kTimeAt + kTimeLength})
            if (!core::gbk::IsCharBoundary(text, at))
                return;
        date = text.substr(0, kDateLength);
        time = text.substr(kTimeAt, kTimeLength);
        return;
    }
    // A date alone ("2019-03-04"), or one whose time is cut short: the date
    // stays.
    if (text.size() == kDateLength || text[kDateLength] == ' ')
        date = text.substr(0, kDateLength);
}

} // namespace

CQuerySettDealRecordRequest::CQuerySettDealRecordRequest(const TFlavour& flavour)
    : CQuerySettRequest(flavour, "查询结算单成交记录", "SettDeal")
{
}

std::string CQuerySettDealRecordRequest::SideText(const std::string& code)
{
    return code == "B" ? "买" : code == "S" ? "卖" : code;
}

std::string CQuerySettDealRecordRequest::OpenCloseText(const std::string& code)
{
    return code == "O" ? "开" : code == "C" ? "平" : code;
}

void CQuerySettDealRecordRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    rows.clear();
    // After a failed answer the list is empty, and so is rows.
    CJsonNode list = Rows(answer, parsed);
    rows.resize(list.Size());
    const bool texts = m_flavour->settlementCodeTexts;
    for (size_t i = 0; i < rows.size(); ++i) {
        CJsonNode row = list[i];
        TSettDealRecord& r = rows[i];
        SplitDateTime(row.Text("deal_time"), r.dealDate, r.dealTime);
        r.exchange = row.Text("exchange");
        r.contract = row.Text("contract");
        r.side = texts ? SideText(row.Text("side")) : row.Text("side");
        r.openClose = texts ? OpenCloseText(row.Text("openclose")) : row.Text("openclose");
        r.price = row.Text("price");
        r.qty = row.Text("qty");
        r.turnover = row.Text("turnover");
        r.fee = row.Text("fee");
        r.closeProfit = row.Text("closeprofit");
        r.no = row.Text("no");
        SplitDateTime(row.Text("open_time"), r.openDate, r.openTime);
        r.openPrice = row.Text("open_price");
        r.prevSettPrice = row.Text("prev_settprice");
    }
}

} // namespace futures
