/*
 * Checks what CViewFactory::CreateSubView does for panes, plain windows, trade views, dialogs,
 * callbacks and names nobody registered. The factory builds its views from runtime classes, so the
 * test classes report what they were told through file-level vectors, which the fixtures empty
 * before a test body runs. A test registers a name, calls CreateSubView, usually with the frame as
 * parent, and compares the returned pointer with those vectors. The dialog tests also need a
 * template module, which must be the current resource module before such a view is made.
 */
#include "engine/ViewFactory.h"

#include "engine/Command.h"
#include "engine/DefaultView.h"
#include "engine/DialogView.h"
#include "engine/QuoteView.h"
#include "engine/TradeView.h"
#include "platform/core/Rect.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The name is copied and the sender kept as a bare address for comparison, so a record stays
// usable after the command is gone.
struct Received {
    void* sender;
    std::string name;
};
std::vector<Received> g_received;

class FirstView : public CQuoteView {
    DECLARE_DYNCREATE(FirstView)
public:
    int OnCommandEx(void* sender, CCommand* command) override
    {
        g_received.push_back({ sender, command->m_name });
        return 1;
    }
};
IMPLEMENT_DYNCREATE(FirstView, CQuoteView)

class SecondView : public FirstView {
    DECLARE_DYNCREATE(SecondView)
};
IMPLEMENT_DYNCREATE(SecondView, FirstView)

// A window class that is neither a pane nor a dialog: made, not created.
class PlainWindow : public CWnd {
    DECLARE_DYNCREATE(PlainWindow)
};
IMPLEMENT_DYNCREATE(PlainWindow, CWnd)

CRuntimeClass g_cannotMake = { "CannotMake", nullptr };

std::vector<std::string> g_callbacks;
void Callback(std::string& name, CWnd*, CCommand*)
{
    g_callbacks.push_back(name);
}

class ViewFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        g_callbacks.clear();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a frame
        // that has no window.
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    }

    // Declared before the frame, so it is in place before the window is made and is destroyed
    // after it.
    VirtualLoopScope time;
    CWnd frame;
};

TEST_F(ViewFactoryTest, SecondRegistrationReplacesTheFirstInPlace)
{
    // Three registrations under one name: a view, a callback, then another view. The last one has
    // to win outright, so a SecondView is made, one command arrives and the callback list stays
    // empty.
    CViewFactory::RegisterView("行情.报价", RUNTIME_CLASS(FirstView), 0);
    CViewFactory::RegisterMsgDelegateFunc("行情.报价", Callback);
    CViewFactory::RegisterView("行情.报价", RUNTIME_CLASS(SecondView), 0);

    CCommand command("设置品种", 1, "");
    CWnd* view = CViewFactory::CreateSubView("行情.报价", &frame, &command);
    ASSERT_NE(view, nullptr);
    // SecondView derives from FirstView, so this cast fails if the first registration is still in
    // force, while the inherited OnCommandEx records the command either way.
    EXPECT_NE(dynamic_cast<SecondView*>(view), nullptr);
    EXPECT_EQ(view->GetParent(), &frame);
    EXPECT_TRUE(view->GetStyle() & WS_CHILD);
    EXPECT_FALSE(view->IsWindowVisible());
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].sender, &frame);
    EXPECT_EQ(g_received[0].name, "设置品种");
    EXPECT_TRUE(g_callbacks.empty());
}

TEST_F(ViewFactoryTest, PaneGetsTheCommandOnlyWhenItSaysSomething)
{
    CViewFactory::RegisterView("分时", RUNTIME_CLASS(FirstView), 0);
    CCommand empty;
    EXPECT_NE(CViewFactory::CreateSubView("分时", &frame, &empty), nullptr);
    EXPECT_NE(CViewFactory::CreateSubView("分时", &frame, nullptr), nullptr);
    EXPECT_TRUE(g_received.empty());
    // The name is empty here too, but the third argument is set, and that is enough for the
    // command to be passed on. Neither the default command nor a null one was.
    CCommand routed("", CCmdVal(), "行情");
    CViewFactory::CreateSubView("分时", &frame, &routed);
    EXPECT_EQ(g_received.size(), 1u);
}

TEST_F(ViewFactoryTest, CallbackEntryIsCalledAndGivesNoWindow)
{
    CViewFactory::RegisterMsgDelegateFunc("仅回调", Callback);
    CCommand command;
    EXPECT_EQ(CViewFactory::CreateSubView("仅回调", &frame, &command), nullptr);
    EXPECT_EQ(g_callbacks, (std::vector<std::string> { "仅回调" }));
}

TEST_F(ViewFactoryTest, UnknownNameGivesAHiddenPlaceholderCarryingTheName)
{
    CCommand command("设置品种", 1, "行情");
    CWnd* view = CViewFactory::CreateSubView("没有这个视图", &frame, &command);
    auto* placeholder = dynamic_cast<CDefaultView*>(view);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetName(), "没有这个视图");
    EXPECT_EQ(view->GetParent(), &frame);
    EXPECT_FALSE(view->IsWindowVisible());
}

TEST_F(ViewFactoryTest, OtherClassesAreMadeWithoutAWindowOrNotAtAll)
{
    CViewFactory::RegisterView("普通窗口", RUNTIME_CLASS(PlainWindow), 0);
    CViewFactory::RegisterView("造不出", &g_cannotMake, 0);
    CWnd* plain = CViewFactory::CreateSubView("普通窗口", &frame, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetSafeHwnd(), nullptr);
    // No window was ever made for this object, so the test deletes the C++ object itself.
    delete plain;
    EXPECT_EQ(CViewFactory::CreateSubView("造不出", &frame, nullptr), nullptr);
}

