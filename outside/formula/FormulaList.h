#pragma once

#include <string>
#include <vector>

// A chart formula: moving averages of a series, one line per parameter.
// The K-line chart draws MA over its candles and VOL over its volume bars;
// 公式管理 lists them with their parameters and text.
struct TFormula {
    enum ESource { eClose, eVolume };

    std::string name;          // "MA"
    std::string title;         // "均线"
    ESource source = eClose;
    std::vector<int> params;   // the lengths of the averages, P1 first

    // "P1=5  P2=10 ..."
    std::string ParamText() const;
    // "MA1:MA(CLOSE,P1);MA2:MA(CLOSE,P2);..."
    std::string Text() const;
    // The name of line i: "MA5" for the first line of MA with P1 = 5.
    std::string LineName(size_t line) const;
};

class CFormulaList {
public:
    static const std::vector<TFormula>& GetFormulas();
    // The formula of that name; null when there is none.
    static const TFormula* Find(const std::string& name);
    // The formula's lines over a series: line i, point k is the average of
    // the values k - P(i) + 1 .. k; a point with fewer values before it has
    // none and is 0.
    static std::vector<std::vector<double>> Calculate(const TFormula& formula, const std::vector<double>& values);
};
