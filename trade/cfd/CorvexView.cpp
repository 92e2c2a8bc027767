/*
 * Hands the CFD flavour to the futures view, both when it is constructed and when templates are
 * registered.
 */
#include "trade/cfd/CorvexView.h"

namespace corvex {

IMPLEMENT_DYNCREATE(CCorvexView, CTradeView)

CCorvexView::CCorvexView()
    : CFuturesView(futures::TFlavour::Cfd())
{
}

CCorvexView::~CCorvexView() = default;

void CCorvexView::RegisterTemplates()
{
    CFuturesView::RegisterTemplates(futures::TFlavour::Cfd());
}

} // namespace corvex
