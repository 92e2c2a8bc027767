#include "trade/hkstock/SablonView.h"

#include "engine/Command.h"
#include "engine/TradeLogoutRequest.h"
#include "engine/TradeStatusRequest.h"
#include "platform/qt/DialogTemplates.h"

#include <cstdio>

namespace sablon {

namespace {

// Commands between the trade area and its account views.
const char* const kAccountCommand = "账号";
const char* const kShowCommand = "显示窗口";
const char* const kLogoutCommand = "退出账号";
const char* const kReloginCommand = "重新登入账号";
const char* const kTitleCommand = "标题";

// The toolbar's line for a shown account: its kind, then the client's name.
const char* const kWelcomeFormat = "[%s] %s，您好！欢迎使用Dravik证券与期货网上委托系统，请从左边选择各项功能。";
const char* const kCashAccount = "现金账号";
const char* const kCreditAccount = "信用账号";
// What the login leaves under "account_type" for a cash account.
const char* const kCashAccountType = "1";

// The page: who is logged in.
const char* const kAccountLabel = "账号：";
const char* const kClientLabel = "客户：";
const char* const kLastLoginLabel = "上次登入：";

// Switches the resource module for the life of the object.
class ResourceScope {
public:
    explicit ResourceScope(const char* module)
        : m_before(AfxGetResourceHandle())
    {
        AfxSetResourceHandle(CDialogTemplates::RegisterModule(module));
    }
    ~ResourceScope() { AfxSetResourceHandle(m_before); }

private:
    HINSTANCE m_before;
};

}

IMPLEMENT_DYNCREATE(CSablonView, CTradeView)

CSablonView::CSablonView()
    : CTradeView(IDD)
{
}

void CSablonView::RegisterTemplates()
{
    CDialogTemplate page(IDD, 300, 60, "宋体", 9, WS_CHILD);
    page.Add(TDialogItem::LText(IDC_ACCOUNT, "", 8, 8, 280, 10))
        .Add(TDialogItem::LText(IDC_CLIENT, "", 8, 22, 280, 10))
        .Add(TDialogItem::LText(IDC_LAST_LOGIN, "", 8, 36, 280, 10));
    CDialogTemplates::Register(CDialogTemplates::RegisterModule(CSablon::kModuleName), page);
}

int CSablonView::CreateView(CWnd* parent)
{
    ResourceScope scope(CSablon::kModuleName);
    return Create(IDD, parent);
}

int CSablonView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command || !sender || sender != GetParent())
        return CTradeView::OnCommandEx(sender, command);
    const std::string& name = command->m_name;
    if (name == kAccountCommand) {
        m_account = command->m_account;
        StartUp();
        ShowAccount();
        auto* status = new CTradeStatusRequest;
        status->m_account = m_account;
        CommitRequest(status);
    } else if (name == kShowCommand) {
        ShowAccount();
        SendToParent(kTitleCommand, WelcomeLine());
    } else if (name == kLogoutCommand) {
        auto* logout = new CTradeLogoutRequest;
        logout->m_account = m_account;
        CommitRequest(logout);
    }
    // "隐藏窗口" changes nothing; page switches come with the pages.
    return 1;
}

void CSablonView::OnResponse(CRequest* request)
{
    if (request && request->m_name == CTradeStatusRequest::kName)
        PostMessage(WM_RELOGIN, 0, 0);
}

BOOL CSablonView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_RELOGIN && msg->hwnd == m_hWnd) {
        CCommand command(kReloginCommand, CCmdVal(), "");
        command.m_account = m_account;
        SendCommand(GetParent(), &command);
        return TRUE;
    }
    return CTradeView::PreTranslateMessage(msg);
}

void CSablonView::ShowAccount()
{
    if (!m_hWnd)
        return;
    SetDlgItemText(IDC_ACCOUNT, (kAccountLabel + m_account.m_id).c_str());
    SetDlgItemText(IDC_CLIENT, (kClientLabel + m_account.GetData("client_name")).c_str());
    SetDlgItemText(IDC_LAST_LOGIN, (kLastLoginLabel + m_account.GetData("last_login")).c_str());
}

std::string CSablonView::WelcomeLine() const
{
    const char* kind = m_account.GetData("account_type") == kCashAccountType ? kCashAccount : kCreditAccount;
    const std::string client = m_account.GetData("client_name");
    const int length = std::snprintf(nullptr, 0, kWelcomeFormat, kind, client.c_str());
    std::string line(size_t(length > 0 ? length : 0), '\0');
    std::snprintf(line.data(), line.size() + 1, kWelcomeFormat, kind, client.c_str());
    return line;
}

int CSablonView::SendToParent(const char* name, const std::string& value)
{
    CCommand command(name, CCmdVal(value), "");
    command.m_account = m_account;
    return SendCommand(GetParent(), &command);
}

} // namespace sablon
