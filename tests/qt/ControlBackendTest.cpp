#include "platform/qt/Button.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DateTimeCtrl.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Edit.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/ListBox.h"
#include "platform/qt/SpinButtonCtrl.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/WinApi.h"

#include "NoticeHolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

#include <string>
#include <utility>
#include <vector>

namespace {

enum : UINT {
    kForm = 12400,
    kUpper = 12401,
    kReadOnly = 12402,
    kSecret = 12403,
    kNotes = 12404,
    kLong = 12405,
    kMarket = 12406,
    kLimit = 12407,
    kStop = 12408,
    kConfirm = 12409,
    kAccounts = 12410,
    kDate = 12411,
    kFunds = 12412,
    kDigits = 12413,
};

// A settings form with one control of each kind the trade pages use.
void RegisterForm(HINSTANCE module)
{
    CDialogTemplate form(kForm, 240, 200, "宋体", 9, WS_POPUP, "");
    form.Add({kUpper, "Edit", "", 6, 6, 80, 12, ES_UPPERCASE | WS_BORDER | WS_TABSTOP})
        .Add({kReadOnly, "Edit", "只读", 6, 22, 80, 12, ES_READONLY | WS_BORDER | WS_TABSTOP})
        .Add({kSecret, "Edit", "", 6, 38, 80, 12, ES_PASSWORD | WS_BORDER | WS_TABSTOP})
        .Add({kNotes, "Edit", "", 6, 54, 80, 36, ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP})
        .Add({kLong, "Edit", "", 6, 94, 80, 12, WS_BORDER | WS_TABSTOP})
        .Add({kMarket, "Button", "市价", 100, 6, 50, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP})
        .Add({kLimit, "Button", "限价", 100, 20, 50, 12, BS_AUTORADIOBUTTON})
        .Add({kStop, "Button", "止损", 100, 34, 50, 12, BS_AUTORADIOBUTTON})
        .Add({kConfirm, "Button", "下单确认", 100, 50, 60, 12, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP})
        .Add({kAccounts, "ListBox", "", 100, 66, 80, 50, LBS_NOTIFY | WS_BORDER | WS_TABSTOP})
        .Add({kDate, "SysDateTimePick32", "", 100, 120, 80, 12, WS_TABSTOP})
        .Add({kFunds, "RichEdit20A", "", 6, 110, 80, 60, ES_MULTILINE | ES_READONLY | WS_VSCROLL})
        .Add({kDigits, "Edit", "", 100, 136, 80, 12, ES_NUMBER | WS_BORDER});
    CDialogTemplates::Register(module, form);
}

class Form : public CDialog {
public:
    Form() : CDialog(kForm) {}
    std::vector<std::pair<UINT, WORD>> commands;
    // What the list box reads as chosen while each of its LBN_SELCHANGE is handled.
    std::vector<int> chosen;

    bool Notified(UINT id, WORD code) const
    {
        for (const auto& c : commands)
            if (c.first == id && c.second == code)
                return true;
        return false;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == kAccounts && HIWORD(wParam) == LBN_SELCHANGE)
            chosen.push_back(static_cast<CListBox*>(GetDlgItem(kAccounts))->GetCurSel());
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override {}
    void OnCancel() override {}
};

class ControlBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        m_before = AfxGetResourceHandle();
        HINSTANCE module = CDialogTemplates::RegisterModule("ControlBackendTest.dll");
        RegisterForm(module);
        AfxSetResourceHandle(module);
        ASSERT_TRUE(form.Create(kForm, nullptr));
        form.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        form.DestroyWindow();
        AfxSetResourceHandle(m_before);
        CTestHooks::Reset();
    }

    void TypeInto(UINT id, const std::string& text)
    {
        form.GetDlgItem(int(id))->SetFocus();
        CTestHooks::TypeText(text);
    }
    std::string Text(UINT id) { return CTestHooks::GetText(form.GetDlgItem(int(id))); }

    HINSTANCE m_before = nullptr;
    Form form;
};

} // namespace

namespace {

// Whether a tip that shows `title` (GBK) stands beside the edit now.
bool TipShown(const std::string& title)
{
    const QString wanted = qtbridge::GbkText::ToQString(title);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label && label->isVisible() && label->text().contains(wanted))
            return true;
    }
    return false;
}

} // namespace

