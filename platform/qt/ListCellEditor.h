#pragma once

// The in-place editor of a report list's cell: an edit, a combo box of
// choices or an edit with a spin button, laid over the cell as child
// windows of the list. Enter, a choice in the combo box or the focus
// leaving the editor ends the editing and writes the text back; Esc drops
// it. The list's parent hears of spin presses and of each end, as
// LVN_CELLSPIN and LVN_ENDCELLEDIT or as messages the list names instead.

#include "platform/qt/ControlMessages.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class QObject;

namespace qtbridge {

class ListCellEditor {
public:
    struct Kind {
        LvCellEditor editor = LvCellEditor::Edit;
        std::vector<std::string> choices;
    };

    explicit ListCellEditor(HWND list);
    ~ListCellEditor();

    // Opens `kind` over the cell `rect` (list client coordinates) holding
    // `text`; an editor already open ends first, keeping its text.
    HWND Open(int row, int column, const RECT& rect, const Kind& kind, const std::string& text);
    // Ends the editing; `keep` writes the text back and tells the parent.
    void End(bool keep);
    bool IsOpen() const;
    HWND EditorWindow() const;
    int Row() const { return m_row; }
    int Column() const { return m_column; }
    void SetMessages(UINT spin, UINT end)
    {
        m_spinMessage = spin;
        m_endMessage = end;
    }
    // A WM_COMMAND the list got from a child; true when it was the editor's.
    bool HandleCommand(WPARAM wParam, LPARAM lParam);
    // A WM_NOTIFY the list got from a child; true when it was the spin's.
    bool HandleNotify(const NMHDR& header, LRESULT& result);

private:
    void EndLater(bool keep);
    void FocusMoved();
    LRESULT Tell(UINT code, UINT message, NMUPDOWN* updown, HWND editor);

    HWND m_list;
    // Bounds the focus watch and the deferred ends to this editor's life.
    std::unique_ptr<QObject> m_guard;
    std::unique_ptr<CWnd> m_editor;
    std::unique_ptr<CWnd> m_spin;
    int m_row = -1;
    int m_column = -1;
    UINT m_spinMessage = 0;
    UINT m_endMessage = 0;
    bool m_ending = false;
};

} // namespace qtbridge
