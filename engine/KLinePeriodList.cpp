/*
 * Translates between period numbers and names by scanning one fixed table from the top. Lookups by
 * name accept only exact table entries, while the way back also composes a name for numbers the
 * table lacks. Such a composed name is not found again by the name lookups.
 */
#include "engine/KLinePeriodList.h"

#include <cstdio>

// The row order is what GetPeriodList hands out, and it is not numeric: the half year precedes the
// quarter. kCount must equal the number of rows, since a missing row would hold null names that
// the lookups compare against.
constinit const TKlinePeriod CKLinePeriodList::m_Period[kCount] = {
    {1, "1分钟线", "MIN1"},
    {3, "3分钟线", "MIN3"},
    {5, "5分钟线", "MIN5"},
    {15, "15分钟线", "MIN15"},
    {30, "30分钟线", "MIN30"},
    {60, "60分钟线", "MIN60"},
    {120, "120分钟线", "MIN120"},
    {kDay, "日线", "DAY"},
    {kWeek, "周线", "WEEK"},
    {kMonth, "月线", "MONTH"},
    {kHalfYear, "半年线", "HALFYEAR"},
    {kQuarter, "季线", "QUARTER"},
    {kYear, "年线", "YEAR"},
};

void CKLinePeriodList::GetPeriodList(std::vector<int>& periods)
{
    periods.clear();
    for (const TKlinePeriod& entry : m_Period)
        periods.push_back(entry.period);
}

bool CKLinePeriodList::GetPeriodFromName(const std::string& name, int& period)
{
    for (const TKlinePeriod& entry : m_Period) {
        if (entry.name == name) {
            period = entry.period;
            return true;
        }
    }
    return false;
}

bool CKLinePeriodList::GetPeriodFromEng(const std::string& name, int& period)
{
    for (const TKlinePeriod& entry : m_Period) {
        if (entry.english == name) {
            period = entry.period;
            return true;
        }
    }
    return false;
}

std::string CKLinePeriodList::GetPeriodName(int period)
{
    for (const TKlinePeriod& entry : m_Period) {
        if (entry.period == period)
            return entry.name;
    }
    char text[32];
    // Outside the table, 10 becomes "10分钟线" and 10003 becomes "3天线".
    if (period < kDay)
        snprintf(text, sizeof text, "%d分钟线", period);
    else
        snprintf(text, sizeof text, "%d天线", period - kDay);
    return text;
}
