/*
 * Chooses the backend for a standard control class and supplies what these backends share. Create
 * picks the class; the derived backend then hands its widget to AdoptControl, which attaches two
 * event filters, one reporting focus to the core and one refreshing colours before a paint.
 * Messages a derived backend leaves over end in HandleMessage here. Notifications go to the parent
 * synchronously, so a parent's handler has finished, with all its effects, before Command or
 * Notify returns.
 */
#include "platform/qt/ControlBackend.h"

#include "platform/qt/ButtonBackend.h"
#include "platform/qt/DateTimeBackend.h"
#include "platform/qt/TabBackend.h"
#include "platform/qt/TreeBackend.h"
#include "platform/qt/UpDownBackend.h"
#include "platform/qt/ComboBoxBackend.h"
#include "platform/qt/EditBackend.h"
#include "platform/qt/DC.h"
#include "platform/qt/FontFaces.h"
#include "platform/qt/SysColors.h"
#include "platform/qt/Font.h"
#include "platform/qt/KeyFilter.h"
#include "platform/qt/ListBoxBackend.h"
#include "platform/qt/ListViewBackend.h"
#include "platform/qt/StaticBackend.h"

#include "platform/qt/ControlStyles.h"

#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QEvent>

#include <strings.h>

namespace qtbridge {

namespace {

// Tells the core when Qt moves the focus into a control (a click).
class FocusWatcher : public QObject {
public:
    // The watcher is a child of the widget it watches, so Qt deletes it along with the widget. It
    // holds the window handle rather than a backend pointer, which could outlive its object.
    FocusWatcher(QObject* parent, HWND hwnd) : QObject(parent), m_hwnd(hwnd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Focus the core already knows about isn't reported again, so a change begun by the core
        // doesn't come back as a new one.
        if (event->type() == QEvent::FocusIn && ::IsWindow(m_hwnd) && ::GetFocus() != m_hwnd)
            core::WindowManager::Instance().NativeFocus(m_hwnd);
        return QObject::eventFilter(watched, event);
    }

private:
    HWND m_hwnd;
};

// Before each paint of a control, asks its parent for its colours.
class ColourWatcher : public QObject {
public:
    ColourWatcher(QObject* parent, HWND hwnd) : QObject(parent), m_hwnd(hwnd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The backend is looked up at each paint; if it is gone, the cast gives null and the
            // paint goes on with the present colours.
            if (auto* backend = dynamic_cast<ControlBackend*>(WidgetBackend::Of(m_hwnd)))
                backend->RefreshColours();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HWND m_hwnd;
};

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Class names are compared without regard to case; a null name matches nothing.
bool Is(const CREATESTRUCT& cs, const char* name)
{
    return cs.lpszClass && strcasecmp(cs.lpszClass, name) == 0;
}

} // namespace

// Only child windows with a class name get a backend here; the rest answer null.
std::unique_ptr<WidgetBackend> ControlBackend::Create(HWND hwnd, const CREATESTRUCT& cs)
{
    if (!(cs.style & WS_CHILD) || !cs.lpszClass)
        return nullptr;
    if (Is(cs, WC_STATIC))
        return std::make_unique<StaticBackend>(hwnd, cs);
    // Must come before the general edit test: while a combo box creates its field, this wraps the
    // existing line edit. At other times it answers null and an ordinary edit is made below.
    if (Is(cs, WC_EDIT))
        if (auto field = ComboBoxBackend::CreateEditFieldBackend(hwnd, cs))
            return field;
    if (Is(cs, WC_EDIT) || Is(cs, RICHEDIT_CLASS) || Is(cs, "RichEdit20W") || Is(cs, "RICHEDIT50W"))
        return std::make_unique<EditBackend>(hwnd, cs);
    if (Is(cs, WC_BUTTON))
        return std::make_unique<ButtonBackend>(hwnd, cs);
    if (Is(cs, WC_COMBOBOX))
        return std::make_unique<ComboBoxBackend>(hwnd, cs);
    if (Is(cs, WC_LISTBOX))
        return std::make_unique<ListBoxBackend>(hwnd, cs);
    if (Is(cs, WC_LISTVIEW))
        return std::make_unique<ListViewBackend>(hwnd, cs);
    if (Is(cs, WC_TREEVIEW))
        return std::make_unique<TreeBackend>(hwnd, cs);
    if (Is(cs, WC_TABCONTROL))
        return std::make_unique<TabBackend>(hwnd, cs);
    if (Is(cs, UPDOWN_CLASS))
        return std::make_unique<UpDownBackend>(hwnd, cs);
    if (Is(cs, DATETIMEPICK_CLASS))
        return std::make_unique<DateTimeBackend>(hwnd, cs);
    return nullptr;
}

ControlBackend::ControlBackend(HWND hwnd, const CREATESTRUCT& cs) : WidgetBackend(hwnd, cs) {}

void ControlBackend::AdoptControl(QWidget* widget, const CREATESTRUCT&)
{
    Adopt(widget);
    widget->installEventFilter(new FocusWatcher(widget, Hwnd()));
    widget->installEventFilter(new ColourWatcher(widget, Hwnd()));
}

// Sends the parent the control's colour message with a scratch context, then copies the text
// colour and, where the control takes it, the brush's colour into the palette. Without a colour
// message, parent or widget nothing is asked.
void ControlBackend::RefreshColours()
{
    UINT message = ColourMessage();
    HWND parent = Parent();
    QWidget* widget = Widget();
    if (!message || !parent || !widget)
        return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);  // holds the colours the parent sets
    // Preset so that a parent that sets no text colour leaves the system's window text colour.
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    auto brush = reinterpret_cast<HBRUSH>(::SendMessage(parent, message, WPARAM(dc.GetSafeHdc()), LPARAM(Hwnd())));
    QPalette palette = widget->palette();
    QColor text = ToQColor(dc.GetTextColor());
    bool changed = false;
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        if (palette.color(role) != text) {
            palette.setColor(role, text);
            changed = true;
        }
    }
    CBrush* fill = brush ? CBrush::FromHandle(brush) : nullptr;
    // No brush, or a null one, leaves the background as it is.
    if (TakesBackground() && fill && fill->GetSafeHandle() && !fill->IsNull()) {
        QColor back = ToQColor(fill->GetColor());
        if (palette.color(QPalette::Base) != back) {
            palette.setColor(QPalette::Base, back);
            changed = true;
        }
    }
    // setPalette makes the widget paint again, and each paint calls this method. Setting it only
    // on a real change keeps that from going on without end.
    if (changed)
        widget->setPalette(palette);
}

