/*
 * Routes the positions page's commands between the view, the order tickets and the position list.
 * Route returns 1 for what it handled and -1 to leave a command to the base class.
 */
#include "trade/futures/JyHalvanePositionWnd.h"

#include "engine/Command.h"
#include "trade/futures/HalvaneCache.h"

namespace futures {

CJyHalvanePositionWnd::CJyHalvanePositionWnd(const TFlavour& flavour)
    : CJyHalvaneFrame(flavour, std::make_unique<CJyFuturesPositionWnd>(flavour))
{
}

int CJyHalvanePositionWnd::Route(void*, CCommand* command)
{
    const std::string& name = command->m_name;
    CWnd* positions = &Positions();
    if (name == "跳转菜单") {
        To(View(), command);
        return 1;
    }
    // The tickets are not served here, because the frame's OnCommandEx has already passed them the
    // notice if it concerns them.
    if (name == kRefreshNotice) {
        if (Flags(command) & CHalvaneCache::eHolds)
            To(positions, command);
        return 1;
    }
    if (name == "刷新查询窗口") {
        To(View(), command);
        To(positions, command);
        return 1;
    }
    if (name == "快捷刷新") {
        To(View(), command);
        To(&Container(), command);
        To(positions, command);
        return 1;
    }
    if (name == "双击持仓") {
        To(&Container(), command);
        return 1;
    }
    if (name == "刷新止损止盈配置") {
        To(positions, command);
        return 1;
    }
    return -1;
}

} // namespace futures
