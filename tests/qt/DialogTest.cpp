/*
 * Creates real dialogs from registered templates and checks their controls, focus movement, modal
 * loops, message boxes and painting. The fixture registers the templates under a test module and
 * makes that module the resource handle, which has to happen before a dialog is created by id.
 * CTestHooks then plays the user: it clicks, types, queues answers for modal dialogs and message
 * boxes, and records which of them appeared. The small window classes keep lists of the commands,
 * clicks and keys that reach them, and the tests compare those lists. Where the native result
 * matters, the tests go through WidgetBackend to the Qt widget or read pixels from a grabbed
 * picture.
 */
#include "platform/qt/Button.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Edit.h"
#include "platform/qt/ListCtrl.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/DC.h"
#include "platform/qt/WidgetBackend.h"

#include "tests/support/TempFolder.h"

#include "platform/core/WinApi.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {

enum : UINT {
    kOrderDialog = 12066,
    kLabel = 12089,
    kQuantity = 12013,
    kPrice = 12014,
    kSide = 12011,
    kBuy = 12049,
    kSell = 12048,
    kReset = 12113,
    kModalDialog = 12200,
    kName = 12201,
    kPage = 12300,
    kPageAccount = 12301,
    kPagePassword = 12302,
    kPageFutures = 12303,
    kPageStocks = 12304,
    kList = 12400,
};

// An order ticket as the plug-ins define one.
void RegisterTemplates(HINSTANCE module)
{
    // The order of the Add calls is the creation order and with it the tab order, which the focus
    // tests rely on. One unit is 1.5 pixels in this font.
    CDialogTemplate ticket(kOrderDialog, 225, 120, "宋体", 9, WS_POPUP | WS_CAPTION, "下单");
    // The label has no WS_TABSTOP, so the quantity edit is the first stop. The trailing true on
    // the reset button leaves it hidden, and Tab passes over it.
    ticket.Add({kLabel, "Static", "委托数量", 6, 8, 40, 10, SS_LEFT})
        .Add({kQuantity, "Edit", "1", 50, 6, 60, 12, ES_NUMBER | WS_BORDER | WS_TABSTOP})
        .Add({kPrice, "Edit", "", 50, 22, 60, 12, WS_BORDER | WS_TABSTOP})
        .Add({kSide, "ComboBox", "", 50, 38, 60, 80, CBS_DROPDOWN | CBS_SORT | WS_TABSTOP})
        .Add({kBuy, "Button", "买入", 6, 60, 50, 14, BS_PUSHBUTTON | WS_TABSTOP})
        .Add({kSell, "Button", "卖出", 60, 60, 50, 14, BS_PUSHBUTTON | WS_TABSTOP})
        .Add({kReset, "Button", "复位", 114, 60, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, 0, true});
    CDialogTemplates::Register(module, ticket);

    CDialogTemplate modal(kModalDialog, 120, 60, "MS Shell Dlg", 8, WS_POPUP | WS_CAPTION, "交易解锁");
    // The buttons carry IDOK and IDCANCEL because CDialog routes those two ids to OnOK and
    // OnCancel, which end the modal loop.
    modal.Add({kName, "Edit", "", 6, 6, 100, 12, WS_BORDER | WS_TABSTOP})
        .Add({UINT(IDOK), "Button", "确定", 6, 30, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP})
        .Add({UINT(IDCANCEL), "Button", "取消", 60, 30, 40, 14, BS_PUSHBUTTON | WS_TABSTOP});
    CDialogTemplates::Register(module, modal);

    // A page shown inside another dialog.
    CDialogTemplate page(kPage, 120, 60, "宋体", 9, WS_CHILD, "");
    // WS_GROUP on the first radio button opens the group that the second one belongs to. The
    // second has no WS_TABSTOP, so Tab enters the group at the first and the arrow keys move
    // within it.
    page.Add({kPageAccount, "Edit", "", 6, 6, 80, 12, WS_BORDER | WS_TABSTOP})
        .Add({kPagePassword, "Edit", "", 6, 22, 80, 12, WS_BORDER | WS_TABSTOP})
        .Add({kPageFutures, "Button", "期货", 6, 38, 40, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP})
        .Add({kPageStocks, "Button", "股票", 50, 38, 40, 12, BS_AUTORADIOBUTTON});
    CDialogTemplates::Register(module, page);
}

