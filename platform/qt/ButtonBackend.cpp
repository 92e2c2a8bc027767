/*
 * Runs a Win32 button on a Qt widget. The constructor picks the widget from the style's type bits,
 * HandleMessage turns button messages into calls on it, and Qt's clicked signal leads to Clicked,
 * which settles the check state before it sends BN_CLICKED. m_check remembers the last state set
 * or accepted, because Qt has already toggled the widget when Clicked runs. A group box has no
 * m_button, so code shared by all kinds must test that pointer.
 */
#include "platform/qt/ButtonBackend.h"

#include "platform/qt/GbkText.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"

#include "platform/core/WinApi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <algorithm>

#include <strings.h>

namespace qtbridge {

namespace {

bool IsRadio(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool IsCheck(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool IsPush(DWORD kind)
{
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
}

// The class is compared first, because the low style bits mean other things in other window
// classes.
bool IsButtonOfKind(HWND hwnd, bool (*kind)(DWORD))
{
    char name[32];
    ::GetClassName(hwnd, name, int(sizeof name));
    return strcasecmp(name, "Button") == 0 && kind(DWORD(::GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK);
}

// A COLORREF has red in its lowest byte while CSS writes red first: 0x00332211 gives #112233.
QString CssColour(COLORREF c)
{
    return QString::asprintf("#%02x%02x%02x", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF), unsigned((c >> 16) & 0xFF));
}

// How much darker than the face a group box's line is (as dark as the
// frames the style draws).
constexpr int kGroupLineDarker = 140;

// A group box holds its title; the controls over it are its siblings. As on
// Windows it is a line around them with nothing filled inside: the statics
// over it fill their cells in the face colour, which then meets the same
// colour around them (a style's shaded panel showed each as a lighter box).
class GroupFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // The line runs below the title, where the style's panel began.
        QRect frame = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
        if (!title().isEmpty())
            frame.setTop(std::max(frame.top(), style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                       QStyle::SC_GroupBoxLabel, this).bottom() + 1));
        // With the frame taken out, the style paints the title but not its panel; the line is
        // drawn by hand below.
        option.subControls &= ~QStyle::SC_GroupBoxFrame;
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        painter.setPen(palette().color(QPalette::Window).darker(kGroupLineDarker));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the width and height, so the
        // rectangle is shrunk to keep the right and bottom lines inside the widget.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
};

} // namespace

ButtonBackend::ButtonBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    m_kind = DWORD(cs.style) & BS_TYPEMASK;
    QWidget* parent = ParentWidgetFor(cs.hwndParent);
    QString text = GbkText::ToQString(cs.lpszName ? cs.lpszName : "");
    if (m_kind == BS_GROUPBOX) {
        auto* box = new GroupFrame(text, parent);
        box->setFocusPolicy(Qt::NoFocus);
        AdoptControl(box, cs);
        return;
    }
    if (IsRadio(m_kind)) {
        auto* radio = new QRadioButton(text, parent);
        // Qt's own exclusion would clear all sibling radio buttons and knows nothing of WS_GROUP;
        // Clicked does the grouping instead.
        radio->setAutoExclusive(false);
        m_button = radio;
    } else if (IsCheck(m_kind)) {
        auto* check = new QCheckBox(text, parent);
        check->setTristate(m_kind == BS_3STATE || m_kind == BS_AUTO3STATE);
        m_button = check;
    } else {
        auto* push = new QPushButton(text, parent);
        // In a dialog, Qt lets an auto-default button become the default when it gets the focus.
        // Here the style alone decides.
        push->setAutoDefault(false);
        push->setDefault(m_kind == BS_DEFPUSHBUTTON);
        m_button = push;
    }
    m_button->setFocusPolicy(Qt::StrongFocus);
    AdoptControl(m_button, cs);
    m_watch = std::make_unique<QObject>();
    QObject::connect(m_button, &QAbstractButton::clicked, m_watch.get(), [this](bool) { Clicked(); });
}

