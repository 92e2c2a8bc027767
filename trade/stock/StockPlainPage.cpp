/*
 * Records each command it is handed as text, then passes it on to CTradeView; a null command is
 * forwarded but not recorded.
 */
#include "trade/stock/StockPlainPage.h"

#include "engine/Command.h"

namespace mirrel {

CStockPlainPage::CStockPlainPage(UINT dialog)
    : CTradeView(dialog)
{
}

int CStockPlainPage::OnCommandEx(void* sender, CCommand* command)
{
    if (command)
        m_received.push_back(command->m_name + "@" + command->m_route + "=" + command->m_value.GetText());
    return CTradeView::OnCommandEx(sender, command);
}

} // namespace mirrel
