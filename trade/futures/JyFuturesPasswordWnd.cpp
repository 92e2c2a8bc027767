/*
 * Checks the three typed passwords and turns them into one change request. A click arrives in
 * OnCommand, which opens a keypad, empties the edits or runs OnOk. OnOk trims the texts, lets
 * Check name the first failure, and then either shows its message or passes the digests and the
 * new text to the request maker and commits what that returns. The answer comes back in
 * OnResponse, which empties the edits after a success and leaves them as typed after a refusal.
 */
#include "trade/futures/JyFuturesPasswordWnd.h"

#include "engine/MD5_CTX.h"
#include "engine/UserSecret.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "trade/futures/ChangePwdRequest.h"
#include "trade/futures/ViewDialogs.h"

namespace futures {

namespace {

const char* const kCaption = "修改密码";
// Compared with the answer's m_name, so it has to equal the name the maker's request carries, or
// OnResponse drops the answer.
const char* const kRequestName = "修改密码";
// Shown by the posted message box: the information icon.
constexpr UINT kAnswerBoxType = 64;
// Both bounds are allowed lengths: 6 and 20 characters pass, 5 and 21 fail.
constexpr size_t kMinLength = 6;
constexpr size_t kMaxLength = 20;

// Leading and trailing blanks are no part of a password.
std::string Trimmed(const CEdit& edit)
{
    // The untrimmed copy is wiped before the return; wiping the returned one is up to the caller.
    std::string text;
    edit.GetWindowText(text);
    const char* const blanks = " \t\r\n";
    // For " ab1 " first is 1 and the last non-blank is at 3, which gives 3 characters. An empty or
    // all-blank text finds nothing and comes back empty, so Check treats both alike.
    const size_t first = text.find_first_not_of(blanks);
    std::string trimmed;
    if (first != std::string::npos)
        trimmed = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    CUserSecret::Wipe(text);
    return trimmed;
}

} // namespace

CJyFuturesPasswordWnd::CJyFuturesPasswordWnd(const TFlavour::TPasswordPage& ids, TRequestMaker maker)
    : CTradeView(ids.dialog)
    , m_ids(ids)
    , m_maker(std::move(maker))
{
}

CJyFuturesPasswordWnd::~CJyFuturesPasswordWnd() = default;

CJyFuturesPasswordWnd::TRequestMaker CJyFuturesPasswordWnd::ChangePasswordOf(const TRequestFamily& family)
{
    // The maker holds a reference to the family, not a copy, so the family has to outlive the
    // maker and the page that keeps it.
    return [&family](const CTradeAccount& account, std::string& oldDigest, std::string& newDigest,
                     const std::string& newPassword) {
        auto* request = new CChangePwdRequest(family);
        request->m_account = account;
        // Swapping hands the digests over without leaving a second copy in the caller's strings.
        request->old_password.swap(oldDigest);
        request->new_password.swap(newDigest);
        // Has to be made here from the plain text, because OnOk wipes that text as soon as the
        // maker returns.
        request->new_verifier = CPasswordVerifier::CPrepared(newPassword);
        return static_cast<CTradeRequest*>(request);
    };
}

void CJyFuturesPasswordWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, int(m_ids.group), m_group);
    DDX_Control(dx, int(m_ids.oldEdit), m_old);
    DDX_Control(dx, int(m_ids.newEdit), m_new);
    DDX_Control(dx, int(m_ids.confirmEdit), m_confirm);
    DDX_Control(dx, int(m_ids.oldPad), m_oldPad);
    DDX_Control(dx, int(m_ids.newPad), m_newPad);
    DDX_Control(dx, int(m_ids.confirmPad), m_confirmPad);
    DDX_Control(dx, int(m_ids.ok), m_ok);
    DDX_Control(dx, int(m_ids.clear), m_clear);
}

BOOL CJyFuturesPasswordWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        const UINT id = LOWORD(wParam);
        if (id == m_ids.oldPad)
            return OnKeyPad(m_old), TRUE;
        if (id == m_ids.newPad)
            return OnKeyPad(m_new), TRUE;
        if (id == m_ids.confirmPad)
            return OnKeyPad(m_confirm), TRUE;
        if (id == m_ids.ok)
            return OnOk(), TRUE;
        if (id == m_ids.clear)
            return OnClear(), TRUE;
    }
    return CTradeView::OnCommand(wParam, lParam);
}

