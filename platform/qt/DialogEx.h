#pragma once

// The dialog with a background colour of its own.

#include "platform/qt/Dialog.h"

class CDialogEx : public CDialog {
public:
    CDialogEx() = default;
    explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    void SetBackgroundColor(COLORREF colour, BOOL repaint = TRUE);

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    CBrush m_background;
};
