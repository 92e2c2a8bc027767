/*
 * Ties the shared futures view to the Futures flavour, in both the constructor and the dialog
 * template registration.
 */
#include "trade/futures/HalvaneView.h"

namespace halvane {

IMPLEMENT_DYNCREATE(CHalvaneView, CTradeView)

CHalvaneView::CHalvaneView()
    : CFuturesView(futures::TFlavour::Futures())
{
}

CHalvaneView::~CHalvaneView() = default;

void CHalvaneView::RegisterTemplates()
{
    CFuturesView::RegisterTemplates(futures::TFlavour::Futures());
}

} // namespace halvane
