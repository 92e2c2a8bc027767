#include "trade/hkstock/JyStockStartPage.h"

#include "trade/hkstock/SablonTemplates.h"

namespace sablon {

CJyStockStartPage::CJyStockStartPage()
    : CTradeView(CSablonTemplates::kStartPage)
{
}

int CJyStockStartPage::CreatePage(CWnd* parent)
{
    return Create(CSablonTemplates::kStartPage, parent);
}

} // namespace sablon
