#pragma once

// The records of an account cache (CHalvaneCache). Values come from the
// server as texts and stay texts; numbers are kept as numbers only where the
// cache computes with them. Members are named after the answer keys they
// are read from.

#include "trade/common/PushPlace.h"

#include <string>

namespace futures {

// Funds of one currency; the row of currency "Base" holds the totals in the
// base currency.
struct TMoneyRecord {
    std::string CurrencyNo;
    std::string CurrencyName; // the dictionary's name of CurrencyNo
    std::string TradeRate;    // rate of the currency into the base currency
    double PreEquity = 0;
    double Equity = 0;
    double Available = 0;
    double Senior = 0;
    double InSenior = 0;
    double CashInValue = 0;
    double CashOutValue = 0;
    double FrozenCashOut = 0;
    double Fee = 0;
    double FrozenFee = 0;
    double Deposit = 0;
    double FrozenDeposit = 0;
    double CloseProfit = 0;
    double PositionProfit = 0;
    double MarginRatio = 0; // Deposit / Equity, "Base" row only
    double SecondRatio = 0; // InSenior / Senior, "Base" row only
};

// Number of the doubles from PreEquity to PositionProfit, which the "Base"
// row sums over the currencies.
constexpr int kMoneyAmounts = 14;

struct TOrderRecord {
    std::string CommodityNo;
    std::string ContractNo;
    std::string OrderType;
    std::string Direct;
    std::string Offset;
    std::string OrderPrice;
    std::string OrderVol;
    std::string OrderId;
    std::string SystemNo;
    std::string InsertDateTime;
    std::string OrderState;
    std::string MatchPrice;
    std::string MatchVol;
    std::string ErrorText;
    std::string Remark;
    std::string Name;
    int Decimal = 0;
};

struct TMatchRecord {
    std::string CommodityNo;
    std::string ContractNo;
    std::string Direct;
    std::string Offset;
    std::string SystemNo;
    std::string MatchNo;
    std::string MatchPrice;
    std::string MatchVol;
    std::string MatchFee; // only deal pushes carry it
    std::string MatchDateTime;
    std::string OrderId;
    std::string AddOne;
    std::string Name;
    int Decimal = 0;
};

struct THoldRecord {
    std::string CommodityNo;
    std::string ContractNo;
    std::string Direct;
    std::string Name;
    double Amount = 0;     // volume × price
    double TradePrice = 0; // average open price
    double Deposit = 0;    // margin
    int TradeVol = 0;
    int FrozenVol = 0;     // held by outstanding close orders
    int Decimals = 0;      // display decimals
};

// A conditional order or a stop-loss/take-profit order; each fills its own
// members, the others stay empty.
struct TCondRecord {
    std::string Id;            // CondId / LossId
    std::string Name;
    std::string Code;          // contract code: commodity followed by contract
    std::string Direct;
    std::string Offset;        // conditional orders
    std::string OrderType;     // conditional orders
    std::string OrderVol;      // OrderVol / LossVol
    std::string InsertTime;
    std::string TriggerTime;
    std::string State;         // CondState / LossState, or the last push's Trigger
    std::string CondType;      // "0" price condition, other: time condition
    std::string CondPriceType; // price conditions
    std::string CondCondition; // price conditions
    std::string CondPrice;     // price conditions
    std::string CondTime;      // time conditions
    std::string Remark;
    std::string StopPrice;
    std::string ProfitPrice;
    std::string FloatPrice;
    std::string TimeInForce;   // "0" today, other: permanent
    std::string OrderType1;    // stop-loss orders: price type of the stop order
    std::string OrderType2;    // stop-loss orders: price type of the take-profit order
};

// A stop-loss order that still guards its position: new ("0") or amended
// ("3"); triggered ("1") and deleted ("2") ones do not.
inline bool IsActiveStopLoss(const TCondRecord& stop)
{
    return stop.State == "0" || stop.State == "3";
}

// One queued push: its kind (Engine's push numbering), a text that stays
// empty, the push's JSON, and its place among the answers the cache was
// last rebuilt from (tradecommon::CPushPlace): each of its effects leaves
// the records of an answer given after it as that answer loaded them.
struct TPushItem {
    int kind = 0;
    std::string text;
    std::string json;
    tradecommon::CPushPlace place;
};

} // namespace futures
