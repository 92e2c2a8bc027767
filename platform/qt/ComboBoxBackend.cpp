/*
 * Maps CB_ messages onto a QComboBox and turns the user's actions into notifications to the
 * parent. HandleMessage is the way in for list operations, and what it doesn't know goes on to
 * ControlBackend. An editable box also gets a child edit window on WM_CREATE: its line edit is
 * handed through g_pendingField to the control factory, which comes back to CreateEditFieldBackend
 * during that creation. The window rectangle last given is remembered, because the visible field's
 * height is worked out again when the font or item height changes.
 */
#include "platform/qt/ComboBoxBackend.h"

#include "platform/qt/EditBackend.h"
#include "platform/qt/GbkText.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/ControlWnd.h"

#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <cstring>

namespace qtbridge {

namespace {

// Pixels the field adds around one line of text.
constexpr int kFieldPadding = 8;
// Pixels the field adds around the item height CB_SETITEMHEIGHT gives.
constexpr int kItemPadding = 6;

// The edit field's window object, deleted with its window.
class ComboEdit : public CControlWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

// Set while the field's window is created, so the factory wraps the combo
// box's own line edit instead of making one.
QLineEdit* g_pendingField = nullptr;

} // namespace

ComboBoxBackend::ComboBoxBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    m_comboStyle = DWORD(cs.style);
    m_combo = new QComboBox(ParentWidgetFor(cs.hwndParent));
    // Every type but CBS_DROPDOWNLIST becomes editable.
    m_combo->setEditable((m_comboStyle & CBS_TYPEMASK) != CBS_DROPDOWNLIST);
    // Without this, Qt would add typed text to the list when Enter is pressed.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(20);
    AdoptControl(m_combo, cs);
    // QComboBox::activated is emitted for a user's choice only, so setting the index from code
    // sends the parent nothing.
    QObject::connect(m_combo, QOverload<int>::of(&QComboBox::activated), [this](int) {
        // The parent may destroy this window while it handles the first notification. The handle
        // is therefore copied to a local and tested before the object is used again.
        HWND hwnd = Hwnd();
        Command(CBN_SELCHANGE);
        if (::IsWindow(hwnd))
            Command(CBN_SELENDOK);
    });
    if (QLineEdit* field = m_combo->lineEdit()) {
        QObject::connect(field, &QLineEdit::textEdited, [this, field](const QString& text) {
            if (m_comboStyle & CBS_UPPERCASE) {
                QString upper = text.toUpper();
                if (upper != text) {
                    // setText moves the cursor to the end, so the position is put back. It doesn't
                    // emit textEdited, so this handler isn't entered again.
                    int pos = field->cursorPosition();
                    field->setText(upper);
                    field->setCursorPosition(pos);
                }
            }
            HWND hwnd = Hwnd();
            Command(CBN_EDITUPDATE);
            if (::IsWindow(hwnd))
                Command(CBN_EDITCHANGE);
        });
    }
}

// Wraps the combo box's own line edit in a child window. Does nothing for a drop-down list, which
// has no line edit, or when the child already exists.
void ComboBoxBackend::CreateEditField()
{
    QLineEdit* field = m_combo->lineEdit();
    if (!field || ::GetDlgItem(Hwnd(), int(kComboEditId)))
        return;
    // No pointer is kept after creation: the object deletes itself in PostNcDestroy.
    auto* edit = new ComboEdit;
    // Must be set before CreateControl, which reaches the factory while it runs, and cleared right
    // after, or the next plain edit control would wrap this field.
    g_pendingField = field;
    RECT rc{0, 0, 0, 0};
    BOOL created = edit->CreateControl(WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc,
                                       CWnd::FromHandle(Hwnd()), kComboEditId);
    g_pendingField = nullptr;
    if (!created)
        delete edit;
}

// A null answer tells the factory to make an ordinary edit control instead.
std::unique_ptr<WidgetBackend> ComboBoxBackend::CreateEditFieldBackend(HWND hwnd, const CREATESTRUCT& cs)
{
    if (!g_pendingField)
        return nullptr;
    return std::make_unique<EditBackend>(hwnd, cs, g_pendingField);
}