// A ticket that records the commands its controls send and moves between
// fields with Enter and the arrows, as the trade panes do.
class Ticket : public CDialog {
public:
    Ticket() : CDialog(kOrderDialog) {}

    // Control id and notification code of the commands received, in order of arrival. Tests clear
    // it just before the step they examine.
    std::vector<std::pair<UINT, WORD>> commands;
    CEdit quantity;

protected:
    // Attaches the member to the edit that the template created, so both refer to one window
    // handle.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kQuantity, quantity); }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the control id and the high word the notification code.
        // Recording comes first, so a command is noted whatever the base class does with it.
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }

    // Rewrites the key in the message and leaves the focus change to the base class, which handles
    // Tab as dialog navigation.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN) {
            char cls[32] = {};
            ::GetClassName(msg->hwnd, cls, sizeof cls);
            // On a button Enter has to stay Enter, as it presses the button; turned into Tab it
            // would just move on.
            bool onButton = std::string(cls) == "Button";
            if (msg->wParam == VK_RETURN && !onButton) {
                msg->wParam = VK_TAB;
            } else if (msg->wParam == VK_DOWN) {
                msg->wParam = VK_TAB;
            } else if (msg->wParam == VK_UP) {
                // Shift+Tab with a faked Shift, released again afterwards.
                BYTE keys[256];
                ::GetKeyboardState(keys);
                // The high bit of a key's state byte means that it is held down. It must be set
                // before the base call, which tells backward from forward Tab by it.
                keys[VK_SHIFT] |= 0x80;
                ::SetKeyboardState(keys);
                msg->wParam = VK_TAB;
                // Called here instead of falling through to the end, because the Shift may be
                // released only after the Tab has been handled.
                BOOL done = CDialog::PreTranslateMessage(msg);
                keys[VK_SHIFT] &= ~0x80;
                ::SetKeyboardState(keys);
                return done;
            }
        }
        return CDialog::PreTranslateMessage(msg);
    }

    // Both are empty so that Enter or Esc, arriving as IDOK or IDCANCEL, cannot close the ticket.
    void OnOK() override {}
    void OnCancel() override {}
};

// A modal dialog with one text field. The exchange fills the edit from name when the dialog opens
// and copies the text back in OnOK, so cancelling leaves name as it was.
class Unlock : public CDialog {
public:
    explicit Unlock(CWnd* owner = nullptr) : CDialog(kModalDialog, owner) {}
    std::string name;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kName, name); }
};

// A window holding a list; notes the clicks, double clicks and keys that
// reach it or the list.
class ListOwner : public CWnd {
public:
    // Builds the window, the list and one row at once, because QueueDoubleClickAndEnter aims at
    // row 0, column 0.
    ListOwner()
    {
        CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0);
        list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, RECT{0, 0, 300, 200}, this, kList);
        list.InsertColumn(0, "合约", LVCFMT_LEFT, 80);
        list.InsertItem(0, "CL2001");
    }
    // Queues what the window system would for a double click on the row and
    // a press of Enter, to be handled when the loop next turns.
    void QueueDoubleClickAndEnter()
    {
        auto* view = qobject_cast<QTableView*>(qtbridge::WidgetBackend::Of(list.GetSafeHwnd())->Widget());
        // visualRect answers in viewport coordinates, so the point must be mapped to the screen by
        // the viewport, not by the view around it.
        const QPointF at = view->visualRect(view->model()->index(0, 0)).center();
        const QPointF global = view->viewport()->mapToGlobal(at);
        // Qt reports a double click as four events, with MouseButtonDblClick in place of the
        // second press.
        const QEvent::Type clicks[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                       QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
        for (QEvent::Type type : clicks) {
            // The buttons argument is the state after the event, so on a release the left button
            // is no longer in it.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            // postEvent puts the event in the queue and takes ownership of it, hence the plain
            // new. Mouse events go to the viewport, the widget that lies under the pointer in a Qt
            // item view.
            QCoreApplication::postEvent(view->viewport(),
                                        new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
        }
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    }
    // What arrived, in order: "click", "double click" or "key".
    std::vector<std::string> got;
    CListCtrl list;

protected:
    // Marks all notifications from the list as handled with result 0, but notes just the two click
    // codes.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
        if (code == NM_CLICK || code == NM_DBLCLK)
            got.push_back(code == NM_CLICK ? "click" : "double click");
        *result = 0;
        return TRUE;
    }
    // Runs for keys aimed at the list too, since the pre-translate walk climbs from the focused
    // window through its parents. The message is passed on unchanged.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            got.push_back("key");
        return CWnd::PreTranslateMessage(msg);
    }
};

