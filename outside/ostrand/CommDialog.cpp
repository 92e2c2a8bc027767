/*
 * Shows the state of the quote connection and edits the settings behind it. Buttons and commands
 * both end in RunWord, which acts on the connection and then has RefreshState read it again; a
 * reply on the state topic leads to the same refresh. SaveSettings gathers the controls into local
 * copies, checks them, writes two files and puts the old bytes back when either write fails. The
 * member copies change only after both writes succeed.
 */
#include "outside/ostrand/CommDialog.h"

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteServer.h"
#include "engine/ServerSite.h"
#include "engine/System.h"
#include "engine/UserSecret.h"
#include "outside/ostrand/OstrandTemplates.h"
#include "platform/core/File.h"
#include "platform/core/Rect.h"
#include "platform/core/WinApi.h"
#include "platform/qt/Button.h"
#include "platform/qt/ComboBox.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

using namespace ostrand;

namespace {

const char* const kPlaceCommand = "检测";
// The words of the menu entries 连接主站, 断开连接 and 通讯设置.
const char* const kConnectWord = "连接";
const char* const kCloseWord = "断开";
const char* const kSettingsWord = "设置";
const char* const kNotConnected = "未连接";
// The proxy types in the order of their numbers 1-4.
const char* const kProxyTypes[] = {"HTTP", "SOCKS5", "HTTP(验证)", "SOCKS5(验证)"};
constexpr int kProxyTypeCount = 4;
constexpr int kMaxPort = 65535;
// What 设置 says.
const char* const kSaved = "设置已保存";
const char* const kBadPort = "代理端口无效（1-65535），设置未保存";
const char* const kNoAddress = "请填写代理地址，设置未保存";
const char* const kPasswordNotKept = "代理密码无法加密保存，设置未保存";
const char* const kNotWritten = "无法写入配置文件，设置未保存";

// A whole decimal number, or false.
bool ParseInt(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    // strtol reports overflow through errno and leaves it alone on success, so an older error must
    // be cleared first.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be used up: "80" passes, while "80a" stops at the a and fails.
    return errno == 0 && end && *end == '\0';
}

CComboBox* Combo(CWnd* dialog, UINT id)
{
    return static_cast<CComboBox*>(dialog->GetDlgItem(int(id)));
}

}

IMPLEMENT_DYNCREATE(CCommDialog, COneDialog)

CCommDialog::CCommDialog()
    : COneDialog(kCommTemplate, kViewName)
{
}

BOOL CCommDialog::OnInitDialog()
{
    COneDialog::OnInitDialog();
    // Replies to this request carry the topic as their name, which is how OnReply knows them.
    CommitRequest(new CAlterRequest(QUOTE_STATE_TOPIC));

    m_sites.Read(CServerSetting::kQuoteSection);
    CServerSite chosen;
    const bool hasChoice = m_sites.GetDefaultSite(chosen);
    if (CComboBox* sites = Combo(this, kCommSiteChoice)) {
        // The entries go in in the order of m_sites.m_sites, because SaveSettings uses the
        // selected index directly as an index into that vector.
        for (const CServerSite& site : m_sites.m_sites) {
            int index = sites->AddString(site.m_name.c_str());
            if (hasChoice && site.m_name == chosen.m_name)
                sites->SetCurSel(index);
        }
    }
    CheckDlgButton(kCommManual, m_sites.m_manualConnect ? BST_CHECKED : BST_UNCHECKED);

    m_proxy.Read();
    CheckDlgButton(kCommUseProxy, m_proxy.m_inUse ? BST_CHECKED : BST_UNCHECKED);
    if (CComboBox* types = Combo(this, kCommProxyType)) {
        for (const char* type : kProxyTypes)
            types->AddString(type);
        // Stored types count from 1 and list entries from 0: type 3 selects entry 2, HTTP(验证). A
        // number outside 1-4, such as 0, selects the first entry.
        types->SetCurSel(m_proxy.m_type >= 1 && m_proxy.m_type <= kProxyTypeCount ? m_proxy.m_type - 1 : 0);
    }
    SetDlgItemText(kCommProxyAddress, m_proxy.m_address.c_str());
    SetDlgItemInt(kCommProxyPort, UINT(m_proxy.m_port), FALSE);
    SetDlgItemText(kCommProxyUser, m_proxy.m_userName.c_str());
    // The stored password is never put on screen.
    SetDlgItemText(kCommProxyPassword, "");
    RefreshState();
    return TRUE;
}

