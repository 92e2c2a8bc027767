#pragma once

// A date-time picker; times as SYSTEMTIME or as the core's CTime.

#include "platform/qt/ControlWnd.h"

#include "platform/core/Time.h"

class CDateTimeCtrl : public CControlWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(DATETIMEPICK_CLASS, "", style, rect, parent, id);
    }

    BOOL SetFormat(const char* format) { return BOOL(SendMessage(DTM_SETFORMAT, 0, LPARAM(format))); }
    BOOL SetTime(const SYSTEMTIME* time) { return BOOL(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(time))); }
    // The local time of `time`.
    BOOL SetTime(const CTime& time);
    // GDT_VALID when a time was read.
    DWORD GetTime(SYSTEMTIME* time) const { return DWORD(SendMessage(DTM_GETSYSTEMTIME, 0, LPARAM(time))); }
    DWORD GetTime(CTime& time) const;
};