// Gives the tests a clean set of hooks and the templates above. The hooks and the resource handle
// are process-wide, so TearDown resets both; an answer left in the queue would otherwise be used
// up by a later test.
class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        m_before = AfxGetResourceHandle();
        // Runs for each test again: the name yields the same module, and registering an id again
        // replaces its template.
        HINSTANCE module = CDialogTemplates::RegisterModule("QtTest.dll");
        RegisterTemplates(module);
        AfxSetResourceHandle(module);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(m_before);
        CTestHooks::Reset();
    }

    HINSTANCE m_before = nullptr;
};

// A missing window yields an empty name, so a comparison fails instead of crashing.
std::string ClassOf(CWnd* wnd)
{
    return wnd ? wnd->GetClassName() : std::string();
}

} // namespace

TEST_F(DialogTest, ControlsComeFromTheTemplateWithPixelRectangles)
{
    Ticket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    RECT client;
    ticket.GetClientRect(&client);
    EXPECT_EQ(client.right, 338);   // 225 units of 1.5 pixels, rounded
    EXPECT_EQ(client.bottom, 180);

    struct Case {
        UINT id;
        const char* cls;
        RECT rect;
        bool visible;
    };
    // Template units times 1.5: the label at 6, 8 sized 40 by 10 covers 9, 12 to 69, 27. The combo
    // box keeps its full template height of 80 units, 120 pixels from 57 to 177.
    const Case cases[] = {
        {kLabel, "Static", {9, 12, 69, 27}, true},
        {kQuantity, "Edit", {75, 9, 165, 27}, true},
        {kSide, "ComboBox", {75, 57, 165, 177}, true},
        {kBuy, "Button", {9, 90, 84, 111}, true},
        {kReset, "Button", {171, 90, 246, 111}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        CWnd* control = ticket.GetDlgItem(int(k.id));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(ClassOf(control), k.cls);
        RECT r;
        control->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, while the table is relative to the client area.
        ticket.ScreenToClient(&r);
        EXPECT_EQ(r, k.rect);
        // Reads the style bit, because the ticket has not been shown and IsWindowVisible would be
        // false for a child of a hidden window.
        EXPECT_EQ(bool(control->GetStyle() & WS_VISIBLE), k.visible);
    }
    // The member took the edit over; the dialog's texts read through it.
    EXPECT_EQ(ticket.quantity.GetSafeHwnd(), ticket.GetDlgItem(kQuantity)->GetSafeHwnd());
    EXPECT_EQ(ticket.GetDlgItemText(kQuantity), "1");
    // Written through the dialog and read back through the hooks, so the two must reach the same
    // control.
    ticket.SetDlgItemText(kPrice, "3520.5");
    EXPECT_EQ(CTestHooks::GetText(CTestHooks::FindControl(&ticket, kPrice)), "3520.5");
    EXPECT_EQ(ticket.GetDlgItemText(kLabel), "委托数量");
}

TEST_F(DialogTest, ClicksReachTheParent)
{
    Ticket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    ticket.ShowWindow(SW_SHOW);
    CTestHooks::Click(ticket.GetDlgItem(kBuy));
    ASSERT_FALSE(ticket.commands.empty());
    // The last command is the one checked, since a click can also move the focus and send
    // notifications before it.
    EXPECT_EQ(ticket.commands.back(), (std::pair<UINT, WORD>(kBuy, BN_CLICKED)));

    // A disabled button does not click.
    ticket.commands.clear();
    // Neither a simulated mouse click nor a call to Click may get a command out of the disabled
    // button.
    ticket.GetDlgItem(kSell)->EnableWindow(FALSE);
    CTestHooks::Click(ticket.GetDlgItem(kSell));
    static_cast<CButton*>(ticket.GetDlgItem(kSell))->Click();
    EXPECT_TRUE(ticket.commands.empty());
}

TEST_F(DialogTest, EnterAndArrowsMoveTheFocusThroughThePreTranslateWalk)
{
    Ticket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    ticket.ShowWindow(SW_SHOW);
    HWND quantity = ticket.GetDlgItem(kQuantity)->GetSafeHwnd();
    HWND price = ticket.GetDlgItem(kPrice)->GetSafeHwnd();
    EXPECT_EQ(::GetFocus(), quantity);  // the first tab stop

    // PreTranslateMessage turns Enter in the quantity edit into Tab; Up then goes back by way of
    // the faked Shift, and Down acts as Tab again.
    CTestHooks::TypeKey(VK_RETURN);
    EXPECT_EQ(::GetFocus(), price);
    CTestHooks::TypeKey(VK_UP);
    EXPECT_EQ(::GetFocus(), quantity);
    // GetKeyState is negative while a key is held, so zero or more means that it is up.
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0);  // the faked Shift is up again
    CTestHooks::TypeKey(VK_DOWN);
    EXPECT_EQ(::GetFocus(), price);

    // Enter on a push button presses it instead.
    ticket.GetDlgItem(kSell)->SetFocus();
    // Cleared after SetFocus, so that notifications caused by the focus change are not taken for
    // the key press.
    ticket.commands.clear();
    CTestHooks::TypeKey(VK_RETURN);
    ASSERT_FALSE(ticket.commands.empty());
    EXPECT_EQ(ticket.commands.front(), (std::pair<UINT, WORD>(kSell, BN_CLICKED)));
}

