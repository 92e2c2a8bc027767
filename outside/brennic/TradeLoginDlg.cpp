/*
 * Runs one trade login at a time from a modal dialog. OnOK checks the input, commits a request and
 * keeps its id; OnResponse takes only answers with that id and either shows progress, ends the
 * dialog or reopens the fields for another try. The nonzero id is the mark of a login under way,
 * and whoever settles the login must reset it, because the destructor cancels whatever id is still
 * set. Passwords are copied into local strings only briefly and wiped after use.
 */
#include "outside/brennic/TradeLoginDlg.h"

#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/UserSecret.h"
#include "outside/brennic/Brennic.h"
#include "outside/brennic/PasswordVerifier.h"
#include "platform/core/WinApi.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"

#include <iterator>

namespace {

// The account types a user logs in with, in the order offered.
struct TTypeEntry {
    int type;
    const char* name;
};
// The first entry is also the default, both for a preset type not listed here and when the box has
// no selection.
const TTypeEntry kTypes[] = {{6, "期货"}, {4, "CFD"}, {5, "证券子账户"}, {2, "证券账户"}};

// Longest account id and password the edits take (characters).
constexpr int kMaxAccount = 32;
constexpr int kMaxPassword = 64;

// For " 123 " first is 1 and the last non-blank is 3, so 3 - 1 + 1 = 3 characters are kept. Text
// of blanks alone returns early, so the second search is sure to find something.
std::string Trimmed(const std::string& text)
{
    // Only ASCII blanks: no GBK trail byte is one.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

CTradeLoginDlg::CTradeLoginDlg(CWnd* parent) : CDialog(IDD, parent) {}

CTradeLoginDlg::~CTradeLoginDlg()
{
    // A login still under way belongs to nobody once the dialog goes.
    if (m_loginId)
        CancelRequest(m_loginId);
}

// Positions and sizes are dialog units, which scale with the font, not pixels. The control ids
// must match those the handlers look up, and the state line starts empty for ShowState to fill.
CDialogTemplate CTradeLoginDlg::Template()
{
    CDialogTemplate dialog(IDD, 196, 106, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "交易登入");
    dialog.Add(TDialogItem::LText(IDC_TYPE_LABEL, "账号类型", 12, 14, 40, 10))
        .Add(TDialogItem::ComboBox(IDC_TYPE, 58, 12, 124, 80, CBS_DROPDOWNLIST))
        .Add(TDialogItem::LText(IDC_ACCOUNT_LABEL, "交易账号", 12, 32, 40, 10))
        .Add(TDialogItem::EditText(IDC_ACCOUNT, 58, 30, 124, 13))
        .Add(TDialogItem::LText(IDC_PASSWORD_LABEL, "交易密码", 12, 50, 40, 10))
        .Add(TDialogItem::EditText(IDC_PASSWORD, 58, 48, 124, 13, ES_PASSWORD))
        .Add(TDialogItem::LText(IDC_STATE, "", 12, 67, 172, 10))
        .Add(TDialogItem::DefPushButton(IDOK, "登入", 44, 84, 50, 14))
        .Add(TDialogItem::PushButton(IDCANCEL, "取消", 102, 84, 50, 14));
    return dialog;
}

INT_PTR CTradeLoginDlg::DoModal()
{
    // An account already logged in needs no window at all, so the caller gets IDOK without the
    // dialog being shown.
    if (!m_account.m_id.empty() && CTradeComm::GetInstance()->IsLogined(m_account))
        return IDOK;
    // The layout is the library's own.
    HINSTANCE previous = AfxGetResourceHandle();
    // The handle is shared by the whole program, so it is switched only while the dialog runs and
    // put back before returning.
    AfxSetResourceHandle(CBrennic::Module());
    INT_PTR result = CDialog::DoModal();
    AfxSetResourceHandle(previous);
    return result;
}

BOOL CTradeLoginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CDataExchange dx(this, FALSE);
    DDX_Control(&dx, IDC_TYPE, m_type);
    int selected = 0;
    for (const TTypeEntry& entry : kTypes) {
        int index = m_type.AddString(entry.name);
        // The type travels with its entry as item data, so SelectedType does not depend on the
        // position in the list.
        m_type.SetItemData(index, DWORD_PTR(entry.type));
        if (entry.type == int(m_account.m_type))
            selected = index;
    }
    m_type.SetCurSel(selected);
    if (CWnd* account = GetDlgItem(IDC_ACCOUNT))
        account->SendMessage(EM_LIMITTEXT, kMaxAccount);
    if (CWnd* password = GetDlgItem(IDC_PASSWORD))
        password->SendMessage(EM_LIMITTEXT, kMaxPassword);
    SetDlgItemText(IDC_ACCOUNT, m_account.m_id.c_str());
    ShowState(m_stateText);
    GotoDlgCtrl(GetDlgItem(m_account.m_id.empty() ? IDC_ACCOUNT : IDC_PASSWORD));
    // FALSE tells the framework that the focus has been set here; TRUE would move it to the first
    // control.
    return FALSE;
}

CTradeAccount::EType CTradeLoginDlg::SelectedType() const
{
    const int index = m_type.GetCurSel();
    return CTradeAccount::EType(index >= 0 ? int(m_type.GetItemData(index)) : kTypes[0].type);
}

// Cancel is left out of the list on purpose: it must stay usable while the fields are locked, to
// call off a running login.
void CTradeLoginDlg::SetBusy(bool busy)
{
    for (UINT id : {UINT(IDC_TYPE), UINT(IDC_ACCOUNT), UINT(IDC_PASSWORD), UINT(IDOK)})
        if (CWnd* control = GetDlgItem(int(id)))
            control->EnableWindow(!busy);
}

void CTradeLoginDlg::ShowState(const std::string& text)
{
    SetDlgItemText(IDC_STATE, text.c_str());
}

void CTradeLoginDlg::ClearPassword()
{
    SetDlgItemText(IDC_PASSWORD, "");
}

void CTradeLoginDlg::OnOK()
{
    if (m_loginId)
        return; // one login at a time
    const std::string id = Trimmed(GetDlgItemText(IDC_ACCOUNT));
    if (id.empty()) {
        ShowState("请输入交易账号");
        GotoDlgCtrl(GetDlgItem(IDC_ACCOUNT));
        return;
    }
    std::string password = GetDlgItemText(IDC_PASSWORD);
    if (password.empty()) {
        ShowState("请输入交易密码");
        GotoDlgCtrl(GetDlgItem(IDC_PASSWORD));
        return;
    }
    // The dialog has no field for the cash type, so it is carried over from the preset account.
    const CTradeAccount account(SelectedType(), m_account.m_cashType, id);
    if (CTradeComm::GetInstance()->IsLogined(account)) {
        CUserSecret::Wipe(password);
        ClearPassword();
        m_account = account;
        EndDialog(IDOK);
        return;
    }
    auto* login = new CTradeLoginRequest;
    login->m_account = account;
    login->m_password = password;
    CUserSecret::Wipe(password);
    // Set before the answer comes, because OnResponse stores the verifier under m_account, not
    // under what the request holds.
    m_account = account;
    SetBusy(true);
    ShowState("正在登入...");
    // The id is what OnResponse, OnCancel and the destructor later recognise the login by.
    m_loginId = CommitRequest(login);
}

void CTradeLoginDlg::OnResponse(CRequest* request)
{
    if (!request || !m_loginId || request->GetID() != m_loginId)
        return;
    auto* login = static_cast<CTradeLoginRequest*>(request);
    // Value 1 is progress, not an end: the id stays set and the fields stay locked until a later
    // answer brings 0 for success or another value for failure.
    if (login->m_errno == 1) {
        ShowState(login->m_message);
        return;
    }
    // Reset before the dialog ends; otherwise the destructor would cancel the finished login and
    // so log the account out again.
    m_loginId = 0;
    if (login->m_errno == 0) {
        // The edit still holds what logged the account in: only a verifier
        // of it is kept, for the unlock prompt.
        std::string password = GetDlgItemText(IDC_PASSWORD);
        CPasswordVerifier::Remember(int(m_account.m_type), m_account.m_id, password);
        CUserSecret::Wipe(password);
        ClearPassword();
        ShowState(login->m_message);
        EndDialog(IDOK);
        return;
    }
    // On a refusal the account id stays in its field, and only the password has to be typed again.
    ClearPassword();
    SetBusy(false);
    ShowState(login->m_message);
    GotoDlgCtrl(GetDlgItem(IDC_PASSWORD));
}

void CTradeLoginDlg::OnCancel()
{
    if (m_loginId) {
        // Cancelling the login at the trade manager logs the account out.
        CancelRequest(m_loginId);
        // Reset so that the destructor does not cancel the same request a second time.
        m_loginId = 0;
    }
    ClearPassword();
    CDialog::OnCancel();
}
