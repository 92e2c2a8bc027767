/*
 * Moves one value at a time between a dialog's control and a variable, in the direction
 * m_bSaveAndValidate gives: set, the control is read into the variable; clear, the variable is
 * shown in the control. Attaching a control object ignores that direction. Every function first
 * finds its window through Control, and when there is none it returns without touching the
 * variable or failing the exchange.
 */
#include "platform/qt/DataExchange.h"

#include "platform/qt/AutoControl.h"
#include "platform/qt/ControlMessages.h"

#include "platform/core/WinApi.h"

#include <cstdio>
#include <cstdlib>

namespace {

HWND Control(CDataExchange* dx, int id)
{
    return dx && dx->m_pDlgWnd ? ::GetDlgItem(dx->m_pDlgWnd->GetSafeHwnd(), id) : nullptr;
}

// The buffer has one character more than the text because GetWindowText also writes a terminating
// null; the resize to the returned count then drops it.
std::string TextOf(HWND hwnd)
{
    int length = ::GetWindowTextLength(hwnd);
    std::string text(size_t(length) + 1, '\0');
    int n = ::GetWindowText(hwnd, text.data(), length + 1);
    text.resize(size_t(std::max(0, n)));
    return text;
}

} // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.GetSafeHwnd())
        return;
    if (HWND hwnd = Control(dx, id))
        AttachWindowObject(control, hwnd);
}

void DDX_Text(CDataExchange* dx, int id, std::string& value)
{
    HWND hwnd = Control(dx, id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        value = TextOf(hwnd);
    else
        ::SetWindowText(hwnd, value.c_str());
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    HWND hwnd = Control(dx, id);
    if (!hwnd)
        return;
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowText(hwnd, std::to_string(value).c_str());
        return;
    }
    std::string text = TextOf(hwnd);
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "12" leaves end at the terminator, "12a" leaves it at the a
    // and fails. Empty text also leaves end at the terminator, so it needs its own test. On
    // failure the value stays as it was.
    if (text.empty() || !end || *end != '\0') {
        dx->Fail();
        return;
    }
    value = int(parsed);
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    HWND hwnd = Control(dx, id);
    if (!hwnd)
        return;
    if (!dx->m_bSaveAndValidate) {
        char buffer[64];
        // %g keeps at most six significant digits, so 0.1234567 is shown as 0.123457.
        std::snprintf(buffer, sizeof buffer, "%g", value);
        ::SetWindowText(hwnd, buffer);
        return;
    }
    std::string text = TextOf(hwnd);
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end != '\0') {
        dx->Fail();
        return;
    }
    value = parsed;
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND hwnd = Control(dx, id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        value = int(::SendMessage(hwnd, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(hwnd, BM_SETCHECK, WPARAM(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND first = Control(dx, id);
    if (!first)
        return;
    // The loop writes the value only for a checked button, so none checked must be set up
    // beforehand.
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT), ++index) {
        // The next sibling with WS_GROUP starts another group. The first button is exempt because
        // it may carry the style itself.
        if (h != first && (::GetWindowLong(h, GWL_STYLE) & WS_GROUP))
            break;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value)
{
    HWND hwnd = Control(dx, id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        value = int(::SendMessage(hwnd, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(hwnd, CB_SETCURSEL, WPARAM(value), 0);
}