TEST_F(DialogTest, TabAndArrowsStepThroughANestedPage)
{
    Ticket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    ticket.ShowWindow(SW_SHOW);
    CDialog page(kPage);
    ASSERT_TRUE(page.Create(kPage, &ticket));
    // Places the page at y 180, below the ticket's own controls. SWP_NOSIZE makes the two zero
    // sizes ignored, so the page keeps its template size.
    page.SetWindowPos(nullptr, 0, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    page.ShowWindow(SW_SHOW);
    // Dereferences the control at once, so it is meant for ids that the dialog's template
    // contains.
    auto item = [](CDialog& dialog, UINT id) { return dialog.GetDlgItem(id)->GetSafeHwnd(); };

    // The page's controls follow the ticket's in creation order, both ways.
    ticket.GetDlgItem(kSell)->SetFocus();
    // The reset button comes next in creation order but is hidden, so the focus goes from the sell
    // button straight into the page.
    CTestHooks::TypeKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), item(page, kPageAccount));
    CTestHooks::TypeKey(VK_DOWN);  // the ticket turns it into Tab
    EXPECT_EQ(::GetFocus(), item(page, kPagePassword));
    CTestHooks::TypeKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), item(page, kPageFutures));
    CTestHooks::TypeKey(VK_RIGHT);  // within the page's radio group
    EXPECT_EQ(::GetFocus(), item(page, kPageStocks));
    EXPECT_EQ(page.IsDlgButtonChecked(kPageStocks), UINT(BST_CHECKED));
    // From the last group of the page Tab wraps round to the ticket's first stop.
    CTestHooks::TypeKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), item(ticket, kQuantity));
    // The true argument holds Shift. Going backwards the focus lands on kPageFutures although
    // kPageStocks is checked, as that is the button with WS_TABSTOP.
    CTestHooks::TypeKey(VK_TAB, true);
    EXPECT_EQ(::GetFocus(), item(page, kPageFutures));

    // A hidden page is left out.
    page.ShowWindow(SW_HIDE);
    // With the page hidden, nothing after the sell button can take the focus, and Tab wraps to the
    // quantity edit.
    ticket.GetDlgItem(kSell)->SetFocus();
    CTestHooks::TypeKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), item(ticket, kQuantity));
}

