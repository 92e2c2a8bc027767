#include "platform/core/Wnd.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

// A window whose behaviour each test scripts: a hook per message number
// (return true to take it), and a log of life-cycle messages by name.
class Scripted : public CWnd {
public:
    explicit Scripted(std::string name = {}, std::vector<std::string>* log = nullptr)
        : m_name(std::move(name)), m_log(log)
    {
    }

    std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> hook;

    BOOL CreateTop(CRect rect = CRect(0, 0, 200, 100))
    {
        return CreateEx(0, "Scripted", m_name.c_str(), WS_POPUP, rect, nullptr, 0);
    }
    BOOL CreateChild(CWnd& parent, UINT id, CRect rect = CRect(0, 0, 50, 20), DWORD style = 0)
    {
        return Create("Scripted", m_name.c_str(), style, rect, &parent, id);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (hook && hook(message, wParam, lParam, result))
            return result;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnDestroy() override
    {
        Log("destroy");
        CWnd::OnDestroy();
    }
    void OnNcDestroy() override
    {
        Log("ncdestroy");
        CWnd::OnNcDestroy();
    }
    void Log(const char* what)
    {
        if (m_log)
            m_log->push_back(m_name + ":" + what);
    }

    std::string m_name;
    std::vector<std::string>* m_log;
};

// Deletes itself when its window goes, as the quote views do.
class SelfDeleting : public Scripted {
public:
    SelfDeleting(std::string name, std::vector<std::string>* log, int* alive)
        : Scripted(std::move(name), log), m_alive(alive)
    {
        ++*m_alive;
    }
    ~SelfDeleting() override { --*m_alive; }

protected:
    void PostNcDestroy() override { delete this; }

private:
    int* m_alive;
};

class WndTest : public ::testing::Test {
protected:
    VirtualLoopScope time;
};

TEST_F(WndTest, SendIsSynchronousAndReentrant)
{
    Scripted a("a"), b("b");
    ASSERT_TRUE(a.CreateTop());
    ASSERT_TRUE(b.CreateTop());
    std::vector<std::string> trace;

    // a forwards a ping to b, which answers by sending a pong back to a
    // while a's ping is still being handled; results travel back out.
    a.hook = [&](UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m == kPing) {
            trace.push_back("a ping " + std::to_string(w));
            r = b.SendMessage(kPing, w + 1) + 1;
            EXPECT_EQ(CWnd::GetCurrentMessage()->message, kPing) << "the current message is restored";
            return true;
        }
        if (m == kPong) {
            trace.push_back("a pong " + std::to_string(w));
            r = 100;
            return true;
        }
        return false;
    };
    b.hook = [&](UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m != kPing)
            return false;
        trace.push_back("b ping " + std::to_string(w));
        r = a.SendMessage(kPong, w + 1) + 10;
        return true;
    };

    EXPECT_EQ(a.SendMessage(kPing, 1), 111);
    const std::vector<std::string> expected{"a ping 1", "b ping 2", "a pong 3"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(SendMessage(nullptr, kPing, 0, 0), 0) << "a dead handle answers 0";
}

TEST_F(WndTest, DefaultProcessingOfStandardMessages)
{
    Scripted top("top"), child("child");
    ASSERT_TRUE(top.CreateTop());
    ASSERT_TRUE(child.CreateChild(top, 7));

    // Text round trip, class name and control id.
    child.SetWindowText("时间");
    std::string text;
    child.GetWindowText(text);
    EXPECT_EQ(text, "时间");
    char small[3];
    EXPECT_EQ(GetWindowText(child, small, sizeof small), 2);
    EXPECT_EQ(std::string(small), std::string("时间").substr(0, 2)) << "truncated to the buffer, byte-wise";
    EXPECT_EQ(child.GetClassName(), "Scripted");
    char cls[16];
    EXPECT_EQ(GetClassName(child, cls, sizeof cls), 8);
    EXPECT_EQ(GetDlgItem(top, 7), child.m_hWnd);
    EXPECT_EQ(child.GetParent(), &top);

    // An unhandled wheel climbs to the parent.
    int wheelAtTop = 0;
    top.hook = [&](UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_MOUSEWHEEL)
            return false;
        ++wheelAtTop;
        r = 1;
        return true;
    };
    EXPECT_EQ(child.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0), 1);
    EXPECT_EQ(wheelAtTop, 1);

    // WM_CLOSE destroys by default; a window may refuse it.
    child.hook = [](UINT m, WPARAM, LPARAM, LRESULT&) { return m == WM_CLOSE; };
    child.SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(child));
    child.hook = nullptr;
    child.SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(child.m_hWnd));
    EXPECT_EQ(child.m_hWnd, nullptr);
}