// Claims arrows and characters for the combo box; Tab isn't claimed, so it stays with the dialog's
// navigation.
LRESULT ComboBoxBackend::DialogCode() const
{
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void ComboBoxBackend::ApplyFont(QWidget* widget, HFONT font)
{
    ControlBackend::ApplyFont(widget, font);
    // The field's height may come from the font, so the geometry is worked out again from the
    // remembered rectangles.
    SetGeometry(m_windowRect, m_clientRect);
}

// A height of 20 set by message gives 26 pixels; with none set, a font 16 pixels high gives 24.
int ComboBoxBackend::FieldHeight() const
{
    if (m_fieldHeight > 0)
        return m_fieldHeight + kItemPadding;
    return m_combo->fontMetrics().height() + kFieldPadding;
}

// Keeps the full rectangles for later recalculation and gives the widget one line's height. With a
// top of 10 and a field height of 24, a bottom of 210 is cut to 34, and a bottom of 20 is raised
// to 34.
void ComboBoxBackend::SetGeometry(const RECT& windowRect, const RECT& clientRect)
{
    m_windowRect = windowRect;
    m_clientRect = clientRect;
    RECT field = windowRect;
    field.bottom = std::min<LONG>(windowRect.bottom, windowRect.top + FieldHeight());
    if (field.bottom - field.top < FieldHeight())
        field.bottom = field.top + FieldHeight();
    RECT client{0, 0, field.right - field.left, field.bottom - field.top};
    ControlBackend::SetGeometry(field, client);
}

void ComboBoxBackend::SetText(const std::string& text)
{
    m_quiet = true;
    // A drop-down list ignores the text; its shown text changes through the selection.
    if (m_combo->isEditable())
        m_combo->setEditText(GbkText::ToQString(text));
    m_quiet = false;
}

bool ComboBoxBackend::GetText(std::string& text)
{
    text = GbkText::FromQString(m_combo->currentText());
    return true;
}

// Inserts a row and returns where it went; an index out of range appends. The selection and any
// typed text are left as they were.
int ComboBoxBackend::Insert(int index, const char* text)
{
    QString value = GbkText::ToQString(text ? text : "");
    int count = m_combo->count();
    if (index < 0 || index > count)
        index = count;
    // Sorting overrides the caller's index. The scan passes equal texts, so duplicates keep their
    // order of insertion: "b" into "a", "b", "c" goes to index 2.
    if (m_comboStyle & CBS_SORT) {
        index = 0;
        while (index < count && QString::compare(m_combo->itemText(index), value, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    m_quiet = true;
    // Qt selects the first item put into an empty combo box, which would also replace typed text;
    // both are saved here and restored below.
    QString edit = m_combo->isEditable() ? m_combo->currentText() : QString();
    int current = m_combo->currentIndex();
    m_combo->insertItem(index, value);
    // A list of the original keeps no selection until one is made.
    if (current < 0)
        m_combo->setCurrentIndex(-1);
    if (m_combo->isEditable())
        m_combo->setEditText(edit);
    m_quiet = false;
    return index;
}

// True means the message is answered and result holds the reply; false lets processing go on.
bool ComboBoxBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    auto text = [lParam] { return reinterpret_cast<const char*>(lParam); };
    switch (message) {
    case WM_CREATE:
        CreateEditField();
        return false;
    case CB_ADDSTRING:
        result = Insert(-1, text());
        return true;
    case CB_INSERTSTRING:
        result = Insert(int(wParam), text());
        return true;
    case CB_DELETESTRING:
        if (int(wParam) < 0 || int(wParam) >= m_combo->count()) {
            result = CB_ERR;
            return true;
        }
        m_quiet = true;
        m_combo->removeItem(int(wParam));
        m_quiet = false;
        // The answer is the number of rows left.
        result = m_combo->count();
        return true;
    case CB_RESETCONTENT:
        m_quiet = true;
        m_combo->clear();
        m_quiet = false;
        result = 0;
        return true;
    case CB_GETCOUNT:
        result = m_combo->count();
        return true;
    case CB_GETCURSEL:
        // Qt's -1 for no selection equals CB_ERR.
        result = m_combo->currentIndex();
        return true;
    // An index out of range removes the selection and answers CB_ERR. So does -1, for which CB_ERR
    // is the normal reply; it also wipes text typed with no row selected.
    case CB_SETCURSEL: {
        int index = int(wParam);
        m_quiet = true;
        m_combo->setCurrentIndex(index >= 0 && index < m_combo->count() ? index : -1);
        if (index < 0 && m_combo->isEditable())
            m_combo->setEditText(QString());
        m_quiet = false;
        result = (index >= 0 && index < m_combo->count()) ? index : CB_ERR;
        return true;
    }
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
        int index = int(wParam);
        if (index < 0 || index >= m_combo->count()) {
            result = CB_ERR;
            return true;
        }
        // The length is counted after conversion to GBK, in bytes. The copy adds the terminating
        // zero, so the caller's buffer needs one byte more than the length answered.
        std::string item = GbkText::FromQString(m_combo->itemText(index));
        if (message == CB_GETLBTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), item.c_str(), item.size() + 1);
        result = LRESULT(item.size());
        return true;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
        // An exact search compares the whole text, the other two only its beginning, all ignoring
        // case. An empty prefix matches the first row looked at.
        QString value = GbkText::ToQString(text() ? text() : "");
        int count = m_combo->count();
        int start = int(wParam);
        result = CB_ERR;
        for (int i = 0; i < count; ++i) {
            // Starts after the given row and wraps, looking at that row last: with 3 rows and
            // start 1 the order is 2, 0, 1; with start -1 it is 0, 1, 2. An empty list never
            // reaches the division.
            int index = (start + 1 + i + count) % count;
            QString item = m_combo->itemText(index);
            bool match = message == CB_FINDSTRINGEXACT ? item.compare(value, Qt::CaseInsensitive) == 0
                                                       : item.startsWith(value, Qt::CaseInsensitive);
            if (match) {
                result = index;
                break;
            }
        }
        if (message == CB_SELECTSTRING && result != CB_ERR) {
            m_quiet = true;
            m_combo->setCurrentIndex(int(result));
            m_quiet = false;
        }
        return true;
    }
    case CB_SETITEMDATA:
        if (int(wParam) < 0 || int(wParam) >= m_combo->count()) {
            result = CB_ERR;
            return true;
        }
        m_combo->setItemData(int(wParam), QVariant::fromValue(qlonglong(lParam)));
        result = 0;
        return true;
    case CB_GETITEMDATA:
        if (int(wParam) < 0 || int(wParam) >= m_combo->count()) {
            result = CB_ERR;
            return true;
        }
        // A row whose data was never set answers 0.
        result = LRESULT(m_combo->itemData(int(wParam)).toLongLong());
        return true;
    case CB_SETITEMHEIGHT:
        // Accepts -1 widened to a pointer-size value as well as -1 held in 32 bits. Heights for
        // single rows are ignored.
        if (LPARAM(wParam) == -1 || int(wParam) == -1) {
            m_fieldHeight = int(lParam);
            SetGeometry(m_windowRect, m_clientRect);
        }
        result = 0;
        return true;
    case CB_GETITEMHEIGHT:
        // The padding is taken off so that a height set by message reads back unchanged: 20 is
        // stored, the field is 26, and 20 is answered. From a 16-pixel font the answer is 18.
        result = (int(wParam) == -1) ? FieldHeight() - kItemPadding : m_combo->fontMetrics().height();
        return true;
    case CB_LIMITTEXT:
        // A limit of 0 stands for 30000 characters. A drop-down list has no field to limit.
        if (QLineEdit* field = m_combo->lineEdit())
            field->setMaxLength(wParam ? int(wParam) : 30000);
        result = TRUE;
        return true;
    case CB_SETEDITSEL:
        if (QLineEdit* field = m_combo->lineEdit()) {
            // The halves are read as signed numbers. Start 2 and end 5 select 3 characters; start
            // 0 and end -1 select the whole text.
            int start = GET_X_LPARAM(lParam), end = GET_Y_LPARAM(lParam);
            if (start < 0)
                field->deselect();
            else
                field->setSelection(start, (end < 0 ? field->text().size() : end) - start);
        }
        result = TRUE;
        return true;
    case CB_SHOWDROPDOWN:
        if (wParam)
            m_combo->showPopup();
        else
            m_combo->hidePopup();
        result = TRUE;
        return true;
    case CB_GETDROPPEDSTATE:
        result = m_combo->view() && m_combo->view()->isVisible();
        return true;
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

} // namespace qtbridge