void CCommDialog::ProcessCommand(CWnd* sender, CCommand* command)
{
    COneDialog::ProcessCommand(sender, command);
    if (command && RunWord(command->m_name))
        return;
    // What is left is a placing command, which needs x and y as its first two parameters.
    if (!command || command->m_name != kPlaceCommand || command->m_params.size() < 2)
        return;
    long x = 0;
    long y = 0;
    // A long can be wider than the int of a POINT, so the range is checked before the casts. Text
    // that is not a number leaves the window where it is.
    if (ParseInt(command->m_params[0], x) && ParseInt(command->m_params[1], y) && x > INT_MIN && x < INT_MAX
        && y > INT_MIN && y < INT_MAX)
        PlaceAt(POINT{int(x), int(y)});
}

int CCommDialog::OnCommandEx(void*, CCommand* command)
{
    return command && RunWord(command->m_name) ? 1 : 0;
}

// False hands the word back to the caller: ProcessCommand then tries it as a placing command, and
// OnCommandEx answers 0.
bool CCommDialog::RunWord(const std::string& word)
{
    if (word == kConnectWord) {
        CQuoteComm::GetInstance()->Connect();
    } else if (word == kCloseWord) {
        CQuoteComm::GetInstance()->Close();
    } else if (word == kSettingsWord) {
        if (GetSafeHwnd()) {
            ShowWindow(SW_SHOW);
            if (CWnd* sites = GetDlgItem(int(kCommSiteChoice)))
                GotoDlgCtrl(sites);
        }
        // The word counts as taken even when there is no window to show.
        return true;
    } else {
        return false;
    }
    // Connecting and closing work without a window; only the labels need one.
    if (GetSafeHwnd())
        RefreshState();
    return true;
}

