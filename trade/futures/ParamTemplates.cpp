/*
 * Describes the parameter dialog and its four pages in code, as lists of controls with positions
 * in dialog units, and registers them so that they can be created by id. Register is the entry
 * point: it obtains the module for the flavour, has a local function build each template, and
 * files the result under that module. Registration has to come before the dialog or a page is
 * created from those ids.
 */
#include "trade/futures/ParamTemplates.h"

#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"

namespace futures {

namespace {

using T = TDialogItem;

// Labels carry no id of their own.
constexpr UINT kLabel = 0xFFFF;
// Drop-down lists: the height holds the dropped items.
constexpr DWORD kDropList = CBS_DROPDOWNLIST;
constexpr int kDropHeight = 80;
// A spin beside its edit; it writes no number of its own, the tab does.
constexpr DWORD kSpinStyle = UDS_ARROWKEYS;
// Rows leave room for this width: on the stop-loss page the edit ends at 37 + 40 = 77, the spin
// covers 77 to 87, and the next label starts at 90.
constexpr int kSpinWidth = 10;

TDialogItem Spin(UINT id, int x, int y, int cy)
{
    // The style has neither automatic buddy nor alignment flags, so nothing ties the spin to its
    // edit but the position: x must be the edit's right edge and cy its height.
    return T::Control(id, "", UPDOWN_CLASS, kSpinStyle, x, y, kSpinWidth, cy);
}

CDialogTemplate Dialog(const TFlavour& flavour)
{
    CDialogTemplate dialog(flavour.paramDialog.dialog, 414, 259, "宋体", 9,
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "交易参数设置");
    // The tab control ends at 2 + 236 = 238, just above the buttons at 241 and the hint at 244. A
    // taller tab control would run into that bottom row.
    dialog.Add(T::Control(IDC_PARAM_TAB, "", WC_TABCONTROL, WS_TABSTOP, 2, 2, 410, 236))
        .Add(T::LText(IDC_PARAM_HINT, "", 5, 244, 270, 10))
        .Add(T::PushButton(IDC_PARAM_RESET, "全部复位", 300, 241, 50, 14))
        .Add(T::DefPushButton(IDC_PARAM_OK, "确定", 356, 241, 50, 14));
    return dialog;
}

// The two deviation check boxes start a little left of the labels so that
// their text fits before the edits with the face that draws them.
CDialogTemplate SettingTab(UINT id)
{
    CDialogTemplate tab(id, 249, 137, "MS Shell Dlg", 9, WS_CHILD);
    // The order of adding matters for the radio buttons: WS_GROUP opens a group that runs to the
    // next control carrying it. The first check box therefore closes the confirm pair, and
    // IDC_SET_HOLD_YES opens a second one. Without these marks, choosing an answer in one pair
    // could clear the other.
    tab.Add(T::LText(kLabel, "默认下单价格：", 11, 12, 50, 9))
        .Add(T::ComboBox(IDC_SET_PRICE_TYPE, 62, 9, 48, 42, kDropList))
        .Add(T::LText(kLabel, "交易二次确认：", 11, 35, 50, 9))
        .Add(T::RadioButton(IDC_SET_CONFIRM_YES, "需要", 62, 34, 32, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(IDC_SET_CONFIRM_NO, "不需要", 98, 34, 40, 10))
        .Add(T::CheckBox(IDC_SET_POINT_CHECK, "手动下单价格偏离市价", 8, 58, 82, 10, WS_GROUP))
        .Add(T::EditText(IDC_SET_POINT_VALUE, 90, 57, 30, 14, ES_NUMBER))
        .Add(T::LText(kLabel, "个点位，进行提示确认。", 123, 60, 90, 9))
        .Add(T::CheckBox(IDC_SET_PERCENT_CHECK, "手动下单价格偏离市价", 8, 79, 82, 10))
        .Add(T::EditText(IDC_SET_PERCENT_VALUE, 90, 78, 30, 14, ES_NUMBER))
        .Add(T::LText(kLabel, "%，进行提示确认。", 123, 81, 90, 9))
        .Add(T::LText(kLabel, "持仓线是否显示：", 11, 100, 56, 9))
        .Add(T::RadioButton(IDC_SET_HOLD_YES, "是", 68, 99, 26, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(IDC_SET_HOLD_NO, "否", 98, 99, 26, 10));
    return tab;
}

CDialogTemplate StopLossTab(UINT id)
{
    CDialogTemplate tab(id, 291, 172, "MS Shell Dlg", 9, WS_CHILD);
    // Control ids are unique only within one template. This page's count edits and spins share
    // their numbers with the automatic stop-loss page (12014, 12015, 12025, 12026), and 12026 is
    // also the dialog's hint, so a control has to be looked up through its own page.
    tab.Add(T::LText(kLabel, "连续：", 13, 15, 24, 9))
        .Add(T::EditText(IDC_LOSS_COUNT, 37, 12, 40, 14, ES_NUMBER))
        .Add(Spin(IDC_LOSS_SPIN, 77, 12, 14))
        .Add(T::LText(kLabel, "笔", 90, 15, 10, 9))
        .Add(T::ComboBox(IDC_LOSS_BASIS, 102, 12, 48, kDropHeight, kDropList))
        .Add(T::LText(kLabel, "达到或超过指定价位时，触发止损。", 155, 15, 130, 9))
        .Add(T::LText(kLabel, "连续：", 13, 33, 24, 9))
        .Add(T::EditText(IDC_PROFIT_COUNT, 37, 30, 40, 14, ES_NUMBER))
        .Add(Spin(IDC_PROFIT_SPIN, 77, 30, 14))
        .Add(T::LText(kLabel, "笔", 90, 33, 10, 9))
        .Add(T::ComboBox(IDC_PROFIT_BASIS, 102, 31, 48, kDropHeight, kDropList))
        .Add(T::LText(kLabel, "达到或超过指定价位时，触发止盈。", 155, 33, 130, 9))
        .Add(T::LText(kLabel, "止损时按照：", 13, 57, 44, 9))
        .Add(T::ComboBox(IDC_LOSS_ORDER, 57, 55, 48, kDropHeight, kDropList))
        .Add(T::LText(kLabel, "发出委托。", 110, 57, 44, 9))
        .Add(T::LText(kLabel, "止盈时按照：", 13, 77, 44, 9))
        .Add(T::ComboBox(IDC_PROFIT_ORDER, 57, 75, 48, kDropHeight, kDropList))
        .Add(T::LText(kLabel, "发出委托。", 110, 77, 44, 9));
    return tab;
}

CDialogTemplate AutoStopLossTab(UINT id)
{
    CDialogTemplate tab(id, 400, 212, "宋体", 9, WS_CHILD);
    // The top row reads as one sentence broken up by three edits, so a longer label means moving
    // what follows it. LBS_NOINTEGRALHEIGHT keeps the group list at its exact height instead of
    // shrinking it to whole rows, so that its bottom stays level with the table at 44 + 165 = 209.
    tab.Add(T::LText(IDC_AUTO_NAME, "", 5, 8, 80, 10))
        .Add(T::LText(IDC_AUTO_SIDE, "", 90, 8, 20, 10))
        .Add(T::PushButton(IDC_AUTO_APPLY, "修改", 345, 4, 50, 16))
        .Add(T::LText(kLabel, "开仓后，以成交价调整", 5, 27, 80, 10))
        .Add(T::EditText(IDC_AUTO_LOSS, 86, 24, 30, 14, ES_NUMBER))
        .Add(Spin(IDC_AUTO_LOSS_SPIN, 116, 24, 14))
        .Add(T::LText(kLabel, "价位止损，调整", 129, 27, 56, 10))
        .Add(T::EditText(IDC_AUTO_PROFIT, 186, 24, 30, 14, ES_NUMBER))
        .Add(Spin(IDC_AUTO_PROFIT_SPIN, 216, 24, 14))
        .Add(T::LText(kLabel, "价位止盈。浮动止损为", 229, 27, 80, 10))
        .Add(T::EditText(IDC_AUTO_FLOAT, 310, 24, 30, 14, ES_NUMBER))
        .Add(Spin(IDC_AUTO_FLOAT_SPIN, 340, 24, 14))
        .Add(T::LText(kLabel, "价位。", 353, 27, 24, 10))
        .Add(T::ListBox(IDC_AUTO_GROUPS, 5, 44, 83, 165, LBS_NOINTEGRALHEIGHT))
        .Add(T::Control(IDC_AUTO_LIST, "", WC_LISTVIEW,
                        LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 90, 44, 305, 165));
    return tab;
}

CDialogTemplate OverpricedTab(UINT id)
{
    CDialogTemplate tab(id, 360, 213, "宋体", 9, WS_CHILD);
    // Both price edits start disabled and take no typing until code enables them. They also lack
    // ES_NUMBER, unlike the edits on the other pages, so characters other than digits can be
    // typed.
    tab.Add(T::LText(kLabel, "超价的基准价：", 10, 10, 58, 10))
        .Add(T::ComboBox(IDC_OVER_BASE, 69, 8, 48, kDropHeight, kDropList))
        .Add(T::ListBox(IDC_OVER_GROUPS, 5, 42, 83, 142, LBS_NOINTEGRALHEIGHT))
        .Add(T::Control(IDC_OVER_LIST, "", WC_LISTVIEW,
                        LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 94, 42, 251, 142))
        .Add(T::PushButton(IDC_OVER_APPLY, "修改", 305, 21, 50, 17))
        .Add(T::LText(kLabel, "买超价点位：", 101, 26, 48, 10))
        .Add(T::LText(IDC_OVER_GROUP, "", 11, 26, 34, 10))
        .Add(T::LText(IDC_OVER_NAME, "", 46, 26, 55, 10))
        .Add(T::EditText(IDC_OVER_BUY, 149, 24, 40, 14, WS_DISABLED))
        .Add(Spin(IDC_OVER_BUY_SPIN, 189, 24, 14))
        .Add(T::LText(kLabel, "卖超价点位：", 200, 26, 48, 10))
        .Add(T::EditText(IDC_OVER_SELL, 248, 24, 40, 14, WS_DISABLED))
        .Add(Spin(IDC_OVER_SELL_SPIN, 288, 24, 14));
    // The item is held in a variable because its hidden flag has to be set before it joins the
    // template.
    TDialogItem spare = T::ListBox(IDC_OVER_SPARE, 5, 187, 83, 20);
    spare.hidden = true;
    tab.Add(spare);
    return tab;
}

} // namespace

HINSTANCE CParamTemplates::Register(const TFlavour& flavour)
{
    // The module comes first because its handle is part of the key for each registration below,
    // and the caller needs the same handle to find the templates.
    HINSTANCE module = CDialogTemplates::RegisterModule(flavour.ModuleFile());
    const TFlavour::TParamDialog& ids = flavour.paramDialog;
    CDialogTemplates::Register(module, Dialog(flavour));
    // Each builder must stay paired with its own tab index. CParamTab creates its window from the
    // same tabs entry, so a swapped pair would give a page another page's controls.
    CDialogTemplates::Register(module, SettingTab(ids.tabs[TFlavour::eSettingTab]));
    CDialogTemplates::Register(module, StopLossTab(ids.tabs[TFlavour::eStopLossTab]));
    CDialogTemplates::Register(module, AutoStopLossTab(ids.tabs[TFlavour::eAutoStopLossTab]));
    CDialogTemplates::Register(module, OverpricedTab(ids.tabs[TFlavour::eOverpricedTab]));
    return module;
}

} // namespace futures
