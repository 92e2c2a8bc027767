/*
 * Turns a dialog template into a window with its controls, runs it modeless or modal, and handles
 * its keyboard navigation, default button and colours. Create and DoModal both go through Build,
 * which creates the window, then the controls in template order, then sends WM_INITDIALOG. Keys
 * come in through PreTranslateMessage and IsDialogMessage, which ask the control what it keeps for
 * itself and turn the rest into focus moves or WM_COMMAND. Tab order is worked out from the window
 * tree at each move, not stored. Handlers may destroy the dialog while it is being built or run,
 * so m_hWnd is tested again after them.
 */
#include "platform/qt/Dialog.h"

#include "platform/qt/AutoControl.h"
#include "platform/qt/Button.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/DC.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DateTimeCtrl.h"
#include "platform/qt/SpinButtonCtrl.h"
#include "platform/qt/TabCtrl.h"
#include "platform/qt/TreeCtrl.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Edit.h"
#include "platform/qt/ListBox.h"
#include "platform/qt/ListCtrl.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/RichEditCtrl.h"
#include "platform/qt/Static.h"
#include "platform/qt/SysColors.h"
#include "platform/qt/TestHooks.h"

#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <strings.h>

#include <cstdlib>

namespace {

// Styles a modal dialog's window always has.
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The message pointer is 0, so the answer describes the control in general, not its wish for one
// particular key.
LRESULT DialogCodeOf(HWND hwnd)
{
    return ::SendMessage(hwnd, WM_GETDLGCODE, 0, 0);
}

// Looks at the control's own style bits only; a hidden or disabled nested dialog around it is left
// out earlier, by CollectControls.
bool IsTabStop(HWND hwnd)
{
    DWORD style = DWORD(::GetWindowLong(hwnd, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// A nested child dialog whose controls join its parent's tab order.
bool IsControlParent(HWND hwnd)
{
    // WS_CHILD is required because GetParent of a pop-up gives its owner, and NavigationRoot must
    // not climb out of a pop-up into that window.
    return (::GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
           && (::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD);
}

// The controls under `parent` in tab order: creation order, with the
// controls of a nested control parent in its place (a hidden or disabled
// one adds none).
void CollectControls(HWND parent, std::vector<HWND>& controls)
{
    for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!IsControlParent(h)) {
            // Hidden and disabled controls are collected too: NextInGroup needs their WS_GROUP
            // marks to find where a group starts and ends. Callers filter afterwards.
            controls.push_back(h);
            continue;
        }
        // The controls inside keep their own WS_VISIBLE when only this window is hidden, so
        // IsTabStop alone would still accept them.
        DWORD style = DWORD(::GetWindowLong(h, GWL_STYLE));
        if ((style & WS_VISIBLE) && !(style & WS_DISABLED))
            CollectControls(h, controls);
    }
}

// `from`, or the ancestor of it that is one of `controls` (the focus may
// be inside a control, as in a combo box's edit field).
HWND ControlOf(HWND from, const std::vector<HWND>& controls)
{
    while (from && std::find(controls.begin(), controls.end(), from) == controls.end())
        from = ::GetParent(from);
    return from;
}

// Class names compare without regard to case. The caller must delete the object if its window
// cannot be created.
CWnd* NewControl(const std::string& kind)
{
    const char* k = kind.c_str();
    if (strcasecmp(k, WC_STATIC) == 0)
        return new CAutoControl<CStatic>;
    if (strcasecmp(k, WC_EDIT) == 0)
        return new CAutoControl<CEdit>;
    if (strcasecmp(k, RICHEDIT_CLASS) == 0)
        return new CAutoControl<CRichEditCtrl>;
    if (strcasecmp(k, WC_BUTTON) == 0)
        return new CAutoControl<CButton>;
    if (strcasecmp(k, WC_COMBOBOX) == 0)
        return new CAutoControl<CComboBox>;
    if (strcasecmp(k, WC_LISTBOX) == 0)
        return new CAutoControl<CListBox>;
    if (strcasecmp(k, WC_LISTVIEW) == 0)
        return new CAutoControl<CListCtrl>;
    if (strcasecmp(k, WC_TREEVIEW) == 0)
        return new CAutoControl<CTreeCtrl>;
    if (strcasecmp(k, WC_TABCONTROL) == 0)
        return new CAutoControl<CTabCtrl>;
    if (strcasecmp(k, UPDOWN_CLASS) == 0)
        return new CAutoControl<CSpinButtonCtrl>;
    if (strcasecmp(k, DATETIMEPICK_CLASS) == 0)
        return new CAutoControl<CDateTimeCtrl>;
    // An unknown class still gets a plain control, so the result is never null and Build does not
    // test it.
    return new CAutoControl<CControlWnd>;
}

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_templateId(templateId) {}

// Messages sent from here reach CDialog's handlers, not those of a derived class, whose part is
// already gone. m_font still exists, as members are destroyed after this body.
CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    // A null parent keeps the one given to the constructor.
    if (parent)
        m_pParentWnd = parent;
    const CDialogTemplate* dialog = CDialogTemplates::Find(AfxGetResourceHandle(), templateId);
    if (!dialog)
        return FALSE;
    return Build(*dialog, m_pParentWnd, false);
}

BOOL CDialog::Build(const CDialogTemplate& dialog, CWnd* parent, bool modal)
{
    // The window stays hidden until its controls exist and WM_INITDIALOG has run, so it is not
    // seen half built.
    DWORD style = dialog.style & ~WS_VISIBLE;
    if (modal)
        style = (style & ~WS_CHILD) | kModalStyle;
    if ((style & WS_CHILD) && !parent)
        return FALSE;
    SIZE size = dialog.GetPixelSize();
    // The window starts at 0,0; DoModal centres it later, Create does not. With base units 6 by
    // 13, a template of 200 by 100 units gives 300 by 163 pixels.
    RECT rect{0, 0, size.cx, size.cy};
    HWND parentHwnd = parent ? parent->GetSafeHwnd() : nullptr;
    if (!(style & WS_CHILD) && parentHwnd) {
        // A pop-up belongs to the parent's top-level window.
        while (::GetParent(parentHwnd) && (::GetWindowLong(parentHwnd, GWL_STYLE) & WS_CHILD))
            parentHwnd = ::GetParent(parentHwnd);
    }
    // A child dialog is a control parent: Tab and the arrows step through
    // its controls as through its parent's.
    DWORD exStyle = dialog.exStyle | ((style & WS_CHILD) ? WS_EX_CONTROLPARENT : 0);
    if (!CreateEx(exStyle, WC_DIALOG, dialog.caption.c_str(), style, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parentHwnd, 0))
        return FALSE;

    LOGFONT lf;
    // The height is negative, meaning character height rather than cell height: 9 points give -12
    // at 96 DPI.
    lf.lfHeight = dialog.GetFontHeight();
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.SetFaceName(dialog.face.c_str());
    // The same object can be built again after its window has gone, so the earlier font is
    // released first. The controls get only a handle, so m_font has to last as long as they do.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    SendMessage(WM_SETFONT, WPARAM(HFONT(m_font)), FALSE);

    // Creation order becomes the tab order, since CollectControls walks the windows in that order.
    for (const TDialogItem& item : dialog.items) {
        CWnd* control = NewControl(item.kind);
        RECT r = dialog.ItemRect(item);
        DWORD itemStyle = item.style | WS_CHILD | (item.hidden ? 0 : WS_VISIBLE);
        // A control that cannot be created is dropped and the rest are still built.
        if (!control->CreateEx(item.exStyle, item.kind.c_str(), item.text.c_str(), itemStyle, r, this, item.id)) {
            delete control;
            continue;
        }
        control->SendMessage(WM_SETFONT, WPARAM(HFONT(m_font)), FALSE);
        // Creating a control or setting its font can run handlers that destroy the dialog; going
        // on would use a dead parent.
        if (!m_hWnd)
            return FALSE;
    }
    HWND first = NextTabStop(m_hWnd, nullptr, false);
    // A FALSE answer means OnInitDialog placed the focus itself. Otherwise the first stop is
    // looked up again, because the handler may have hidden, disabled or added controls.
    if (SendMessage(WM_INITDIALOG, WPARAM(first), 0) && m_hWnd) {
        if (HWND focus = NextTabStop(m_hWnd, nullptr, false))
            FocusControl(focus, true);
    }
    // Tests the template's style, as the local copy has lost WS_VISIBLE. DoModal shows a modal
    // dialog itself.
    if (m_hWnd && (dialog.style & WS_VISIBLE) && !modal)
        ShowWindow(SW_SHOW);
    return m_hWnd != nullptr;
}

INT_PTR CDialog::DoModal()
{
    const CDialogTemplate* dialog = CDialogTemplates::Find(AfxGetResourceHandle(), m_templateId);
    if (!dialog)
        return -1;
    CWnd* parent = m_pParentWnd;
    // Without a parent the active window becomes the owner, so it is blocked as well.
    HWND owner = parent ? parent->GetSafeHwnd() : ::GetActiveWindow();
    // Set before Build so that EndDialog called from OnInitDialog takes a modal branch instead of
    // just hiding the window.
    m_modal = TRUE;
    if (!Build(*dialog, owner ? CWnd::FromHandle(owner) : nullptr, true)) {
        m_modal = FALSE;
        return -1;
    }
    HWND top = ::GetParent(m_hWnd);
    // Only a window that was enabled is disabled here and enabled again later; one already blocked
    // by an outer modal dialog stays blocked.
    bool disabled = top && ::IsWindowEnabled(top);
    if (disabled)
        ::EnableWindow(top, FALSE);
    CenterWindow();
    ShowWindow(SW_SHOW);
    // The dialog takes the keyboard as it opens, whether or not a window
    // manager activates new windows.
    ::SetActiveWindow(m_hWnd);
    INT_PTR result = IDCANCEL;
    {
        // The loop runs for the window that asked (the dialog itself is owned
        // by that window's top-level one); a scripted answer stands for it.
        const core::WindowManager::ModalScope loop(parent && parent->GetSafeHwnd() ? parent->GetSafeHwnd() : m_hWnd);
        if (!CTestHooks::AnswerModal(*this, result) && m_hWnd)
            result = RunModalLoop();
    }
    // The owner is enabled before the dialog goes, because a disabled window cannot take
    // activation. It may itself have been destroyed during the loop, hence IsWindow.
    if (disabled && ::IsWindow(top))
        ::EnableWindow(top, TRUE);
    // The owner has the keyboard again once the dialog goes.
    if (top && ::IsWindow(top) && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(top);
    // EndDialog does not destroy the window; that happens here, after the loop. The object and its
    // members live on for the caller to read.
    if (m_hWnd)
        DestroyWindow();
    m_modal = FALSE;
    return result;
}

// A modeless dialog is only hidden and the result is dropped; its window stays until someone
// destroys it.
void CDialog::EndDialog(int result)
{
    if (!m_hWnd)
        return;
    if (m_modal && ContinueModal())
        EndModalLoop(result);
    else if (m_modal)
        CTestHooks::NoteModalEnd(*this, result);
    else
        ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange or validation keeps the dialog open.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        LRESULT own = 0;
        // The control itself is asked first; OnCtlColor runs only if it gives no answer.
        if (ReflectChildNotify(this, reinterpret_cast<HWND>(lParam), message, wParam, lParam, &own))
            return own;
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        // The messages are numbered in the order of the CTLCOLOR_ constants: WM_CTLCOLORSTATIC
        // lies six above WM_CTLCOLORMSGBOX and gives CTLCOLOR_STATIC, 6.
        return LRESULT(OnCtlColor(dc, CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                  message - WM_CTLCOLORMSGBOX));
    }
    case WM_NEXTDLGCTL:
        // The low word of lParam decides what wParam is: a window to focus when nonzero, otherwise
        // a direction, where nonzero means backwards.
        if (LOWORD(uintptr_t(lParam)))
            FocusControl(reinterpret_cast<HWND>(wParam), false);
        else if (HWND next = NextTabStop(NavigationRoot(), ::GetFocus(), wParam != 0))
            FocusControl(next, true);
        return 0;
    case DM_GETDEFID:
        return LRESULT(GetDefID());
    case DM_SETDEFID:
        SetDefID(UINT(wParam));
        return TRUE;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

HBRUSH CDialog::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX) {
        if (dc)
            dc->SetBkColor(GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    if (dc)
        dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

BOOL CDialog::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return FALSE;
    RECT rc;
    GetClientRect(&rc);
    // Asking the virtual OnCtlColor lets a derived class change the background without overriding
    // this method.
    HBRUSH brush = OnCtlColor(dc, this, CTLCOLOR_DLG);
    CBrush* fill = brush ? CBrush::FromHandle(brush) : nullptr;
    if (fill && fill->GetSafeHandle() && !fill->IsNull())
        dc->FillRect(&rc, fill);
    return TRUE;
}

void CDialog::OnClose()
{
    // Closing goes the way of the Cancel button, so overrides of OnCommand or OnCancel can refuse
    // it.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    WORD code = HIWORD(wParam);
    // Other notifications, such as a text change in a control whose id equals IDOK, must not press
    // a button.
    if (code != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

// A button now drawn as default wins over m_defaultId, which serves when none is. The id is in the
// low word, DC_HASDEFID in the high word.
DWORD CDialog::GetDefID() const
{
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (DialogCodeOf(h) & DLGC_DEFPUSHBUTTON)
            return MAKELONG(WORD(::GetDlgCtrlID(h)), DC_HASDEFID);
    return MAKELONG(WORD(m_defaultId), DC_HASDEFID);
}

void CDialog::SetDefID(UINT id)
{
    m_defaultId = id;
    // Takes the default look from the other buttons and gives it to the new one, so that one
    // button at most shows it.
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        LRESULT code = DialogCodeOf(h);
        if (code & DLGC_DEFPUSHBUTTON && UINT(::GetDlgCtrlID(h)) != id)
            ::SendMessage(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && UINT(::GetDlgCtrlID(h)) == id)
            ::SendMessage(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

HWND CDialog::NavigationRoot() const
{
    HWND root = m_hWnd;
    while (root && IsControlParent(root) && ::GetParent(root))
        root = ::GetParent(root);
    return root;
}

HWND CDialog::NextTabStop(HWND root, HWND from, bool backwards) const
{
    std::vector<HWND> controls;
    CollectControls(root, controls);
    std::vector<HWND> stops;
    for (HWND h : controls)
        if (IsTabStop(h))
            stops.push_back(h);
    if (stops.empty())
        return nullptr;
    auto it = std::find(stops.begin(), stops.end(), ControlOf(from, controls));
    // Reached when there is no focus, or when it sits on a control that is no tab stop: the walk
    // starts at an end.
    if (it == stops.end())
        return backwards ? stops.back() : stops.front();
    size_t i = size_t(it - stops.begin());
    size_t n = stops.size();
    // Adding n first keeps the unsigned index from going below zero: of three stops, backwards
    // from 0 gives (0 + 3 - 1) % 3 = 2.
    return stops[backwards ? (i + n - 1) % n : (i + 1) % n];
}

// With controls A, B, C and D, where A and D have WS_GROUP, the group of B is A, B, C, and
// forwards from C leads to A. Null when there is no other control to go to.
HWND CDialog::NextInGroup(HWND from, bool backwards) const
{
    std::vector<HWND> controls;
    CollectControls(NavigationRoot(), controls);
    from = ControlOf(from, controls);
    auto at = std::find(controls.begin(), controls.end(), from);
    if (at == controls.end())
        return nullptr;
    // The group: from the nearest WS_GROUP control before, up to the next.
    auto first = at;
    while (first != controls.begin() && !(::GetWindowLong(*first, GWL_STYLE) & WS_GROUP))
        --first;
    std::vector<HWND> group;
    for (auto h = first; h != controls.end(); ++h) {
        if (h != first && (::GetWindowLong(*h, GWL_STYLE) & WS_GROUP))
            break;
        DWORD style = DWORD(::GetWindowLong(*h, GWL_STYLE));
        if ((style & WS_VISIBLE) && !(style & WS_DISABLED) && !(DialogCodeOf(*h) & DLGC_STATIC))
            group.push_back(*h);
    }
    auto it = std::find(group.begin(), group.end(), from);
    if (group.size() < 2 || it == group.end())
        return nullptr;
    size_t i = size_t(it - group.begin());
    size_t n = group.size();
    return group[backwards ? (i + n - 1) % n : (i + 1) % n];
}

void CDialog::FocusControl(HWND control, bool selectText)
{
    if (!control)
        return;
    ::SetFocus(control);
    // Selects all the text, so typing after Tab replaces it.
    if (selectText && (DialogCodeOf(control) & DLGC_HASSETSEL))
        ::SendMessage(control, EM_SETSEL, 0, -1);
}

void CDialog::NextDlgCtrl() const
{
    const_cast<CDialog*>(this)->SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    const_cast<CDialog*>(this)->SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control)
        SendMessage(WM_NEXTDLGCTL, WPARAM(control->GetSafeHwnd()), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    return IsDialogMessage(msg);
}

BOOL CDialog::IsDialogMessage(MSG* msg)
{
    // Takes messages for this dialog or a window anywhere inside it; msg->hwnd may be the edit
    // field within a combo box.
    if (!msg || !m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return FALSE;
    HWND focus = msg->hwnd;
    LRESULT code = DialogCodeOf(focus);
    if (msg->message == WM_CHAR) {
        // The keys the dialog handles type nothing.
        WPARAM ch = msg->wParam;
        if ((ch == '\t' && !(code & DLGC_WANTTAB)) || ((ch == '\r' || ch == 0x1B) && !(code & DLGC_WANTALLKEYS)))
            return TRUE;
        return FALSE;
    }
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
            return FALSE;
        if (HWND next = NextTabStop(NavigationRoot(), focus, ::GetKeyState(VK_SHIFT) < 0))
            FocusControl(next, true);
        return TRUE;
    case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS)
            return FALSE;
        HWND button = nullptr;
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            button = focus;
        else
            button = ::GetDlgItem(m_hWnd, LOWORD(GetDefID()));
        // If no control has the default id, the command is still sent with that id and a null
        // handle, so Enter reaches OnOK in a dialog without an OK button.
        int id = button ? ::GetDlgCtrlID(button) : LOWORD(GetDefID());
        // A disabled button swallows Enter rather than letting the command through.
        if (button && !::IsWindowEnabled(button))
            return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
        return TRUE;
    }
    case VK_ESCAPE: {
        if (code & DLGC_WANTALLKEYS)
            return FALSE;
        HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        if (cancel && !::IsWindowEnabled(cancel))
            return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        return TRUE;
    }
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
            return FALSE;
        bool backwards = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        if (HWND next = NextInGroup(focus, backwards)) {
            FocusControl(next, false);
            // Arrows select a radio button as they reach it; other controls just get the focus.
            if (DialogCodeOf(next) & DLGC_RADIOBUTTON)
                ::SendMessage(next, BM_CLICK, 0, 0);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CDialog::SetDlgItemText(int id, const char* text)
{
    if (HWND h = ::GetDlgItem(m_hWnd, id))
        ::SetWindowText(h, text);
}

std::string CDialog::GetDlgItemText(int id) const
{
    HWND h = ::GetDlgItem(m_hWnd, id);
    if (!h)
        return std::string();
    // One extra character leaves room for the terminator; the string is then cut to the count
    // really copied.
    int length = ::GetWindowTextLength(h);
    std::string text(size_t(length) + 1, '\0');
    int n = ::GetWindowText(h, text.data(), length + 1);
    text.resize(size_t(std::max(0, n)));
    return text;
}

UINT CDialog::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    std::string text = GetDlgItemText(id);
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "12a" fails, and so does "-5" when isSigned is FALSE.
    // Failure returns 0, so only `translated` tells it from a real 0.
    bool ok = !text.empty() && end && *end == '\0' && (isSigned || value >= 0);
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? UINT(value) : 0;
}

void CDialog::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    // The same bits print differently: 4294967295 becomes "-1" when signed.
    std::string text = isSigned ? std::to_string(int(value)) : std::to_string(value);
    SetDlgItemText(id, text.c_str());
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    if (HWND h = ::GetDlgItem(m_hWnd, id))
        ::SendMessage(h, BM_SETCHECK, check, 0);
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    HWND h = ::GetDlgItem(m_hWnd, id);
    return h ? UINT(::SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // The ids must be consecutive. A checkId outside the range clears them all.
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    // 0 means that none is checked.
    return 0;
}

int CDialog::MessageBox(const char* text, const char* caption, UINT type)
{
    return ::MessageBox(m_hWnd, text, caption, type);
}
