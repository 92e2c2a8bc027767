/*
 * Sets up the futures trade module: Initial selects the futures flavour, registers the view's and
 * the order ticket's templates, installs the two condition windows' hooks and registers the view
 * class last. Release does nothing, so these registrations are not undone here.
 */
#include "trade/futures/Halvane.h"

#include "engine/ViewFactory.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/HalvaneView.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/condition/JyHalvaneConditionWnd.h"
#include "trade/futures/condition/OrderTermOpener.h"

namespace halvane {

const char* const CHalvane::kModuleName = "Halvane.dll";
const char* const CHalvane::kViewName = "期货交易";

void CHalvane::Initial()
{
    futures::TFlavour::Select(futures::TFlavour::Futures());
    CHalvaneView::RegisterTemplates();
    futures::COrderTicketTemplates::Register(futures::TFlavour::Futures());
    futures::COrderTermOpener::Install();
    futures::CJyHalvaneConditionWnd::Install();
    CViewFactory::RegisterView(kViewName, RUNTIME_CLASS(CHalvaneView), 0);
}

void CHalvane::Release()
{
}

} // namespace halvane
