/*
 * Asks the server to change the state of one conditional order and records both the question and
 * the answer in the order log. OnRequest builds the body and sends it, and OnAnswer logs what came
 * back under the same request.
 */
#include "trade/futures/OperationConditionRequest.h"

#include "platform/core/Str.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/OrderLog.h"

namespace futures {

namespace {
const char kFilePrefix[] = " -->[Vexcom]【条件单】";
const char kAnswerFilePrefix[] = " -->[Vexcom]【条件单回报】";
} // namespace

COperationConditionRequest::COperationConditionRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "条件单状态操作")
{
    m_changesOrders = true;
}

std::string COperationConditionRequest::Describe() const
{
    return core::str::Format("条件单 编号%s %s", cond_id, CFuturesTables::CondActionText(cond_state));
}

void COperationConditionRequest::OnRequest()
{
    CJsonBody body = BeginBody();
    body.Text("cond_id", cond_id);
    // Sent as an integer without quotes, although the field is held as text.
    BareInteger(body, "cond_state", cond_state);
    // The log entry depends on Send succeeding, so a request that was not sent leaves no trace
    // there.
    if (Send("CondUpdate", body))
        COrderLog::AddRequest(*this, COrderLog::eCondition,
                              core::str::Format("条件单%s：编号：%s", CFuturesTables::CondActionText(cond_state), cond_id),
                              kFilePrefix);
}

void COperationConditionRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    // The log entry keeps the server's own message, while the file line gets this text: m_message
    // on an error, otherwise 成功.
    const std::string detail = m_errno != 0 ? m_message : std::string("成功");
    COrderLog::AddAnswer(*this, COrderLog::eCondition, answer["message"].Text(), kAnswerFilePrefix, detail);
}

} // namespace futures
