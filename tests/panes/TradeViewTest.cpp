/*
 * Checks a trade view built from a dialog template: its pop-ups, key handling, focus moves,
 * command routing, minimum size, start-up and timed message pump. The fixture registers the
 * template under a module of its own, makes that module the current resource source and creates a
 * parentless pane from it. Tests drive the pane with typed keys, direct calls or sent messages,
 * then read the focus, the pane's own records or the message boxes kept by CTestHooks. Pop-ups are
 * posted, so the queue has to run, through Flush or DoEvent, between PopMessage and the check for
 * a shown box.
 */
#include "engine/TradeView.h"

#include "engine/Command.h"
#include "engine/Split.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

enum : UINT {
    PANE_TEMPLATE = 13100,
    QUANTITY = 13101,
    PRICE = 13102,
    SIDE = 13103,
    SELL = 13104,
    MARKET = 13105,
};

// The order of the Add calls matters: the focus tests rely on it as the order in which keys walk
// the controls. From QUANTITY, Enter leads to PRICE; from SIDE, Down leads to SELL; from MARKET,
// Up leads back to SELL. Inserting or reordering a control changes those expectations.
void RegisterPane(HINSTANCE module)
{
    CDialogTemplate pane(PANE_TEMPLATE, 200, 100, "宋体", 9, WS_POPUP, "");
    pane.Add({ QUANTITY, "Edit", "1", 6, 6, 60, 12, WS_BORDER | WS_TABSTOP })
        .Add({ PRICE, "Edit", "", 6, 22, 60, 12, WS_BORDER | WS_TABSTOP })
        .Add({ SIDE, "ComboBox", "", 6, 38, 60, 80, CBS_DROPDOWN | WS_TABSTOP })
        .Add({ SELL, "Button", "卖出", 6, 60, 50, 14, BS_PUSHBUTTON | WS_TABSTOP })
        .Add({ MARKET, "ComboBox", "", 70, 60, 60, 80, CBS_DROPDOWNLIST | WS_TABSTOP });
    CDialogTemplates::Register(module, pane);
}

// A trade pane as the plug-ins make one, recording its button commands.
class Pane : public CTradeView {
public:
    Pane()
        : CTradeView(PANE_TEMPLATE)
    {
    }
    int CreateView(CWnd* parent) override { return Create(PANE_TEMPLATE, parent); }
    void StartUp() override { ++startUps; }

    // Control ids in the order of their clicks, so a test can tell one press from a repeated one.
    std::vector<UINT> clicked;
    int startUps = 0;
    using CTradeView::ShiftChange;

protected:
    // For a control's notification the high word of wParam is the code and the low word the
    // control id. The click is noted first and then passed on, so the base class still handles it
    // as usual.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            clicked.push_back(LOWORD(wParam));
        return CTradeView::OnCommand(wParam, lParam);
    }
};

// The main frame: sees the keys the panes hand to it before translation.
class Frame : public CWnd {
public:
    // Returning FALSE reports the key as not consumed, so recording it does not change what the
    // sender of the message sees.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            keys.push_back(UINT(msg->wParam));
        return FALSE;
    }
    std::vector<UINT> keys;
};

class TradeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        // The resource handle is shared by the whole process, so the old one is kept here and put
        // back in TearDown for the tests that follow.
        m_before = AfxGetResourceHandle();
        HINSTANCE module = CDialogTemplates::RegisterModule("TradeViewTest.dll");
        RegisterPane(module);
        // Must come before CreateView, which names the template by number alone and gives no
        // module.
        AfxSetResourceHandle(module);
        // Held by pointer so that a test can delete the view halfway, with pop-ups still queued or
        // a box still open.
        pane = std::make_unique<Pane>();
        ASSERT_TRUE(pane->CreateView(nullptr));
    }
    void TearDown() override
    {
        // The pane goes first, while its module is still current and before the hooks are cleared.
        pane.reset();
        AfxSetResourceHandle(m_before);
        CTestHooks::Reset();
    }

    CWnd* Item(UINT id) { return pane->GetDlgItem(int(id)); }
    static void Flush() { core::MessageQueue::Instance().DispatchPending(); }

    HINSTANCE m_before = nullptr;
    std::unique_ptr<Pane> pane;
};

