/*
 * Builds the prompt from an in-memory template, fills it on opening and tests the typed text on
 * each confirm. A match sets m_accepted before the base class ends the dialog, and DoModal reads
 * that flag once the modal loop is over. A miss leaves the dialog open for another try.
 */
#include "outside/brennic/JyCheckPass.h"

#include "outside/brennic/Brennic.h"
#include "outside/brennic/PasswordVerifier.h"

#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Edit.h"

#include <algorithm>

CJyCheckPass::CJyCheckPass(CWnd* parent, std::string title, std::string prompt, std::string errorText,
                           const CTradeAccount& account)
    : CDialog(IDD, parent), m_title(std::move(title)), m_prompt(std::move(prompt)),
      m_errorText(std::move(errorText)), m_account(account)
{
}

CDialogTemplate CJyCheckPass::Template()
{
    CDialogTemplate dialog(IDD, 200, 82, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU, "交易解锁");
    dialog.Add(TDialogItem::LText(IDC_PROMPT, "", 12, 10, 176, 20))
        .Add(TDialogItem::EditText(IDC_PASSWORD, 12, 34, 176, 13, ES_PASSWORD | ES_AUTOHSCROLL))
        .Add(TDialogItem::DefPushButton(IDOK, "确定", 50, 58, 44, 14))
        .Add(TDialogItem::PushButton(IDCANCEL, "取消", 106, 58, 44, 14));
    return dialog;
}

INT_PTR CJyCheckPass::DoModal()
{
    // Cleared on each run, so a second DoModal on the same object cannot reuse an earlier
    // acceptance.
    m_accepted = false;
    HINSTANCE previous = AfxGetResourceHandle();
    // Resource lookups go to this module while the dialog runs; the caller's handle is put back
    // afterwards.
    AfxSetResourceHandle(CBrennic::Module());
    const INT_PTR result = CDialog::DoModal();
    AfxSetResourceHandle(previous);
    // IDOK means a password was accepted here, whoever ended the dialog.
    return result == IDOK && !m_accepted ? IDCANCEL : result;
}

BOOL CJyCheckPass::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_title.empty())
        SetWindowText(m_title);
    SetDlgItemText(IDC_PROMPT, m_prompt.c_str());
    if (CWnd* field = GetDlgItem(IDC_PASSWORD)) {
        field->SendMessage(EM_LIMITTEXT, kMaxPassword);
        GotoDlgCtrl(field);
    }
    // FALSE keeps the focus GotoDlgCtrl set; TRUE would let the dialog manager choose the control.
    return FALSE;
}

void CJyCheckPass::OnOK()
{
    CWnd* field = GetDlgItem(IDC_PASSWORD);
    std::string typed;
    if (field)
        field->GetWindowText(typed);
    const int type = int(m_account.m_type);
    // Evaluated left to right: empty text or an account without a verifier fails before Check is
    // reached.
    const bool accepted = !typed.empty() && CPasswordVerifier::Has(type, m_account.m_id)
        && CPasswordVerifier::Check(type, m_account.m_id, typed);
    // The typed text goes as soon as it was checked.
    std::fill(typed.begin(), typed.end(), '\0');
    if (accepted) {
        m_accepted = true;
        CDialog::OnOK();
        return;
    }
    if (field)
        field->SetWindowText("");
    MessageBox(m_errorText.c_str(), m_title.empty() ? "交易解锁" : m_title.c_str(), MB_OK | MB_ICONERROR);
    if (field)
        GotoDlgCtrl(field);
}