LRESULT ButtonBackend::DialogCode() const
{
    if (m_kind == BS_GROUPBOX)
        return DLGC_STATIC;
    if (IsRadio(m_kind))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (IsPush(m_kind))
        return DLGC_BUTTON | (m_kind == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    return DLGC_BUTTON;
}

void ButtonBackend::SetText(const std::string& text)
{
    QString value = GbkText::ToQString(text);
    // A group box is found through Widget(), since m_button is null for it.
    if (auto* box = dynamic_cast<QGroupBox*>(Widget()))
        box->setTitle(value);
    else if (m_button)
        m_button->setText(value);
}

void ButtonBackend::SetStyle(DWORD style, DWORD exStyle)
{
    ControlBackend::SetStyle(style, exStyle);
    DWORD kind = style & BS_TYPEMASK;
    // The widget's class is fixed at construction, so the kind can change only from one push type
    // to another. A push button given a check box type keeps its old m_kind.
    if (auto* push = dynamic_cast<QPushButton*>(m_button); push && IsPush(kind)) {
        m_kind = kind;
        push->setDefault(kind == BS_DEFPUSHBUTTON);
    }
}

UINT ButtonBackend::ColourMessage() const
{
    // Check boxes, radio buttons and group boxes are coloured as statics;
    // push buttons keep their look.
    return IsPush(m_kind) ? 0 : WM_CTLCOLORSTATIC;
}

int ButtonBackend::GetCheck() const
{
    if (auto* check = dynamic_cast<QCheckBox*>(m_button)) {
        switch (check->checkState()) {
        case Qt::Checked: return BST_CHECKED;
        case Qt::PartiallyChecked: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
        }
    }
    return m_button && m_button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void ButtonBackend::SetCheck(int state)
{
    // Setting the state in code does not emit Qt's clicked signal, so Clicked can call this
    // without running again.
    m_quiet = true;
    if (auto* check = dynamic_cast<QCheckBox*>(m_button))
        check->setCheckState(state == BST_CHECKED ? Qt::Checked
                             : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
    else if (m_button && m_button->isCheckable())
        m_button->setChecked(state == BST_CHECKED);
    m_check = state;
    m_quiet = false;
}

void ButtonBackend::Clicked()
{
    // Copied to a local because the messages sent below may destroy the window; the test at the
    // end then needs no member.
    HWND hwnd = Hwnd();
    if (IsCheck(m_kind)) {
        // Qt has toggled it; a box that is not automatic keeps its state
        // until the parent sets it.
        if (m_kind == BS_CHECKBOX || m_kind == BS_3STATE)
            SetCheck(m_check);
        else
            m_check = GetCheck();
    } else if (IsRadio(m_kind)) {
        if (m_kind == BS_RADIOBUTTON) {
            SetCheck(m_check);
        } else {
            // Without exclusion, Qt unchecks a checked radio button that is clicked again, so the
            // check is put back.
            SetCheck(BST_CHECKED);
            // Clear the other automatic radio buttons of the group.
            HWND parent = Parent();
            HWND first = hwnd;
            // Walks back to the sibling that starts the group. With A (WS_GROUP), B, C and D
            // (WS_GROUP), a click on C goes back to A, then clears A and B and stops at D. If no
            // sibling has the style, the group starts at the first one.
            while (!(::GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
                HWND previous = ::GetWindow(first, GW_HWNDPREV);
                if (!previous)
                    break;
                first = previous;
            }
            for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
                // The first window usually has WS_GROUP itself, so it must not end the loop.
                if (h != first && (::GetWindowLong(h, GWL_STYLE) & WS_GROUP))
                    break;
                // Other controls inside the group are passed over, and so are radio buttons that
                // are not automatic, whose state is left to the parent.
                if (h != hwnd && ::GetParent(h) == parent && IsButtonOfKind(h, IsRadio)
                    && (DWORD(::GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    ::SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
    }
    if (::IsWindow(hwnd))
        Command(BN_CLICKED);
}

void ButtonBackend::SetColours(const BUTTONCOLOURS* colours)
{
    // The colours are written into the style sheet during the call and the pointer is not kept, so
    // the caller's structure need not outlive it.
    auto* push = dynamic_cast<QPushButton*>(m_button);
    if (!push)
        return;
    if (!colours) {
        push->setStyleSheet(QString());
        return;
    }
    // A flat face in the given colours; the frame one pixel wide.
    push->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3; }"
                       " QPushButton:hover { background-color: %4; color: %5; border: 1px solid %6; }"
                       " QPushButton:disabled { color: #a0a0a0; }")
            .arg(CssColour(colours->face), CssColour(colours->text), CssColour(colours->frame),
                 CssColour(colours->hoverFace), CssColour(colours->hoverText), CssColour(colours->hoverFrame)));
}

bool ButtonBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case BM_GETCHECK:
        result = GetCheck();
        return true;
    case BM_SETCHECK:
        SetCheck(int(wParam));
        result = 0;
        return true;
    case BM_GETSTATE:
        // The check state sits in the low bits, with 4 added while the button is down and 8 while
        // it has the focus: a checked, focused box gives 1 | 8 = 9.
        result = GetCheck() | ((m_button && m_button->isDown()) ? 0x0004 : 0) | (Widget() && Widget()->hasFocus() ? 0x0008 : 0);
        return true;
    case BM_SETSTATE:
        if (m_button)
            m_button->setDown(wParam != 0);
        result = 0;
        return true;
    case BM_SETSTYLE: {
        // Only the type bits are replaced, so flags such as WS_GROUP and WS_VISIBLE survive:
        // 0x50010000 with type 1 becomes 0x50010001.
        DWORD style = (Style() & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK);
        ::SetWindowLong(Hwnd(), GWL_STYLE, LONG(style));
        result = 0;
        return true;
    }
    case BM_SETCOLOURS:
        SetColours(reinterpret_cast<const BUTTONCOLOURS*>(lParam));
        result = 0;
        return true;
    case BCM_GETIDEALSIZE: {
        auto* size = reinterpret_cast<SIZE*>(lParam);
        result = FALSE;
        // A group box or a null size pointer leaves the result FALSE, though the message still
        // counts as handled.
        if (m_button && size) {
            const QSize hint = m_button->sizeHint();
            size->cx = hint.width();
            size->cy = hint.height();
            result = TRUE;
        }
        return true;
    }
    // click() emits the signal directly, so Clicked has already run when the message returns.
    case BM_CLICK:
        // As a click by the user: only an enabled button reacts.
        if (m_button && ::IsWindowEnabled(Hwnd()))
            m_button->click();
        result = 0;
        return true;
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

} // namespace qtbridge