TEST_F(ControlBackendTest, ADigitsOnlyEditTellsOfEveryCharacterItRefuses)
{
    const HWND digits = form.GetDlgItem(kDigits)->GetSafeHwnd();
    // Typed: the point is refused, and the edit says so in a tip beside it.
    TypeInto(kDigits, "7.5");
    EXPECT_EQ(Text(kDigits), "75");
    ASSERT_EQ(CTestHooks::Tips().size(), 1u);
    EXPECT_EQ(CTestHooks::Tips()[0].control, digits);
    EXPECT_EQ(CTestHooks::Tips()[0].title, "不可接受的字符");
    EXPECT_EQ(CTestHooks::Tips()[0].text, "只能在此处输入数字。");
    EXPECT_TRUE(TipShown("不可接受的字符"));
    // Pasted: a text with anything but digits goes in not at all, and is told.
    QApplication::clipboard()->setText(QStringLiteral("7.5"));
    CTestHooks::TypeKey('V', false, true);
    EXPECT_EQ(Text(kDigits), "75");
    EXPECT_EQ(CTestHooks::Tips().size(), 2u);
    // Digits typed or pasted, a text the program sets and the focus leaving
    // a text it set are no refusal; leaving takes the tip away.
    QApplication::clipboard()->setText(QStringLiteral("12"));
    CTestHooks::TypeKey('V', false, true);
    CTestHooks::TypeText("3");
    EXPECT_EQ(Text(kDigits), "75123");
    form.GetDlgItem(kDigits)->SetWindowText("-4");
    form.GetDlgItem(kLong)->SetFocus();
    EXPECT_EQ(CTestHooks::Tips().size(), 2u);
    EXPECT_FALSE(TipShown("不可接受的字符"));
    // An edit that takes any text says nothing.
    TypeInto(kLong, "7.5");
    EXPECT_EQ(Text(kLong), "7.5");
    EXPECT_EQ(CTestHooks::Tips().size(), 2u);
}

TEST_F(ControlBackendTest, EditStylesShapeWhatTheUserTypes)
{
    TypeInto(kUpper, "if2409");
    EXPECT_EQ(Text(kUpper), "IF2409");

    TypeInto(kReadOnly, "x");
    EXPECT_EQ(Text(kReadOnly), "只读");
    auto* readOnly = static_cast<CEdit*>(form.GetDlgItem(kReadOnly));
    readOnly->SetReadOnly(FALSE);
    TypeInto(kReadOnly, "x");
    EXPECT_EQ(Text(kReadOnly), "只读x");

    // A password field hides what it shows, not what the program reads.
    TypeInto(kSecret, "a1b2");
    EXPECT_EQ(Text(kSecret), "a1b2");

    auto* notes = static_cast<CEdit*>(form.GetDlgItem(kNotes));
    notes->SetWindowText("第一行\r\n第二行");
    EXPECT_EQ(Text(kNotes), "第一行\r\n第二行");
    EXPECT_EQ(notes->GetLineCount(), 2);

    // The funds table's rich edit: plain read-only text under its own class.
    CWnd* funds = form.GetDlgItem(kFunds);
    EXPECT_EQ(funds->GetClassName(), "RichEdit20A");
    funds->SetWindowText("币种  人民币\r\n权益  1000.00");
    EXPECT_EQ(Text(kFunds), "币种  人民币\r\n权益  1000.00");
    TypeInto(kFunds, "x");
    EXPECT_EQ(Text(kFunds), "币种  人民币\r\n权益  1000.00");
}

// The limit holds what the user types; the program may still set more.
TEST_F(ControlBackendTest, LengthLimitBindsTypingOnly)
{
    auto* field = static_cast<CEdit*>(form.GetDlgItem(kLong));
    field->LimitText(6);
    EXPECT_EQ(field->GetLimitText(), 6u);
    TypeInto(kLong, "12345678");
    EXPECT_EQ(Text(kLong), "123456");
    field->SetWindowText("1234567890");
    EXPECT_EQ(Text(kLong), "1234567890");
    field->LimitText(4);
    EXPECT_EQ(Text(kLong), "1234567890");
    CTestHooks::TypeText("x");
    EXPECT_EQ(Text(kLong), "1234567890");
}

TEST_F(ControlBackendTest, RadioGroupsKeepOneCheckAndClicksReachTheParent)
{
    auto check = [&](UINT id) { return static_cast<CButton*>(form.GetDlgItem(int(id)))->GetCheck(); };
    CTestHooks::Click(form.GetDlgItem(kLimit));
    CTestHooks::Click(form.GetDlgItem(kStop));
    EXPECT_EQ(check(kMarket), BST_UNCHECKED);
    EXPECT_EQ(check(kLimit), BST_UNCHECKED);
    EXPECT_EQ(check(kStop), BST_CHECKED);
    EXPECT_EQ(form.GetCheckedRadioButton(kMarket, kStop), int(kStop));
    EXPECT_TRUE(form.Notified(kStop, BN_CLICKED));

    // The check box starts the next group: the radios leave it alone.
    CTestHooks::Click(form.GetDlgItem(kConfirm));
    EXPECT_EQ(check(kConfirm), BST_CHECKED);
    CTestHooks::Click(form.GetDlgItem(kMarket));
    EXPECT_EQ(check(kConfirm), BST_CHECKED);
    EXPECT_EQ(check(kStop), BST_UNCHECKED);
    CTestHooks::Click(form.GetDlgItem(kConfirm));
    EXPECT_EQ(check(kConfirm), BST_UNCHECKED);
}

