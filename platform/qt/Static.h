#pragma once

// A static control: a label, an etched line or a filled rectangle.

#include "platform/qt/ControlWnd.h"

class CStatic : public CControlWnd {
public:
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    {
        return CreateControl(WC_STATIC, text, style, rect, parent, id);
    }
};
