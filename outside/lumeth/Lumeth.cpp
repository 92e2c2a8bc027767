/*
 * Registers four views with the view factory and runs one shared connection watcher. Initial
 * creates and starts the watcher, Release destroys it, and GetLinkWatcher lends out the pointer,
 * which must not be used after Release.
 */
#include "outside/lumeth/Lumeth.h"

#include "engine/ViewFactory.h"
#include "outside/lumeth/QuoteLinkWatcher.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/lumeth/TradeHomePage.h"
#include "outside/lumeth/TradeToolbar.h"
#include "outside/lumeth/WatchListView.h"

#include <memory>

namespace {

std::unique_ptr<CQuoteLinkWatcher>& Watcher()
{
    static std::unique_ptr<CQuoteLinkWatcher> watcher;
    return watcher;
}

}

void CLumeth::Initial()
{
    CViewFactory::RegisterView(CQuoteListView::kViewName, RUNTIME_CLASS(CQuoteListView), 0);
    CViewFactory::RegisterView(CWatchListView::kViewName, RUNTIME_CLASS(CWatchListView), 0);
    CViewFactory::RegisterView(CTradeToolbar::kViewName, RUNTIME_CLASS(CTradeToolbar), 0);
    CViewFactory::RegisterView(CTradeHomePage::kViewName, RUNTIME_CLASS(CTradeHomePage), 0);
    // A repeated Initial keeps the existing watcher and calls Start on it again.
    if (!Watcher())
        Watcher() = std::make_unique<CQuoteLinkWatcher>();
    Watcher()->Start();
}

void CLumeth::Release()
{
    Watcher().reset();
}

CQuoteLinkWatcher* CLumeth::GetLinkWatcher()
{
    return Watcher().get();
}
