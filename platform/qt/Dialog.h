#pragma once

// A dialog built from a template of the current resource module: modeless
// (Create, as every trade page is) or modal (DoModal, ending with EndDialog).
// It gives its controls the template's font, runs OnInitDialog, moves the
// focus with Tab, Shift+Tab and the arrows of a group, presses the default
// button on Enter and Cancel on Esc (IsDialogMessage, from
// PreTranslateMessage), asks OnCtlColor for each control's colours, and
// exchanges control values with DoDataExchange.

#include "platform/qt/Brush.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/Font.h"

#include "platform/core/Wnd.h"

#include <string>

class CDataExchange;
class CDialogTemplate;

// Which control asks for colours (OnCtlColor).
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modeless: the dialog as a window of `parent` (a child when the template
    // says WS_CHILD). FALSE when the template is not found.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: runs until EndDialog and returns its result; -1 when the
    // template is not found.
    virtual INT_PTR DoModal();
    virtual void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx);
    // TRUE: controls into members (and validate); FALSE: members into controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    BOOL IsDialogMessage(MSG* msg);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;

    void SetDlgItemText(int id, const char* text);
    std::string GetDlgItemText(int id) const;
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;

    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    UINT GetTemplateId() const { return m_templateId; }
    BOOL IsModal() const { return m_modal; }

    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnClose() override;
    // The brush a control is painted on, after setting the colours in `dc`;
    // the default gives the dialog face colour.
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

private:
    BOOL Build(const CDialogTemplate& dialog, CWnd* parent, bool modal);
    // The window whose controls Tab and the arrows walk: this dialog, or
    // for a dialog nested as a control parent, the outermost one holding it.
    HWND NavigationRoot() const;
    HWND NextTabStop(HWND root, HWND from, bool backwards) const;
    HWND NextInGroup(HWND from, bool backwards) const;
    void FocusControl(HWND control, bool selectText);

    UINT m_templateId = 0;
    BOOL m_modal = FALSE;
    UINT m_defaultId = IDOK;
    CFont m_font;
};
