#include "platform/core/WindowManager.h"

#include "platform/core/Cursor.h"
#include "platform/core/KeyboardState.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Logs the geometry and show messages it gets; may inset its client area
// like a borderless frame, or rewrite a position change.
class Probe : public CWnd {
public:
    std::vector<std::string> log;
    int inset = -1;        // >= 0: own WM_NCCALCSIZE with this inset
    int forceWidth = 0;    // > 0: WM_WINDOWPOSCHANGING forces this width

protected:
    void OnSize(UINT type, int cx, int cy) override
    {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnMove(int x, int y) override { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void OnShowWindow(BOOL show, UINT) override { log.push_back(show ? "show" : "hide"); }
    void OnSetFocus(CWnd*) override { log.push_back("setfocus"); }
    void OnKillFocus(CWnd*) override { log.push_back("killfocus"); }
    void OnCaptureChanged(CWnd*) override { log.push_back("capturechanged"); }
    void OnNcCalcSize(BOOL calc, NCCALCSIZE_PARAMS* p) override
    {
        if (inset < 0)
            return CWnd::OnNcCalcSize(calc, p);
        CRect& r = static_cast<CRect&>(p->rgrc[0]);
        r.DeflateRect(inset, inset);
    }
    void OnWindowPosChanging(WINDOWPOS* pos) override
    {
        if (forceWidth > 0)
            pos->cx = forceWidth;
    }
};

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, CRect(100, 50, 400, 250), nullptr, 0));
        ASSERT_TRUE(child.Create(nullptr, "child", WS_BORDER, CRect(10, 20, 110, 60), &top, 1));
        top.log.clear();
        child.log.clear();
    }

    VirtualLoopScope time;
    Probe top, child;
};

TEST_F(WindowManagerTest, GeometryAndCoordinateMapping)
{
    CRect rc;
    child.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 98, 38)) << "a 1-pixel border";
    child.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(110, 70, 210, 110));

    CPoint p(0, 0);
    child.ClientToScreen(&p);
    EXPECT_EQ(p, CPoint(111, 71));
    child.ScreenToClient(&p);
    EXPECT_EQ(p, CPoint(0, 0));
    POINT pts[1] = {{5, 5}};
    MapWindowPoints(child, top, pts, 1);
    EXPECT_EQ(pts[0].x, 16);
    EXPECT_EQ(pts[0].y, 26);

    // A window that draws its own frame insets its client area itself.
    top.inset = 3;
    top.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    top.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 294, 194));
    child.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(113, 73, 213, 113)) << "children move with the client area";
}

TEST_F(WindowManagerTest, SizeAndMoveMessagesOnlyForRealChanges)
{
    child.MoveWindow(10, 20, 100, 40);
    EXPECT_EQ(child.log, std::vector<std::string>{}) << "same rectangle: nothing";
    child.MoveWindow(15, 20, 100, 40);
    EXPECT_EQ(child.log, std::vector<std::string>{"move 16,21"});
    child.log.clear();
    child.MoveWindow(15, 20, 120, 40);
    EXPECT_EQ(child.log, std::vector<std::string>{"size 0 118x38"});

    // WM_WINDOWPOSCHANGING may rewrite the change.
    child.log.clear();
    child.forceWidth = 50;
    child.SetWindowPos(nullptr, 0, 0, 300, 40, SWP_NOMOVE | SWP_NOZORDER);
    CRect rc;
    child.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 48);
}

TEST_F(WindowManagerTest, ShowStatesAndTheVisibleFlag)
{
    EXPECT_FALSE(child.ShowWindow(SW_SHOW)) << "returns the previous state";
    EXPECT_EQ(child.log, std::vector<std::string>{"show"});
    EXPECT_FALSE(child.IsWindowVisible()) << "its parent is still hidden";
    EXPECT_TRUE(child.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(top.ShowWindow(SW_SHOW));
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_TRUE(child.ShowWindow(SW_SHOW));
    EXPECT_EQ(child.log.size(), 1u) << "already shown: no second message";

    // Maximise fills the work area; restore brings the old rectangle back.
    top.log.clear();
    top.ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(top.IsZoomed());
    CRect rc;
    top.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(core::WindowManager::Instance().WorkArea()));
    ASSERT_FALSE(top.log.empty());
    EXPECT_EQ(top.log.back(), "size 2 1920x1040");
    top.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(top.IsZoomed());
    top.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(100, 50, 400, 250));

    top.ShowWindow(SW_HIDE);
    EXPECT_FALSE(child.IsWindowVisible());
}

