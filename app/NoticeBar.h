#pragma once

#include "engine/QuoteView.h"

// The right end of the status bar: the local time, redrawn every second.
class CNoticeBar : public CQuoteView {
public:
    static constexpr UINT_PTR CLOCK_TIMER_ID = 1;
    static constexpr UINT CLOCK_TIMER_MS = 1000;

    // The time shown now, "%H:%M:%S".
    static std::string TimeText();

    void OnDraw(CDC& dc) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
};
