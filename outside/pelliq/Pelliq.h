#pragma once

// The chart module: the minute chart and the four-chart page.
class CPelliq {
public:
    // Registers 分析 and 多股同列 with the view registry.
    static void Initial();
    static void Release();
};
