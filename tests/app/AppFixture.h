#pragma once

// What the program's bars need around them in a test: a program folder of
// their own with the classic colour scheme and the default menu written out
// as every start does, virtual time, and a top-level window standing in for
// the main frame that records what reaches it.

#include "engine/Command.h"
#include "engine/EmbeddedResources.h"
#include "engine/Style.h"
#include "engine/System.h"
#include "platform/core/Rect.h"
#include "platform/core/WinApi.h"
#include "platform/qt/TestHooks.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ResourceRecord.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The main frame's place: records commands, system commands and caption
// presses instead of acting on them.
class RecordingFrame : public CWnd {
public:
    struct Sent {
        std::string route;
        std::string name;
        std::string value;
        std::vector<std::string> params;
        std::string stock;
        CWnd* sender = nullptr;
        HWND capture = nullptr; // the window holding the mouse when it came
    };
    std::vector<Sent> commands;
    std::vector<WPARAM> sysCommands;
    std::vector<std::pair<WPARAM, LPARAM>> captionPresses;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_VIEW_COMMAND: {
            const auto* command = reinterpret_cast<const CCommand*>(lParam);
            if (command)
                commands.push_back(Sent {command->m_route, command->m_name, command->m_value.GetText(),
                                         command->m_params, command->m_stock.ToString(),
                                         reinterpret_cast<CWnd*>(wParam), ::GetCapture()});
            return 1;
        }
        case WM_SYSCOMMAND:
            sysCommands.push_back(wParam);
            return 0;
        case WM_NCLBUTTONDOWN:
            captionPresses.emplace_back(wParam, lParam);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        const std::string config = CSystem::GetConfigDir();
        CSystem::TOutRes engine[] = {
            ResourceRecord("FONTCOLOR", 114, "fcconfig.XML", config),
            ResourceRecord("FONTCOLOR", 115, "经典风格.XML", config),
        };
        ASSERT_TRUE(CSystem::ReleaseRes(engine, 2, FindEmbeddedModule("Engine")));
        CSystem::TOutRes program[] = {
            ResourceRecord("FILE", 105, "MainMenu.xml", config),
            ResourceRecord("FILE", 109, "免责声明.txt", config),
            ResourceRecord("PNG", 108, "LOGO.png", CSystem::GetResDir()),
        };
        ASSERT_TRUE(CSystem::ReleaseRes(program, 3, FindEmbeddedModule("Orvel")));
        CStyle::Initial();
        CStyle::SetStyle("经典风格", 0, 1);
        CSystem::SetTimeZone(8);
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0));
        frame.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        CTestHooks::Reset();
    }

    // Mouse messages as the window gets them, in its client coordinates.
    static void Mouse(CWnd* wnd, UINT message, POINT at)
    {
        const WPARAM keys = message == WM_LBUTTONUP || message == WM_MOUSEMOVE ? 0 : MK_LBUTTON;
        wnd->SendMessage(message, keys, MAKELPARAM(at.x, at.y));
    }
    static POINT Centre(const RECT& r) { return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    ProgramHome home;
    VirtualLoopScope time;
    RecordingFrame frame;
};
