#pragma once

#include "platform/core/Types.h"
#include "trade/futures/Flavour.h"

namespace futures {

// Control ids of the trade parameters dialog and its four tabs (the same in
// both builds; the templates' own ids come from the flavour).
enum EParamControl : UINT {
    // The dialog.
    IDC_PARAM_TAB = 12110,
    IDC_PARAM_RESET = 12100,
    IDC_PARAM_OK = 12101,
    IDC_PARAM_HINT = 12026,
    // "交易界面".
    IDC_SET_PRICE_TYPE = 12127,
    IDC_SET_CONFIRM_YES = 12106,
    IDC_SET_CONFIRM_NO = 12107,
    IDC_SET_POINT_CHECK = 12137,
    IDC_SET_POINT_VALUE = 12206,
    IDC_SET_PERCENT_CHECK = 12139,
    IDC_SET_PERCENT_VALUE = 12207,
    IDC_SET_HOLD_YES = 12108,
    IDC_SET_HOLD_NO = 12117,
    // "止损止盈".
    IDC_LOSS_COUNT = 12014,
    IDC_LOSS_SPIN = 12025,
    IDC_PROFIT_COUNT = 12015,
    IDC_PROFIT_SPIN = 12026,
    IDC_LOSS_BASIS = 12203,
    IDC_PROFIT_BASIS = 12204,
    IDC_LOSS_ORDER = 12205,
    IDC_PROFIT_ORDER = 12112,
    // "自动止损止盈".
    IDC_AUTO_APPLY = 12198,
    IDC_AUTO_GROUPS = 12199,
    IDC_AUTO_NAME = 12197,
    IDC_AUTO_SIDE = 12196,
    IDC_AUTO_LOSS = 12014,
    IDC_AUTO_PROFIT = 12015,
    IDC_AUTO_FLOAT = 12016,
    IDC_AUTO_LOSS_SPIN = 12025,
    IDC_AUTO_PROFIT_SPIN = 12026,
    IDC_AUTO_FLOAT_SPIN = 12027,
    IDC_AUTO_LIST = 12018,
    // "超价参数".
    IDC_OVER_BASE = 12208,
    IDC_OVER_GROUPS = 12209,
    IDC_OVER_LIST = 12018,
    IDC_OVER_APPLY = 12198,
    IDC_OVER_GROUP = 12212,
    IDC_OVER_NAME = 12213,
    IDC_OVER_BUY = 12214,
    IDC_OVER_BUY_SPIN = 12217,
    IDC_OVER_SELL = 12215,
    IDC_OVER_SELL_SPIN = 12218,
    IDC_OVER_SPARE = 12216,
};

// The five templates of the dialog in the build's resource module.
class CParamTemplates {
public:
    // Registers them (again) under the flavour's module and template ids;
    // returns the module.
    static HINSTANCE Register(const TFlavour& flavour);
};

} // namespace futures
