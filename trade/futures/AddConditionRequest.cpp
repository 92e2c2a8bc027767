/*
 * Sends a conditional order, new or amended, and records request and answer in the order log. Two
 * fields steer the request: cond_id decides between insert and amend, cond_time between a time and
 * a price condition. OnRequest builds the body from them and words the log entry once Send has
 * succeeded; OnAnswer later adds the outcome under the same log category.
 */
#include "trade/futures/AddConditionRequest.h"

#include "engine/NumberText.h"
#include "platform/core/Str.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/OrderLog.h"

namespace futures {

namespace {
const char kFilePrefix[] = " -->[Vexcom]【条件单】";
const char kAnswerFilePrefix[] = " -->[Vexcom]【条件单回报】";
// The tab runs the server expects before "order_side" and "order_qty".
const char kGap[] = "\t\t\t\t";
} // namespace

CAddConditionRequest::CAddConditionRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "增加服务器条件单")
{
    m_changesOrders = true;
}

std::string CAddConditionRequest::Describe() const
{
    const std::string head = cond_id.empty() ? "条件单" : "修改条件单 编号" + cond_id;
    return core::str::Format("%s %s %s %s手 %s", head, contract_no, CFuturesTables::SideText(order_side, order_offset),
                             order_qty, order_price);
}

void CAddConditionRequest::OnRequest()
{
    using core::str::Format;
    const bool amend = !cond_id.empty();
    const bool byTime = !cond_time.empty();
    CJsonBody body = BeginBody();
    if (amend)
        body.Text("cond_id", cond_id);
    body.Text("contract_no", contract_no)
        .Text("order_side", order_side, kGap)
        .Text("order_offset", order_offset)
        .Text("order_price", order_price);
    BareInteger(body, "order_qty", order_qty, kGap);
    // The two kinds of condition exclude each other: a set cond_time wins, and cond1 to cond3 then
    // stay out of the body even when filled in.
    if (byTime) {
        body.Text("cond_time", cond_time);
    } else {
        BareInteger(body, "cond1", cond1);
        BareInteger(body, "cond2", cond2);
        body.Text("cond3", cond3);
    }
    body.Text("order_mode", order_mode);
    CJsonBody distances;
    // A distance that is no whole number is none: 0.
    distances.Number("stop_price", IntOr(stop_price, 0))
        .Number("profit_price", IntOr(profit_price, 0))
        .Number("float_price", IntOr(float_price, 0));
    body.Object("stop_loss", distances);
    // A request that Send turns down leaves no entry in the order log.
    if (!Send(amend ? "CondAmend" : "CondInsert", body))
        return;

    const std::string side = CFuturesTables::SideText(order_side, order_offset);
    const std::string validity = CFuturesTables::ValidityText(order_mode);
    std::string detail;
    // The arguments follow the text's order (stop, floating, take-profit), not the body's. They
    // are the texts as typed: a stop_price of "x" is logged as "x" though 0 was sent.
    if (byTime)
        detail = Format("合约%s，%s，%s，%s，时间到达：%s，%s，止损价差：%s 浮动价差：%s 止盈价差：%s", contract_no, side,
                        order_price, order_qty, cond_time, validity, stop_price, float_price, profit_price);
    else
        detail = Format("合约%s，%s，%s，%s，价格条件：%s%s%s，%s，止损价差：%s 浮动价差：%s 止盈价差：%s", contract_no,
                        side, order_price, order_qty, CFuturesTables::PriceSourceText(cond1),
                        CFuturesTables::CompareText(cond2), cond3, validity, stop_price, float_price, profit_price);
    const char* what = byTime ? "时间条件单" : "价格条件单";
    // Format finishes reading the old detail before the assignment replaces it. With cond_id 7 and
    // a cond_time the entry begins "时间条件单修改：编号：7，合约".
    detail = amend ? Format("%s修改：编号：%s，%s", what, cond_id, detail) : Format("%s新增：%s", what, detail);
    COrderLog::AddRequest(*this, COrderLog::eCondition, detail, kFilePrefix);
}

void CAddConditionRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    // On an error m_message takes the place of the order's id.
    const std::string detail =
        m_errno != 0 ? m_message : core::str::Format("cond_id：%s", answer["body"].Text("cond_id"));
    COrderLog::AddAnswer(*this, COrderLog::eCondition, answer["message"].Text(), kAnswerFilePrefix, detail);
}

} // namespace futures
