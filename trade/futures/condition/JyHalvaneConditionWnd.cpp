/*
 * Ties the condition list into the futures view: it frames the list as a page, passes commands on
 * to it, and registers the hooks through which shared code creates these windows. Install has to
 * run before the view asks for the page or the positions window opens the stop-loss dialog.
 */
#include "trade/futures/condition/JyHalvaneConditionWnd.h"

#include "engine/Command.h"
#include "trade/futures/FuturesView.h"
#include "trade/futures/JyFuturesPositionWnd.h"
#include "trade/futures/condition/CondTemplates.h"
#include "trade/futures/condition/StopCheckSurplusDlg.h"

namespace futures {

CJyHalvaneConditionWnd::CJyHalvaneConditionWnd()
    : CJyHalvaneFrame(TFlavour::Futures(), std::make_unique<CJyFuturesConditionWnd>())
{
}

// Returns 1 once a command has been passed on and -1 for one it does not handle.
int CJyHalvaneConditionWnd::Route(void*, CCommand* command)
{
    if (command->m_name == "跳转菜单") {
        // The command is renamed in place, so both receivers see 显示合约, which makes the condition
        // list reload.
        command->m_name = "显示合约";
        To(&Container(), command);
        To(&Conditions(), command);
        return 1;
    }
    if (command->m_name == kRefreshNotice) {
        To(&Conditions(), command);
        return 1;
    }
    return -1;
}

void CJyHalvaneConditionWnd::Install()
{
    CFuturesView::SetPageMaker([](int id, const TFlavour& flavour) -> std::unique_ptr<CTradeView> {
        if (id == CFuturesView::ePageConditions && flavour.conditionOrders)
            return std::make_unique<CJyHalvaneConditionWnd>();
        // Null means that this maker has no page for the id or the flavour.
        return nullptr;
    });
    CJyFuturesPositionWnd::SetStopLossOpener([](CWnd* parent, const CTradeAccount& account, const std::string& code,
                                                const std::string& direction, const std::string& volume) {
        // The dialog lives on the stack, so the call returns only after the user has closed it.
        CStopCheckSurplusDlg dialog(parent);
        dialog.m_account = account;
        dialog.m_contractCode = code;
        dialog.m_direction = direction;
        dialog.m_quantity = volume;
        dialog.DoModal();
    });
}

} // namespace futures