TEST_F(TradeViewTest, PopUpIsShownAfterTheCurrentMessageOnlyWhileVisible)
{
    pane->ShowWindow(SW_SHOW);
    // The answer has to be queued before Flush, because the box opens and is answered inside the
    // dispatch.
    CTestHooks::QueueMessageBoxAnswer(IDOK);
    pane->PopMessage("平仓提示", "没有可平的持仓", MB_ICONEXCLAMATION);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty()) << "posted, not shown at once";
    Flush();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    const auto& box = CTestHooks::MessageBoxes()[0];
    EXPECT_EQ(box.owner, pane->GetSafeHwnd());
    EXPECT_EQ(box.caption, "平仓提示");
    EXPECT_EQ(box.text, "没有可平的持仓");
    EXPECT_EQ(box.type, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(pane->GetPendingPopCount(), 0u);

    // Hidden: dropped, and freed.
    pane->ShowWindow(SW_HIDE);
    pane->PopMessage("提示", "隐藏时", MB_OK);
    Flush();
    // Still the one box from the visible case above; the hidden pop-up added none.
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(pane->GetPendingPopCount(), 0u);

    // A record nobody posted is not taken.
    EXPECT_EQ(pane->SendMessage(WM_POP_MESSAGE, 0, 0), 0);
}

// The view goes before its pop-up is handled: the record goes with it
// (the leak checker sees any left over) and nothing is shown.
TEST_F(TradeViewTest, PopUpOfADestroyedViewIsFreedAndNeverShown)
{
    pane->ShowWindow(SW_SHOW);
    pane->PopMessage("提示", "下单成功", MB_OK);
    pane->PopMessage("提示", "撤单成功", MB_OK);
    EXPECT_EQ(pane->GetPendingPopCount(), 2u);
    pane.reset();
    Flush();
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());

    // A view without a window cannot post: the record is freed at once.
    Pane windowless;
    windowless.PopMessage("提示", "未连接", MB_OK);
    EXPECT_EQ(windowless.GetPendingPopCount(), 0u);
    Flush();
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
}

// The view goes while its pop-up is open (its owner deletes it from what
// the box's loop dispatches): nothing of it is touched once the box ends.
TEST_F(TradeViewTest, AViewGoneWhileItsPopUpIsOpenIsNotTouchedAfter)
{
    pane->ShowWindow(SW_SHOW);
    // The callback runs while the box is open, so control returns into the view's pop-up handling
    // after the view itself has been deleted.
    CTestHooks::QueueMessageBoxAnswer(IDOK, [this] {
        pane->DestroyWindow();
        pane.reset();
    });
    pane->PopMessage("提示", "委托成功", MB_OK);
    Flush();
    EXPECT_EQ(pane, nullptr);
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 1u);
}

TEST_F(TradeViewTest, EnterAndArrowsMoveBetweenFields)
{
    pane->ShowWindow(SW_SHOW);
    Item(QUANTITY)->SetFocus();
    struct Step {
        UINT key;
        UINT focus;
    };
    // The steps form a chain: each key is typed where the one before left the focus, so QUANTITY
    // goes to PRICE, back to QUANTITY and to PRICE again.
    const Step steps[] = {
        { VK_RETURN, PRICE },
        { VK_UP, QUANTITY },
        { VK_DOWN, PRICE },
    };
    for (const Step& step : steps) {
        CTestHooks::TypeKey(step.key);
        EXPECT_EQ(::GetFocus(), Item(step.focus)->GetSafeHwnd()) << "key " << step.key;
        // GetKeyState is negative while a key is down, so zero or more means Shift is up. A Shift
        // left down would turn later keys into shifted ones.
        EXPECT_GE(::GetKeyState(VK_SHIFT), 0) << "Shift left down after key " << step.key;
    }

    // Enter on a push button presses it, and never closes the pane.
    Item(SELL)->SetFocus();
    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_EQ(pane->clicked, (std::vector<UINT> { SELL }));
    CTestHooks::TypeKey(VK_ESCAPE);
    EXPECT_TRUE(::IsWindow(pane->GetSafeHwnd()));
}

TEST_F(TradeViewTest, ArrowsStayInAComboFieldThatOffersAChoice)
{
    pane->ShowWindow(SW_SHOW);
    auto* combo = static_cast<CComboBox*>(Item(SIDE));
    // The editable part of a drop-down combo is a child window of its own, and it is this child,
    // not the combo, that holds the focus while typing.
    CWnd* field = combo->GetDlgItem(int(kComboEditId));
    ASSERT_NE(field, nullptr);

    combo->AddString("买入");
    combo->AddString("卖出");
    // Starting at item 0 leaves one item below, so Down can move the selection to 1.
    combo->SetCurSel(0);
    field->SetFocus();
    CTestHooks::TypeKey(VK_DOWN);
    EXPECT_EQ(::GetFocus(), field->GetSafeHwnd());
    EXPECT_EQ(combo->GetCurSel(), 1) << "the arrow steps through the list";
    EXPECT_EQ(CTestHooks::GetText(field), "卖出");

    // One item equal to the field's text: nothing to choose, the arrows move on.
    combo->ResetContent();
    combo->AddString("买入");
    field->SetWindowText("买入");
    field->SetFocus();
    CTestHooks::TypeKey(VK_DOWN);
    EXPECT_EQ(::GetFocus(), Item(SELL)->GetSafeHwnd());
    // A drop-down list has no field: the focus is the combo box itself, and
    // the arrows move between controls even while it offers a choice.
    auto* market = static_cast<CComboBox*>(Item(MARKET));
    market->AddString("上期所");
    market->AddString("大商所");
    market->SetFocus();
    CTestHooks::TypeKey(VK_UP);
    EXPECT_EQ(::GetFocus(), Item(SELL)->GetSafeHwnd());
}