TEST_F(ViewFactoryTest, PaneWithoutAParentWindowIsNotLeftBehind)
{
    CViewFactory::RegisterView("无父窗口", RUNTIME_CLASS(FirstView), 0);
    EXPECT_EQ(CViewFactory::CreateSubView("无父窗口", nullptr, nullptr), nullptr);
    CWnd unattached;
    EXPECT_EQ(CViewFactory::CreateSubView("无父窗口", &unattached, nullptr), nullptr);
    // An unregistered name gives a placeholder only when there is a parent to put it in; with a
    // null parent the result is null as well.
    EXPECT_EQ(CViewFactory::CreateSubView("也没有", nullptr, nullptr), nullptr);
}

}

namespace {

enum : UINT {
    VIEW_TEMPLATE = 13200,
};

struct Told {
    void* sender;
    // Taken from GetSafeHwnd at the moment the command arrives, which shows whether the factory
    // told the view before or after creating its window.
    bool hadWindow;
    std::string name;
};
std::vector<Told> g_told;

class RegisteredTradeView : public CTradeView {
    DECLARE_DYNCREATE(RegisteredTradeView)
public:
    RegisteredTradeView()
        : CTradeView(VIEW_TEMPLATE)
    {
    }
    int CreateView(CWnd* parent) override { return Create(VIEW_TEMPLATE, parent); }
    int OnCommandEx(void* sender, CCommand* command) override
    {
        g_told.push_back({ sender, GetSafeHwnd() != nullptr, command->m_name });
        return 1;
    }
};
IMPLEMENT_DYNCREATE(RegisteredTradeView, CTradeView)

class RegisteredDialog : public CDialogView {
    DECLARE_DYNCREATE(RegisteredDialog)
public:
    RegisteredDialog()
        : CDialogView(VIEW_TEMPLATE, nullptr)
    {
    }
    void ProcessCommand(CWnd* sender, CCommand* command) override
    {
        // The base class handles the command first; the record is made afterwards and accepts a
        // null command, noted as an empty name.
        CDialogView::ProcessCommand(sender, command);
        g_told.push_back({ sender, GetSafeHwnd() != nullptr, command ? command->m_name : "" });
    }
};
IMPLEMENT_DYNCREATE(RegisteredDialog, CDialogView)

class ViewFactoryDialogTest : public ViewFactoryTest {
protected:
    void SetUp() override
    {
        ViewFactoryTest::SetUp();
        g_told.clear();
        // Reset both here and in TearDown, because the queued answers and the list of modal
        // dialogs are shared by the whole process and would otherwise carry over between tests.
        CTestHooks::Reset();
        // Saved before the module is switched, so that TearDown can put the previous resource
        // handle back.
        m_before = AfxGetResourceHandle();
        HINSTANCE module = CDialogTemplates::RegisterModule("ViewFactoryTest.dll");
        CDialogTemplates::Register(module, CDialogTemplate(VIEW_TEMPLATE, 120, 60, "宋体", 9, WS_POPUP, "视图"));
        AfxSetResourceHandle(module);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(m_before);
        CTestHooks::Reset();
    }
    HINSTANCE m_before = nullptr;
};

TEST_F(ViewFactoryDialogTest, TradeViewIsCreatedThenToldWithTheParentAsSender)
{
    CViewFactory::RegisterView("期货交易", RUNTIME_CLASS(RegisteredTradeView), 0);
    CCommand command("账号", CCmdVal(), "");
    // The local owner goes at the end of the test body, before the fixture destroys the frame that
    // is the view's parent.
    std::unique_ptr<CWnd> view(CViewFactory::CreateSubView("期货交易", &frame, &command));
    ASSERT_NE(dynamic_cast<RegisteredTradeView*>(view.get()), nullptr);
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0].sender, &frame);
    EXPECT_TRUE(g_told[0].hadWindow);
    EXPECT_EQ(g_told[0].name, "账号");

    // Without a command it is only created.
    std::unique_ptr<CWnd> quiet(CViewFactory::CreateSubView("期货交易", &frame, nullptr));
    EXPECT_NE(quiet, nullptr);
    EXPECT_EQ(g_told.size(), 1u);
}

TEST_F(ViewFactoryDialogTest, DialogRunsModallyWithTemplateZeroAndModelessOtherwise)
{
    CViewFactory::RegisterView("交易解锁", RUNTIME_CLASS(RegisteredDialog), 0);
    // Queued before CreateSubView, since that call runs the dialog modally and returns only when
    // it has been answered.
    CTestHooks::QueueModalAnswer(IDOK);
    CCommand command("解锁", CCmdVal(), "");
    // The modal dialog is over by the time the call returns, so there is no window to hand back.
    EXPECT_EQ(CViewFactory::CreateSubView("交易解锁", &frame, &command), nullptr);
    ASSERT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0].sender, &frame);
    EXPECT_FALSE(g_told[0].hadWindow) << "told before it runs";

    // The same class with a template id instead of 0 is created modeless: the caller gets a
    // visible window, and the command arrives after the window exists.
    CViewFactory::RegisterView("条件单", RUNTIME_CLASS(RegisteredDialog), VIEW_TEMPLATE);
    std::unique_ptr<CWnd> dialog(CViewFactory::CreateSubView("条件单", &frame, &command));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetStyle() & WS_VISIBLE);
    ASSERT_EQ(g_told.size(), 2u);
    EXPECT_TRUE(g_told[1].hadWindow);
    EXPECT_EQ(static_cast<RegisteredDialog*>(dialog.get())->GetSender(), &frame);
}

}
