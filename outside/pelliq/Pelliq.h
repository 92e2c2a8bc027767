#pragma once

// The chart module: the analysis page (minute and K-line charts, the
// day's trades) and the four-chart page.
class CPelliq {
public:
    // Registers 分析 and 多股同列 with the view registry.
    static void Initial();
    static void Release();
};
