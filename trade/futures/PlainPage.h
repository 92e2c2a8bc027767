#pragma once

#include "engine/TradeView.h"

namespace futures {

// A page of the trade view that shows nothing yet: the trade, list and query
// pages take this place until they are built.
class CPlainPage : public CTradeView {
public:
    explicit CPlainPage(UINT dialog);
};

} // namespace futures
