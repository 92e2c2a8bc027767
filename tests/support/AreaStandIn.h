#pragma once

// The trade area as a plug-in's trade view sees it: a top-level window that
// notes every command sent to it as "word=value@account" and answers 1. When
// a view asks for a new login ("重新登入账号"), `takeAway` runs from a
// message the stand-in posts itself, as the trade area takes the view away
// once the asking handler has returned; a test sets it to delete the view
// there and then, whatever the view is running, as nothing else may.

#include "engine/Command.h"
#include "platform/core/Wnd.h"

#include <functional>
#include <string>
#include <vector>

class CAreaStandIn : public CWnd {
public:
    explicit CAreaStandIn(RECT rect = RECT {0, 0, 1000, 420})
    {
        CreateEx(0, nullptr, "area", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
    ~CAreaStandIn() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

    std::vector<std::string> commands;
    std::function<void()> takeAway;

protected:
    static constexpr UINT kTakeAway = WM_APP + 0x46;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_COMMAND && lParam) {
            auto* command = reinterpret_cast<CCommand*>(lParam);
            commands.push_back(command->m_name + "=" + command->m_value.GetText() + "@" + command->m_account.m_id);
            if (command->m_name == "重新登入账号" && takeAway)
                PostMessage(kTakeAway, 0, 0);
            return 1;
        }
        if (message == kTakeAway) {
            if (takeAway)
                takeAway();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
