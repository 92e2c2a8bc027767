/*
 * Compares two bars by date, and by hour and minute when both carry a time; prices and seconds
 * play no part.
 */
#include "engine/KLine.h"

bool CKLine::operator==(const CKLine& other) const
{
    if (m_time.GetYear() != other.m_time.GetYear() || m_time.GetMonth() != other.m_time.GetMonth()
        || m_time.GetDay() != other.m_time.GetDay())
        return false;
    // A bar without a time matches every bar of its date, so equality is not transitive.
    if (m_time.GetTimelong() != 0 && other.m_time.GetTimelong() != 0)
        return m_time.GetHour() == other.m_time.GetHour() && m_time.GetMinute() == other.m_time.GetMinute();
    return true;
}