TEST_F(WndTest, DestroyOrderAndTheTwoOwnershipRules)
{
    std::vector<std::string> log;
    int alive = 0;
    auto* top = new Scripted("top", &log);
    ASSERT_TRUE(top->CreateTop());
    auto* pane = new SelfDeleting("pane", &log, &alive);
    ASSERT_TRUE(pane->CreateChild(*top, 1));
    Scripted owned("owned", &log);
    ASSERT_TRUE(owned.CreateChild(*pane, 2));

    EXPECT_TRUE(top->DestroyWindow());
    const std::vector<std::string> expected{"top:destroy",       "pane:destroy", "owned:destroy",
                                            "owned:ncdestroy",   "pane:ncdestroy", "top:ncdestroy"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(alive, 0) << "the self-deleting pane is gone with its window";
    EXPECT_EQ(owned.m_hWnd, nullptr) << "an owned object stays, detached";
    EXPECT_FALSE(top->DestroyWindow());
    delete top;

    // A parent that tears down a child object in its own WM_DESTROY.
    log.clear();
    class Owner : public Scripted {
    public:
        using Scripted::Scripted;
        Scripted* part = nullptr;

    protected:
        void OnDestroy() override
        {
            part->DestroyWindow();
            delete part;
            part = nullptr;
            Scripted::OnDestroy();
        }
    };
    Owner owner("owner", &log);
    ASSERT_TRUE(owner.CreateTop());
    owner.part = new Scripted("part", &log);
    ASSERT_TRUE(owner.part->CreateChild(owner, 1));
    owner.DestroyWindow();
    const std::vector<std::string> torn{"part:destroy", "part:ncdestroy", "owner:destroy", "owner:ncdestroy"};
    EXPECT_EQ(log, torn);

    // Deleting a live window object destroys its window and its children's.
    log.clear();
    auto* frame = new Scripted("frame", &log);
    ASSERT_TRUE(frame->CreateTop());
    auto* view = new SelfDeleting("view", &log, &alive);
    ASSERT_TRUE(view->CreateChild(*frame, 1));
    const size_t before = core::WindowManager::Instance().WindowCount();
    delete frame;
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(core::WindowManager::Instance().WindowCount(), before - 2);
}

TEST_F(WndTest, SendToDescendantsReachesTheWholeTreeOrOneLevel)
{
    Scripted top("top"), a("a"), b("b"), grandchild("grandchild");
    ASSERT_TRUE(top.CreateTop());
    ASSERT_TRUE(a.CreateChild(top, 1));
    ASSERT_TRUE(b.CreateChild(top, 2));
    ASSERT_TRUE(grandchild.CreateChild(a, 3));
    std::vector<std::string> reached;
    for (Scripted* w : {&top, &a, &b, &grandchild}) {
        w->hook = [w, &reached](UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m == kPing) {
                reached.push_back(w->GetClassName() + ":" + std::to_string(w->GetDlgCtrlID()));
                return true;
            }
            return false;
        };
    }
    top.SendMessageToDescendants(kPing);
    EXPECT_EQ(reached, (std::vector<std::string>{"Scripted:1", "Scripted:3", "Scripted:2"}));
    reached.clear();
    top.SendMessageToDescendants(kPing, 0, 0, FALSE);
    EXPECT_EQ(reached, (std::vector<std::string>{"Scripted:1", "Scripted:2"}));

    // A child destroyed on the way is skipped cleanly.
    reached.clear();
    a.hook = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == kPing)
            a.DestroyWindow();
        return m == kPing;
    };
    top.SendMessageToDescendants(kPing);
    EXPECT_EQ(reached, (std::vector<std::string>{"Scripted:2"}));
}

TEST_F(WndTest, FailedCreationEndsInPostNcDestroy)
{
    int alive = 0;
    class Refusing : public SelfDeleting {
    public:
        using SelfDeleting::SelfDeleting;
        bool refuseCreate = false;
        bool refusePreCreate = false;

    protected:
        BOOL PreCreateWindow(CREATESTRUCT&) override { return !refusePreCreate; }
        int OnCreate(CREATESTRUCT*) override { return refuseCreate ? -1 : 0; }
    };
    Scripted parent("parent");
    ASSERT_TRUE(parent.CreateTop());
    const size_t windows = core::WindowManager::Instance().WindowCount();
    for (int how = 0; how < 3; ++how) {
        auto* w = new Refusing("w", nullptr, &alive);
        w->refusePreCreate = how == 0;
        w->refuseCreate = how == 1;
        CWnd* badParent = how == 2 ? nullptr : &parent;  // a child needs a parent
        EXPECT_FALSE(w->Create("Scripted", "w", 0, CRect(0, 0, 5, 5), badParent, 1)) << how;
        EXPECT_EQ(alive, 0) << "way " << how << ": the self-deleting object is gone";
    }
    EXPECT_EQ(core::WindowManager::Instance().WindowCount(), windows);
}

