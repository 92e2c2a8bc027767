#pragma once

// The labels a person would see cut in a window and every window inside
// it: a text static whose text needs more room than the control has (width,
// or the lines a wrapping static breaks it into), a push button, check box
// or radio button whose caption is wider than the button. Each comes as
// `<id> "<text>" needs WxH, has wxh`. Hidden controls do not count, nor
// controls that draw themselves (owner-drawn buttons, custom views).
// Header only: it is for the test programs that start Qt.

#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "platform/qt/ClientDC.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/Font.h"
#include "platform/qt/FontFaces.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/StaticBackend.h"
#include "platform/qt/WidgetBackend.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <string>
#include <vector>

namespace labelfit {

// Room a push button's frame takes on each side of its caption.
constexpr int kPushPadding = 2;

inline std::string Cut(HWND hwnd, const std::string& text, int needW, int needH, int w, int h)
{
    return std::to_string(::GetDlgCtrlID(hwnd)) + " \"" + text + "\" needs " + std::to_string(needW) + "x"
        + std::to_string(needH) + ", has " + std::to_string(w) + "x" + std::to_string(h);
}

inline bool IsTextStatic(DWORD style)
{
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_LEFTNOWORDWRAP:
        return true;
    default:
        return false;
    }
}

// How far the ink of a text ends short of its advance: the blank half of a
// full-width colon at its end is no cut.
inline int TrailingBlank(const QFontMetrics& metrics, const QString& text)
{
    const int ink = metrics.boundingRect(text).right() + 1;
    return std::max(0, metrics.horizontalAdvance(text) - ink);
}

inline void CheckStatic(CWnd* control, const std::string& text, std::vector<std::string>& cut)
{
    const DWORD style = control->GetStyle();
    if (!IsTextStatic(style))
        return;
    RECT client;
    control->GetClientRect(&client);
    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(control->SendMessage(WM_GETFONT)));
    if (!font || !font->GetSafeHandle())
        return;
    // Laid out as the control draws it: its lines and their width.
    CClientDC dc(control);
    dc.SelectObject(font);
    RECT laid {0, 0, client.right, 0};
    dc.DrawText(text, &laid, qtbridge::StaticBackend::TextFormat(style) | DT_CALCRECT);
    // What shows of it: the ink of the last line ends at the font's size
    // below that line's top, not at the bottom of its cell.
    const QFont qfont = qtbridge::FontFaces::ToQFont(font->GetLogFont());
    const QFontMetrics metrics(qfont);
    const int cell = std::max(1, metrics.height());
    TEXTMETRIC tm {};
    dc.GetTextMetrics(&tm);
    const int pitch = std::max(cell, int(tm.tmHeight + tm.tmExternalLeading));
    const int lines = std::max(1, (int(laid.bottom) - cell + pitch / 2) / pitch + 1);
    const int em = qfont.pixelSize() > 0 ? qfont.pixelSize() : cell;
    const int needH = (lines - 1) * pitch + em;
    QString shown = qtbridge::GbkText::ToQString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const int needW = int(laid.right) - (lines == 1 ? TrailingBlank(metrics, shown.trimmed()) : 0);
    if (needW > client.right || needH > client.bottom)
        cut.push_back(Cut(control->GetSafeHwnd(), text, needW, needH, client.right, client.bottom));
}

inline void CheckButton(CWnd* control, std::vector<std::string>& cut)
{
    const DWORD type = control->GetStyle() & BS_TYPEMASK;
    if (type == BS_GROUPBOX || type == BS_OWNERDRAW)
        return;
    qtbridge::WidgetBackend* backend = qtbridge::WidgetBackend::Of(control->GetSafeHwnd());
    auto* button = backend ? qobject_cast<QAbstractButton*>(backend->Widget()) : nullptr;
    if (!button || button->text().isEmpty())
        return;
    QString caption = button->text();
    caption.remove(QLatin1Char('&'));
    const QFontMetrics metrics = button->fontMetrics();
    int need = metrics.horizontalAdvance(caption) - TrailingBlank(metrics, caption);
    QStyle* look = button->style();
    if (qobject_cast<QCheckBox*>(button))
        need += look->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
            + look->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    else if (qobject_cast<QRadioButton*>(button))
        need += look->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
            + look->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    else
        need += 2 * kPushPadding;
    if (need > button->width()) {
        std::string text;
        control->GetWindowText(text);
        cut.push_back(Cut(control->GetSafeHwnd(), text, need, button->height(), button->width(), button->height()));
    }
}

inline void Walk(HWND parent, std::vector<std::string>& cut)
{
    for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(h))
            continue;
        CWnd* control = CWnd::FromHandle(h);
        std::string text;
        control->GetWindowText(text);
        const std::string kind = control->GetClassName();
        if (kind == "Static" && !text.empty())
            CheckStatic(control, text, cut);
        else if (kind == "Button")
            CheckButton(control, cut);
        Walk(h, cut);
    }
}

} // namespace labelfit

inline std::vector<std::string> ClippedLabels(CWnd* root)
{
    std::vector<std::string> cut;
    if (root && root->GetSafeHwnd())
        labelfit::Walk(root->GetSafeHwnd(), cut);
    return cut;
}