// Derived backends fall back on this for messages they don't answer themselves.
bool ControlBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SETFONT:
        if (Widget())
            ApplyFont(Widget(), reinterpret_cast<HFONT>(wParam));
        return false;  // the core records it too
    case WM_GETDLGCODE:
        result = DialogCode();
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        // The control's own handling of keys is Qt's.
        KeyFilter::PassToNative();
        result = 0;
        return true;
    default:
        (void)lParam;
        return false;
    }
}

void ControlBackend::ApplyFont(QWidget* widget, HFONT font)
{
    // A handle that gives no usable font leaves the widget's font alone.
    CFont* object = CFont::FromHandle(font);
    if (object && object->GetSafeHandle())
        widget->setFont(FontFaces::ToQFont(object->GetLogFont()));
}

// The id goes in the low word and the code in the high one: id 100 with CBN_SELCHANGE (1) gives
// 0x00010064. The handler may destroy this control, so callers must check the window before
// touching members again.
void ControlBackend::Command(WORD code)
{
    HWND parent = Parent();
    if (parent)
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(int(Id()), code), LPARAM(Hwnd()));
}

// Fills in the header and returns the parent's answer, or 0 without a parent. The header must be
// the first member of its record, as the parent gets only the header's address.
LRESULT ControlBackend::Notify(NMHDR& header, UINT code)
{
    header.hwndFrom = Hwnd();
    header.idFrom = Id();
    header.code = code;
    HWND parent = Parent();
    return parent ? ::SendMessage(parent, WM_NOTIFY, WPARAM(Id()), LPARAM(&header)) : 0;
}

// Id, parent and style are asked of the core at each call, so later changes to the window are
// seen.
UINT ControlBackend::Id() const
{
    return UINT(::GetDlgCtrlID(Hwnd()));
}

HWND ControlBackend::Parent() const
{
    return ::GetParent(Hwnd());
}

DWORD ControlBackend::Style() const
{
    return DWORD(::GetWindowLong(Hwnd(), GWL_STYLE));
}

} // namespace qtbridge
