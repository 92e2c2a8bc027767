#include "trade/cfd/Corvex.h"

#include "engine/ViewFactory.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/cfd/CorvexView.h"

namespace corvex {

const char* const CCorvex::kModuleName = "Corvex.dll";
const char* const CCorvex::kViewName = "CFD交易";

void CCorvex::Initial()
{
    CCorvexView::RegisterTemplates();
    futures::COrderTicketTemplates::Register(futures::TFlavour::Cfd());
    CViewFactory::RegisterView(kViewName, RUNTIME_CLASS(CCorvexView), 0);
}

void CCorvex::Release()
{
}

} // namespace corvex
