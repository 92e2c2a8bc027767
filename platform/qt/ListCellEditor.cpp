/*
 * Edits one cell of a list control in place, with an edit box, an edit box with a spin button, or
 * a combo box, each created as a child of the list. Enter, Esc, a combo box choice and a lost
 * focus queue the end of the editing on the event loop, while opening another cell ends it at
 * once. End closes the windows and, if the text is kept, stores it in the list and tells the
 * list's parent.
 */
#include "platform/qt/ListCellEditor.h"

#include "platform/qt/ComboBox.h"
#include "platform/qt/Edit.h"
#include "platform/qt/SpinButtonCtrl.h"

#include "platform/core/WinApi.h"

#include <QApplication>
#include <QWidget>
#include <QTimer>

namespace qtbridge {

namespace {

// Width of the spin button at the right end of a cell.
constexpr int kSpinWidth = 16;
// Height of a combo box editor with its list dropped down.
constexpr int kDropHeight = 160;
// Ids of the editor windows among the list's children.
constexpr UINT kEditorId = 1;
constexpr UINT kSpinId = 2;

// An editor window that ends the editing on Enter (keep) and Esc (drop)
// before the dialog around the list sees those keys.
template <class Base>
class KeyedEditor : public Base {
public:
    explicit KeyedEditor(std::function<void(bool)> end) : m_end(std::move(end)) {}

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
            // The callback only queues the end, so this window is not destroyed while its own
            // method is still running.
            m_end(msg->wParam == VK_RETURN);
            return TRUE;
        }
        return Base::PreTranslateMessage(msg);
    }

private:
    std::function<void(bool)> m_end;
};

} // namespace

ListCellEditor::ListCellEditor(HWND list) : m_list(list), m_guard(std::make_unique<QObject>())
{
    QObject::connect(qApp, &QApplication::focusChanged, m_guard.get(), [this](QWidget*, QWidget*) {
        // Checked from the event loop, once the focus change under way is complete. The guard is
        // the timer's context, so the check is dropped if the guard is gone by then.
        if (IsOpen())
            QTimer::singleShot(0, m_guard.get(), [this] { FocusMoved(); });
    });
}

ListCellEditor::~ListCellEditor()
{
    // The guard goes first: that cuts the focus connection and drops queued calls, which all hold
    // `this`, before closing the editors can move the focus. Nothing is stored and the parent is
    // not told.
    m_guard.reset();
    m_spin.reset();
    m_editor.reset();
}

bool ListCellEditor::IsOpen() const
{
    // The window can be gone while the object still exists, for example when the list was
    // destroyed with its children, so both are checked.
    return m_editor && ::IsWindow(m_editor->GetSafeHwnd());
}

HWND ListCellEditor::EditorWindow() const
{
    return IsOpen() ? m_editor->GetSafeHwnd() : nullptr;
}

HWND ListCellEditor::Open(int row, int column, const RECT& rect, const Kind& kind, const std::string& text)
{
    // The cell edited before is kept, and its row and column must be used before they are
    // overwritten below.
    if (IsOpen())
        End(true);
    CWnd* list = CWnd::FromHandle(m_list);
    if (!list)
        return nullptr;
    auto end = [this](bool keep) { EndLater(keep); };
    m_row = row;
    m_column = column;
    RECT field = rect;
    if (kind.editor == LvCellEditor::ComboBox) {
        auto combo = std::make_unique<KeyedEditor<CComboBox>>(end);
        RECT dropped{rect.left, rect.top, rect.right, rect.top + kDropHeight};
        if (!combo->Create(WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, dropped, list, kEditorId))
            return nullptr;
        for (const std::string& choice : kind.choices)
            combo->AddString(choice.c_str());
        combo->SelectString(-1, text.c_str());
        m_editor = std::move(combo);
    } else {
        // In a cell from 100 to 180 the edit box ends at 164 and the button takes 164 to 180. In a
        // cell narrower than the button the edit box shrinks to no width.
        if (kind.editor == LvCellEditor::Spin)
            field.right = std::max(field.left, field.right - kSpinWidth);
        auto edit = std::make_unique<KeyedEditor<CEdit>>(end);
        if (!edit->Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, field, list, kEditorId))
            return nullptr;
        edit->SetWindowText(text.c_str());
        edit->SetSel(0, -1);
        m_editor = std::move(edit);
        if (kind.editor == LvCellEditor::Spin) {
            auto spin = std::make_unique<CSpinButtonCtrl>();
            RECT button{field.right, rect.top, rect.right, rect.bottom};
            // Without its button the cell can still be edited, so a failure here does not fail
            // Open.
            if (spin->Create(WS_VISIBLE, button, list, kSpinId))
                m_spin = std::move(spin);
        }
    }
    m_editor->SetFocus();
    return m_editor->GetSafeHwnd();
}