TEST_F(WndTest, DestroyDuringDispatchIsSafe)
{
    std::vector<std::string> log;
    int alive = 0;

    // A self-deleting window destroys itself inside a posted message, a
    // timer and a sent message; nothing touches it afterwards (ASan).
    for (UINT how : {kPing, UINT(WM_TIMER), kPong}) {
        auto* w = new SelfDeleting("w", &log, &alive);
        ASSERT_TRUE(w->CreateTop());
        w->hook = [w, how](UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m != how)
                return false;
            w->DestroyWindow();
            return true;
        };
        const HWND h = *w;
        if (how == kPing)
            PostMessage(h, kPing, 0, 0);
        else if (how == WM_TIMER)
            w->SetTimer(0, 100);
        if (how == kPong)
            SendMessage(h, kPong, 0, 0);
        time.Advance(100);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(alive, 0);
    }

    // A child destroys its parent while the parent is sending to it; the
    // parent's handler returns into a detached, still valid object.
    Scripted parent("parent");
    ASSERT_TRUE(parent.CreateTop());
    Scripted child("child");
    ASSERT_TRUE(child.CreateChild(parent, 1));
    bool parentResumed = false;
    parent.hook = [&](UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != kPing)
            return false;
        r = child.SendMessage(kPing);
        parentResumed = true;
        EXPECT_EQ(parent.m_hWnd, nullptr);
        return true;
    };
    child.hook = [&](UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != kPing)
            return false;
        parent.DestroyWindow();
        r = 5;
        return true;
    };
    const HWND childHandle = child;
    child.PostMessage(kPong);  // queued for a window about to die
    EXPECT_EQ(parent.SendMessage(kPing), 5);
    EXPECT_TRUE(parentResumed);
    EXPECT_FALSE(IsWindow(childHandle));
    EXPECT_EQ(core::MessageQueue::Instance().Size(), 0u) << "its queued messages went with it";

    // A window destroyed in its own pre-translation ends the walk there and
    // the message is not dispatched.
    class Walker : public Scripted {
    public:
        using Scripted::Scripted;
        int seen = 0;
        bool dieInWalk = false;
        BOOL PreTranslateMessage(MSG*) override
        {
            ++seen;
            if (dieInWalk)
                DestroyWindow();
            return FALSE;
        }
    };
    Walker top("top"), leaf("leaf");
    ASSERT_TRUE(top.CreateTop());
    ASSERT_TRUE(leaf.CreateChild(top, 1));
    leaf.dieInWalk = true;
    bool dispatched = false;
    leaf.hook = [&](UINT m, WPARAM, LPARAM, LRESULT&) { return dispatched |= m == kPing; };
    leaf.PostMessage(kPing);
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_EQ(leaf.seen, 1);
    EXPECT_EQ(top.seen, 0);
    EXPECT_FALSE(dispatched);
}

TEST_F(WndTest, ModalLoopRunsUntilEndedAndNests)
{
    Scripted outer("outer"), inner("inner");
    ASSERT_TRUE(outer.CreateTop());
    ASSERT_TRUE(inner.CreateTop());

    // The inner loop is started from a message inside the outer one; the
    // outer is asked to end while the inner still runs, and ends after it.
    std::vector<std::string> trace;
    outer.hook = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != kPing)
            return false;
        inner.SetTimer(3, 500);
        trace.push_back("inner=" + std::to_string(inner.RunModalLoop()));
        return true;
    };
    inner.hook = [&](UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m != WM_TIMER || w != 3)
            return false;
        inner.KillTimer(3);
        outer.EndModalLoop(7);
        EXPECT_TRUE(inner.ContinueModal());
        inner.EndModalLoop(2);
        trace.push_back("ended at " + std::to_string(GetTickCount() - DWORD(core::VirtualEventLoop::kDefaultStartMs)));
        return true;
    };
    outer.PostMessage(kPing);
    EXPECT_EQ(outer.RunModalLoop(), 7);
    const std::vector<std::string> expected{"ended at 500", "inner=2"};
    EXPECT_EQ(trace, expected);
    EXPECT_FALSE(outer.ContinueModal());

    // Destroying the window ends its loop with -1.
    outer.PostMessage(kPong);
    outer.hook = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == kPong)
            outer.DestroyWindow();
        return m == kPong;
    };
    EXPECT_EQ(outer.RunModalLoop(), -1);
}

