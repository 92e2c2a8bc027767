#pragma once

// A static control: text, an etched line or a filled rectangle, painted by
// this layer with the colours the parent picks in WM_CTLCOLORSTATIC (a null
// brush leaves the parent's background showing).

#include "platform/qt/ControlBackend.h"

namespace qtbridge {

class StaticBackend : public ControlBackend {
public:
    StaticBackend(HWND hwnd, const CREATESTRUCT& cs);

    bool IsNative() const override { return false; }
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetText(const std::string& text) override;
    void SetEnabled(bool enabled) override;

    // The DrawText format a text static of this style is drawn with.
    static UINT TextFormat(DWORD style);

protected:
    LRESULT DialogCode() const override;

private:
    void Paint();
    // The icon of an SS_ICON control: the one set, else the one its text
    // names ("#128").
    HICON Icon() const;

    HICON m_icon = nullptr;
};

} // namespace qtbridge