TEST_F(WindowManagerTest, FocusCaptureAndKeyboardState)
{
    Probe other;
    ASSERT_TRUE(other.Create(nullptr, "other", 0, CRect(0, 0, 10, 10), &top, 2));
    top.ShowWindow(SW_SHOW);
    child.ShowWindow(SW_SHOW);
    other.ShowWindow(SW_SHOW);

    EXPECT_EQ(child.SetFocus(), nullptr);
    EXPECT_EQ(other.SetFocus(), &child);
    EXPECT_EQ(CWnd::GetFocus(), &other);
    EXPECT_EQ(child.log, (std::vector<std::string>{"show", "setfocus", "killfocus"}));
    EXPECT_EQ(GetActiveWindow(), top.m_hWnd);
    other.EnableWindow(FALSE);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window loses the focus";
    EXPECT_FALSE(other.IsWindowEnabled());

    child.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &child);
    other.SetCapture();
    EXPECT_EQ(child.log.back(), "capturechanged");
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(other.log.back(), "capturechanged");

    // Leave notices come once per request, only when asked for.
    int leaves = 0;
    class LeaveCounter : public Probe {
    public:
        int* count = nullptr;

    protected:
        void OnMouseLeave() override { ++*count; }
    };
    LeaveCounter hover;
    hover.count = &leaves;
    ASSERT_TRUE(hover.Create(nullptr, "hover", WS_VISIBLE, CRect(0, 0, 10, 10), &top, 3));
    core::WindowManager& wm = core::WindowManager::Instance();
    wm.NativeMouseLeave(hover);
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hover;
    ASSERT_TRUE(TrackMouseEvent(&track));
    wm.NativeMouseLeave(hover);
    wm.NativeMouseLeave(hover);
    time.Advance(0);
    EXPECT_EQ(leaves, 1);

    // Faking Shift through the whole-table setter, and putting it back.
    core::KeyboardState::Instance().Reset();
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    keys[VK_SHIFT] |= 0x80;
    SetKeyboardState(keys);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    keys[VK_SHIFT] &= ~0x80;
    SetKeyboardState(keys);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    // Native presses: a sided key drives the plain one; presses toggle.
    core::KeyboardState& kb = core::KeyboardState::Instance();
    kb.SetKeyDown(VK_RCONTROL, true);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    kb.SetKeyDown(VK_RCONTROL, false);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    kb.SetKeyDown(VK_CAPITAL, true);
    kb.SetKeyDown(VK_CAPITAL, false);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    kb.Reset();
}

// A native side that records what the core told it.
class FakeBackend : public core::WindowBackend {
public:
    std::vector<std::string>* calls;
    std::string native;  // text the "user" typed
    explicit FakeBackend(std::vector<std::string>* c) : calls(c) {}
    void SetVisible(bool v) override { calls->push_back(v ? "visible" : "hidden"); }
    void SetGeometry(const RECT& w, const RECT&) override
    {
        calls->push_back("geometry " + std::to_string(w.left) + "," + std::to_string(w.top) + " " +
                         std::to_string(w.right - w.left) + "x" + std::to_string(w.bottom - w.top));
    }
    void SetText(const std::string& t) override { calls->push_back("text " + t); }
    bool GetText(std::string& t) override
    {
        if (native.empty())
            return false;
        t = native;
        return true;
    }
    void Destroyed() override { calls->push_back("destroyed"); }
    void BeginSystemMoveSize(UINT command, POINT from) override
    {
        calls->push_back("drag " + std::to_string(command) + " from " + std::to_string(from.x) + ","
                         + std::to_string(from.y));
    }
    bool FramedByDesktop() const override
    {
        ++frameQueries;
        return framed;
    }
    bool framed = true;  // by a window manager
    mutable int frameQueries = 0;  // each a round trip to the display on X
};

