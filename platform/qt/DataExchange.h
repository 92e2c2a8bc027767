#pragma once

// Moving values between a dialog's controls and its members
// (DoDataExchange): control objects, texts, numbers, check boxes, radio
// groups and list choices.

#include "platform/core/Wnd.h"

#include <string>

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // Stops the exchange: UpdateData then answers FALSE.
    void Fail() { m_failed = TRUE; }
    BOOL Failed() const { return m_failed; }

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;

private:
    BOOL m_failed = FALSE;
};

// Attaches `control` to the dialog's control `id` (first time only).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, std::string& value);
// A number that does not parse fails the exchange.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// `id` is the first radio button of a group; the value is the index of the
// checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& value);
