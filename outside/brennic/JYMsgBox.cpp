#include "outside/brennic/JYMsgBox.h"

#include "outside/brennic/Brennic.h"

#include "platform/qt/ClientDC.h"
#include "platform/qt/DC.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Font.h"

#include <algorithm>

namespace {
// The template's room for lines; the box is fitted to its lines at start,
// by the line height of the font they are really drawn in (a desktop's
// stand-in for 宋体 may have taller lines than the template's units).
constexpr int kLineUnits = 8; // dialog units per line of 宋体 9
constexpr int kRoomLines = 10;
// The box is never smaller than this many lines.
constexpr int kMinLines = 3;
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

int CJYMsgBox::LineHeight(CWnd* lines)
{
    int height = Template().MapDialogRect(RECT{0, 0, 0, kLineUnits}).bottom;
    CFont* font = CFont::FromHandle(lines->GetFont());
    if (!font || !font->GetSafeHandle())
        return height;
    CClientDC dc(lines);
    dc.SelectObject(font);
    TEXTMETRIC metrics {};
    if (dc.GetTextMetrics(&metrics))
        height = std::max<int>(height, metrics.tmHeight + metrics.tmExternalLeading);
    return height;
}

BOOL CJYMsgBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_LINES, GetText().c_str());
    // The box fits its lines: what follows them moves up or down.
    CWnd* lines = GetDlgItem(IDC_LINES);
    if (!lines)
        return TRUE;
    RECT area;
    lines->GetWindowRect(&area);
    ScreenToClient(&area);
    const int lineHeight = LineHeight(lines);
    const int shown = std::max<int>(int(m_lines.size()), kMinLines);
    const int delta = shown * lineHeight - (area.bottom - area.top);
    lines->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top + delta);
    for (int id : {int(IDC_QUESTION), int(IDOK), int(IDCANCEL)}) {
        if (CWnd* item = GetDlgItem(id)) {
            RECT r;
            item->GetWindowRect(&r);
            ScreenToClient(&r);
            item->MoveWindow(r.left, r.top + delta, r.right - r.left, r.bottom - r.top);
        }
    }
    RECT frame;
    GetWindowRect(&frame);
    MoveWindow(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top + delta);
    CenterWindow();
    return TRUE;
}

HBRUSH CJYMsgBox::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd && wnd->GetDlgCtrlID() == IDC_LINES && (m_side == kBuy || m_side == kSell))
        dc->SetTextColor(m_side == kBuy ? kBuyColour : kSellColour);
    return brush;
}
