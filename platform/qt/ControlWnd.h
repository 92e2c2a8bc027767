#pragma once

// Base of the standard controls' window classes (CEdit, CButton, ...): a
// window whose default processing is the control's own, so the control
// messages (EM_..., CB_..., LVM_...) work whichever object is attached.

#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"

#include "platform/core/Wnd.h"

class CControlWnd : public CWnd {
public:
    // Creates the control window of `className` as a child of `parent`.
    BOOL CreateControl(const char* className, const char* text, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id, DWORD exStyle = 0);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