TEST_F(WindowManagerTest, BackendMirrorsTheCoreAndReportsBack)
{
    std::vector<std::string> calls;
    FakeBackend* backend = nullptr;
    core::WindowManager& wm = core::WindowManager::Instance();
    wm.SetBackendFactory([&](CWnd&, const CREATESTRUCT&) {
        auto b = std::make_unique<FakeBackend>(&calls);
        backend = b.get();
        return b;
    });
    Probe edit;
    ASSERT_TRUE(edit.Create("Edit", "abc", WS_VISIBLE, CRect(1, 2, 41, 22), &top, 3));
    wm.SetBackendFactory(nullptr);
    ASSERT_EQ(edit.GetBackend(), backend);

    edit.SetWindowText("xyz");
    edit.MoveWindow(5, 6, 40, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"geometry 1,2 40x20", "visible", "text xyz", "geometry 5,6 40x20"}));

    // The user typed and dragged: the core takes it without echoing.
    calls.clear();
    backend->native = "typed";
    std::string text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "typed");
    edit.log.clear();
    wm.NativeGeometry(edit, CRect(5, 6, 65, 26));
    EXPECT_EQ(edit.log, std::vector<std::string>{"size 0 60x20"});
    EXPECT_TRUE(calls.empty());

    edit.DestroyWindow();
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden", "destroyed"}));
}

}  // namespace

namespace {

// A captioned, sizeable top-level window that no window manager frames has
// the system's caption and sizing border: its client area lies inside
// them, the pointer moves it by the caption, sizes it by the border (a
// caption's height of each edge next to a corner sizes both ways), and a
// double click on the caption maximises and restores it. Framed by a
// window manager, or without a sizing border, it has none of this.
TEST_F(WindowManagerTest, AnUnframedSizeableWindowHasTheSystemsCaptionAndBorder)
{
    std::vector<std::string> calls;
    core::WindowManager& wm = core::WindowManager::Instance();
    bool framed = false;
    wm.SetBackendFactory([&](CWnd&, const CREATESTRUCT&) {
        auto b = std::make_unique<FakeBackend>(&calls);
        b->framed = framed;
        return b;
    });
    constexpr DWORD kSizeable = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
    const CRect at(100, 100, 500, 400);
    Probe floating;
    ASSERT_TRUE(floating.CreateEx(0, "wnd", "交易", kSizeable, at, nullptr, 0));
    framed = true;
    Probe managed;
    ASSERT_TRUE(managed.CreateEx(0, "wnd", "交易", kSizeable, at, nullptr, 0));
    framed = false;
    Probe fixed;
    ASSERT_TRUE(fixed.CreateEx(0, "wnd", "下单确认", WS_POPUP | WS_CAPTION | WS_SYSMENU, at, nullptr, 0));
    wm.SetBackendFactory(nullptr);

    CRect client;
    floating.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(400 - 2 * 4, 300 - 2 * 4 - 24));
    for (Probe* bare : {&managed, &fixed}) {
        bare->GetClientRect(&client);
        EXPECT_EQ(client.Size(), at.Size());
    }
    const struct {
        POINT at;
        int hit;
    } cases[] = {
        {{300, 116}, HTCAPTION},     {{300, 101}, HTTOP},        {{100, 100}, HTTOPLEFT},
        {{103, 120}, HTTOPLEFT},     {{497, 127}, HTTOPRIGHT},   {{497, 128}, HTRIGHT},
        {{101, 250}, HTLEFT},        {{300, 398}, HTBOTTOM},     {{499, 399}, HTBOTTOMRIGHT},
        {{120, 397}, HTBOTTOMLEFT},  {{300, 250}, HTCLIENT},     {{500, 250}, HTNOWHERE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(floating.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit);
        EXPECT_NE(managed.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), LRESULT(HTCAPTION));
    }

