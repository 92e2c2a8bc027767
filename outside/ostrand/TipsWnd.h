#pragma once

#include "platform/core/Wnd.h"

#include <string>

// The one tip window of the program: a small pop-up near the mouse that
// shows a text in full (a security's whole name over a cut-off cell). It is
// shown without taking the focus and goes away on any key or click that the
// frame pre-translates.
class CTipsWnd : public CWnd {
public:
    static CTipsWnd* GetInstance();
    // Destroys the window (module shut-down); the next GetInstance starts a
    // fresh one.
    static void ReleaseInstance();

    // Every message the frame pre-translates: keys and clicks hide the tip.
    void RelayEvent(MSG* message);
    // Shows the text with the window's top-left corner at the screen point.
    void ShowTips(const std::string& text, POINT screen);
    void HideTips();
    bool IsShown() const { return m_shown; }
    const std::string& GetText() const { return m_text; }

protected:
    void OnPaint() override;
    void PostNcDestroy() override;

private:
    CTipsWnd() = default;
    bool EnsureWindow();

    std::string m_text;
    bool m_shown = false;
};