TEST_F(DialogTest, TypingReachesTheEditAndDigitsOnlyHolds)
{
    Ticket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    ticket.ShowWindow(SW_SHOW);
    // The template puts "1" into the edit; it is emptied first so that the result holds just the
    // typed characters.
    ticket.quantity.SetWindowText("");
    ticket.quantity.SetFocus();
    // Must follow SetWindowText and SetFocus, or a notification from either could satisfy the
    // EN_CHANGE check below.
    ticket.commands.clear();
    // ES_NUMBER drops the letter and typing goes on after it, so "12a3" leaves "123".
    CTestHooks::TypeText("12a3");
    EXPECT_EQ(CTestHooks::GetText(&ticket.quantity), "123");
    bool changed = false;
    // Searches the whole list, because the edit may send other notifications around EN_CHANGE.
    for (auto& c : ticket.commands)
        changed = changed || (c.first == kQuantity && c.second == EN_CHANGE);
    EXPECT_TRUE(changed);
}

TEST_F(DialogTest, EditableComboHasItsOwnEditField)
{
    Ticket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    auto* combo = static_cast<CComboBox*>(ticket.GetDlgItem(kSide));
    combo->AddString("卖出");
    combo->AddString("买入");
    combo->AddString("B");
    EXPECT_EQ(combo->GetCount(), 3);
    std::string first;
    combo->GetLBText(0, first);
    // CBS_SORT puts the Latin letter first although it was added last. How the two Chinese entries
    // are ordered between themselves is left unchecked.
    EXPECT_EQ(first, "B");  // sorted
    // Adding strings selects nothing.
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);

    // A CBS_DROPDOWN combo box holds a child edit, reachable under the id kComboEditId and with
    // the combo box as its parent.
    CWnd* field = combo->GetDlgItem(int(kComboEditId));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(ClassOf(field), "Edit");
    EXPECT_EQ(ClassOf(field->GetParent()), "ComboBox");

    ticket.commands.clear();
    CTestHooks::ChooseItem(combo, 2);
    EXPECT_EQ(combo->GetCurSel(), 2);
    // The size is asserted before indexing. It also pins down that a choice sends these two
    // notifications to the parent and no others.
    ASSERT_EQ(ticket.commands.size(), 2u);
    EXPECT_EQ(ticket.commands[0].second, CBN_SELCHANGE);
    EXPECT_EQ(ticket.commands[1].second, CBN_SELENDOK);
    // The chosen text has to show in the inner edit as well as in the combo box itself.
    EXPECT_EQ(CTestHooks::GetText(combo), CTestHooks::GetText(field));
}

