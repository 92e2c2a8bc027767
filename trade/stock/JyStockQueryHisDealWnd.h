#pragma once

#include "trade/stock/HisDealTwin.h"
#include "trade/stock/JyStockHisPage.h"

namespace mirrel {

// 历史成交 (item 10): the account's history deals between two dates (template 2007).
class CJyStockQueryHisDealWnd : public CJyStockHisPage<CHisDealTwin> {
public:
    CJyStockQueryHisDealWnd();
    ~CJyStockQueryHisDealWnd() override;
};

} // namespace mirrel
