#pragma once

// The window objects a dialog makes for its template's controls: each one
// is deleted with its window, unless code takes the window over with an
// object of its own (DDX_Control), which then drops this one.

#include "platform/core/Wnd.h"

class CAutoDeleted {
public:
    virtual ~CAutoDeleted() = default;
};

template <typename Control>
class CAutoControl : public Control, public CAutoDeleted {
protected:
    void PostNcDestroy() override { delete this; }
};

// Makes `object` the window object of `hwnd` (it must have none yet); a
// dialog's own object for the window is deleted. FALSE when either is not
// free.
BOOL AttachWindowObject(CWnd& object, HWND hwnd);
