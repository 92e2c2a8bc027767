#include "outside/brennic/HKPriceUnit.h"

#include <cmath>
#include <iterator>

namespace {

struct Band {
    double upTo; // the band's upper edge
    double unit;
};

// The exchange's spread table.
constexpr Band kBands[] = {
    {0.25, 0.001}, {0.50, 0.005}, {10.00, 0.01}, {20.00, 0.02}, {100.00, 0.05}, {200.00, 0.10},
    {500.00, 0.20}, {1000.00, 0.50}, {2000.00, 1.00}, {5000.00, 2.00}, {1e300, 5.00},
};
// Prices are compared with this much room for binary fractions.
constexpr double kEpsilon = 1e-7;

} // namespace

double CHKPriceUnit::GetPriceUnit(double price, int up)
{
    for (const Band& band : kBands) {
        // Going up, a price on the edge belongs to the band above; going
        // down, to the band below.
        if (up ? price < band.upTo - kEpsilon : price <= band.upTo + kEpsilon)
            return band.unit;
    }
    return kBands[std::size(kBands) - 1].unit;
}

double CHKPriceUnit::Step(double price, double unit, int up)
{
    if (unit <= 0)
        return price;
    const double ticks = price / unit;
    double next = up ? (std::floor(ticks + kEpsilon) + 1) * unit : (std::ceil(ticks - kEpsilon) - 1) * unit;
    if (next < 0)
        next = 0;
    return next;
}
