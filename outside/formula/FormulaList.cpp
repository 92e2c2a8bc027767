/*
 * Holds the built-in moving-average formulas and computes their lines. The list is built on first
 * use and never changes afterwards, so references and pointers into it stay valid while the
 * program runs.
 */
#include "outside/formula/FormulaList.h"

#include <cstdio>

namespace {

// Indexed by TFormula::ESource, so the order must follow the enum: eClose is 0, eVolume is 1.
const char* const kSourceNames[] = {"CLOSE", "VOL"};

}

std::string TFormula::ParamText() const
{
    std::string text;
    for (size_t i = 0; i < params.size(); ++i) {
        char part[32];
        std::snprintf(part, sizeof part, "%sP%zu=%d", i ? "  " : "", i + 1, params[i]);
        text += part;
    }
    return text;
}

std::string TFormula::Text() const
{
    std::string text;
    for (size_t i = 0; i < params.size(); ++i) {
        char part[64];
        // Both numbers are the 1-based parameter position, not the length; LineName is what
        // appends the length, as in "MA5".
        std::snprintf(part, sizeof part, "%s%zu:MA(%s,P%zu);", name.c_str(), i + 1, kSourceNames[source], i + 1);
        text += part;
    }
    return text;
}

std::string TFormula::LineName(size_t line) const
{
    return line < params.size() ? name + std::to_string(params[line]) : std::string();
}

const std::vector<TFormula>& CFormulaList::GetFormulas()
{
    // The averages traders read most: 5, 10, 20 and 60 days over the
    // prices, 5 and 10 over the volumes.
    static const std::vector<TFormula> formulas = {
        {"MA", "均线", TFormula::eClose, {5, 10, 20, 60}},
        {"VOL", "成交量均线", TFormula::eVolume, {5, 10}},
    };
    return formulas;
}

const TFormula* CFormulaList::Find(const std::string& name)
{
    for (const TFormula& formula : GetFormulas())
        if (formula.name == name)
            return &formula;
    return nullptr;
}

// Keeps a running sum, so each line takes one pass whatever its length. With length 3 over 1, 2,
// 3, 4, the sum at k = 2 is 6, average 2; at k = 3 it is 10 - 1 = 9, average 3.
std::vector<std::vector<double>> CFormulaList::Calculate(const TFormula& formula, const std::vector<double>& values)
{
    std::vector<std::vector<double>> lines;
    for (int length : formula.params) {
        std::vector<double> line(values.size(), 0.0);
        double sum = 0;
        for (size_t k = 0; k < values.size(); ++k) {
            sum += values[k];
            if (length > 0 && k >= size_t(length))
                sum -= values[k - size_t(length)];
            // The first length - 1 points keep their initial 0, and a length of zero or less
            // leaves the whole line at 0 instead of dividing by it.
            if (length > 0 && k + 1 >= size_t(length))
                line[k] = sum / length;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}
