/*
 * Records each non-null command as one line of text and answers 1, without consulting the base
 * class.
 */
#include "trade/hkstock/JyStockPlainPage.h"

#include "engine/Command.h"

namespace sablon {

CJyStockPlainPage::CJyStockPlainPage(UINT dialog)
    : CTradeView(dialog)
{
}

int CJyStockPlainPage::OnCommandEx(void* sender, CCommand* command)
{
    if (command)
        m_received.push_back(command->m_name + "@" + command->m_route + "=" + command->m_value.GetText());
    return 1;
}

} // namespace sablon
