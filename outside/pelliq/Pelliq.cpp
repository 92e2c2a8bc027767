/*
 * Registers the analysis and four-chart pages with the view factory under their view names;
 * Release does nothing.
 */
#include "outside/pelliq/Pelliq.h"

#include "engine/ViewFactory.h"
#include "outside/pelliq/AnalysisView.h"
#include "outside/pelliq/MultiChartView.h"

void CPelliq::Initial()
{
    CViewFactory::RegisterView(CAnalysisView::kViewName, RUNTIME_CLASS(CAnalysisView), 0);
    CViewFactory::RegisterView(CMultiChartView::kViewName, RUNTIME_CLASS(CMultiChartView), 0);
}

void CPelliq::Release()
{
}
