#pragma once

#include "platform/qt/Button.h"

// A push button drawn in its own colours: face, text and frame, and the
// three while the pointer is over it. It stays a "Button" push button, so
// dialogs and the trade views' Enter rule treat it as one. Until a colour
// is set it keeps the usual look.
class CButtonEx : public CButton {
public:
    void SetFaceColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    void SetFrameColor(COLORREF colour);
    void SetHoverColor(COLORREF colour);
    void SetHoverTextColor(COLORREF colour);
    void SetHoverFrameColor(COLORREF colour);
    const BUTTONCOLOURS& GetColours() const { return m_colours; }
    // Sends the colours to the window again (after it was created or bound).
    void ApplyColours();

    // The usual look's colours, for what was not set.
    static constexpr COLORREF kFace = 0xF0F0F0;
    static constexpr COLORREF kText = 0x000000;
    static constexpr COLORREF kFrame = 0xADADAD;

private:
    BUTTONCOLOURS m_colours{kFace, kText, kFrame, kFace, kText, kFrame};
};
