/*
 * Builds the opening of a request's JSON body, decides whether that body may go out, and turns the
 * answer text into errno and message before a derived class sees it. BareInteger only records a
 * bad member and Send acts on it, so members have to be written before Send runs. On the way back
 * _OnResponse lets the base read first and steps in only when that did not reach OnResponse, which
 * ends in OnAnswer.
 */
#include "trade/futures/FuturesRequest.h"

#include "engine/NumberText.h"
#include "engine/UserSecret.h"

namespace futures {

const char* const CFuturesRequest::kUnknownError = "未知错误";
const char* const CFuturesRequest::kInvalidBody = "请求参数无效";

CFuturesRequest::CFuturesRequest(const std::string& kind, const std::string& name)
{
    m_kind = kind;
    m_name = name;
}

int CFuturesRequest::SettingsType(const std::string& type)
{
    return type == "0" ? 0 : type == "1" ? 1 : type == "2" ? 2 : -1;
}

CJsonBody CFuturesRequest::BeginBody() const
{
    CJsonBody body;
    body.Text("account_id", m_account.m_id).Text("session_id", m_account.GetData("session_id"));
    return body;
}

void CFuturesRequest::BareInteger(CJsonBody& body, const char* key, const std::string& text, const char* gap)
{
    int value = 0;
    if (!ReadWhole(text, value))
        m_badMember = true;
    body.Number(key, value, gap);
}

bool CFuturesRequest::Send(const std::string& command, const CJsonBody& body)
{
    if (m_badMember || !body.Ok()) {
        m_badMember = false;
        Decline(-1, kInvalidBody);
        return false;
    }
    std::string json = body.Str();
    Request(command, json);
    if (m_carriesSecret)
        CUserSecret::Wipe(json);
    return true;
}

void CFuturesRequest::_OnResponse(char* text, int length)
{
    // A base call that reaches OnResponse sets this again, so the check below keeps one answer
    // from being read twice.
    m_handled = false;
    CTradeRequest::_OnResponse(text, length);
    if (m_handled || !text || length <= 0 || m_errno == kNotLoggedIn || m_errno == kSessionGone)
        return;
    OnResponse(text, length);
}

void CFuturesRequest::OnResponse(char* text, int length)
{
    m_handled = true;
    CJsonAnswer answer;
    const size_t n = text && length > 0 ? size_t(length) : 0;
    const bool parsed = n > 0 && answer.Parse(text, n) && answer.Root().IsObject();
    CJsonNode code = parsed ? answer["errno"] : CJsonNode();
    if (!parsed || !(code.IsString() || code.IsNumber())) {
        m_errno = -1;
        m_message = kUnknownError;
    } else {
        m_errno = answer.Errno(-1);
        CJsonNode message = answer["message"];
        if (message.IsString())
            m_message = message.Text();
        else if (m_errno != 0)
            m_message = kUnknownError;
    }
    // The view points into the caller's buffer, so a derived class must copy what it needs after
    // this call.
    OnAnswer(answer, parsed, std::string_view(text ? text : "", n));
}

} // namespace futures
