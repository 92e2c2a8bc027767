/*
 * Starts the CFD plug-in: Initial selects the CFD flavour, registers the dialog templates and
 * installs the quick ticket before the view class is registered under its name. Release does
 * nothing.
 */
#include "trade/cfd/Corvex.h"

#include "engine/ViewFactory.h"
#include "trade/cfd/CorvexView.h"
#include "trade/cfd/JyCFDSdOrderWnd.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/OrderTicketTemplates.h"

namespace corvex {

const char* const CCorvex::kModuleName = "Corvex.dll";
const char* const CCorvex::kViewName = "CFD交易";

void CCorvex::Initial()
{
    futures::TFlavour::Select(futures::TFlavour::Cfd());
    CCorvexView::RegisterTemplates();
    futures::COrderTicketTemplates::Register(futures::TFlavour::Cfd());
    CJyCFDSdOrderWnd::Install();
    CViewFactory::RegisterView(kViewName, RUNTIME_CLASS(CCorvexView), 0);
}

void CCorvex::Release()
{
}

} // namespace corvex
