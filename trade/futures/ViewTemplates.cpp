/*
 * Builds the dialog layouts of the trade view and its pages in code and registers them under a
 * resource module's handle. Each builder returns one finished template, with control ids taken
 * from the flavour, from a window class or from the constants here. Register runs the builders for
 * a whole flavour, while RegisterPages reuses just the log and password ones for another module.
 * Control figures are given as left, top, width and height.
 */
#include "trade/futures/ViewTemplates.h"

#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesView.h"
#include "trade/futures/QueryTemplates.h"
#include "trade/futures/JyFuturesTranferWnd.h"

#include <string>

namespace futures {

namespace {

using T = TDialogItem;

// Labels carry no id of their own.
constexpr UINT kLabel = 0xFFFF;
const char* const kFace = "宋体";
constexpr int kPoint = 9;
// A page's size before its view places it.
constexpr int kPageWidth = 271;
constexpr int kPageHeight = 198;
// The forms' drop-down lists: the height holds the dropped items.
constexpr DWORD kSortedDropDown = CBS_DROPDOWN | CBS_SORT | WS_VSCROLL;
constexpr int kDropHeight = 80;
// The bank transfer forms' edits of the withdrawal form and the bank card.
enum : UINT {
    // The deposit and withdrawal forms share the bank, amount and button ids. They are separate
    // dialogs, so equal ids do not clash, but a lookup has to start from the right form.
    IDC_BANK = 12103,
    IDC_BANK_TYPE = 12111,
    IDC_CURRENCY = 12120,
    // The bank card form uses 1000 as well, for the account number in its current column.
    IDC_AMOUNT = 1000,
    IDC_BANK_ACCOUNT = 12121,
    IDC_FORM_BUTTON = 12100,
};

// The tree takes the left 78 units over the full height of 187. The title spans 120 to 535 and the
// static text 586 to 721, which leaves both inside the width of 726.
CDialogTemplate View(const TFlavour& flavour)
{
    CDialogTemplate view(flavour.view.dialog, 726, 187, kFace, kPoint, WS_CHILD);
    view.Add(T::Control(CFuturesView::IDC_MENU_TREE, "", WC_TREEVIEW,
                        WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_TRACKSELECT |
                            TVS_NOHSCROLL,
                        0, 0, 78, 187))
        .Add(T::CText(CFuturesView::IDC_TITLE, "标题", 120, 2, 415, 14))
        .Add(T::LText(CFuturesView::IDC_STATIC, "Static", 586, 2, 135, 13));
    return view;
}

// An empty page of the common size, with no controls of its own.
CDialogTemplate Plain(UINT id)
{
    return CDialogTemplate(id, kPageWidth, kPageHeight, kFace, kPoint, WS_CHILD);
}

CDialogTemplate Log(const TFlavour::TLogPage& ids)
{
    CDialogTemplate page(ids.dialog, kPageWidth, kPageHeight, kFace, kPoint, WS_CHILD);
    // With LVS_OWNERDATA the list stores no rows: its owner sets the row count and supplies each
    // cell's text on demand. The list starts at 15, leaving a strip free above it, and ends at 197
    // of the page's 198.
    page.Add(T::Control(ids.list, "", WC_LISTVIEW, WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                        0, 15, 270, 182));
    return page;
}

// Three rows of label, masked edit and keypad button. Each edit and each button has its own id, so
// a button can be matched to the edit it types into.
CDialogTemplate Password(const TFlavour::TPasswordPage& ids)
{
    CDialogTemplate page(ids.dialog, 239, 120, kFace, kPoint, WS_CHILD);
    page.Add(T::GroupBox(ids.group, "修改密码", 4, 7, 226, 101))
        .Add(T::RText(kLabel, "原 密 码", 24, 27, 40, 9))
        .Add(T::RText(kLabel, "新 密 码", 24, 45, 40, 9))
        .Add(T::RText(kLabel, "确认新密码", 24, 63, 40, 9))
        .Add(T::EditText(ids.oldEdit, 69, 24, 88, 14, ES_PASSWORD | ES_AUTOHSCROLL))
        .Add(T::PushButton(ids.oldPad, "密码键盘", 161, 23, 41, 14))
        .Add(T::EditText(ids.newEdit, 69, 41, 88, 14, ES_PASSWORD | ES_AUTOHSCROLL))
        .Add(T::PushButton(ids.newPad, "密码键盘", 161, 41, 41, 14))
        .Add(T::EditText(ids.confirmEdit, 69, 59, 88, 14, ES_PASSWORD | ES_AUTOHSCROLL))
        .Add(T::PushButton(ids.confirmPad, "密码键盘", 161, 59, 41, 14))
        .Add(T::PushButton(ids.ok, "确定", 59, 86, 40, 13))
        .Add(T::PushButton(ids.clear, "清除", 109, 86, 40, 13));
    return page;
}

// The tab control covers the page exactly; a change of the page size has to be made in both
// places.
CDialogTemplate TransferContainer(UINT id)
{
    CDialogTemplate page(id, 222, 152, kFace, kPoint, WS_CHILD);
    page.Add(T::Control(CJyFuturesTranferWnd::IDC_TAB, "", WC_TABCONTROL, WS_TABSTOP, 0, 0, 222, 152));
    return page;
}

// The lists are sorted, so an item's index need not be the order it was added in; code that fills
// them should use the index AddString returns. CBS_DROPDOWN also lets the user type text that
// matches no item.
CDialogTemplate Deposit(UINT id)
{
    CDialogTemplate form(id, kPageWidth, kPageHeight, kFace, kPoint, WS_CHILD);
    form.Add(T::GroupBox(kLabel, "网关支付", 7, 7, 200, 110))
        .Add(T::LText(kLabel, "转账银行：", 17, 22, 44, 9))
        .Add(T::ComboBox(IDC_BANK, 63, 20, 120, kDropHeight, kSortedDropDown))
        .Add(T::LText(kLabel, "银行类型：", 17, 42, 44, 9))
        .Add(T::ComboBox(IDC_BANK_TYPE, 63, 40, 120, kDropHeight, kSortedDropDown))
        .Add(T::LText(kLabel, "转账金额：", 17, 62, 44, 9))
        .Add(T::EditText(IDC_AMOUNT, 63, 60, 120, 14))
        .Add(T::LText(kLabel, "转账货币：", 17, 82, 44, 9))
        .Add(T::ComboBox(IDC_CURRENCY, 63, 80, 120, kDropHeight, kSortedDropDown))
        .Add(T::PushButton(IDC_FORM_BUTTON, "入金", 63, 99, 50, 14));
    return form;
}

// Differs from the deposit form in taking a bank account in place of the bank type and currency,
// and in having no group box.
CDialogTemplate Withdrawal(UINT id)
{
    CDialogTemplate form(id, kPageWidth, kPageHeight, kFace, kPoint, WS_CHILD);
    form.Add(T::LText(kLabel, "转账银行：", 17, 17, 44, 9))
        .Add(T::ComboBox(IDC_BANK, 63, 15, 120, kDropHeight, kSortedDropDown))
        .Add(T::LText(kLabel, "银行账号：", 17, 37, 44, 9))
        .Add(T::EditText(IDC_BANK_ACCOUNT, 63, 35, 120, 14))
        .Add(T::LText(kLabel, "转账金额：", 17, 57, 44, 9))
        .Add(T::EditText(IDC_AMOUNT, 63, 55, 120, 14))
        .Add(T::PushButton(IDC_FORM_BUTTON, "出金", 63, 77, 50, 14));
    return form;
}

CDialogTemplate BankCard(UINT id)
{
    // The three arrays run in parallel: one index gives a row's label, its current edit and its
    // changed edit. The ids do not follow the row order, but a changed id is its current id plus
    // 6, as 1005 and 1011 in the first row.
    static const char* const kLabels[] = {"银行：", "支行名称：", "账号：", "手机号：", "账户号：", "身份证号码："};
    static const UINT kCurrent[] = {1005, 1004, 1000, 1003, 1001, 1002};
    static const UINT kChanged[] = {1011, 1010, 1006, 1009, 1007, 1008};
    CDialogTemplate form(id, 620, kPageHeight, kFace, kPoint, WS_CHILD);
    form.Add(T::GroupBox(kLabel, "当前银行卡", 7, 7, 290, 150))
        .Add(T::GroupBox(kLabel, "修改银行卡", 310, 7, 290, 150));
    for (int i = 0; i < 6; ++i) {
        // Rows are 20 apart: the last, i = 5, has y = 124 and its edit ends at 138, inside the
        // group boxes that end at 157. Labels sit 2 lower to line up with the edits' text.
        const int y = 24 + i * 20;
        form.Add(T::RText(kLabel, kLabels[i], 14, y + 2, 60, 9))
            .Add(T::EditText(kCurrent[i], 78, y, 200, 14, ES_READONLY))
            .Add(T::RText(kLabel, kLabels[i], 317, y + 2, 60, 9))
            .Add(T::EditText(kChanged[i], 381, y, 200, 14));
    }
    // Placed below the group boxes and lined up with the edits of the changed column.
    form.Add(T::PushButton(IDC_FORM_BUTTON, "修改绑定银行卡", 381, 164, 80, 14));
    return form;
}

} // namespace

void CViewTemplates::RegisterPages(const std::string& module, const TFlavour::TLogPage& log,
                                   const TFlavour::TPasswordPage& password)
{
    // The module name is used as given, extension included, whereas Register appends ".dll" to the
    // flavour's name.
    HINSTANCE handle = CDialogTemplates::RegisterModule(module);
    CDialogTemplates::Register(handle, Log(log));
    CDialogTemplates::Register(handle, Password(password));
}

void CViewTemplates::Register(const TFlavour& flavour)
{
    HINSTANCE module = CDialogTemplates::RegisterModule(std::string(flavour.moduleName) + ".dll");
    const TFlavour::TViewForm& form = flavour.view;
    CDialogTemplates::Register(module, View(flavour));
    CDialogTemplates::Register(module, Plain(form.listPage));
    CQueryTemplates::Register(flavour);
    CDialogTemplates::Register(module, Log(form.log));
    CDialogTemplates::Register(module, Password(form.password));
    // The CFD build carries the forms but no container: its page is never
    // made there.
    if (flavour.build == TFlavour::eFutures)
        CDialogTemplates::Register(module, TransferContainer(form.transfer[0]));
    // Positions in form.transfer are fixed: 0 is the container, 1 the deposit, 2 the withdrawal
    // and 3 the bank card. Exchanging two ids would register each layout under the other's id.
    CDialogTemplates::Register(module, Deposit(form.transfer[1]));
    CDialogTemplates::Register(module, Withdrawal(form.transfer[2]));
    CDialogTemplates::Register(module, BankCard(form.transfer[3]));
}

} // namespace futures
