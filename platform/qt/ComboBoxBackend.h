#pragma once

// A combo box: a drop-down list (CBS_DROPDOWNLIST) or an editable one
// (CBS_DROPDOWN) whose edit field is a window of its own, class "Edit", id
// 1001, child of the combo box, as the system's key handling expects.
// Sorted lists insert in order. The user's choices reach the parent as
// CBN_SELCHANGE then CBN_SELENDOK; typing as CBN_EDITUPDATE, CBN_EDITCHANGE.
// The window's height includes the dropped list, as templates give it; the
// field itself keeps the height of one line.

#include "platform/qt/ControlBackend.h"

class QComboBox;

namespace qtbridge {

class ComboBoxBackend : public ControlBackend {
public:
    ComboBoxBackend(HWND hwnd, const CREATESTRUCT& cs);

    // The back-end of the edit field being created for a combo box; null
    // when no field is being created.
    static std::unique_ptr<WidgetBackend> CreateEditFieldBackend(HWND hwnd, const CREATESTRUCT& cs);

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetText(const std::string& text) override;
    bool GetText(std::string& text) override;
    void SetGeometry(const RECT& windowRect, const RECT& clientRect) override;

protected:
    LRESULT DialogCode() const override;
    void ApplyFont(QWidget* widget, HFONT font) override;

private:
    int Insert(int index, const char* text);
    void CreateEditField();
    int FieldHeight() const;

    QComboBox* m_combo = nullptr;
    DWORD m_comboStyle = 0;
    int m_fieldHeight = 0;  // set by CB_SETITEMHEIGHT(-1, h); 0: from the font
    RECT m_windowRect{};
    RECT m_clientRect{};
};

} // namespace qtbridge