// Only the user's choice is announced; the program's own is not.
TEST_F(ControlBackendTest, ListBoxAnnouncesTheUsersChoiceOnly)
{
    auto* list = static_cast<CListBox*>(form.GetDlgItem(kAccounts));
    list->AddString("期货账户");
    list->AddString("股票账户");
    list->SetCurSel(0);
    EXPECT_FALSE(form.Notified(kAccounts, LBN_SELCHANGE));

    list->SetFocus();
    CTestHooks::TypeKey(VK_DOWN);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_TRUE(form.Notified(kAccounts, LBN_SELCHANGE));
    std::string text;
    list->GetText(1, text);
    EXPECT_EQ(text, "股票账户");
}

// The parent that hears of a choice reads the item chosen, by the mouse as
// by the keys.
TEST_F(ControlBackendTest, ListBoxHasTheChoiceMadeWhenItTellsOfIt)
{
    auto* list = static_cast<CListBox*>(form.GetDlgItem(kAccounts));
    for (const char* account : {"期货账户", "股票账户", "港股账户"})
        list->AddString(account);
    list->SetCurSel(0);
    CTestHooks::PickItem(list, 2);
    EXPECT_EQ(list->GetCurSel(), 2);
    CTestHooks::PickItem(list, 1);
    list->SetFocus();
    CTestHooks::TypeKey(VK_UP);
    EXPECT_EQ(form.chosen, (std::vector<int>{2, 1, 0}));
}

TEST_F(ControlBackendTest, DatePickerKeepsTheDateItIsGiven)
{
    auto* picker = static_cast<CDateTimeCtrl*>(form.GetDlgItem(kDate));
    SYSTEMTIME day{};
    day.wYear = 2024;
    day.wMonth = 2;
    day.wDay = 29;
    ASSERT_TRUE(picker->SetTime(&day));
    SYSTEMTIME back{};
    EXPECT_EQ(picker->GetTime(&back), DWORD(GDT_VALID));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
}

// A window closing while the user holds a button down (a quote or a timer
// closed it) leaves the widget to the next loop turn; the release, or an
// arrow's repeat, still clicks it and must not reach the gone control.
TEST(ButtonsAfterTheyGo, ReleasesAndRepeatsAreDropped)
{
    NoticeHolder holder;
    CButton button;
    ASSERT_TRUE(button.Create("确定", BS_PUSHBUTTON | WS_VISIBLE, RECT{0, 0, 80, 24}, &holder, 1));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE, RECT{0, 30, 16, 60}, &holder, 2));
    QList<QPointer<QAbstractButton>> pressed;
    pressed.append(qobject_cast<QAbstractButton*>(qtbridge::WidgetBackend::Of(button.GetSafeHwnd())->Widget()));
    for (QAbstractButton* arrow : qtbridge::WidgetBackend::Of(spin.GetSafeHwnd())->Widget()->findChildren<QAbstractButton*>())
        pressed.append(arrow);
    ASSERT_EQ(pressed.size(), 3);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    for (QAbstractButton* b : pressed)
        QCoreApplication::sendEvent(b, &press);
    button.DestroyWindow();
    spin.DestroyWindow();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    for (QAbstractButton* b : pressed) {
        ASSERT_FALSE(b == nullptr);
        QCoreApplication::sendEvent(b, &release);
    }
    EXPECT_TRUE(holder.commands.empty());
    EXPECT_TRUE(holder.steps.empty());
}

TEST(ButtonColours, PushButtonsDrawInTheirOwnColoursAndStayPushButtons)
{
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, nullptr, "holder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create("买入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 10, 110, 40}, &holder, 12049));
    BUTTONCOLOURS colours;
    colours.face = RGB(200, 30, 30);
    colours.text = RGB(255, 255, 255);
    colours.frame = RGB(10, 10, 10);
    colours.hoverFace = RGB(230, 60, 60);
    colours.hoverText = RGB(255, 255, 0);
    colours.hoverFrame = RGB(0, 0, 0);
    button.SetColours(&colours);
    EXPECT_EQ(button.GetClassName(), "Button");
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));

    QWidget* widget = qtbridge::WidgetBackend::Of(button.GetSafeHwnd())->Widget();
    QImage image = widget->grab().toImage();
    // The face away from the caption and the frame.
    EXPECT_EQ(image.pixelColor(4, image.height() / 2), QColor(200, 30, 30));
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor(10, 10, 10));

    button.SetColours(nullptr);
    image = widget->grab().toImage();
    EXPECT_NE(image.pixelColor(4, image.height() / 2), QColor(200, 30, 30));
}
