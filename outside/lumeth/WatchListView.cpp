/*
 * A quote list that opens on the watch list category once its window is created.
 */
#include "outside/lumeth/WatchListView.h"

#include "engine/BlockStore.h"

IMPLEMENT_DYNCREATE(CWatchListView, CQuoteListView)

int CWatchListView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteListView::OnCreate(cs) == -1)
        return -1;
    SetCategory(CBlockStore::kWatchBlock);
    return 0;
}