    calls.clear();
    floating.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(300, 116));
    floating.SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(499, 399));
    EXPECT_EQ(calls, (std::vector<std::string> {"drag " + std::to_string(SC_MOVE | HTCAPTION) + " from 300,116",
                                                 "drag " + std::to_string(SC_SIZE | 8) + " from 499,399"}));
    floating.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(300, 116));
    EXPECT_TRUE(floating.IsZoomed());
    CRect maximised;
    floating.GetWindowRect(&maximised);
    EXPECT_NE(floating.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(maximised.left + 1, maximised.CenterPoint().y)),
              LRESULT(HTLEFT))
        << "a maximised window has no border to size it by";
    floating.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(maximised.CenterPoint().x, maximised.top + 16));
    EXPECT_FALSE(floating.IsZoomed());
    CRect restored;
    floating.GetWindowRect(&restored);
    EXPECT_EQ(restored, at);
}

// The pointer over an unframed window's border shows the sizing cursor; over
// its client area, where it moves most, the cursor is chosen without asking
// the desktop whether it frames the window (a round trip to the display).
TEST_F(WindowManagerTest, ThePointerOverAClientAreaAsksTheDesktopNothing)
{
    std::vector<std::string> calls;
    core::WindowManager& wm = core::WindowManager::Instance();
    FakeBackend* backend = nullptr;
    wm.SetBackendFactory([&](CWnd&, const CREATESTRUCT&) {
        auto b = std::make_unique<FakeBackend>(&calls);
        b->framed = false;
        backend = b.get();
        return b;
    });
    Probe floating;
    ASSERT_TRUE(floating.CreateEx(0, "wnd", "交易", WS_POPUP | WS_CAPTION | WS_THICKFRAME, CRect(100, 100, 500, 400),
                                  nullptr, 0));
    wm.SetBackendFactory(nullptr);
    ASSERT_NE(backend, nullptr);
    Probe field;
    ASSERT_TRUE(field.Create("wnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &floating, 1));

    EXPECT_TRUE(floating.SendMessage(WM_SETCURSOR, WPARAM(floating.m_hWnd), MAKELPARAM(HTLEFT, WM_MOUSEMOVE)));
    EXPECT_EQ(core::cursor::CursorId(::GetCursor()), IDC_SIZEWE);

    backend->frameQueries = 0;
    for (CWnd* under : {static_cast<CWnd*>(&floating), static_cast<CWnd*>(&field)})
        EXPECT_FALSE(under->SendMessage(WM_SETCURSOR, WPARAM(under->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(backend->frameQueries, 0);
}

// A top-level window that goes away while it has the keyboard, hidden or
// destroyed, hands the activation and the focus to its owner (whose
// WM_SETFOCUS then puts it where it belongs); an owner that cannot take
// them (disabled) leaves the focus to nobody, as before.
TEST_F(WindowManagerTest, AWindowGoingAwayWithTheKeyboardHandsItToItsOwner)
{
    top.ShowWindow(SW_SHOW);
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
        Probe owned;
        ASSERT_TRUE(owned.CreateEx(0, "wnd", "交易", WS_POPUP | WS_VISIBLE, CRect(10, 10, 110, 110), &top, 0));
        Probe field;
        ASSERT_TRUE(field.Create("wnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &owned, 1));
        field.SetFocus();
        ASSERT_EQ(GetActiveWindow(), owned.m_hWnd);
        top.log.clear();
        if (destroyed)
            owned.DestroyWindow();
        else
            owned.ShowWindow(SW_HIDE);
        EXPECT_EQ(GetActiveWindow(), top.m_hWnd);
        EXPECT_EQ(GetFocus(), top.m_hWnd);
        EXPECT_NE(std::find(top.log.begin(), top.log.end(), "setfocus"), top.log.end());
    }
    Probe owned;
    ASSERT_TRUE(owned.CreateEx(0, "wnd", "交易", WS_POPUP | WS_VISIBLE, CRect(10, 10, 110, 110), &top, 0));
    owned.SetFocus();
    top.EnableWindow(FALSE);
    owned.ShowWindow(SW_HIDE);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled owner takes no keys";
    top.EnableWindow(TRUE);
}

TEST_F(WindowManagerTest, APaneFloatsOutOfTheTreeAndBack)
{
    // Float: the child becomes a pop-up owned by nobody, then docks again.
    child.ModifyStyle(WS_CHILD, WS_POPUP);
    EXPECT_EQ(child.SetParent(nullptr), &top);
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
    EXPECT_EQ(FindWindow("wnd", "child"), child.m_hWnd) << "a top-level window now; class names ignore case";

    child.SetParent(&top);
    child.ModifyStyle(WS_POPUP, WS_CHILD);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child.m_hWnd);
    EXPECT_EQ(FindWindow(nullptr, "child"), nullptr);
    EXPECT_TRUE(IsChild(top, child));

    // Destroying the parent still takes the docked pane along.
    const HWND pane = child;
    top.DestroyWindow();
    EXPECT_FALSE(IsWindow(pane));
}

}  // namespace

namespace {

TEST_F(WindowManagerTest, SiblingOrderFollowsCreationAndZOrderChanges)
{
    Probe second, third;
    ASSERT_TRUE(second.Create(nullptr, "second", 0, CRect(0, 0, 5, 5), &top, 2));
    ASSERT_TRUE(third.Create(nullptr, "third", 0, CRect(0, 0, 5, 5), &top, 3));
    auto order = [&] {
        std::vector<HWND> list;
        for (HWND h = GetWindow(top, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            list.push_back(h);
        return list;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{child, second, third}));
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), child.m_hWnd);
    EXPECT_EQ(GetWindow(second, GW_HWNDLAST), third.m_hWnd);

    child.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // to the top: already there
    EXPECT_EQ(order(), (std::vector<HWND>{child, second, third}));
    SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{second, third, child}));
    SetWindowPos(child, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{second, child, third}));
    SetWindowPos(third, nullptr, 1, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(order(), (std::vector<HWND>{second, child, third})) << "SWP_NOZORDER keeps the order";

    // A window cannot become a child of its own descendant.
    EXPECT_EQ(SetParent(top, child), nullptr);
    EXPECT_EQ(GetParent(child), top.m_hWnd);
}

}  // namespace

TEST_F(WindowManagerTest, SystemMetricsFollowTheScreenAndItsWorkArea)
{
    core::WindowManager& windows = core::WindowManager::Instance();
    const RECT screen = windows.ScreenRect();
    const RECT work = windows.WorkArea();
    // A second screen to the right with a taskbar along its top.
    windows.SetScreen(RECT{1920, 0, 3200, 1024}, RECT{1920, 30, 3200, 1024});
    const struct {
        int index;
        int expected;
    } cases[] = {{SM_CXSCREEN, 1280},     {SM_CYSCREEN, 1024},    {SM_CXFULLSCREEN, 1280},
                 {SM_CYFULLSCREEN, 994},  {SM_CXMAXIMIZED, 1280}, {SM_CYMAXIMIZED, 994},
                 {-1, 0},                 {9999, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.expected) << c.index;

    // A maximised window is exactly that tall.
    top.ShowWindow(SW_SHOWMAXIMIZED);
    CRect rc;
    top.GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), GetSystemMetrics(SM_CYMAXIMIZED));
    EXPECT_EQ(rc.Width(), GetSystemMetrics(SM_CXMAXIMIZED));
    top.ShowWindow(SW_RESTORE);
    windows.SetScreen(screen, work);
}

