#pragma once

#include "trade/stock/HisOrderTwin.h"
#include "trade/stock/JyStockHisPage.h"

namespace mirrel {

// 历史委托 (item 11): the account's history orders between two dates (template 2006).
class CJyStockQueryHisOrderWnd : public CJyStockHisPage<CHisOrderTwin> {
public:
    CJyStockQueryHisOrderWnd();
    ~CJyStockQueryHisOrderWnd() override;
};

} // namespace mirrel
