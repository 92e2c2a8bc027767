#pragma once

#include "platform/core/Wnd.h"

// The program's only window until the main frame comes: it shows the quote
// connection's state and the markets the database holds, refreshed once a
// second, and closing it ends the program.
class CStartWindow : public CWnd {
public:
    BOOL CreateWindowOnScreen();

protected:
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
};
