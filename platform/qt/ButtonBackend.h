#pragma once

// Push, default push, check and radio buttons and group boxes. Clicks (by
// the user, BM_CLICK or Enter through the dialog) reach the parent as
// BN_CLICKED; automatic radio buttons clear the others of their group
// (the buttons up to the next WS_GROUP).

#include "platform/qt/ControlBackend.h"

#include <memory>

class QAbstractButton;

namespace qtbridge {

class ButtonBackend : public ControlBackend {
public:
    ButtonBackend(HWND hwnd, const CREATESTRUCT& cs);

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetText(const std::string& text) override;
    void SetStyle(DWORD style, DWORD exStyle) override;

protected:
    LRESULT DialogCode() const override;
    UINT ColourMessage() const override;

private:
    DWORD Kind() const { return m_kind; }
    void Clicked();
    void SetCheck(int state);
    // Push buttons only; null goes back to the usual look.
    void SetColours(const struct BUTTONCOLOURS* colours);
    int GetCheck() const;

    QAbstractButton* m_button = nullptr;
    DWORD m_kind = 0;
    int m_check = 0;  // unchecked
    // The context of the widget's connections, so they go with this
    // backend: the widget itself is deleted a loop turn later and a release
    // or a repeat may still click it meanwhile.
    std::unique_ptr<QObject> m_watch;
};

} // namespace qtbridge
