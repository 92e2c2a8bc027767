#pragma once

#include "outside/lumeth/QuoteListView.h"

// The watch-list page (自选): the quote list over the watch lists.
class CWatchListView : public CQuoteListView {
    DECLARE_DYNCREATE(CWatchListView)
public:
    static constexpr const char* kViewName = "自选";

protected:
    int OnCreate(CREATESTRUCT* cs) override;
};
