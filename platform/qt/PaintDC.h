#pragma once

// The context a window paints its client area with while it handles
// WM_PAINT. Constructing it erases the background first (WM_ERASEBKGND)
// when the invalid area asked for that.

#include "platform/qt/DC.h"

class CWnd;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;
    HWND m_hWnd = nullptr;
};
