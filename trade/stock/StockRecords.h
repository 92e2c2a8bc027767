#pragma once

// The records of the stock plug-in: today's orders, deals and holdings of the
// account cache, the queued pushes, and the rows of the history and
// settlement statement queries. Texts are GBK as the server sent them.

#include "trade/futures/CacheRecords.h"

#include <string>

namespace mirrel {

// Funds of one currency, read by the futures cache's funds parser; the row
// of currency "Base" holds the totals in the base currency.
using TStockMoneyRecord = futures::TMoneyRecord;

// One queued push: kind (1 funds, 2 order, 3 deal, 7-9 others), a text that
// stays empty, the push's JSON and its place among the answers the cache was
// last rebuilt from; the futures cache's queue entry.
using TStockPushEntry = futures::TPushItem;

struct TStockOrderRecord {
    std::string market;
    std::string code;
    std::string name;
    int osQty = 0;    // outstanding
    int orderQty = 0;
    int matchQty = 0;
    int streamId = 0;
    std::string orderType;
    std::string errorText;
    std::string remark;
    std::string orderNo;
    std::string currency;
    std::string side;
    std::string insertTime;
    std::string status;
    double orderPrice = 0;
    double matchPrice = 0;
    std::string priceFormat; // "%.3f" for Hong Kong, else "%.2f"
};

struct TStockDealRecord {
    std::string matchId; // compared as the server's text
    int matchQty = 0;
    std::string market;
    std::string orderNo;
    std::string currency;
    std::string side;
    std::string code;
    std::string name;
    std::string matchTime;
    double matchPrice = 0;
    std::string priceFormat;
};

struct TStockHoldRecord {
    int Qty = 0;
    int T1Qty = 0;
    int T2Qty = 0;
    int QtyOnHold = 0; // frozen by outstanding sell orders
    std::string market;
    std::string currency;
    std::string code;
    std::string name;
    double AvgPrice = 0;
    double NewPrice = 0;
    double PositionProfit = 0;
    std::string priceFormat;
};

// A row of the history order query, with the three derived texts.
struct TStockHisOrderRecord {
    std::string ClientNo, OrderNo, Market, StockCode, StockName, OrderType, OrderSide, OrderPrice, OrderQty,
        MatchPrice, MatchQty, OrderStatus, InsertTime, Currency, Remark;
    std::string matchAmount; // MatchPrice × MatchQty, "%.2f"
    std::string date;        // YYYY-MM-DD of InsertTime
    std::string time;        // HH:MM:SS of InsertTime
};

struct TStockHisDealRecord {
    std::string ClientNo, MatchID, MatchQty, Market, OrderNo, Currency, OrderSide, StockCode, StockName, MatchTime,
        MatchPrice, TradeFee, TradeAmount;
    std::string date; // of MatchTime
    std::string time;
};

struct TStockSettMoneyRecord {
    std::string AccountNo, CurrencyNo, TradeRate, Balance, Equity, PreBalance, PreEquity, Available, CloseProfit,
        PositionProfit, Fee, Deposit, FrozenFee, FrozenDeposit, CashInValue, CashOutValue, Senior, InSenior,
        InitialBalance, FinalBalance;
};

struct TStockSettDealRecord {
    std::string order_id, currency, dealDate, dealTime, market, stock_code, stock_name, side, price, qty, turnover,
        fee, closeprofit, no, openDate, openTime, open_price;
};

struct TStockSettPosRecord {
    std::string market, stock_code, stock_name, currency, qty, price, settprice, date;
};

struct TStockSettInterestRecord {
    std::string date, senior, type, rate, currency, amount;
};

} // namespace mirrel
