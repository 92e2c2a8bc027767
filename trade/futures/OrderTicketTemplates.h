#pragma once

#include "platform/core/Types.h"
#include "trade/futures/Flavour.h"

namespace futures {

// Control ids of the order tickets and their container as the futures build
// numbers them; the CFD build's come from its flavour (COrderTicketTemplates::Id).
enum ETicketControl : UINT {
    // The container.
    IDC_TICKET_TAB = 12110,
    IDC_TICKET_EXPORT = 12195,
    // Shared by the tickets.
    IDC_TICKET_PICKER = 12019,
    IDC_TICKET_HEDGE = 12111,
    IDC_TICKET_QTY = 12013,
    IDC_TICKET_QTY_SPIN = 12024,
    IDC_TICKET_PRICE = 12011,
    IDC_TICKET_PRICE_SPIN = 12023,
    IDC_TICKET_BUY = 12049,
    IDC_TICKET_SELL = 12048,
    IDC_TICKET_BUY_LABEL = 12115,
    IDC_TICKET_SELL_LABEL = 12116,
    IDC_TICKET_BUY_QTY = 12123,
    IDC_TICKET_SELL_QTY = 12124,
    IDC_TICKET_MAXQTY = 12101,
    IDC_TICKET_RESET = 12113,
    IDC_TICKET_CONDITION = 12125,
    // The standard ticket's spreads.
    IDC_TICKET_STOP = 12014,
    IDC_TICKET_STOP_SPIN = 12025,
    IDC_TICKET_PROFIT = 12015,
    IDC_TICKET_PROFIT_SPIN = 12026,
    IDC_TICKET_FLOAT = 12016,
    IDC_TICKET_FLOAT_SPIN = 12027,
    // The quick ticket's open, close and automatic choice.
    IDC_TICKET_OPEN = 12106,
    IDC_TICKET_CLOSE = 12107,
    IDC_TICKET_AUTO = 12112,
    // The click-trade ticket.
    IDC_CLICK_BUY = 12106,
    IDC_CLICK_SELL = 12107,
    IDC_CLICK_OPEN = 12108,
    IDC_CLICK_CLOSE = 12117,
    IDC_CLICK_ORDER = 1012,
    IDC_CLICK_CONDITION = 12114,
    IDC_CLICK_OPENABLE = 12134,
    IDC_CLICK_CLOSABLE = 12135,
};

// The four templates of the order entry in the build's resource module.
class COrderTicketTemplates {
public:
    // Registers them (again) under the flavour's module and template ids;
    // returns the module.
    static HINSTANCE Register(const TFlavour& flavour);
    // A control's id in the build, from its futures id; and back (an id of
    // no ticket control comes back unchanged).
    static UINT Id(const TFlavour& flavour, UINT futuresId);
    static UINT FuturesId(const TFlavour& flavour, UINT id);
};

} // namespace futures
