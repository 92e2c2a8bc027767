/*
 * Registers the view's dialog templates first, then the view class under its view name.
 */
#include "trade/stock/Mirrel.h"

#include "engine/ViewFactory.h"
#include "trade/stock/MirrelView.h"

namespace mirrel {

void CMirrel::Initial()
{
    CMirrelView::RegisterTemplates();
    CViewFactory::RegisterView(kViewName, RUNTIME_CLASS(CMirrelView), 0);
}

void CMirrel::Release()
{
}

} // namespace mirrel
