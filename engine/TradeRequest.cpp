#include "engine/TradeRequest.h"

#include "engine/JsonAnswer.h"
#include "engine/TradeServer.h"
#include "engine/UserSecret.h"

#include <cstdlib>
#include <cstring>

const char* const CTradeRequest::kNotLoggedInAnswer = "{\"errno\":\"801\",\"message\":\"没有登录交易服务器！\"}";
const char* const CTradeRequest::kOrderNotSent = "连接中断，委托未发出";
const char* const CTradeRequest::kOrderUnknown = "连接中断，委托结果未知，请在当日委托中查看";
const char* const CTradeRequest::kRunStoppedText = "前一笔被拒绝，未发出";
const char* const CTradeRequest::kNotSentHead = "以下未发出：";

namespace {
// An answer carrying this is a success the derived class reads itself.
const char kSuccessMark[] = "\"message\":\"成功\"";
} // namespace

CTradeRequest::CTradeRequest() = default;
CTradeRequest::~CTradeRequest() = default;

std::string CTradeRequest::PathPrefix(int accountType)
{
    static const char* const kPrefixes[] = {"DPR/", "DXR/", "DMR/", "DPR/Sub/", "DXR/Sub/",
                                            "DMR/Sub/", "DPR/Monitor/", "DXR/Monitor/", "DMR/Monitor/"};
    if (accountType < 1 || accountType > 9)
        return std::string();
    return kPrefixes[accountType - 1];
}

bool CTradeRequest::AnswerBox(std::string& caption, std::string& text, bool named) const
{
    if (m_errno == kRunStopped)
        return false;
    caption = m_shown.caption;
    if (m_errno == 0) {
        text = m_shown.success;
        return !text.empty();
    }
    // A lost link's word about an order names it already.
    const bool lost = m_errno == kNotLoggedIn && m_changesOrders;
    if (!m_shown.refusal && !lost)
        return false;
    text = m_message;
    const std::string name = Describe();
    if (named && !lost && !name.empty())
        text = name + "\r\n" + text;
    return true;
}

void CTradeRequest::Request(const std::string& path, const std::string& json)
{
    auto* server = dynamic_cast<CTradeServer*>(m_processor);
    if (!server)
        return;
    const std::string prefix = PathPrefix(m_account.m_type);
    // Made in one buffer, so that no grown-out-of copy is left behind.
    std::string text;
    text.reserve(prefix.size() + path.size() + 2 + json.size());
    text.append(prefix).append(path).append("\n\n").append(json);
    m_sent = server->Send(text) || m_sent;
    if (m_carriesSecret)
        CUserSecret::Wipe(text);
}

void CTradeRequest::Decline(int errNo, const std::string& message)
{
    m_errno = errNo != 0 ? errNo : -1;
    m_message = message;
}

void CTradeRequest::_OnResponse(char* text, int length)
{
    if (!text || length <= 0)
        return;
    const size_t n = size_t(length);
    const size_t markLength = sizeof kSuccessMark - 1;
    for (size_t at = 0; at + markLength <= n; ++at) {
        if (std::memcmp(text + at, kSuccessMark, markLength) == 0) {
            OnResponse(text, length);
            return;
        }
    }
    {
        // Read and let go before the request reads the answer itself.
        CJsonAnswer answer;
        if (!answer.Parse(text, n) || !answer.Root().IsObject())
            return;
        // Members of another type than text are outside the protocol: a
        // number is still taken for what it says, anything else reads as
        // missing.
        m_errno = answer.Errno(0);
        const CJsonNode message = answer["message"];
        m_message = message.IsString() ? message.Text() : std::string();
    }
    if (m_errno != kNotLoggedIn && m_errno != kSessionGone)
        OnResponse(text, length);
}
