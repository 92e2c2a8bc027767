#include "trade/cfd/CorvexView.h"

#include "engine/Command.h"
#include "engine/TradeLogoutRequest.h"
#include "engine/TradeStatusRequest.h"
#include "platform/qt/DialogTemplates.h"

namespace corvex {

namespace {

// Commands between the trade area and its account views.
const char* const kAccountCommand = "账号";
const char* const kHideCommand = "隐藏窗口";
const char* const kLogoutCommand = "退出账号";
const char* const kReloginCommand = "重新登入账号";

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

IMPLEMENT_DYNCREATE(CCorvexView, CTradeView)

CCorvexView::CCorvexView()
    : CTradeView(IDD)
{
}

void CCorvexView::RegisterTemplates()
{
    CDialogTemplate page(IDD, 300, 60, "宋体", 9, WS_CHILD);
    page.Add(TDialogItem::LText(IDC_ACCOUNT, "", 8, 8, 280, 10))
        .Add(TDialogItem::LText(IDC_CLIENT, "", 8, 22, 280, 10))
        .Add(TDialogItem::LText(IDC_LAST_LOGIN, "", 8, 36, 280, 10));
    CDialogTemplates::Register(CDialogTemplates::RegisterModule(CCorvex::kModuleName), page);
}

int CCorvexView::CreateView(CWnd* parent)
{
    ResourceScope scope(CCorvex::kModuleName);
    return Create(IDD, parent);
}

int CCorvexView::OnCommandEx(void* sender, CCommand* command)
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
    } else if (name == kLogoutCommand) {
        auto* logout = new CTradeLogoutRequest;
        logout->m_account = m_account;
        CommitRequest(logout);
    } else if (name != kHideCommand) {
        // "显示窗口" among them.
        return CTradeView::OnCommandEx(sender, command);
    }
    return 1;
}

void CCorvexView::OnResponse(CRequest* request)
{
    if (request && request->m_name == CTradeStatusRequest::kName)
        PostMessage(WM_RELOGIN, 0, 0);
}

BOOL CCorvexView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_RELOGIN && msg->hwnd == m_hWnd) {
        CCommand command(kReloginCommand, CCmdVal(), "");
        command.m_account = m_account;
        SendCommand(GetParent(), &command);
        return TRUE;
    }
    return CTradeView::PreTranslateMessage(msg);
}

void CCorvexView::ShowAccount()
{
    if (!m_hWnd)
        return;
    SetDlgItemText(IDC_ACCOUNT, (kAccountLabel + m_account.m_id).c_str());
    SetDlgItemText(IDC_CLIENT, (kClientLabel + m_account.GetData("client_name")).c_str());
    SetDlgItemText(IDC_LAST_LOGIN, (kLastLoginLabel + m_account.GetData("last_login")).c_str());
}

} // namespace corvex
