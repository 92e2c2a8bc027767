#pragma once

// A context on a window's client area outside WM_PAINT; what it draws shows
// at once.

#include "platform/qt/DC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);

    HWND m_hWnd = nullptr;
};
