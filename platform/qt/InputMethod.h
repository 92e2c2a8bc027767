#pragma once

// Text an input method commits, delivered to the window as a finished
// composition (WM_IME_COMPOSITION with GCS_RESULTSTR) that passes the
// pre-translate walk like any input.

#include "platform/core/Types.h"

#include <QString>

#include <string>

namespace qtbridge {

class InputMethod {
public:
    static void Commit(HWND hwnd, const QString& text);
    // The text of the composition being delivered (GBK), for the window's
    // input context.
    static const std::string& Result();
    static HWND ResultWindow();
};

} // namespace qtbridge
