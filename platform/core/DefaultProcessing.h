#pragma once

// What a window does with a message nobody handled (DefWindowProc): text
// storage, WM_CLOSE destroying, WM_SIZE and WM_MOVE after a real change, the
// non-client band of child windows, wheel, cursor and activation questions
// asked of the parent first, system commands. Kept apart from the tree so
// the defaults read in one place.

#include "platform/core/Messages.h"

namespace core {

class WindowManager;

class DefaultProcessing {
public:
    static LRESULT Run(WindowManager& wm, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace core
