/*
 * Puts a QDateTimeEdit behind the date-time picker messages. Messages set its format and carry its
 * value in and out as SYSTEMTIME, while its change signal goes out as DTN_DATETIMECHANGE. Messages
 * not handled here go on to ControlBackend.
 */
#include "platform/qt/DateTimeBackend.h"

#include "platform/qt/GbkText.h"

#include <QDateTimeEdit>

namespace qtbridge {

DateTimeBackend::DateTimeBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    DWORD style = DWORD(cs.style);
    m_edit = new QDateTimeEdit(QDateTime::currentDateTime(), ParentWidgetFor(cs.hwndParent));
    // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the full mask is
    // compared; a plain non-zero test would take an up-down date picker for a time picker.
    bool time = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
    m_edit->setDisplayFormat(time ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    m_edit->setCalendarPopup(!time && !(style & DTS_UPDOWN));
    AdoptControl(m_edit, cs);
    QObject::connect(m_edit, &QDateTimeEdit::dateTimeChanged, [this](const QDateTime&) {
        if (!m_quiet) {
            NMHDR header;
            Notify(header, DTN_DATETIMECHANGE);
        }
    });
}

bool DateTimeBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case DTM_SETFORMAT:
        // The picture letters (yyyy, MM, dd, HH, mm, ss) read the same here;
        // the other characters show as they are.
        if (lParam)
            m_edit->setDisplayFormat(GbkText::ToQString(reinterpret_cast<const char*>(lParam)));
        result = TRUE;
        return true;
    case DTM_SETSYSTEMTIME: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (LRESULT(wParam) != GDT_VALID || !st) {
            result = FALSE;
            return true;
        }
        QDateTime value(QDate(st->wYear, st->wMonth, st->wDay), QTime(st->wHour, st->wMinute, st->wSecond));
        // A date such as 30 February is refused and the shown value stays.
        if (!value.isValid()) {
            result = FALSE;
            return true;
        }
        // setDateTime emits dateTimeChanged before it returns; the flag keeps a value set by the
        // program from being notified.
        m_quiet = true;
        m_edit->setDateTime(value);
        m_quiet = false;
        result = TRUE;
        return true;
    }
    case DTM_GETSYSTEMTIME: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!st) {
            result = GDT_ERROR;
            return true;
        }
        QDateTime value = m_edit->dateTime();
        st->wYear = WORD(value.date().year());
        st->wMonth = WORD(value.date().month());
        st->wDay = WORD(value.date().day());
        // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME counts Sunday as 0: 7 becomes 0,
        // Wednesday stays 3.
        st->wDayOfWeek = WORD(value.date().dayOfWeek() % 7);
        st->wHour = WORD(value.time().hour());
        st->wMinute = WORD(value.time().minute());
        st->wSecond = WORD(value.time().second());
        st->wMilliseconds = 0;
        result = GDT_VALID;
        return true;
    }
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

} // namespace qtbridge
