/*
 * Shows a small modal pad whose buttons edit the text of another window. OnCommand hands clicks on
 * the digit, back and clear keys to Press and leaves other commands, confirm and cancel among
 * them, to CDialog. Press reads the target's text, changes it and writes it back whole, so the pad
 * holds no copy; SetEdit must have named the target first.
 */
#include "outside/brennic/KeyPadEx.h"

#include "outside/brennic/Brennic.h"

#include "platform/core/Gbk.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DialogTemplates.h"

#include <string>

namespace {
// Key size and spacing in dialog units.
constexpr int kKey = 26;
constexpr int kGap = 4;
constexpr int kMargin = 8;
} // namespace

CKeyPadEx::CKeyPadEx(CWnd* parent) : CDialog(IDD, parent) {}

CDialogTemplate CKeyPadEx::Template()
{
    const int width = 2 * kMargin + 3 * kKey + 2 * kGap;
    const int height = 2 * kMargin + 5 * (kKey / 2 + kGap) + 12;
    CDialogTemplate dialog(IDD, width, height, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           "软键盘");
    const int rowHeight = kKey / 2 + kGap;
    // 1 2 3 / 4 5 6 / 7 8 9 / ← 0 清空 / 确定 取消
    for (int digit = 1; digit <= 9; ++digit) {
        // Digit 6 lands in row 1, column 2, at x = 8 + 2 * 30 = 68 and y = 8 + 17 = 25.
        const int row = (digit - 1) / 3, column = (digit - 1) % 3;
        dialog.Add(TDialogItem::PushButton(IDC_DIGIT0 + digit, std::to_string(digit), kMargin + column * (kKey + kGap),
                                           kMargin + row * rowHeight, kKey, kKey / 2));
    }
    const int y3 = kMargin + 3 * rowHeight;
    dialog.Add(TDialogItem::PushButton(IDC_BACK, "←", kMargin, y3, kKey, kKey / 2))
        .Add(TDialogItem::PushButton(IDC_DIGIT0, "0", kMargin + kKey + kGap, y3, kKey, kKey / 2))
        .Add(TDialogItem::PushButton(IDC_CLEAR, "清空", kMargin + 2 * (kKey + kGap), y3, kKey, kKey / 2));
    const int y4 = kMargin + 4 * rowHeight + 4;
    // Two halves and one gap span the three key columns: (78 + 8 - 4) / 2 = 41, and 41 + 4 + 41 =
    // 86.
    const int half = (3 * kKey + 2 * kGap - kGap) / 2;
    dialog.Add(TDialogItem::DefPushButton(IDOK, "确定", kMargin, y4, half, 14))
        .Add(TDialogItem::PushButton(IDCANCEL, "取消", kMargin + half + kGap, y4, half, 14));
    return dialog;
}

INT_PTR CKeyPadEx::DoModal()
{
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(CBrennic::Module());
    INT_PTR result = CDialog::DoModal();
    AfxSetResourceHandle(previous);
    return result;
}

BOOL CKeyPadEx::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // The range test and Press both rely on the ten digit ids being consecutive.
    if (HIWORD(wParam) == BN_CLICKED && ((id >= IDC_DIGIT0 && id <= IDC_DIGIT0 + 9) || id == IDC_BACK || id == IDC_CLEAR)) {
        Press(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CKeyPadEx::Press(UINT id)
{
    // The target may be unset or already destroyed; the key then does nothing.
    if (!m_edit || !::IsWindow(m_edit))
        return;
    char buffer[kMaxChars + 2] = {};
    ::GetWindowText(m_edit, buffer, int(sizeof buffer));
    std::string text = buffer;
    if (id == IDC_CLEAR)
        text.clear();
    else if (id == IDC_BACK) {
        // The last character, whole (the edit may hold more than digits).
        size_t last = 0;
        // Walks from the start because a GBK trail byte can look like a character of its own when
        // read backwards.
        for (size_t pos = 0; pos < text.size(); pos += core::gbk::CharLength(text, pos))
            last = pos;
        text.resize(text.empty() ? 0 : last);
    } else if (text.size() < size_t(kMaxChars))
        text += char('0' + (id - IDC_DIGIT0));
    ::SetWindowText(m_edit, text.c_str());
    // The edit's caret goes to the end, as after typing.
    ::SendMessage(m_edit, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
}