// A window that held the mouse when a modal loop starts (a bar that
// captured it on hover) must not keep it from the modal window.
TEST_F(WndTest, AModalLoopReleasesTheMouse)
{
    Scripted bar("bar"), dialog("dialog");
    ASSERT_TRUE(bar.CreateTop());
    ASSERT_TRUE(dialog.CreateTop());
    bar.ShowWindow(SW_SHOW);
    bar.SetCapture();
    ASSERT_EQ(::GetCapture(), bar.m_hWnd);
    HWND heldInLoop = bar.m_hWnd;
    dialog.hook = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != kPing)
            return false;
        heldInLoop = ::GetCapture();
        dialog.EndModalLoop(1);
        return true;
    };
    dialog.PostMessage(kPing);
    EXPECT_EQ(dialog.RunModalLoop(), 1);
    EXPECT_EQ(heldInLoop, nullptr);
}

TEST_F(WndTest, NestedPumpRunsEverythingDueForItsTime)
{
    Scripted w("w");
    ASSERT_TRUE(w.CreateTop());
    std::vector<DWORD> ticks;
    int posted = 0;
    w.hook = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_TIMER)
            ticks.push_back(GetTickCount());
        else if (m == kPing)
            ++posted;
        return m == WM_TIMER || m == kPing;
    };
    const DWORD start = GetTickCount();
    w.SetTimer(1, 80);
    w.PostMessage(kPing);

    core::MessageQueue& queue = core::MessageQueue::Instance();
    queue.PumpFor(0);
    EXPECT_EQ(posted, 0) << "a zero pump returns at once";
    queue.PumpFor(200);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(GetTickCount() - start, 200u);
    const std::vector<DWORD> expected{start + 80, start + 160};
    EXPECT_EQ(ticks, expected);
}

TEST_F(WndTest, APostForAWindowWaitsForTheModalLoopsStartedFromIt)
{
    core::WindowManager& wm = core::WindowManager::Instance();
    Scripted host("host"), view("view"), page("page"), dialog("dialog"), other("other");
    ASSERT_TRUE(host.CreateTop());
    ASSERT_TRUE(view.CreateChild(host, 1));
    ASSERT_TRUE(page.CreateChild(view, 2));
    ASSERT_TRUE(other.CreateTop());
    // The dialog is owned by the page, as a page's DoModal makes it.
    ASSERT_TRUE(dialog.CreateEx(0, "Scripted", "dialog", WS_POPUP, CRect(0, 0, 50, 20), &page, 0));

    std::vector<std::string> trace;
    host.hook = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == kPong)
            trace.push_back(std::string("retire, loop in view: ") + (wm.ModalLoopIn(view.GetSafeHwnd()) ? "yes" : "no"));
        return m == kPong;
    };
    // Inside the page's dialog loop the view is asked to go; the post waits
    // until the loop has ended. A loop of another window holds nothing: that
    // post comes at once, while the loop in the view still runs.
    dialog.hook = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != kPing)
            return false;
        EXPECT_TRUE(wm.ModalLoopIn(view.GetSafeHwnd()));
        EXPECT_TRUE(wm.ModalLoopIn(host.GetSafeHwnd()));
        EXPECT_FALSE(wm.ModalLoopIn(other.GetSafeHwnd()));
        wm.PostAfterModalLoops(view.GetSafeHwnd(), host.GetSafeHwnd(), kPong);
        wm.PostAfterModalLoops(other.GetSafeHwnd(), host.GetSafeHwnd(), kPong);
        core::MessageQueue::Instance().DispatchPending();
        trace.push_back("box ends");
        dialog.EndModalLoop(1);
        return true;
    };
    dialog.PostMessage(kPing);
    EXPECT_EQ(dialog.RunModalLoop(), 1);
    core::MessageQueue::Instance().DispatchPending();
    const std::vector<std::string> expected{"retire, loop in view: yes", "box ends", "retire, loop in view: no"};
    EXPECT_EQ(trace, expected);

    // A nested loop of its own (a message box's) holds its owner likewise.
    trace.clear();
    {
        core::WindowManager::ModalScope box(page.GetSafeHwnd());
        EXPECT_TRUE(wm.ModalLoopIn(view.GetSafeHwnd()));
        wm.PostAfterModalLoops(view.GetSafeHwnd(), host.GetSafeHwnd(), kPong);
        core::MessageQueue::Instance().DispatchPending();
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_FALSE(wm.ModalLoopIn(view.GetSafeHwnd()));
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_EQ(trace, std::vector<std::string>{"retire, loop in view: no"});
}

}  // namespace
