/*
 * Routes the deals page's commands: menu jumps go to the view, and refresh notices reach the list
 * only when their flags include eMatches.
 */
#include "trade/futures/JyHalvaneDealWnd.h"

#include "engine/Command.h"
#include "trade/futures/HalvaneCache.h"

namespace futures {

CJyHalvaneDealWnd::CJyHalvaneDealWnd(const TFlavour& flavour)
    : CJyHalvaneFrame(flavour, std::make_unique<CJyFuturesQueryDealWnd>(flavour))
{
}

int CJyHalvaneDealWnd::Route(void*, CCommand* command)
{
    if (command->m_name == "跳转菜单") {
        To(View(), command);
        return 1;
    }
    if (command->m_name == kRefreshNotice) {
        if (Flags(command) & CHalvaneCache::eMatches)
            To(&Deals(), command);
        // Handled even when the list was not concerned.
        return 1;
    }
    return -1;
}

} // namespace futures
