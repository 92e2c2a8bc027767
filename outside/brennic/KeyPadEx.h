#pragma once

#include "platform/qt/Dialog.h"

class CDialogTemplate;

// A keypad for the password fields: its keys type into the edit given with
// SetEdit while it is open ("0"-"9", "←" takes the last character back,
// "清空" empties the edit); "确定" closes it with IDOK, Esc or "取消" with
// IDCANCEL. What was typed stays in the edit either way.
class CKeyPadEx : public CDialog {
public:
    enum {
        IDD = 12930,
        IDC_DIGIT0 = 12931, // "0" to "9": IDC_DIGIT0 + digit
        IDC_BACK = 12941,
        IDC_CLEAR = 12942,
    };

    explicit CKeyPadEx(CWnd* parent = nullptr);

    void SetEdit(HWND edit) { m_edit = edit; }
    HWND GetEdit() const { return m_edit; }

    INT_PTR DoModal() override;
    static CDialogTemplate Template();

    // The longest text the keypad types (a password field's length).
    static constexpr int kMaxChars = 32;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Press(UINT id);

    HWND m_edit = nullptr;
};
