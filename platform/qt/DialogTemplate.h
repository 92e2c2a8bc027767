#pragma once

// A dialog layout as the system's dialogs are defined: a size in dialog
// units, a font, a caption and a style, and the controls in creation order
// (which is also the tab order), each with its id, window class ("Button",
// "Edit", "Static", "ComboBox", ...), text, rectangle in dialog units and
// style bits. Dialog units become pixels through the Windows base units of
// the template's font, so layouts come out at the sizes they were drawn for.

#include "platform/core/Types.h"

#include <string>
#include <vector>

// One control of a template.
struct TDialogItem {
    UINT id = 0;
    std::string kind;  // window class name
    std::string text;  // GBK
    int x = 0;         // dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    // Window and class style bits as the control is created with them; the
    // dialog adds WS_CHILD, and WS_VISIBLE unless `hidden`.
    DWORD style = 0;
    DWORD exStyle = 0;
    bool hidden = false;

    // Controls with the styles the resource statements of the same names
    // give by default; `more` adds style bits.
    static TDialogItem LText(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more = 0);
    static TDialogItem CText(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more = 0);
    static TDialogItem RText(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more = 0);
    static TDialogItem EditText(UINT id, int x, int y, int cx, int cy, DWORD more = 0);
    static TDialogItem PushButton(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more = 0);
    static TDialogItem DefPushButton(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more = 0);
    static TDialogItem CheckBox(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more = 0);
    static TDialogItem RadioButton(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more = 0);
    static TDialogItem GroupBox(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more = 0);
    // `style` picks the kind: CBS_DROPDOWNLIST or CBS_DROPDOWN, and more.
    static TDialogItem ComboBox(UINT id, int x, int y, int cx, int cy, DWORD style);
    static TDialogItem ListBox(UINT id, int x, int y, int cx, int cy, DWORD more = 0);
    // Any window class with exactly the style given.
    static TDialogItem Control(UINT id, const std::string& text, const std::string& kind, DWORD style, int x, int y,
                               int cx, int cy, DWORD exStyle = 0);
};

class CDialogTemplate {
public:
    CDialogTemplate() = default;
    CDialogTemplate(UINT id, int cx, int cy, const std::string& face, int pointSize,
                    DWORD style = 0, const std::string& caption = std::string());

    CDialogTemplate& Add(const TDialogItem& item);
    const TDialogItem* FindItem(UINT id) const;

    // Horizontal and vertical base units of the template's font: four
    // horizontal dialog units are cx pixels, eight vertical ones cy pixels.
    SIZE GetBaseUnits() const;
    // The same for any face (GBK) and point size.
    static SIZE BaseUnitsFor(const std::string& face, int pointSize);
    // Dialog units to pixels, rounded as the original does.
    RECT MapDialogRect(const RECT& units) const;
    RECT ItemRect(const TDialogItem& item) const;
    // The dialog's client size in pixels.
    SIZE GetPixelSize() const;
    // The character height in pixels of the template font (negative, as a
    // logical font holds it).
    int GetFontHeight() const;

    UINT id = 0;
    std::string caption;
    int cx = 0;  // dialog units
    int cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string face;
    int pointSize = 9;
    std::vector<TDialogItem> items;
};
