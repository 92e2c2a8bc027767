#pragma once

// The rich edit the system uses shows plain text (multi-line, usually
// read-only); it is an edit control of class "RichEdit20A".

#include "platform/qt/Edit.h"

class CRichEditCtrl : public CEdit {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(RICHEDIT_CLASS, "", style | ES_MULTILINE, rect, parent, id);
    }
};
