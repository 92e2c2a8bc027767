#pragma once

// The chart periods every K-line reader and market folder is built from:
// period numbers with their Chinese and English names. Numbers below 10000
// count minutes, 10000 is the day, 20000 + n a calendar period of about n
// trading days.

#include <string>
#include <vector>

struct TKlinePeriod {
    int period;
    const char* name;       // Chinese (GBK), e.g. "日线"
    const char* english;    // e.g. "DAY"
};

class CKLinePeriodList {
public:
    static constexpr int kDay = 10000;
    static constexpr int kWeek = 20005;
    static constexpr int kMonth = 20022;
    static constexpr int kQuarter = 20066;
    static constexpr int kHalfYear = 20110;
    static constexpr int kYear = 20220;
    static constexpr int kCount = 13;

    CKLinePeriodList& operator=(const CKLinePeriodList&) { return *this; }

    // Clears the vector and appends the period numbers in table order.
    static void GetPeriodList(std::vector<int>& periods);
    // The number of the entry whose Chinese (or English) name is exactly the
    // text; false with the period left unchanged when there is none.
    static bool GetPeriodFromName(const std::string& name, int& period);
    static bool GetPeriodFromEng(const std::string& name, int& period);
    // The Chinese name; "%d分钟线" or "%d天线" for numbers not in the table.
    static std::string GetPeriodName(int period);

    // Constant-initialised, so usable from any other static initialiser.
    static const TKlinePeriod m_Period[kCount];
};
