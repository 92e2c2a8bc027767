#include "outside/brennic/JYMsgBox.h"

#include "outside/brennic/Brennic.h"

#include "platform/qt/DC.h"
#include "platform/qt/DialogTemplates.h"

namespace {
// Lines the box has room for; more are still shown, the text scrolls off.
constexpr int kLineUnits = 8; // dialog units per line of 宋体 9
constexpr int kRoomLines = 10;
} // namespace

CJYMsgBox::CJYMsgBox(CWnd* parent) : CDialog(IDD, parent) {}

void CJYMsgBox::AddLine(const std::string& line)
{
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    m_lines.push_back(text);
}

std::string CJYMsgBox::GetText() const
{
    std::string text;
    for (size_t i = 0; i < m_lines.size(); ++i)
        text += (i ? "\n" : "") + m_lines[i];
    return text;
}

CDialogTemplate CJYMsgBox::Template()
{
    const int linesHeight = kLineUnits * kRoomLines;
    CDialogTemplate dialog(IDD, 180, linesHeight + 50, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           "委托确认");
    dialog.Add(TDialogItem::LText(IDC_LINES, "", 16, 10, 150, linesHeight))
        .Add(TDialogItem::LText(IDC_QUESTION, "是否确认以上委托？", 16, linesHeight + 14, 150, 10))
        .Add(TDialogItem::DefPushButton(IDOK, "确定", 40, linesHeight + 30, 44, 14))
        .Add(TDialogItem::PushButton(IDCANCEL, "取消", 96, linesHeight + 30, 44, 14));
    return dialog;
}

INT_PTR CJYMsgBox::DoModal()
{
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(CBrennic::Module());
    INT_PTR result = CDialog::DoModal();
    AfxSetResourceHandle(previous);
    return result;
}

BOOL CJYMsgBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_LINES, GetText().c_str());
    return TRUE;
}

HBRUSH CJYMsgBox::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd && wnd->GetDlgCtrlID() == IDC_LINES && (m_side == kBuy || m_side == kSell))
        dc->SetTextColor(m_side == kBuy ? kBuyColour : kSellColour);
    return brush;
}
