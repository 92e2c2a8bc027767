/*
 * Registers the dialog templates first, then the view class that is built from them.
 */
#include "trade/hkstock/Sablon.h"

#include "engine/ViewFactory.h"
#include "trade/hkstock/SablonView.h"

namespace sablon {

void CSablon::Initial()
{
    CSablonView::RegisterTemplates();
    CViewFactory::RegisterView(kViewName, RUNTIME_CLASS(CSablonView), 0);
}

void CSablon::Release()
{
}

} // namespace sablon
