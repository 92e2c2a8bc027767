#pragma once

// A tab control: a row of tabs over a framed area in which the parent
// places its pages (siblings of the control). The user's switch reaches the
// parent as TCN_SELCHANGING (a non-zero answer keeps the tab) and
// TCN_SELCHANGE.

#include "platform/qt/ControlBackend.h"

class QTabBar;

namespace qtbridge {

class TabBackend : public ControlBackend {
public:
    TabBackend(HWND hwnd, const CREATESTRUCT& cs);

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    QTabBar* m_bar = nullptr;
    int m_current = -1;
};

} // namespace qtbridge
