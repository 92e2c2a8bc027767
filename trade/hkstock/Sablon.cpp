#include "trade/hkstock/Sablon.h"

#include "engine/ViewFactory.h"
#include "trade/hkstock/SablonView.h"

namespace sablon {

const char* const CSablon::kModuleName = "Sablon.dll";
const char* const CSablon::kViewName = "证券账户";

void CSablon::Initial()
{
    CSablonView::RegisterTemplates();
    CViewFactory::RegisterView(kViewName, RUNTIME_CLASS(CSablonView), 0);
}

void CSablon::Release()
{
}

} // namespace sablon
