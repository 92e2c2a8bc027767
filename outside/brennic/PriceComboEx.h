#pragma once

#include "platform/qt/ComboBox.h"

// The order ticket's price box: an editable combo of price modes ("对手价",
// "最新价", ...) whose text can also be a typed price. Each change the user
// types is told to the parent as kPriceTypedMessage (WPARAM the control id,
// LPARAM its window), besides the usual CBN_EDITCHANGE.
class CPriceComboEx : public CComboBox {
public:
    static constexpr UINT kPriceTypedMessage = 15317;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