// The desktop's screens are asked each time a window is placed: a panel
// that appears on the second screen after start is kept clear of, and a
// window maximises on its own screen, where no drag moves or sizes it.
TEST_F(WindowManagerTest, WindowsArePlacedOnTheirScreenAsItIsNow)
{
    core::WindowManager& windows = core::WindowManager::Instance();
    const RECT screen = windows.ScreenRect();
    const RECT work = windows.WorkArea();
    const RECT first {0, 0, 1920, 1080};
    const RECT second {1920, 0, 3200, 1024};
    RECT secondWork = second;
    windows.SetScreenQuery([&](const RECT* near, core::WindowManager::ScreenArea& area) {
        const bool onSecond = near && (near->left + near->right) / 2 >= second.left;
        area = onSecond ? core::WindowManager::ScreenArea {second, secondWork}
                        : core::WindowManager::ScreenArea {first, first};
        return true;
    });
    std::vector<std::string> calls;
    windows.SetBackendFactory([&](CWnd&, const CREATESTRUCT&) { return std::make_unique<FakeBackend>(&calls); });
    Probe owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(3000, 10, 3200, 110), nullptr, 0));
    windows.SetBackendFactory(nullptr);
    Probe box;
    ASSERT_TRUE(box.CreateEx(0, nullptr, "box", WS_POPUP, CRect(0, 0, 300, 200), &owner, 0));
    const struct {
        const char* when;
        LONG panel;  // the second screen's work area starts this far down
        CRect placed;
    } cases[] = {
        {"at start", 0, CRect(2900, 0, 3200, 200)},
        {"a panel across the top later", 40, CRect(2900, 40, 3200, 240)},
    };
    for (const auto& c : cases) {
        secondWork.top = second.top + c.panel;
        box.CenterWindow();
        CRect rc;
        box.GetWindowRect(&rc);
        EXPECT_EQ(rc, c.placed) << c.when;
    }
    // A press on the caption drags the window from where it was pressed;
    // maximised, on its own screen's work area, it stays put.
    calls.clear();
    owner.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(3010, 20));
    EXPECT_EQ(calls, std::vector<std::string> {"drag " + std::to_string(SC_MOVE | HTCAPTION) + " from 3010,20"});
    owner.ShowWindow(SW_SHOWMAXIMIZED);
    CRect rc;
    owner.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(secondWork));
    calls.clear();
    owner.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(3010, 20));
    owner.SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(3199, 1023));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& call) { return call.rfind("drag", 0) == 0; }), 0);
    box.DestroyWindow();
    owner.DestroyWindow();
    windows.SetScreen(screen, work);
}

