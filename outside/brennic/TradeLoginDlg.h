#pragma once

#include "engine/RequestDelegate.h"
#include "engine/TradeAccount.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplate.h"

#include <string>

// The trade login: account type, account id and password. OK commits a
// CTradeLoginRequest and shows each progress text; the dialog ends with
// IDOK once the account in m_account has logged in, and stays open with the
// server's reason when the login is refused. Cancel while a login runs
// cancels it, which logs the account out again. An account already logged
// in ends the dialog with IDOK at once.
//
// The password is read from its edit only for the request and, after a
// successful login, for the unlock prompt's verifier; it is never logged,
// kept or shown, and the edit is cleared after a failure.
class CTradeLoginDlg : public CDialog, public CRequestDelegate {
public:
    enum : UINT {
        IDD = 12900,
        IDC_TYPE = 12901,
        IDC_ACCOUNT = 12902,
        IDC_PASSWORD = 12903,
        IDC_STATE = 12904,
        IDC_TYPE_LABEL = 12905,
        IDC_ACCOUNT_LABEL = 12906,
        IDC_PASSWORD_LABEL = 12907,
    };

    explicit CTradeLoginDlg(CWnd* parent = nullptr);
    ~CTradeLoginDlg() override;

    INT_PTR DoModal() override;

    void OnResponse(CRequest* request) override;

    // The dialog's layout, registered by the library's module.
    static CDialogTemplate Template();

    // Preset before DoModal to fill type and id; after IDOK the account
    // that has logged in.
    CTradeAccount m_account;
    // Preset before DoModal: the state line's first text, such as why the
    // account's link went when the login is asked again.
    std::string m_stateText;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    CTradeAccount::EType SelectedType() const;
    void SetBusy(bool busy);
    void ShowState(const std::string& text);
    void ClearPassword();

    CComboBox m_type;
    int m_loginId = 0; // the login under way; 0 for none
};