TEST_F(DialogTest, ModalDialogsRunAndEndThroughTheHook)
{
    Unlock unlock;
    // The answer is queued before DoModal, which does not return until the dialog ends. The
    // callback runs inside the loop, where the controls exist and can be filled in; then IDOK ends
    // the dialog.
    CTestHooks::QueueModalAnswer(IDOK, [](CDialog& d) { d.SetDlgItemText(kName, "张三"); });
    EXPECT_EQ(unlock.DoModal(), IDOK);
    EXPECT_EQ(unlock.name, "张三");  // OnOK exchanged the data
    // The window is gone once DoModal returns, so results have to be read from members such as
    // name.
    EXPECT_EQ(unlock.GetSafeHwnd(), nullptr);

    // Esc in the running dialog ends it with IDCANCEL.
    Unlock second;
    // IDOK is queued, yet the result is IDCANCEL: a dialog that ends itself in the callback keeps
    // its own result.
    CTestHooks::QueueModalAnswer(IDOK, [](CDialog&) { CTestHooks::TypeKey(VK_ESCAPE); });
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    // Both runs were recorded, in order.
    ASSERT_EQ(CTestHooks::ModalDialogs().size(), 2u);
    EXPECT_EQ(CTestHooks::ModalDialogs()[0].caption, "交易解锁");

    // A template the module does not have.
    CDialog missing(4242);
    // No window can be made without a template, and DoModal reports that as -1 instead of a button
    // id.
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(DialogTest, AModalDialogOverItsDisabledOwnerTakesClicks)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    Unlock unlock(&owner);
    bool ownerDisabled = false;
    // The queued IDCANCEL is the fallback if the click does nothing. The IDOK expected below
    // therefore proves that the click reached the button.
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        // Has to be read while the loop runs, since the owner is enabled again by the time DoModal
        // returns.
        ownerDisabled = !owner.IsWindowEnabled();
        d.SetDlgItemText(kName, "李四");
        CTestHooks::Click(d.GetDlgItem(IDOK));
    });
    EXPECT_EQ(unlock.DoModal(), IDOK);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(unlock.name, "李四");
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, InputForTheWindowsBehindADialogOrBoxIsDroppedAlsoWhenQueuedBefore)
{
    ListOwner owner;
    // The list holds the focus, so it is where the key would go if nothing blocked it.
    owner.list.SetFocus();
    // A dialog over the owner: the second click of a double click and a key
    // were queued before its loop started, and are handled in it.
    Unlock unlock(&owner);
    std::vector<std::string> during;
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog&) {
        owner.QueueDoubleClickAndEnter();
        CTestHooks::Pump();
        // Copied inside the loop to tell input that arrives during the dialog from input that
        // turns up after it.
        during = owner.got;
    });
    // IDCANCEL also shows that the queued Enter was not diverted to the dialog's default button,
    // which would have given IDOK.
    EXPECT_EQ(unlock.DoModal(), IDCANCEL);
    // Another turn of the loop after the dialog has closed: the input must have been dropped, not
    // held back until now.
    CTestHooks::Pump();
    EXPECT_TRUE(during.empty());
    EXPECT_TRUE(owner.got.empty());

    // A box of Qt's own over it.
    QMessageBox box(QMessageBox::Question, QStringLiteral("box"), QStringLiteral("go on?"),
                    QMessageBox::Ok | QMessageBox::Cancel,
                    qtbridge::WidgetBackend::Of(owner.GetSafeHwnd())->Widget()->window());
    // show() returns at once, unlike exec(), so the modality is set by hand and the test pumps the
    // events itself.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    owner.QueueDoubleClickAndEnter();
    CTestHooks::Pump();
    box.close();
    CTestHooks::Pump();
    EXPECT_TRUE(owner.got.empty());

    // Without a loop the same input arrives.
    owner.list.SetFocus();
    owner.QueueDoubleClickAndEnter();
    CTestHooks::Pump();
    for (const char* arrived : {"click", "double click", "key"})
        EXPECT_NE(std::find(owner.got.begin(), owner.got.end(), arrived), owner.got.end()) << arrived;
}

