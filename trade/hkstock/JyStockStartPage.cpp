#include "trade/hkstock/JyStockStartPage.h"

#include "trade/hkstock/SablonResourceScope.h"
#include "trade/hkstock/SablonTemplates.h"

namespace sablon {

CJyStockStartPage::CJyStockStartPage()
    : CTradeView(CSablonTemplates::kStartPage)
{
}

int CJyStockStartPage::CreatePage(CWnd* parent)
{
    // From the plug-in's own templates, whichever module is current: the
    // main program's may hold an unrelated dialog of the same id.
    CSablonResourceScope scope;
    return Create(CSablonTemplates::kStartPage, parent);
}

} // namespace sablon
