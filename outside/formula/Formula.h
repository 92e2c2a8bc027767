#pragma once

// The formula module: the formula manager and the stock picker panes.
class CFormula {
public:
    // Registers 公式管理 and 条件选股 with the view registry.
    static void Initial();
    static void Release();
};