TEST_F(DialogTest, MessageBoxesAnswerThroughTheHookAndAreRecorded)
{
    Ticket owner;
    ASSERT_TRUE(owner.Create(kOrderDialog, nullptr));
    // One answer is queued and the first box uses it up; the two boxes after it have none.
    CTestHooks::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(::MessageBox(owner.GetSafeHwnd(), "是否撤单？", "提示", MB_YESNO | MB_ICONQUESTION), IDNO);
    // Unscripted off screen: the default button answers.
    EXPECT_EQ(owner.MessageBox("下单价格偏离市价", "安全提示", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(::MessageBox(nullptr, "请输入有效合约代码！", nullptr, MB_OK), IDOK);

    const auto& boxes = CTestHooks::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, owner.GetSafeHwnd());
    EXPECT_EQ(boxes[0].caption, "提示");
    EXPECT_EQ(boxes[0].text, "是否撤单？");
    EXPECT_EQ(boxes[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[2].owner, nullptr);
    // The third box was given a null caption, and the record holds the title shown in its place.
    EXPECT_EQ(boxes[2].caption, "错误");
}

TEST_F(DialogTest, GrabShowsTheChineseTextAtItsDialogUnitSize)
{
    TempFolder folder;
    Ticket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    ticket.ShowWindow(SW_SHOW);
    std::string path = folder.File("ticket.png");
    ASSERT_TRUE(CTestHooks::Grab(&ticket, path));
    QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull());
    // The picture has the size of the client area, so client coordinates can be used as pixel
    // positions without an offset.
    EXPECT_EQ(picture.size(), QSize(338, 180));

    // The label's rectangle holds dark text pixels on the face colour.
    QRect label(9, 12, 60, 15);
    int dark = 0;
    // QRect's bottom and right are the last pixels inside, so the loops include them.
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 30);
    // Four characters of a 12-pixel face span about 48 pixels.
    int right = label.left();
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                right = std::max(right, x);
    // The bounds leave 8 pixels either side of 48 for side bearings and differences between fonts.
    EXPECT_GT(right - label.left(), 40);
    EXPECT_LT(right - label.left(), 56);
}

TEST(Platform, NumbersUseTheCLocale)
{
    char buffer[32];
    // Under a locale with a decimal comma this would print "3520,50", and numbers written for
    // display or storage would change with the user's settings.
    std::snprintf(buffer, sizeof buffer, "%.2f", 3520.5);
    EXPECT_STREQ(buffer, "3520.50");
    // A null second argument queries the locale without changing it.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

namespace {

// Colours its label red on a see-through background, and its quantity
// edit's text blue, as the tickets colour their labels.
class ColouredTicket : public Ticket {
protected:
    // The base class runs first and supplies the default brush; the colours set on dc afterwards
    // are the ones the control is drawn with. For the edit just the text colour changes and the
    // default brush is kept.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override
    {
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        if (wnd && wnd->GetDlgCtrlID() == int(kLabel)) {
            dc->SetTextColor(RGB(189, 15, 14));
            dc->SetBkMode(TRANSPARENT);
            // A null brush paints no background. It is a stock object, so nobody has to delete it.
            return HBRUSH(GetStockObject(NULL_BRUSH));
        }
        if (wnd && wnd->GetDlgCtrlID() == int(kQuantity))
            dc->SetTextColor(RGB(0, 0, 255));
        return brush;
    }
};

} // namespace

TEST_F(DialogTest, TheParentColoursItsControls)
{
    TempFolder folder;
    ColouredTicket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    ticket.ShowWindow(SW_SHOW);
    std::string path = folder.File("coloured.png");
    ASSERT_TRUE(CTestHooks::Grab(&ticket, path));
    QImage picture(QString::fromStdString(path));
    int red = 0, dark = 0;
    // The same label rectangle, 9, 12 to 69, 27, with the right and bottom edges left out.
    for (int y = 12; y < 27; ++y)
        for (int x = 9; x < 69; ++x) {
            QColor c = picture.pixelColor(x, y);
            // The label's colour 189, 15, 14 passes this test and fails the one for dark, which
            // needs red under 100. The wide limits let blended edge pixels through.
            red += c.red() > 150 && c.green() < 100;
            dark += c.red() < 100 && c.green() < 100 && c.blue() < 100;
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(dark, 0);  // no text left in the default black
    // The face colour shows through the null brush.
    EXPECT_EQ(picture.pixelColor(67, 25), QColor(240, 240, 240));

    QWidget* edit = qtbridge::WidgetBackend::Of(ticket.GetDlgItem(kQuantity)->GetSafeHwnd())->Widget();
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 255));
}

