#pragma once

#include "platform/qt/Static.h"

#include <string>

// A label whose text has a colour of its own: the normal colour, or a
// second one for a text the caller marks (a warning on the hint line).
// The background stays what the dialog gives.
class CStaticEx : public CStatic {
public:
    void SetTextColor(COLORREF normal, COLORREF marked);
    void SetWindowTextA(const std::string& text, bool marked);

    COLORREF GetShownColor() const { return m_marked ? m_markedColor : m_normalColor; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    COLORREF m_normalColor = RGB(0, 0, 0);
    COLORREF m_markedColor = RGB(255, 0, 0);
    bool m_marked = false;
    bool m_askingParent = false;
};
