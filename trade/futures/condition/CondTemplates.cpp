/*
 * Builds three dialog layouts in code, item by item, and files them under the futures plug-in's
 * module handle, so that a window created from one of these ids can find its template. Each
 * builder returns a finished template by value, and Register hands the three over in one go. The
 * condition list and the order dialog call Register just before they are created and keep the
 * returned module in a resource scope meanwhile. The controls carry no behaviour here: the window
 * classes look them up by id and fill, move or hide them.
 */
#include "trade/futures/condition/CondTemplates.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/Flavour.h"

namespace futures {

namespace {

using T = TDialogItem;

// Labels carry no id of their own.
constexpr UINT kLabel = 0xFFFF;
// Drop-down lists: the height holds the dropped items.
constexpr int kDropHeight = 80;
// Spin buttons beside their edits: the dialog writes the numbers itself.
constexpr int kSpinWidth = 9;
// Frame of the two modal dialogs. The condition list is built with WS_CHILD instead, because it
// sits inside a parent window.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Neither UDS_AUTOBUDDY nor UDS_SETBUDDYINT is set, so a click changes no edit by itself; it sends
// UDN_DELTAPOS, which the dialog turns into new text. x has to be the right edge of the edit: the
// price edit at 94 is 56 wide, so its spin stands at 150.
TDialogItem Spin(UINT id, int x, int y)
{
    return T::Control(id, "", UPDOWN_CLASS, UDS_ARROWKEYS, x, y, kSpinWidth, 12);
}

// The rule starts at x 6. With the 202 passed as cx it ends at 208, which leaves the same 6 units
// free on the right of a dialog 214 wide.
TDialogItem Line(UINT id, int y, int cx)
{
    return T::Control(id, "", WC_STATIC, SS_ETCHEDHORZ, 6, y, cx, 1);
}

// Drawn for the advanced layout of an opening order; the dialog moves and
// hides rows for the others.
CDialogTemplate OrderTerm()
{
    // 220 is the full height, used by the opening layout. The other layouts are cut down from the
    // window's first size, so a row added here also needs the gaps and shrink amounts of the order
    // dialog adjusted.
    CDialogTemplate d(IDD_ORDER_TERM, 214, 220, "宋体", 9, kModal, "条件单设置");
    // The contract row and the summary lie on the same spot, and SetLayout shows one or the other.
    // WS_GROUP on the first radio of each pair keeps 价格/时间, 买入/卖出 and 开仓/平仓 apart; without it,
    // choosing a direction could clear the offset.
    d.Add(T::LText(IDC_TERM_CONTRACT_LABEL, "合约:", 10, 8, 22, 10))
        .Add(T::ComboBox(IDC_TERM_CONTRACT, 34, 6, 80, kDropHeight, CBS_DROPDOWN | WS_VSCROLL))
        .Add(T::LText(IDC_TERM_SUMMARY, "", 10, 8, 196, 10))
        .Add(Line(IDC_TERM_LINE1, 20, 202))
        .Add(T::RadioButton(IDC_TERM_PRICE_COND, "价格条件单", 10, 25, 56, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(IDC_TERM_TIME_COND, "时间条件单", 80, 25, 56, 10))
        .Add(T::ComboBox(IDC_TERM_SOURCE, 10, 39, 46, kDropHeight, CBS_DROPDOWNLIST | WS_GROUP))
        .Add(T::ComboBox(IDC_TERM_COMPARE, 60, 39, 30, kDropHeight, CBS_DROPDOWNLIST))
        .Add(T::EditText(IDC_TERM_PRICE_EDIT, 94, 39, 56, 12, ES_AUTOHSCROLL))
        .Add(Spin(IDC_TERM_PRICE_SPIN, 150, 39))
        .Add(T::Control(IDC_TERM_TIME, "", DATETIMEPICK_CLASS, DTS_TIMEFORMAT | DTS_UPDOWN | WS_TABSTOP, 10, 55, 80,
                        12))
        .Add(Line(IDC_TERM_LINE2, 71, 202))
        .Add(T::RadioButton(IDC_TERM_BUY, "买入", 10, 76, 32, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(IDC_TERM_SELL, "卖出", 46, 76, 32, 10))
        .Add(T::RadioButton(IDC_TERM_OPEN, "开仓", 94, 76, 32, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(IDC_TERM_CLOSE, "平仓", 130, 76, 32, 10))
        .Add(T::LText(IDC_TERM_ORDER_LABEL, "价格:", 10, 92, 22, 10))
        .Add(T::ComboBox(IDC_TERM_ORDER_PRICE, 32, 90, 46, kDropHeight, CBS_DROPDOWN | WS_GROUP))
        .Add(Spin(IDC_TERM_ORDER_SPIN, 78, 90))
        .Add(T::LText(IDC_TERM_QTY_LABEL, "数量:", 92, 92, 22, 10))
        .Add(T::EditText(IDC_TERM_QTY, 114, 90, 24, 12, ES_AUTOHSCROLL))
        .Add(Spin(IDC_TERM_QTY_SPIN, 138, 90))
        .Add(T::LText(IDC_TERM_VALID_LABEL, "有效:", 150, 92, 20, 10))
        .Add(T::ComboBox(IDC_TERM_VALID, 170, 90, 38, kDropHeight, CBS_DROPDOWNLIST))
        .Add(Line(IDC_TERM_LINE3, 108, 202))
        .Add(T::LText(IDC_TERM_STOP_LABEL, "止损价差:", 10, 115, 36, 10))
        .Add(T::EditText(IDC_TERM_STOP, 46, 113, 20, 12, ES_AUTOHSCROLL))
        .Add(Spin(IDC_TERM_STOP_SPIN, 66, 113))
        .Add(T::LText(IDC_TERM_FLOAT_LABEL, "浮动价差:", 78, 115, 36, 10))
        .Add(T::EditText(IDC_TERM_FLOAT, 114, 113, 20, 12, ES_AUTOHSCROLL))
        .Add(Spin(IDC_TERM_FLOAT_SPIN, 134, 113))
        .Add(T::LText(IDC_TERM_PROFIT_LABEL, "止盈价差:", 146, 115, 36, 10))
        .Add(T::EditText(IDC_TERM_PROFIT, 182, 113, 20, 12, ES_AUTOHSCROLL))
        .Add(Spin(IDC_TERM_PROFIT_SPIN, 202, 113))
        .Add(Line(IDC_TERM_LINE4, 131, 202))
        .Add(T::LText(IDC_TERM_NOTES, "", 10, 156, 196, 32))
        .Add(T::PushButton(IDC_TERM_ADVANCED, "高级", 10, 200, 44, 14))
        .Add(T::DefPushButton(IDOK, "确定", 112, 200, 44, 14))
        .Add(T::PushButton(IDCANCEL, "取消", 162, 200, 44, 14));
    return d;
}

// Some control ids here, such as 12100 and 12163, are also used in the order dialog. That works
// because an id is looked up within one dialog.
CDialogTemplate StopSurplus()
{
    CDialogTemplate d(IDD_STOP_SURPLUS, 330, 208, "宋体", 9, kModal, "止损止盈设置");
    // The three quantity radios form one group, opened by WS_GROUP on 自动 and closed by the one on
    // the list.
    d.Add(T::LText(IDC_STOP_TITLE, "", 8, 8, 314, 10))
        .Add(T::LText(kLabel, "数量分配:", 8, 24, 40, 10))
        .Add(T::RadioButton(IDC_STOP_AUTO, "自动", 50, 23, 36, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(IDC_STOP_ONE, "1 手", 90, 23, 36, 10))
        .Add(T::RadioButton(IDC_STOP_DEFAULT, "默认手数", 130, 23, 50, 10))
        .Add(T::Control(IDC_STOP_LIST, "", WC_LISTVIEW,
                        LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_GROUP, 8, 38,
                        314, 82))
        .Add(T::Control(IDC_STOP_NOTES, "", WC_EDIT, ES_MULTILINE | ES_READONLY | WS_BORDER, 8, 124, 314, 58))
        .Add(T::PushButton(IDC_STOP_DELETE_ALL, "全部删除", 8, 188, 50, 14))
        .Add(T::DefPushButton(IDOK, "保存", 218, 188, 50, 14))
        .Add(T::PushButton(IDCANCEL, "取消", 272, 188, 50, 14));
    return d;
}

// LVS_OWNERDATA makes the list virtual: it stores no rows and asks for a cell's text through
// LVN_GETDISPINFO, so the window must set the row count itself whenever its records change. The
// positions are only a start, as the window's OnSize places the buttons and the list again.
CDialogTemplate ConditionList()
{
    CDialogTemplate d(IDD_CONDITION_LIST, 312, 86, "宋体", 9, WS_CHILD);
    d.Add(T::PushButton(IDC_COND_PAUSE, "暂停", 7, 2, 40, 12))
        .Add(T::PushButton(IDC_COND_MODIFY, "修改", 54, 2, 40, 12))
        .Add(T::PushButton(IDC_COND_DELETE, "删除", 101, 2, 40, 12))
        .Add(T::PushButton(IDC_COND_TRIGGER, "立即下单", 148, 2, 40, 12))
        .Add(T::Control(IDC_COND_LIST, "", WC_LISTVIEW,
                        LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA | WS_BORDER | WS_TABSTOP, 0,
                        17, 312, 69));
    return d;
}

} // namespace

HINSTANCE CCondTemplates::Register()
{
    // The templates are filed under this handle, and the caller needs the same one to open its
    // resource scope.
    HINSTANCE module = CDialogTemplates::RegisterModule(std::string(TFlavour::Futures().moduleName) + ".dll");
    CDialogTemplates::Register(module, OrderTerm());
    CDialogTemplates::Register(module, StopSurplus());
    CDialogTemplates::Register(module, ConditionList());
    return module;
}

} // namespace futures