void CJyFuturesPasswordWnd::OnKeyPad(CEdit& edit)
{
    // Emptied before the keypad opens, so the earlier text is gone even if nothing is then
    // entered.
    edit.SetWindowText("");
    CViewDialogs::RunKeyPad(this, edit.GetSafeHwnd());
}

void CJyFuturesPasswordWnd::OnClear()
{
    m_old.SetWindowText("");
    m_new.SetWindowText("");
    m_confirm.SetWindowText("");
}

bool CJyFuturesPasswordWnd::FollowsRule(const std::string& password)
{
    if (password.size() < kMinLength || password.size() > kMaxLength)
        return false;
    // Plain ASCII ranges do not depend on the locale, and the bytes of a multi-byte character fail
    // them.
    for (char c : password) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit)
            return false;
    }
    return true;
}

CJyFuturesPasswordWnd::ECheck CJyFuturesPasswordWnd::Check(const std::string& oldText, const std::string& newText,
                                                           const std::string& confirm)
{
    // The first failure wins, so the order decides the message: old "abc123", new "abc123" and
    // confirm "x" give eSameAsOld, not eConfirmDiffers.
    if (oldText.empty())
        return eOldEmpty;
    if (newText.empty())
        return eNewEmpty;
    if (confirm.empty())
        return eConfirmEmpty;
    if (oldText == newText)
        return eSameAsOld;
    if (newText != confirm)
        return eConfirmDiffers;
    // Applied to the new password alone; the old one may have another form, and confirm equals the
    // new one by now.
    if (!FollowsRule(newText))
        return eBreaksRule;
    return eValid;
}

const char* CJyFuturesPasswordWnd::CheckMessage(ECheck check)
{
    switch (check) {
    case eOldEmpty: return "原密码不能为空！";
    case eNewEmpty: return "新密码不能为空！";
    case eConfirmEmpty: return "确认新密码不能为空！";
    case eSameAsOld: return "原密码不能与新密码相同！";
    case eConfirmDiffers: return "新密码与确认新密码不相同！";
    case eBreaksRule:
        return "不符合密码规则！\n\n规则：\"密码位数6位（包括）或6位以上。密码使用范围：1、纯数字；2、纯英文字母；3、数字与"
               "英文字母结合；\"";
    case eValid: break;
    }
    return "";
}

void CJyFuturesPasswordWnd::OnOk()
{
    std::string oldText = Trimmed(m_old);
    std::string newText = Trimmed(m_new);
    std::string confirm = Trimmed(m_confirm);
    const ECheck check = Check(oldText, newText, confirm);
    CUserSecret::Wipe(confirm);
    if (check != eValid) {
        CUserSecret::Wipe(oldText);
        CUserSecret::Wipe(newText);
        // The box runs a message loop in which the page can be destroyed. The token is taken
        // before it, and no member may be touched once it reads false.
        const std::shared_ptr<const bool> alive = AliveToken();
        MessageBox(CheckMessage(check), kCaption, MB_OK);
        if (!*alive)
            return;
        // An empty edit gets the focus; the other failures leave it where it was.
        CEdit* focus = check == eOldEmpty ? &m_old : check == eNewEmpty ? &m_new : check == eConfirmEmpty ? &m_confirm
                                                                                                          : nullptr;
        if (focus)
            focus->SetFocus();
        return;
    }
    std::string oldDigest = MD5_CTX::HexDigest(oldText);
    std::string newDigest = MD5_CTX::HexDigest(newText);
    // Both an empty maker and a null result mean that nothing is sent; the wiping below happens
    // either way.
    CTradeRequest* request = m_maker ? m_maker(m_account, oldDigest, newDigest, newText) : nullptr;
    CUserSecret::Wipe(oldText);
    CUserSecret::Wipe(newText);
    CUserSecret::Wipe(oldDigest);
    CUserSecret::Wipe(newDigest);
    if (request)
        CommitRequest(request);
}

void CJyFuturesPasswordWnd::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<CTradeRequest*>(request);
    if (!answer || answer->m_name != kRequestName)
        return;
    // The request put the new password in place for the unlock prompt.
    if (answer->m_errno == 0)
        OnClear();
    std::string caption, text;
    if (answer->AnswerBox(caption, text, false))
        PopMessage(caption, text, kAnswerBoxType);
}

} // namespace futures
