/*
 * Lays out the order entry in code: a tab container and the quick, click and standard tickets.
 * Controls are named by their futures ids and pass through Id, which swaps in the build's own
 * number where the flavour's table has one. The quick and standard tickets share the quantity,
 * price and button rows of AddPriceRows, while the click ticket sets its own. Register files the
 * four templates under the flavour's module and has to run before a ticket window is created.
 */
#include "trade/futures/OrderTicketTemplates.h"

#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"

namespace futures {

namespace {

using T = TDialogItem;

// Labels carry no id of their own.
constexpr UINT kLabel = 0xFFFF;
// These captions get numbers of their own and go through the id table, so a ticket can address
// them. A caption with kLabel is passed as it stands and cannot be told from the next one.
constexpr UINT kQtyLabel = 12089;
constexpr UINT kPriceLabel = 12090;
constexpr UINT kStopLabel = 12091;
constexpr UINT kProfitLabel = 12092;
constexpr UINT kFloatLabel = 12093;
// The picker and the price box: editable drop-downs, tall enough for their lists.
constexpr DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// For a drop-down the height covers the opened list as well as the closed box, hence 100 where an
// edit has 14.
constexpr int kDropHeight = 100;
// The CFD quick ticket's contract list holds "name    code" items.
constexpr int kContractListWidth = 183;
// A spin beside its edit; the ticket writes the numbers itself.
constexpr DWORD kSpinStyle = UDS_ARROWKEYS;
constexpr int kSpinWidth = 10;
constexpr const char* kFace = "宋体";
constexpr int kPoint = 9;

// Places a spin flush against its edit: an edit at x 30 that is 60 wide ends at 90, which is the x
// the callers pass. The style names no buddy control, so the arrows change no text by themselves.
TDialogItem Spin(UINT id, int x, int y)
{
    return T::Control(id, "", UPDOWN_CLASS, kSpinStyle, x, y, kSpinWidth, 14);
}

UINT I(const TFlavour& flavour, UINT id)
{
    return COrderTicketTemplates::Id(flavour, id);
}

TDialogItem Hidden(TDialogItem item)
{
    item.hidden = true;
    return item;
}

// Rows both price-button tickets share: quantity, price, the two price
// buttons and the openable quantities below them, from `top` down.
void AddPriceRows(const TFlavour& flavour, CDialogTemplate& dialog, int top)
{
    // All rows hang on `top`. With 36, as in the quick ticket, quantity stands at 36, price at 54,
    // the buttons at 73 to 105 and the openable quantities at 110 to 119, inside a height of 136.
    // With 58, as in the standard ticket, the last row ends at 141 of 214. Anything a ticket adds
    // above must end before `top`.
    dialog.Add(T::LText(I(flavour, kQtyLabel), "数量", 5, top + 3, 22, 9))
        .Add(T::EditText(I(flavour, IDC_TICKET_QTY), 30, top, 60, 14, ES_AUTOHSCROLL))
        .Add(Spin(I(flavour, IDC_TICKET_QTY_SPIN), 90, top))
        .Add(T::PushButton(I(flavour, IDC_TICKET_MAXQTY), "查可开", 128, top, 40, 14))
        .Add(T::PushButton(I(flavour, IDC_TICKET_RESET), "复位", 172, top, 40, 14))
        .Add(T::LText(I(flavour, kPriceLabel), "价格", 5, top + 21, 22, 9))
        .Add(T::ComboBox(I(flavour, IDC_TICKET_PRICE), 30, top + 18, 60, kDropHeight, kDropDown))
        .Add(Spin(I(flavour, IDC_TICKET_PRICE_SPIN), 90, top + 18))
        .Add(T::PushButton(I(flavour, IDC_TICKET_CONDITION), "条件", 128, top + 18, 40, 14))
        .Add(T::PushButton(I(flavour, IDC_TICKET_BUY), "买入", 5, top + 37, 102, 32))
        .Add(T::PushButton(I(flavour, IDC_TICKET_SELL), "卖出", 111, top + 37, 102, 32))
        .Add(T::LText(I(flavour, IDC_TICKET_BUY_LABEL), "买：", 5, top + 74, 14, 9))
        .Add(T::LText(I(flavour, IDC_TICKET_BUY_QTY), "", 19, top + 74, 88, 9))
        .Add(T::LText(I(flavour, IDC_TICKET_SELL_LABEL), "卖：", 111, top + 74, 14, 9))
        .Add(T::LText(I(flavour, IDC_TICKET_SELL_QTY), "", 125, top + 74, 88, 9));
}

CDialogTemplate Container(const TFlavour& flavour, UINT id)
{
    CDialogTemplate dialog(id, 222, 195, kFace, kPoint, WS_CHILD);
    // The tab control covers nearly the whole container, and the export button lies over the right
    // end of its tab strip: 182 + 40 reaches the full width of 222.
    dialog.Add(T::Control(I(flavour, IDC_TICKET_TAB), "", WC_TABCONTROL, WS_TABSTOP, 0, 0, 222, 193))
        .Add(T::PushButton(I(flavour, IDC_TICKET_EXPORT), "导出", 182, 0, 40, 13));
    return dialog;
}

CDialogTemplate Quick(const TFlavour& flavour, UINT id)
{
    CDialogTemplate dialog(id, 225, 136, kFace, kPoint, WS_CHILD);
    dialog.Add(T::LText(kLabel, "合约", 5, 7, 22, 9));
    // The wide list runs from 30 to 213 and so takes the room of the hedge box, which this variant
    // does not have. Code that works on the quick ticket must therefore allow for a missing
    // IDC_TICKET_HEDGE. The other variant ends the picker at 140 and starts the hedge box at 145.
    if (flavour.orderTickets.quickContractList)
        dialog.Add(T::ComboBox(I(flavour, IDC_TICKET_PICKER), 30, 4, kContractListWidth, kDropHeight,
                               kDropDown | CBS_UPPERCASE));
    else
        dialog.Add(T::ComboBox(I(flavour, IDC_TICKET_PICKER), 30, 4, 110, kDropHeight, kDropDown | CBS_UPPERCASE))
            .Add(T::ComboBox(I(flavour, IDC_TICKET_HEDGE), 145, 4, 45, 40, CBS_DROPDOWNLIST));
    // The caption is created in both variants but hidden, so it takes part in the template without
    // being seen.
    dialog.Add(Hidden(T::LText(kLabel, "投机/保值", 195, 7, 28, 9)))
        .Add(T::RadioButton(I(flavour, IDC_TICKET_OPEN), "开仓", 30, 22, 34, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(I(flavour, IDC_TICKET_CLOSE), "平仓", 68, 22, 34, 10))
        .Add(T::CheckBox(I(flavour, IDC_TICKET_AUTO), "自动", 106, 22, 34, 10, WS_GROUP | WS_TABSTOP));
    AddPriceRows(flavour, dialog, 36);
    return dialog;
}

CDialogTemplate Standard(const TFlavour& flavour, UINT id)
{
    CDialogTemplate dialog(id, 225, 214, kFace, kPoint, WS_CHILD);
    dialog.Add(T::LText(kLabel, "合约", 5, 7, 22, 9))
        .Add(T::ComboBox(I(flavour, IDC_TICKET_PICKER), 30, 4, 110, kDropHeight, kDropDown | CBS_UPPERCASE))
        .Add(T::LText(I(flavour, kStopLabel), "止损", 5, 25, 22, 9))
        .Add(T::EditText(I(flavour, IDC_TICKET_STOP), 30, 22, 60, 14, ES_AUTOHSCROLL))
        .Add(Spin(I(flavour, IDC_TICKET_STOP_SPIN), 90, 22))
        .Add(T::LText(I(flavour, kFloatLabel), "浮动", 111, 25, 22, 9))
        .Add(T::EditText(I(flavour, IDC_TICKET_FLOAT), 136, 22, 60, 14, ES_AUTOHSCROLL))
        .Add(Spin(I(flavour, IDC_TICKET_FLOAT_SPIN), 196, 22))
        .Add(T::LText(I(flavour, kProfitLabel), "止盈", 5, 43, 22, 9))
        .Add(T::EditText(I(flavour, IDC_TICKET_PROFIT), 30, 40, 60, 14, ES_AUTOHSCROLL))
        .Add(Spin(I(flavour, IDC_TICKET_PROFIT_SPIN), 90, 40));
    AddPriceRows(flavour, dialog, 58);
    return dialog;
}

CDialogTemplate Click(const TFlavour& flavour, UINT id)
{
    CDialogTemplate dialog(id, 225, 136, kFace, kPoint, WS_CHILD);
    dialog.Add(T::LText(kLabel, "合约", 5, 7, 22, 9))
        .Add(T::ComboBox(I(flavour, IDC_TICKET_PICKER), 30, 4, 110, kDropHeight, kDropDown | CBS_UPPERCASE))
        .Add(T::ComboBox(I(flavour, IDC_TICKET_HEDGE), 145, 4, 45, 40, CBS_DROPDOWNLIST))
        .Add(T::LText(kLabel, "方向", 5, 24, 22, 9))
        .Add(T::RadioButton(I(flavour, IDC_CLICK_BUY), "买入", 30, 23, 34, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(I(flavour, IDC_CLICK_SELL), "卖出", 68, 23, 34, 10))
        .Add(T::LText(kLabel, "开平", 111, 24, 22, 9))
        .Add(T::RadioButton(I(flavour, IDC_CLICK_OPEN), "开仓", 136, 23, 36, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(I(flavour, IDC_CLICK_CLOSE), "平仓", 176, 23, 34, 10))
        .Add(T::LText(I(flavour, kQtyLabel), "数量", 5, 42, 22, 9))
        .Add(T::EditText(I(flavour, IDC_TICKET_QTY), 30, 39, 60, 14, ES_AUTOHSCROLL))
        .Add(Spin(I(flavour, IDC_TICKET_QTY_SPIN), 90, 39))
        .Add(T::PushButton(I(flavour, IDC_TICKET_MAXQTY), "查可开", 128, 39, 40, 14))
        .Add(T::PushButton(I(flavour, IDC_TICKET_RESET), "复位", 172, 39, 40, 14))
        .Add(T::LText(I(flavour, kPriceLabel), "价格", 5, 60, 22, 9))
        .Add(T::EditText(I(flavour, IDC_TICKET_PRICE), 30, 57, 60, 14, ES_AUTOHSCROLL))
        .Add(Spin(I(flavour, IDC_TICKET_PRICE_SPIN), 90, 57))
        .Add(T::PushButton(I(flavour, IDC_CLICK_CONDITION), "条件", 128, 57, 40, 14, WS_DISABLED))
        .Add(T::LText(I(flavour, IDC_CLICK_OPENABLE), "可开手数：", 5, 78, 100, 9))
        .Add(T::LText(I(flavour, IDC_CLICK_CLOSABLE), "可平手数：", 111, 78, 100, 9))
        .Add(T::PushButton(I(flavour, IDC_CLICK_ORDER), "下单", 5, 92, 208, 32));
    return dialog;
}

} // namespace

HINSTANCE COrderTicketTemplates::Register(const TFlavour& flavour)
{
    HINSTANCE module = CDialogTemplates::RegisterModule(flavour.ModuleFile());
    const TFlavour::TOrderTickets& ids = flavour.orderTickets;
    CDialogTemplates::Register(module, Container(flavour, ids.container));
    CDialogTemplates::Register(module, Quick(flavour, ids.quick));
    CDialogTemplates::Register(module, Click(flavour, ids.click));
    CDialogTemplates::Register(module, Standard(flavour, ids.standard));
    return module;
}

// Searches the flavour's table from the front and takes the first match; an id without a row is
// returned as it is, so an empty table leaves the futures numbering in force. Some numbers serve
// two tickets, such as 12106 for IDC_TICKET_OPEN and IDC_CLICK_BUY. They share one row and get the
// same translation, which works because the two controls never stand in the same template.
UINT COrderTicketTemplates::Id(const TFlavour& flavour, UINT futuresId)
{
    const TFlavour::TOrderTickets& tickets = flavour.orderTickets;
    for (int i = 0; i < tickets.controlIdCount; ++i)
        if (tickets.controlIds[i].futures == futuresId)
            return tickets.controlIds[i].own;
    return futuresId;
}

// The reverse search, for turning the id in a message back into the constant the code compares
// with. It undoes Id only while the own numbers in the table are unique, since the first match
// wins.
UINT COrderTicketTemplates::FuturesId(const TFlavour& flavour, UINT id)
{
    const TFlavour::TOrderTickets& tickets = flavour.orderTickets;
    for (int i = 0; i < tickets.controlIdCount; ++i)
        if (tickets.controlIds[i].own == id)
            return tickets.controlIds[i].futures;
    return id;
}

} // namespace futures