void CCommDialog::PlaceAt(POINT point)
{
    // Opens above the point, its lower left corner there, and never above
    // the top of the screen.
    CRect window;
    GetWindowRect(&window);
    // With a window 300 high, a click at y 700 gives top 400, and a click at y 200 gives -100,
    // which becomes 0.
    int top = point.y - window.Height();
    if (top < 0)
        top = 0;
    SetWindowPos(nullptr, point.x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCommDialog::OnReply(CRequest* request)
{
    if (request && request->m_name == QUOTE_STATE_TOPIC && GetSafeHwnd())
        RefreshState();
}

// Nothing is cached: the labels show what the connection answers at the moment of the call.
void CCommDialog::RefreshState()
{
    CQuoteComm* comm = CQuoteComm::GetInstance();
    std::string state = comm->GetConnectedStateMsg();
    SetDlgItemText(kCommState, state.empty() ? kNotConnected : state.c_str());
    CServerSite site;
    SetDlgItemText(kCommSite, comm->GetConnectedSite(site) ? site.m_name.c_str() : "");
}

// Returns false so that SaveSettings can report and leave in one statement.
bool CCommDialog::Refuse(const char* reason)
{
    SetDlgItemText(kCommResult, reason);
    return false;
}

bool CCommDialog::SaveSettings()
{
    // Everything is read and checked first: the settings are saved whole or
    // not at all.
    CServerSetting sites = m_sites;
    CComboBox* siteChoice = Combo(this, kCommSiteChoice);
    // -1 stands for a missing control or no selection; the default site then stays as it was read.
    int chosen = siteChoice ? siteChoice->GetCurSel() : -1;
    if (chosen >= 0 && size_t(chosen) < sites.m_sites.size())
        sites.SetDefaultSite(sites.m_sites[size_t(chosen)]);
    sites.m_manualConnect = IsDlgButtonChecked(kCommManual) == BST_CHECKED;

    CProxy proxy = m_proxy;
    proxy.m_inUse = IsDlgButtonChecked(kCommUseProxy) == BST_CHECKED ? 1 : 0;
    CComboBox* types = Combo(this, kCommProxyType);
    int type = types ? types->GetCurSel() : -1;
    // The reverse of the shift in OnInitDialog: entry 0 is stored as 1 and entry 3 as 4. Without a
    // selection the stored type stays.
    if (type >= 0 && type < kProxyTypeCount)
        proxy.m_type = type + 1;
    proxy.m_address = GetDlgItemText(kCommProxyAddress);
    const std::string portText = GetDlgItemText(kCommProxyPort);
    long port = 0;
    // "8080" is taken; "0", "70000" and an empty field are not. With the proxy switched off an
    // empty field is let through and the old port kept, but a wrong number is still refused.
    if (ParseInt(portText, port) && port > 0 && port <= kMaxPort)
        proxy.m_port = int(port);
    else if (proxy.m_inUse || !portText.empty())
        return Refuse(kBadPort);   // a proxy needs a port it can connect to
    if (proxy.m_inUse && proxy.m_address.empty())
        return Refuse(kNoAddress);
    proxy.m_userName = GetDlgItemText(kCommProxyUser);
    std::string password = GetDlgItemText(kCommProxyPassword);
    if (!password.empty())
        proxy.m_password = password;
    CUserSecret::Wipe(password);

    // Both files are written, or both stay as they were.
    const std::string siteFile = CSystem::GetConfigDir() + CServerSetting::kUserFile;
    const std::string proxyFile = CSystem::GetConfigDir() + CProxy::kFile;
    std::string siteBefore, proxyBefore;
    // Both files are read before the first write, while the old bytes are still there to be kept.
    const bool siteExisted = core::file::ReadFile(siteFile, siteBefore);
    const bool proxyExisted = core::file::ReadFile(proxyFile, proxyBefore);
    const bool proxySaved = proxy.Save() == 1;
    // The sites are written only after the proxy succeeded, so a failed proxy save never reaches
    // the site file.
    if (!proxySaved || sites.Save(CServerSetting::kQuoteSection) != 1) {
        auto restore = [](const std::string& path, bool existed, const std::string& bytes) {
            if (existed)
                core::file::WriteFileAtomic(path, bytes);
            else
                core::file::DeleteFile(path);
        };
        // Both are restored whichever write failed: when the site file fails, the proxy file
        // already holds the new settings.
        restore(siteFile, siteExisted, siteBefore);
        restore(proxyFile, proxyExisted, proxyBefore);
        CUserSecret::Wipe(proxyBefore);
        return Refuse(proxySaved || proxy.m_password.empty() ? kNotWritten : kPasswordNotKept);
    }
    CUserSecret::Wipe(proxyBefore);
    SetDlgItemText(kCommProxyPassword, "");
    // From here on the members match the files. Every refusal above returns earlier and leaves
    // them as they were for the next try.
    m_sites = sites;
    m_proxy = proxy;
    SetDlgItemText(kCommResult, kSaved);
    return true;
}

BOOL CCommDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only the three buttons handled here stop; 关闭 has the id IDCANCEL and goes on to the base
    // class.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kCommConnect:
            RunWord(kConnectWord);
            return TRUE;
        case kCommClose:
            RunWord(kCloseWord);
            return TRUE;
        case kCommSave:
            SaveSettings();
            return TRUE;
        default:
            break;
        }
    }
    return COneDialog::OnCommand(wParam, lParam);
}
