#pragma once

#include "engine/Stock.h"

#include <string>

namespace tradecommon {

// An order of a stock entry as the trader confirms it. The entry reads it
// whole before its first box, makes the confirmation from it and hands it
// to its plug-in's request as it is: a box's loop lets the quote area and
// the page reach the entry (a floating trade area leaves the main frame
// live), and what they change then is not this order.
struct TEntryOrder {
    CStock stock;         // the market tag and the code sent
    std::string codeText; // the code box's text, as the confirmation shows it
    int side = -1;        // CStockEntryRules::kBuy or kSell
    int typeIndex = -1;   // in the order-type list
    int tradeType = -1;   // the trade-type code of the type and the side
    bool priced = true;   // false: a price box that takes none (a loaded 竞价盘): 0 on the wire
    double price = 0;
    int quantity = 0;
    std::string orderId;  // the order a change modifies; empty: a new order
};

} // namespace tradecommon
