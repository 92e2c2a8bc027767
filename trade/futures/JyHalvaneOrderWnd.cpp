/*
 * Routes the orders page's commands: menu jumps go to the view, and refresh notices reach the list
 * only when their flags include eOrders.
 */
#include "trade/futures/JyHalvaneOrderWnd.h"

#include "engine/Command.h"
#include "trade/futures/HalvaneCache.h"

namespace futures {

CJyHalvaneOrderWnd::CJyHalvaneOrderWnd(const TFlavour& flavour)
    : CJyHalvaneFrame(flavour, std::make_unique<CJyFuturesQueryOrderWnd>(flavour))
{
}

int CJyHalvaneOrderWnd::Route(void*, CCommand* command)
{
    if (command->m_name == "跳转菜单") {
        To(View(), command);
        return 1;
    }
    if (command->m_name == kRefreshNotice) {
        if (Flags(command) & CHalvaneCache::eOrders)
            To(&Orders(), command);
        // Handled even when the list was not concerned.
        return 1;
    }
    return -1;
}

} // namespace futures
