/*
 * Describes three child dialogs in code and registers them under the flavour's module: a page with
 * a tab control and an export button, a funds window and a settlement statement window. Control
 * ids come from the flavour's query form, and the two windows use the same ids for their date
 * field, hint, text and buttons. Positions and sizes are in dialog units.
 */
#include "trade/futures/QueryTemplates.h"

#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/Flavour.h"

#include <string>

namespace futures {

namespace {

using T = TDialogItem;

// Labels carry no id of their own.
constexpr UINT kLabel = 0xFFFF;
const char* const kFace = "宋体";
constexpr int kPoint = 9;
// The read-only text of both windows: long lines scroll rather than wrap.
constexpr DWORD kTextStyle =
    ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP;

// The date hint takes three lines ("日期格式为YYYYMMDD，如20240101。不填日期则
// 查询当日。"), the buttons come below it (dialog units).
constexpr int kHintHeight = 34;
// The hint starts at 44 and is 34 high, so it ends at 78, 4 units above the buttons.
constexpr int kButtonsTop = 82;

CDialogTemplate Page(const TFlavour::TQueryForm& form, UINT id)
{
    CDialogTemplate page(id, 222, 195, kFace, kPoint, WS_CHILD);
    // The button covers the right end of the tab control's top: 182 + 40 reaches the page width of
    // 222.
    page.Add(T::Control(form.tab, "", WC_TABCONTROL, WS_TABSTOP, 0, 0, 222, 193))
        .Add(T::PushButton(form.exportButton, "导出", 182, 0, 40, 13));
    return page;
}

CDialogTemplate Money(const TFlavour::TQueryForm& form)
{
    CDialogTemplate window(form.money, 271, 198, kFace, kPoint, WS_CHILD);
    window.Add(T::LText(kLabel, "查询日期：", 7, 7, 40, 8))
        .Add(T::EditText(form.dateEdit, 50, 4, 46, 15, ES_NUMBER))
        .Add(T::LText(form.hint, "日期格式为YYYYMMDD，如20190101", 8, 44, 90, kHintHeight))
        .Add(T::Control(form.text, "", RICHEDIT_CLASS, kTextStyle, 104, 3, 148, 179))
        .Add(T::PushButton(form.query, "查询", 6, kButtonsTop, 45, 16))
        .Add(T::PushButton(form.print, "打印", 54, kButtonsTop, 45, 16));
    return window;
}

CDialogTemplate Bill(const TFlavour::TQueryForm& form)
{
    CDialogTemplate window(form.bill, 271, 198, kFace, kPoint, WS_CHILD);
    // WS_GROUP opens the radio group here; the second button lacks it and so joins the same group.
    window.Add(T::RadioButton(form.daily, "日结单", 8, 7, 40, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(form.monthly, "月结单", 54, 7, 40, 10))
        .Add(T::LText(kLabel, "查询日期：", 7, 28, 40, 8))
        .Add(T::EditText(form.dateEdit, 50, 25, 46, 15, ES_NUMBER))
        .Add(T::LText(form.hint, "格式：\r日结:YYYYMMDD(20190101)", 8, 44, 90, kHintHeight))
        .Add(T::PushButton(form.query, "查询", 6, kButtonsTop, 45, 16))
        .Add(T::PushButton(form.print, "打印", 54, kButtonsTop, 45, 16))
        .Add(T::Control(form.text, "", RICHEDIT_CLASS, kTextStyle, 104, 3, 151, 179));
    return window;
}

} // namespace

void CQueryTemplates::Register(const TFlavour& flavour)
{
    // The module comes first because its handle is needed to register each template.
    HINSTANCE module = CDialogTemplates::RegisterModule(std::string(flavour.moduleName) + ".dll");
    CDialogTemplates::Register(module, Page(flavour.query, flavour.view.queryPage));
    CDialogTemplates::Register(module, Money(flavour.query));
    CDialogTemplates::Register(module, Bill(flavour.query));
}

} // namespace futures
