/*
 * Keeps a text copy of each non-null command, then passes the call on to CTradeView, null or not.
 */
#include "trade/futures/PlainPage.h"

#include "engine/Command.h"

namespace futures {

CPlainPage::CPlainPage(UINT dialog)
    : CTradeView(dialog)
{
}

int CPlainPage::OnCommandEx(void* sender, CCommand* command)
{
    if (command)
        m_received.push_back(command->m_name + "@" + command->m_route + "=" + command->m_value.GetText());
    return CTradeView::OnCommandEx(sender, command);
}

} // namespace futures
