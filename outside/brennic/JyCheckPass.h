#pragma once

#include "engine/TradeAccount.h"
#include "platform/qt/Dialog.h"

#include <string>

class CDialogTemplate;

// The trading lock's unlock prompt: the view's title and prompt, a password
// field, "确定"/"取消". The password typed is checked against the verifier
// the account's login left in this process's memory (CPasswordVerifier);
// nothing is kept or compared in the clear. A wrong password, or an account
// without a verifier (never logged in here), shows the error text and
// empties the field; only an accepted password ends the prompt with IDOK.
class CJyCheckPass : public CDialog {
public:
    enum { IDD = 12960, IDC_PROMPT = 12961, IDC_PASSWORD = 12962 };

    CJyCheckPass(CWnd* parent, std::string title, std::string prompt, std::string errorText,
                 const CTradeAccount& account);

    INT_PTR DoModal() override;
    static CDialogTemplate Template();

    // The longest password the field takes.
    static constexpr int kMaxPassword = 64;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::string m_title;
    std::string m_prompt;
    std::string m_errorText;
    CTradeAccount m_account;
    bool m_accepted = false;
};
