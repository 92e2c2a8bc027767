#pragma once

// A date-time picker: a date (or, with DTS_TIMEFORMAT, a time) shown in the
// format given with DTM_SETFORMAT ("yyyy年MM月dd日"), chosen from a calendar
// or stepped with arrows (DTS_UPDOWN).

#include "platform/qt/ControlBackend.h"

class QDateTimeEdit;

namespace qtbridge {

class DateTimeBackend : public ControlBackend {
public:
    DateTimeBackend(HWND hwnd, const CREATESTRUCT& cs);

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    QDateTimeEdit* m_edit = nullptr;
};

} // namespace qtbridge