TEST_F(WindowManagerTest, InputQueuedForAWindowInADisabledOneIsDropped)
{
    // A field of the child that notes the messages dispatched to it.
    class Field : public CWnd {
    public:
        std::vector<UINT> got;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            got.push_back(message);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    Field field;
    ASSERT_TRUE(field.Create(nullptr, "field", WS_VISIBLE, CRect(0, 0, 50, 20), &child, 2));
    field.got.clear();
    constexpr UINT kOwn = WM_USER + 1;
    const std::vector<UINT> input = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_KEYDOWN,
                                     WM_CHAR,        WM_MOUSEWHEEL, WM_NCLBUTTONDOWN};
    auto postAll = [&] {
        for (UINT message : input)
            field.PostMessage(message, 0, 0);
        field.PostMessage(kOwn, 0, 0);
    };
    core::WindowManager& wm = core::WindowManager::Instance();

    // The user's clicks and keys wait in the queue when a modal loop
    // disables the top window: they never reach the field; its own
    // messages still do.
    postAll();
    top.EnableWindow(FALSE);
    EXPECT_FALSE(wm.TakesInput(field));
    EXPECT_FALSE(wm.TakesInput(top));
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_EQ(field.got, std::vector<UINT>{kOwn});

    // Once the loop is over the field takes input again.
    top.EnableWindow(TRUE);
    EXPECT_TRUE(wm.TakesInput(field));
    field.got.clear();
    postAll();
    core::MessageQueue::Instance().DispatchPending();
    std::vector<UINT> all = input;
    all.push_back(kOwn);
    EXPECT_EQ(field.got, all);

    // A disabled window takes none itself, a window of its own (not inside
    // it) still does.
    field.EnableWindow(FALSE);
    EXPECT_FALSE(wm.TakesInput(field));
    EXPECT_TRUE(wm.TakesInput(child));
    Probe owned;
    ASSERT_TRUE(owned.CreateEx(0, nullptr, "owned", WS_POPUP, CRect(0, 0, 10, 10), &top, 0));
    top.EnableWindow(FALSE);
    EXPECT_TRUE(wm.TakesInput(owned));
    top.EnableWindow(TRUE);
    EXPECT_FALSE(wm.TakesInput(nullptr));
}
