#pragma once

// The Hong Kong exchange's price steps: the tick of a price depends on the
// band it lies in. At a band's edge the step depends on the direction: from
// 10.00 up the step is 0.02, from 10.00 down it is 0.01.
class CHKPriceUnit {
public:
    // The step from `price` upwards (`up` nonzero) or downwards.
    static double GetPriceUnit(double price, int up);
    // A price moved by one step, landing on the band's grid: from a price
    // between ticks, up goes to the next tick above and down to the next
    // below. Never below zero.
    static double Step(double price, double unit, int up);
};
