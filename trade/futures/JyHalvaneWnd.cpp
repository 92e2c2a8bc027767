/*
 * Builds the trade page's frame with positions above and orders below, and decides which windows
 * receive a named command. Route compares the command's name, passes the command on through To,
 * and returns 1 for a name it knows or -1 for one it leaves alone.
 */
#include "trade/futures/JyHalvaneWnd.h"

#include "engine/Command.h"
#include "trade/futures/HalvaneCache.h"

namespace futures {

namespace {

std::unique_ptr<CTradeView> CancellableOrders(const TFlavour& flavour)
{
    auto orders = std::make_unique<CJyFuturesQueryOrderWnd>(flavour);
    // Set before the frame takes the window over, so the list already starts with the cancellable
    // filter on.
    orders->m_startChecked = 1;
    return orders;
}

} // namespace

CJyHalvaneWnd::CJyHalvaneWnd(const TFlavour& flavour)
    : CJyHalvaneFrame(flavour, std::make_unique<CJyFuturesPositionWnd>(flavour), CancellableOrders(flavour))
{
}

int CJyHalvaneWnd::Route(void*, CCommand* command)
{
    const std::string& name = command->m_name;
    CWnd* positions = &Positions();
    CWnd* orders = &Orders();
    if (name == "刷新查询窗口") {
        To(View(), command);
        To(positions, command);
        return 1;
    }
    if (name == "快捷刷新") {
        To(View(), command);
        To(&Container(), command);
        To(orders, command);
        return 1;
    }
    if (name == "撤单刷新") {
        To(&Container(), command);
        To(positions, command);
        return 1;
    }
    if (name == "切换合约") {
        To(positions, command);
        To(orders, command);
        return 1;
    }
    if (name == "双击持仓" || name == "平仓刷新") {
        To(&Container(), command);
        return 1;
    }
    // The route is tested before the parameters, and m_params[0] is read only after the empty
    // check. A jump to some other target is forwarded nowhere but still returns 1.
    if (name == "跳转菜单") {
        if (command->m_route == "条件单")
            To(View(), command);
        else if (!command->m_params.empty() && command->m_params[0] == "止损止盈")
            To(positions, command);
        return 1;
    }
    if (name == kRefreshNotice) {
        // The flags are independent bits: with both set the orders are told first, then the
        // positions.
        const int flags = Flags(command);
        if (flags & CHalvaneCache::eOrders)
            To(orders, command);
        if (flags & CHalvaneCache::eHolds)
            To(positions, command);
        return 1;
    }
    if (name == "刷新止损止盈配置") {
        To(positions, command);
        return 1;
    }
    return -1;
}

} // namespace futures