void ListCellEditor::EndLater(bool keep)
{
    QTimer::singleShot(0, m_guard.get(), [this, keep] {
        // The editor may have closed since this was queued, as when Enter is followed by a focus
        // change.
        if (IsOpen())
            End(keep);
    });
}

void ListCellEditor::FocusMoved()
{
    if (!IsOpen() || m_ending)
        return;
    HWND focus = ::GetFocus();
    HWND editor = m_editor->GetSafeHwnd();
    // The spin button and the child windows of the editor count as part of it, so using them does
    // not end the editing.
    bool inside = focus == editor || ::IsChild(editor, focus) || (m_spin && focus == m_spin->GetSafeHwnd());
    if (!inside)
        End(true);
}

void ListCellEditor::End(bool keep)
{
    if (!IsOpen() || m_ending)
        return;
    // Moving the focus and telling the parent can lead back here; the flag makes such nested calls
    // do nothing until this one is done.
    m_ending = true;
    std::string text;
    // Read while the window still exists and before m_editor is emptied.
    m_editor->GetWindowText(text);
    bool hadFocus = ::GetFocus() == m_editor->GetSafeHwnd() || ::IsChild(m_editor->GetSafeHwnd(), ::GetFocus());
    // The windows go before the parent hears, so what it does to the list
    // (rows deleted, another cell edited) finds no editor in the way.
    std::unique_ptr<CWnd> editor = std::move(m_editor);
    std::unique_ptr<CWnd> spin = std::move(m_spin);
    // The focus returns to the list only if the editor had it; if the user moved it elsewhere, it
    // stays there.
    if (hadFocus && ::IsWindow(m_list))
        ::SetFocus(m_list);
    if (spin)
        spin->DestroyWindow();
    // The editor's window is destroyed only after the parent was told, so the handle in the notice
    // is still valid there, although IsOpen already reports no editor.
    HWND editorWindow = editor->GetSafeHwnd();
    // When the text is dropped, the list keeps its old text and the parent gets no notice.
    if (keep && ::IsWindow(m_list)) {
        LVITEM item;
        item.iSubItem = m_column;
        item.pszText = text.data();
        ::SendMessage(m_list, LVM_SETITEMTEXT, WPARAM(m_row), LPARAM(&item));
        Tell(LVN_ENDCELLEDIT, m_endMessage, nullptr, editorWindow);
    }
    editor->DestroyWindow();
    m_ending = false;
}

bool ListCellEditor::HandleCommand(WPARAM wParam, LPARAM lParam)
{
    // Every command from the editor counts as handled; others are left to the caller.
    if (!IsOpen() || HWND(lParam) != m_editor->GetSafeHwnd())
        return false;
    // A choice in the combo box is the end of its editing.
    if (HIWORD(wParam) == CBN_SELENDOK)
        EndLater(true);
    return true;
}

bool ListCellEditor::HandleNotify(const NMHDR& header, LRESULT& result)
{
    if (!IsOpen() || !m_spin || header.hwndFrom != m_spin->GetSafeHwnd() || header.code != UDN_DELTAPOS)
        return false;
    // NMHDR is the first member of NMUPDOWN, so its address is that of the whole notice. The
    // parent gets the original structure, not a copy, and its answer goes back in `result`.
    auto* updown = reinterpret_cast<NMUPDOWN*>(const_cast<NMHDR*>(&header));
    result = Tell(LVN_CELLSPIN, m_spinMessage, updown, m_editor->GetSafeHwnd());
    return true;
}

LRESULT ListCellEditor::Tell(UINT code, UINT message, NMUPDOWN* updown, HWND editor)
{
    HWND parent = ::GetParent(m_list);
    if (!parent)
        return 0;
    // A nonzero message replaces WM_NOTIFY and carries the editor's window and the spin notice,
    // which is null at the end of editing. It does not carry the row and column; only NMLVCELLEDIT
    // does.
    if (message)
        return ::SendMessage(parent, message, WPARAM(editor), LPARAM(updown));
    NMLVCELLEDIT info;
    info.hdr.hwndFrom = m_list;
    info.hdr.idFrom = UINT_PTR(::GetDlgCtrlID(m_list));
    info.hdr.code = code;
    info.iItem = m_row;
    info.iSubItem = m_column;
    info.hwndEditor = editor;
    info.updown = updown;
    return ::SendMessage(parent, WM_NOTIFY, WPARAM(info.hdr.idFrom), LPARAM(&info));
}

} // namespace qtbridge
