/*
 * Describes in code the dialog layouts of the toggle bar and the position, order and deal lists,
 * and registers them under the flavour's module. Each builder takes its template id and control
 * ids from the flavour, so the builds share one geometry while numbering their controls
 * differently. Register must have run before a window is created from one of these templates.
 */
#include "trade/futures/ListTemplates.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"

#include <string>

namespace futures {

namespace {

using T = TDialogItem;

const char* const kFace = "宋体";
constexpr int kPoint = 9;
constexpr DWORD kListStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

CDialogTemplate LineBar(const TFlavour::TListWindows& ids)
{
    CDialogTemplate d(ids.lineBar, 8, 158, kFace, kPoint, WS_CHILD);
    d.Add(T::PushButton(IDC_LINE_BUTTON, "<", 0, 0, 8, 157));
    return d;
}

CDialogTemplate Positions(const TFlavour::TListWindows& ids)
{
    // The array is indexed by EPositionControl, so the flavour's ids must stand in that enum's
    // order; a swapped pair would put a caption on the wrong command.
    const unsigned* id = ids.positionIds;
    CDialogTemplate d(ids.positions, 312, 86, kFace, kPoint, WS_CHILD);
    d.Add(T::Control(id[ePosList], "", WC_LISTVIEW, kListStyle, 0, 17, 303, 61))
        .Add(T::PushButton(id[ePosCloseAll], "全部平仓", 6, 2, 40, 13))
        .Add(T::PushButton(id[ePosClose], "快捷平仓", 48, 2, 40, 13))
        .Add(T::PushButton(id[ePosReverse], "快捷反手", 92, 2, 40, 13))
        .Add(T::PushButton(id[ePosLock], "快捷锁仓", 135, 2, 40, 13))
        .Add(T::PushButton(id[ePosClose33], "平仓33%", 179, 2, 40, 13))
        .Add(T::PushButton(id[ePosClose50], "平仓50%", 221, 2, 40, 13))
        .Add(T::PushButton(id[ePosExport], "导出", 264, 1, 40, 13));
    return d;
}

CDialogTemplate Orders(const TFlavour::TListWindows& ids)
{
    const unsigned* id = ids.orderIds;
    CDialogTemplate d(ids.orders, 286, 90, kFace, kPoint, WS_CHILD);
    // LVS_OWNERDATA makes this a virtual list: it stores a row count but no texts, so the owning
    // window has to supply them on request. The position list lacks the style and holds its own
    // items.
    d.Add(T::Control(id[eOrdList], "", WC_LISTVIEW, kListStyle | LVS_OWNERDATA, 2, 17, 279, 61))
        .Add(T::PushButton(id[eOrdCancel], "撤单", 2, 2, 40, 13))
        .Add(T::PushButton(id[eOrdCancelAll], "全部撤单", 44, 2, 40, 13))
        .Add(T::CheckBox(id[eOrdCancellable], "可撤", 87, 4, 32, 10))
        .Add(T::PushButton(id[eOrdExport], "导出", 239, 1, 40, 13));
    return d;
}

CDialogTemplate Deals(const TFlavour::TListWindows& ids)
{
    const unsigned* id = ids.dealIds;
    CDialogTemplate d(ids.deals, 295, 100, kFace, kPoint, WS_CHILD);
    // WS_GROUP on the first radio button starts the group, and the two after it carry no such
    // style, so the three choices exclude one another. Moving another button to the front means
    // moving the style with it.
    d.Add(T::Control(id[eDealList], "", WC_LISTVIEW, kListStyle | LVS_OWNERDATA, 0, 17, 290, 75))
        .Add(T::RadioButton(id[eDealDetail], "成交明细", 0, 3, 48, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(id[eDealByOrder], "按委托汇总", 51, 3, 56, 10))
        .Add(T::RadioButton(id[eDealByContract], "按合约汇总", 109, 3, 56, 10))
        .Add(T::PushButton(id[eDealExport], "导出", 250, 2, 40, 13));
    return d;
}

} // namespace

HINSTANCE CListTemplates::Register(const TFlavour& flavour)
{
    // The module comes first because the templates are filed under the handle it returns.
    HINSTANCE module = CDialogTemplates::RegisterModule(flavour.ModuleFile());
    CDialogTemplates::Register(module, LineBar(flavour.lists));
    CDialogTemplates::Register(module, Positions(flavour.lists));
    CDialogTemplates::Register(module, Orders(flavour.lists));
    CDialogTemplates::Register(module, Deals(flavour.lists));
    return module;
}

} // namespace futures
