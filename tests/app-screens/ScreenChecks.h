#pragma once

// What a person looks for in the pictures of the program's windows: where a
// window lies in another, and the futures trade page's order tickets shown
// beside the lists.

#include "platform/core/Rect.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/LabelFit.h"
#include "tests/support/PrintRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace screens {

// The rectangle of a window in another one's client coordinates.
inline CRect RectIn(CWnd* window, CWnd* in)
{
    CRect rect;
    window->GetWindowRect(&rect);
    in->ScreenToClient(&rect);
    return rect;
}

inline bool Inside(const CRect& outer, const CRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

// The first window under `root` (depth first) that `match` takes.
inline CWnd* Descendant(CWnd* root, const std::function<bool(CWnd*)>& match)
{
    for (HWND h = ::GetWindow(root->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* child = CWnd::FromHandle(h);
        if (match(child))
            return child;
        if (CWnd* deeper = Descendant(child, match))
            return deeper;
    }
    return nullptr;
}

// The buttons (push buttons, check boxes, radio buttons; not group boxes,
// which hold others) in `root` and every window inside it that lie over a
// visible sibling button, or reach out of their parent's client area: each
// as `<id> "<text>" over <id> "<text>"` or `<id> "<text>" out of <w>x<h>`.
inline std::vector<std::string> CoveredButtons(CWnd* root)
{
    std::vector<std::string> found;
    auto name = [](CWnd* w) {
        std::string text;
        w->GetWindowText(text);
        return std::to_string(w->GetDlgCtrlID()) + " \"" + text + "\"";
    };
    std::vector<CWnd*> buttons;
    for (HWND h = ::GetWindow(root->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* child = CWnd::FromHandle(h);
        if (!::IsWindowVisible(h))
            continue;
        if (child->GetClassName() == "Button" && (child->GetStyle() & BS_TYPEMASK) != BS_GROUPBOX)
            buttons.push_back(child);
        const std::vector<std::string> deeper = CoveredButtons(child);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    CRect room;
    root->GetClientRect(&room);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const CRect at = RectIn(buttons[i], root);
        if (!Inside(room, at))
            found.push_back(name(buttons[i]) + " out of " + std::to_string(room.Width()) + "x"
                            + std::to_string(room.Height()));
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const CRect other = RectIn(buttons[j], root);
            CRect both;
            if (both.IntersectRect(&at, &other))
                found.push_back(name(buttons[i]) + " over " + name(buttons[j]));
        }
    }
    return found;
}

// The futures trade page's order tickets: the tab control (闪电手下单,
// 止损开仓) of their container, and the toggle bar's button beside them.
constexpr int kTicketTabs = 12110;
constexpr const char* kToggleShown = "<";
// A futures ticket's contract picker and its buy and sell buttons.
constexpr int kTicketPicker = 12019;
constexpr UINT kTicketBuy = 12049;
constexpr UINT kTicketSell = 12048;

// On the trade page of a futures `view`: the ticket container, the ticket
// under its first tab and the "<" toggle are visible with a size, inside
// the client area of `area` (the ticket keeps its own height, so in a low
// area its bottom may lie below), and no label in `area` is cut.
inline void ExpectTicketsShown(CWnd* view, CWnd* area, const std::string& when)
{
    ASSERT_NE(view, nullptr) << when;
    CWnd* tabs = Descendant(view, [](CWnd* w) { return w->GetDlgCtrlID() == kTicketTabs; });
    ASSERT_NE(tabs, nullptr) << when;
    CWnd* container = tabs->GetParent();
    CWnd* ticket = Descendant(container, [&](CWnd* w) {
        return w != tabs && w->GetParent() == container && ::IsWindowVisible(w->GetSafeHwnd())
            && ::GetWindow(w->GetSafeHwnd(), GW_CHILD);
    });
    ASSERT_NE(ticket, nullptr) << when;
    CWnd* toggle = Descendant(view, [](CWnd* w) {
        std::string text;
        w->GetWindowText(text);
        return w->GetClassName() == "Button" && text == kToggleShown;
    });
    ASSERT_NE(toggle, nullptr) << when;
    CRect room;
    area->GetClientRect(&room);
    for (CWnd* part : {container, ticket, toggle}) {
        const CRect at = RectIn(part, area);
        EXPECT_TRUE(::IsWindowVisible(part->GetSafeHwnd())) << when;
        EXPECT_GT(at.Width(), 0) << when;
        EXPECT_GT(at.Height(), 0) << when;
        const CRect shown = part == ticket ? CRect(at.left, at.top, at.right, std::min(at.bottom, room.bottom)) : at;
        EXPECT_TRUE(Inside(room, shown)) << when << ": " << testing::PrintToString(at) << " in "
                                         << testing::PrintToString(room);
    }
    EXPECT_EQ(ClippedLabels(area), std::vector<std::string>()) << when;
}

} // namespace screens
