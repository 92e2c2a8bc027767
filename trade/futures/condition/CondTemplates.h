#pragma once

#include "platform/core/Types.h"

namespace futures {

// Dialog and control ids of the conditional-order dialog, the stop-loss
// dialog and the conditional-order list.
enum ECondControl : UINT {
    // The conditional-order dialog.
    IDD_ORDER_TERM = 12057,
    IDC_TERM_PRICE_EDIT = 1005,
    IDC_TERM_ADVANCED = 12100,
    IDC_TERM_OPEN = 12109,
    IDC_TERM_CLOSE = 12110,
    IDC_TERM_PRICE_COND = 12126,
    IDC_TERM_SOURCE = 12127,
    IDC_TERM_TIME_COND = 12131,
    IDC_TERM_CONTRACT = 12143,
    IDC_TERM_BUY = 12144,
    IDC_TERM_SELL = 12145,
    IDC_TERM_COMPARE = 12147,
    IDC_TERM_TIME = 12148,
    IDC_TERM_CONTRACT_LABEL = 12155,
    IDC_TERM_SUMMARY = 12156,
    IDC_TERM_LINE1 = 12157,
    IDC_TERM_LINE2 = 12158,
    IDC_TERM_LINE3 = 12159,
    IDC_TERM_LINE4 = 12160,
    IDC_TERM_ORDER_LABEL = 12163,
    IDC_TERM_ORDER_PRICE = 12164,
    IDC_TERM_ORDER_SPIN = 12165,
    IDC_TERM_QTY_LABEL = 12166,
    IDC_TERM_QTY = 12167,
    IDC_TERM_QTY_SPIN = 12168,
    IDC_TERM_VALID_LABEL = 12169,
    IDC_TERM_VALID = 12170,
    IDC_TERM_STOP_LABEL = 12176,
    IDC_TERM_STOP = 12177,
    IDC_TERM_STOP_SPIN = 12178,
    IDC_TERM_FLOAT_LABEL = 12179,
    IDC_TERM_FLOAT = 12180,
    IDC_TERM_FLOAT_SPIN = 12181,
    IDC_TERM_PROFIT_LABEL = 12182,
    IDC_TERM_PROFIT = 12183,
    IDC_TERM_PROFIT_SPIN = 12184,
    IDC_TERM_PRICE_SPIN = 12186,
    IDC_TERM_NOTES = 12188,

    // The stop-loss dialog.
    IDD_STOP_SURPLUS = 12060,
    IDC_STOP_NOTES = 1000,
    IDC_STOP_DELETE_ALL = 12100,
    IDC_STOP_AUTO = 12106,
    IDC_STOP_ONE = 12107,
    IDC_STOP_DEFAULT = 12108,
    IDC_STOP_TITLE = 12163,
    IDC_STOP_LIST = 12192,

    // The conditional-order list.
    IDD_CONDITION_LIST = 12058,
    IDC_COND_LIST = 12018,
    IDC_COND_PAUSE = 12151,
    IDC_COND_MODIFY = 12152,
    IDC_COND_DELETE = 12153,
    IDC_COND_TRIGGER = 12154,
};

// The three layouts in the futures plug-in's resource module.
class CCondTemplates {
public:
    // Registers them (again); returns the module.
    static HINSTANCE Register();
};

} // namespace futures
