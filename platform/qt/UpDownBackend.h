#pragma once

// An up-down control: two arrows that propose a step to the parent
// (UDN_DELTAPOS; a non-zero answer refuses it), then move the position
// within the range and, with UDS_SETBUDDYINT, write it into the buddy. The
// default range runs from 100 down to 0, so the up arrow proposes -1.

#include "platform/qt/ControlBackend.h"

#include <memory>

namespace qtbridge {

class UpDownBackend : public ControlBackend {
public:
    UpDownBackend(HWND hwnd, const CREATESTRUCT& cs);

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // One press of an arrow, as the user makes it.
    void Step(bool up);

private:
    int m_lower = 100;
    int m_upper = 0;
    int m_pos = 0;
    HWND m_buddy = nullptr;
    DWORD m_upDownStyle = 0;
    // The context of the widget's connections, so they go with this
    // backend: the widget itself is deleted a loop turn later and a release
    // or a repeat may still click it meanwhile.
    std::unique_ptr<QObject> m_watch;
};

} // namespace qtbridge
