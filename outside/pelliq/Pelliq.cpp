#include "outside/pelliq/Pelliq.h"

#include "engine/ViewFactory.h"
#include "outside/pelliq/MinuteChartView.h"
#include "outside/pelliq/MultiChartView.h"

void CPelliq::Initial()
{
    CViewFactory::RegisterView(CMinuteChartView::kViewName, RUNTIME_CLASS(CMinuteChartView), 0);
    CViewFactory::RegisterView(CMultiChartView::kViewName, RUNTIME_CLASS(CMultiChartView), 0);
}

void CPelliq::Release()
{
}
