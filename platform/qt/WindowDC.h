#pragma once

// A context on a whole window, frame included (the borderless frame paints
// its edge with it). Without a window it is the screen: lines drawn there
// with R2_NOTXORPEN show over every window and vanish when drawn again.

#include "platform/qt/DC.h"

class CWnd;

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);

    HWND m_hWnd = nullptr;
};
