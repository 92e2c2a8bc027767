/*
 * Sends a password change from two digests, wipes them as soon as the request has been handed to
 * Send, and installs the prepared verifier only when the answer reports success.
 */
#include "trade/futures/ChangePwdRequest.h"

#include "engine/UserSecret.h"

namespace futures {

CChangePwdRequest::CChangePwdRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "修改密码")
{
    m_carriesSecret = true;
    m_confirmed = true;
    m_shown.caption = "修改密码";
    m_shown.success = "修改成功！";
}

CChangePwdRequest::~CChangePwdRequest()
{
    // Covers a request destroyed before OnRequest ran, when the digests are still in place.
    CUserSecret::Wipe(old_password);
    CUserSecret::Wipe(new_password);
}

void CChangePwdRequest::OnRequest()
{
    CJsonBody body = BeginBody();
    body.Secret().Text("old_password", old_password).Text("new_password", new_password);
    Send("ChangePassword", body);
    // Sent or declined, the digests are needed no more.
    CUserSecret::Wipe(old_password);
    CUserSecret::Wipe(new_password);
}

void CChangePwdRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    if (parsed && m_errno == 0) {
        // The unlock prompt now wants the new password.
        CPasswordVerifier::Install(int(m_account.m_type), m_account.m_id, new_verifier);
        return;
    }
    if (!parsed)
        return;
    // Codes other than the two below leave m_message as it stands.
    const std::string code = answer["message"].Text();
    if (code == "ERR001")
        m_message = "旧的登录密码不正确！";
    else if (code == "ERR003")
        m_message = "新登录密码错误！";
}

} // namespace futures