// The window the user sees: the template's caption as the title, and every
// control that the template shows on screen inside it.
TEST_F(DialogTest, ADialogsNativeWindowHasItsCaptionAndShowsItsControls)
{
    // Takes a dialog that is already on screen; its window must be a visible top-level one.
    auto check = [](CDialog& d, const char* caption) {
        QWidget* window = qtbridge::WidgetBackend::Of(d.GetSafeHwnd())->Widget();
        EXPECT_TRUE(window->isWindow());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(caption));
        int shown = 0;
        // Walks the direct children in window order.
        for (HWND h = ::GetWindow(d.GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            QWidget* control = qtbridge::WidgetBackend::Of(h)->Widget();
            // Hidden template controls, such as the ticket's reset button, are not expected on
            // screen.
            if (!(::GetWindowLong(h, GWL_STYLE) & WS_VISIBLE))
                continue;
            ++shown;
            EXPECT_TRUE(control->isVisible());
            EXPECT_TRUE(window->rect().contains(control->geometry()));
        }
        // Without this the test would pass for a dialog that has no controls at all.
        EXPECT_GT(shown, 0);
    };

    Unlock unlock;
    // The check has to run inside the modal loop, as the window exists just that long. The caption
    // is spelled as bytes because it is read as UTF-8, whatever charset narrow literals have.
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) { check(d, "\xe4\xba\xa4\xe6\x98\x93\xe8\xa7\xa3\xe9\x94\x81"); });
    EXPECT_EQ(unlock.DoModal(), IDCANCEL);

    // A modeless one once shown.
    Ticket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    ticket.ShowWindow(SW_SHOW);
    check(ticket, "\xe4\xb8\x8b\xe5\x8d\x95");
}

// A captioned window without a sizing border cannot be sized by the user, and
// the window manager is told so: it draws no grips or handle under it and
// offers no maximise button. A window with a sizing border stays sizable.
TEST_F(DialogTest, ADialogWithoutASizingBorderHasAFixedSize)
{
    // A window cannot be sized when its minimum and maximum are equal; comparing with the current
    // size as well catches limits left over from an earlier size.
    auto fixed = [](CWnd& w) {
        QWidget* window = qtbridge::WidgetBackend::Of(w.GetSafeHwnd())->Widget();
        return window->minimumSize() == window->maximumSize() && window->minimumSize() == window->size();
    };
    Ticket ticket;
    ASSERT_TRUE(ticket.Create(kOrderDialog, nullptr));
    ticket.ShowWindow(SW_SHOW);
    EXPECT_TRUE(fixed(ticket));
    // The program may still resize the window. The limits have to move along, or the old ones
    // would clamp the width and 333 would not be reached.
    ticket.MoveWindow(10, 10, 333, 222);
    EXPECT_TRUE(fixed(ticket)) << "at its new size";
    CRect moved;
    ticket.GetWindowRect(&moved);
    EXPECT_EQ(moved.Width(), 333);

    CWnd sizable;
    // WS_THICKFRAME is the sizing border, the one style that sets this window apart from the
    // ticket's popup with a caption.
    ASSERT_TRUE(sizable.CreateEx(0, nullptr, "sizable", WS_POPUP | WS_CAPTION | WS_THICKFRAME,
                                 CRect(0, 0, 300, 200), nullptr, 0));
    sizable.ShowWindow(SW_SHOW);
    EXPECT_FALSE(fixed(sizable));
    sizable.DestroyWindow();
}

// Qt's own dialogs (the save-as dialog of every export) speak Chinese.
TEST(Platform, QtsOwnDialogsSpeakChinese)
{
    // UTF-16 literals: the narrow ones are GBK here.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QString::fromUtf16(u"另存为"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QString::fromUtf16(u"文件名称(&N)："));
}
