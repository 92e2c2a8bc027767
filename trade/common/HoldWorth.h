#pragma once

#include <string>

namespace tradecommon {

// A holding at its live price, as the stock and Hong Kong holdings lists
// show it. The figures are worked from the price received; only the 最新价
// cell is rounded, to the security's digits (100,000 shares at cost 0.10
// and a price of 0.1234 are worth 12340.00, whatever the digits shown).
//
// The quote server sends a price as a float: the price received is the
// shortest decimal that reads back as that float (388.2, not the float's
// 388.20001220703125), so a value keeps its cents exact.
double ReceivedPrice(float price);

struct THoldWorth {
    double value = 0;    // quantity × price
    double profit = 0;   // (price − cost) × quantity
    double invested = 0; // quantity × cost, what the ratio divides by
};
THoldWorth WorthAt(double quantity, double cost, float price);

// The 最新价 cell: the price received in `precision` decimals (0 to 6; a
// precision outside them is the market database's fault, not a reason for
// a cell of a thousand digits).
std::string LivePriceText(float price, long precision);

} // namespace tradecommon
