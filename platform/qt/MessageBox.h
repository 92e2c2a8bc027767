#pragma once

// Message boxes: modal, owned by a window or not, with the buttons, icon
// and default button of the type (MB_OK, MB_OKCANCEL, MB_YESNO,
// MB_ICONEXCLAMATION, MB_DEFBUTTON2 ...), answering IDOK, IDCANCEL, IDYES or
// IDNO. Under test, answers come from CTestHooks.

#include "platform/qt/ControlMessages.h"

// A null caption shows "错误" (error), as the original does.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// Owned by the active window, with the program's name as caption.
int AfxMessageBox(const char* text, UINT type = MB_OK);
