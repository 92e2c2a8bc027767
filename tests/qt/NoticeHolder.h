#pragma once

// A top-level window that records the notifications and commands its
// controls send it.

#include "platform/qt/ControlMessages.h"

#include "platform/core/Wnd.h"

#include <vector>

class NoticeHolder : public CWnd {
public:
    std::vector<UINT> notices;   // WM_NOTIFY codes
    std::vector<UINT> commands;  // WM_COMMAND ids
    std::vector<NMUPDOWN> steps;
    LRESULT answer = 0;          // what notifications are answered

    NoticeHolder() { CreateEx(0, nullptr, "holder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0); }

    int Count(UINT code) const
    {
        int n = 0;
        for (UINT c : notices)
            n += c == code;
        return n;
    }

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        notices.push_back(header->code);
        if (header->code == UDN_DELTAPOS)
            steps.push_back(*reinterpret_cast<NMUPDOWN*>(lParam));
        *result = answer;
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};