// Release without an earlier press leaves Shift up; after a press with 1, a call with 0 lets it go
// again.
TEST_F(TradeViewTest, FakedShiftIsReleasedOnlyByItsOwner)
{
    pane->ShiftChange(0);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0);
    pane->ShiftChange(1);
    EXPECT_LT(::GetKeyState(VK_SHIFT), 0);
    pane->ShiftChange(0);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0);
}

TEST_F(TradeViewTest, FunctionKeysGoToTheMainFrame)
{
    // Declared before the child so that it outlives it: locals are destroyed in reverse order.
    Frame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    Pane child;
    ASSERT_TRUE(child.Create(PANE_TEMPLATE, &frame));
    MSG msg {};
    msg.hwnd = child.GetDlgItem(int(QUANTITY))->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F5;
    // Called directly with a hand-made message aimed at the edit field, as a message loop would do
    // before dispatching it.
    child.PreTranslateMessage(&msg);
    ASSERT_FALSE(frame.keys.empty());
    EXPECT_EQ(frame.keys.front(), UINT(VK_F5));
}

TEST_F(TradeViewTest, CommandsClimbOnlyWithASenderAndARoute)
{
    Frame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    Pane child;
    ASSERT_TRUE(child.Create(PANE_TEMPLATE, &frame));
    CCommand command("刷新通知", 1, "交易");
    EXPECT_EQ(child.OnCommandEx(nullptr, &command), 0);
    EXPECT_EQ(child.OnCommandEx(&frame, &command), 0) << "never back to the sender";
    EXPECT_EQ(child.OnCommandEx(nullptr, nullptr), 0);
}

// Without a tree a pane asks for its template's size, also after a layout
// over no room squeezed it to nothing.
TEST_F(TradeViewTest, MinimumSizeIsTheTemplateSizeWithoutATree)
{
    // Measured before any move, so it holds the size the template gave the pane. Both the squeeze
    // to 0 by 0 and the stretch to 900 by 700 must still report this size.
    CRect rect;
    pane->GetWindowRect(&rect);
    ASSERT_GT(rect.Width(), 0);
    for (const CRect& moved : {CRect(0, 0, 0, 0), CRect(0, 0, 900, 700)}) {
        pane->MoveWindow(moved, TRUE);
        MINMAXINFO info {};
        pane->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, rect.Width());
        EXPECT_EQ(info.ptMinTrackSize.y, rect.Height());
    }
}

TEST_F(TradeViewTest, StartUpRunsOnTheFirstShow)
{
    pane->OnSwitch(false);
    EXPECT_EQ(pane->startUps, 0);
    pane->OnSwitch(true);
    EXPECT_EQ(pane->startUps, 1);
}

TEST_F(TradeViewTest, DoEventPumpsForItsTimeOnTheVirtualClock)
{
    VirtualLoopScope time;
    const DWORD start = ::GetTickCount();
    // A wait of zero must not move the clock, so start still serves as the base for the 200 ms
    // measured below.
    pane->DoEvent(0);
    EXPECT_EQ(::GetTickCount(), start);

    pane->ShowWindow(SW_SHOW);
    pane->PopMessage("提示", "等待中", MB_OK);
    pane->DoEvent(200);
    EXPECT_GE(::GetTickCount() - start, 200u);
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 1u) << "posted messages ran inside";
}

}

namespace {

TEST_F(TradeViewTest, ControlFocusPutsTheCaretAtTheEndOrMovesOn)
{
    pane->ShowWindow(SW_SHOW);
    CWnd* quantity = Item(QUANTITY);
    quantity->SetWindowText("123");
    pane->SetCtrlFocus(*quantity);
    EXPECT_EQ(::GetFocus(), quantity->GetSafeHwnd());
    DWORD start = 0;
    DWORD end = 0;
    quantity->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Equal start and end mean a caret with nothing selected; 3 is the position after the last
    // character of "123".
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);

    pane->SetCtrlNext(*quantity);
    EXPECT_EQ(::GetFocus(), Item(PRICE)->GetSafeHwnd());

    // Has no window behind it, so there is no next control to find and the focus stays on PRICE.
    CWnd unattached;
    pane->SetCtrlNext(unattached);
    EXPECT_EQ(::GetFocus(), Item(PRICE)->GetSafeHwnd());
}

}
