/*
 * Paints static controls and answers the messages they get. Changes of text, icon or enabled state
 * just ask the widget for an update; the drawing happens in Paint when WM_PAINT arrives, from the
 * state the window has then. Paint first lets the parent choose colours and background, then draws
 * by the type bits of the style: a line, a rectangle, an icon or text. Clicks go to the parent as
 * notifications if the style asks for them.
 */
#include "platform/qt/StaticBackend.h"

#include "platform/qt/DCAccess.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Icon.h"
#include "platform/qt/IconData.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/SysColors.h"
#include "platform/qt/WindowWidget.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"

#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"

#include <QPainter>

#include <cstdlib>

namespace qtbridge {

namespace {

// The two shades of an etched line.
constexpr COLORREF kEtchShadow = RGB(160, 160, 160);
constexpr COLORREF kEtchLight = RGB(255, 255, 255);

} // namespace

StaticBackend::StaticBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    auto* widget = new WindowWidget(this, ParentWidgetFor(cs.hwndParent), Qt::Widget);
    AdoptControl(widget, cs);
}

// Builds the format from the type bits plus two flags. SS_CENTER with SS_CENTERIMAGE, for example,
// starts as DT_CENTER | DT_WORDBREAK and ends as DT_CENTER | DT_SINGLELINE | DT_VCENTER.
UINT StaticBackend::TextFormat(DWORD style)
{
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    // DrawText centres vertically on a single line only, so the word break has to go.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

LRESULT StaticBackend::DialogCode() const
{
    return DLGC_STATIC;
}

// The argument is not needed: Paint reads the window's text afresh, so a repaint is enough.
void StaticBackend::SetText(const std::string&)
{
    if (Widget())
        Widget()->update();
}

void StaticBackend::SetEnabled(bool enabled)
{
    ControlBackend::SetEnabled(enabled);
    if (Widget())
        Widget()->update();
}

bool StaticBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        result = 0;
        return true;
    case WM_LBUTTONUP:
        // Without SS_NOTIFY the click is still consumed, but the parent hears nothing of it.
        if (Style() & SS_NOTIFY)
            Command(STN_CLICKED);
        result = 0;
        return true;
    case WM_LBUTTONDBLCLK:
        if (Style() & SS_NOTIFY)
            Command(STN_DBLCLK);
        result = 0;
        return true;
    // Answers with the icon set before, null if there was none. The handle is kept as given and is
    // not destroyed here.
    case STM_SETICON:
        result = reinterpret_cast<LRESULT>(m_icon);
        m_icon = reinterpret_cast<HICON>(wParam);
        if (Widget())
            Widget()->update();
        return true;
    case STM_GETICON:
        result = reinterpret_cast<LRESULT>(Icon());
        return true;
    // Keys are reported as unhandled at once and do not reach the base class's handling.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        return false;
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

// An icon set by message wins over the text. Otherwise a text such as "#128" is read as resource
// number 128; a lone "#" or an ordinary label gives null.
HICON StaticBackend::Icon() const
{
    if (m_icon)
        return m_icon;
    char text[32];
    const int length = ::GetWindowText(Hwnd(), text, int(sizeof text));
    if (length < 2 || text[0] != '#')
        return nullptr;
    return LoadIcon(AfxGetResourceHandle(), atoi(text + 1));
}

// The order matters: default font and colours, the parent's choice, the background, then the
// content over it.
void StaticBackend::Paint()
{
    HWND hwnd = Hwnd();
    CPaintDC dc(CWnd::FromHandle(hwnd));
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    DWORD style = Style();

    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(hwnd, WM_GETFONT, 0, 0)));
    if (font && font->GetSafeHandle())
        dc.SelectObject(font);
    else
        dc.SelectStockObject(DEFAULT_GUI_FONT);
    // Set before the parent is asked, so that its WM_CTLCOLORSTATIC handler can replace them in
    // the same device context.
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));

    // Three outcomes follow: a real brush fills the area, a null brush copies the parent's
    // surface, and no brush or no parent gives the button face colour.
    HWND parent = Parent();
    auto brush = reinterpret_cast<HBRUSH>(
        parent ? ::SendMessage(parent, WM_CTLCOLORSTATIC, WPARAM(dc.GetSafeHdc()), LPARAM(hwnd)) : 0);
    CBrush* fill = brush ? CBrush::FromHandle(brush) : nullptr;
    if (fill && fill->GetSafeHandle() && !fill->IsNull()) {
        dc.FillRect(&rc, fill);
    } else if (fill && fill->IsNull()) {
        // See-through: what the parent painted under this control.
        WidgetBackend* under = WidgetBackend::Of(parent);
        QPainter painter;
        if (under && under->Widget() && DCAccess::Begin(dc, painter)) {
            // The widget's position is relative to its parent, so it is also the place to copy
            // from in the parent's image.
            QRect here(Widget()->pos(), Widget()->size());
            painter.drawImage(0, 0, under->Surface()->image, here.x(), here.y(), here.width(), here.height());
        }
    } else {
        dc.FillSolidRect(rc, GetSysColor(COLOR_BTNFACE));
    }

    // The cases that return draw no text, whatever the window's text is. An etched line is a dark
    // pixel row or column with a light one beside it.
    switch (style & SS_TYPEMASK) {
    case SS_ETCHEDHORZ:
        dc.FillSolidRect(rc.left, rc.top, rc.right - rc.left, 1, kEtchShadow);
        dc.FillSolidRect(rc.left, rc.top + 1, rc.right - rc.left, 1, kEtchLight);
        return;
    case SS_ETCHEDVERT:
        dc.FillSolidRect(rc.left, rc.top, 1, rc.bottom - rc.top, kEtchShadow);
        dc.FillSolidRect(rc.left + 1, rc.top, 1, rc.bottom - rc.top, kEtchLight);
        return;
    case SS_BLACKRECT:
        dc.FillSolidRect(rc, RGB(0, 0, 0));
        return;
    case SS_ICON:
        // With no icon to be found just the background remains.
        if (const IconData* icon = IconOf(Icon())) {
            QPainter painter;
            if (DCAccess::Begin(dc, painter)) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(QRect(0, 0, kIconSize, kIconSize), icon->image);
            }
        }
        return;
    default:
        break;
    }
    // Comes after the parent's answer, so a disabled control is grey even if the parent picked a
    // text colour.
    if (!::IsWindowEnabled(hwnd))
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    // Room for 1023 bytes and the terminator; a longer text is drawn cut off.
    char text[1024];
    int length = ::GetWindowText(hwnd, text, int(sizeof text));
    dc.DrawText(text, length, &rc, TextFormat(style));
}

} // namespace qtbridge
