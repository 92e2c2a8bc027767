/*
 * Builds JSON objects from a few arguments and fixed filler values, passing every value on as a
 * string, numbers included. The functions share no state and check nothing, so a test must itself
 * keep volumes, states and ids consistent across the rows it makes. Rows are tied together by id:
 * an order "7" carries the system number "S7", and a deal made for order "7" carries the same two
 * values.
 */
#pragma once

#include "tests/support/JsonTexts.h"

#include <string>

// Rows and pushes of a futures account in the futures server's form (the
// CFD server's too), for tests that write the server's book by hand: of
// CL1906 unless another contract is named.
namespace futuresrows {

// Left out or given as {}, it means CL 1906. The members can be set from the front: {"GC"} changes
// the commodity and keeps contract 1906.
struct TContract {
    std::string commodity = "CL";
    std::string contract = "1906";
};

// The state and the matched volume are independent arguments, so the caller must pass a pair that
// fits together.
inline std::string Order(const std::string& id, const std::string& direct, const std::string& offset, int vol,
                         const std::string& state, int matched, const TContract& at = {},
                         const std::string& errorText = "")
{
    using testjson::Text;
    // SystemNo and OrderNo get the same value, so the row serves both builds, which read the
    // system number under different names. With id "7", volume 3 and 1 matched, the row has
    // OrderVol "3", SystemNo and OrderNo "S7", MatchPrice "60.00" and MatchVol "1"; with 0
    // matched, MatchPrice is empty and MatchVol is "0".
    return testjson::Object(
        {Text("CommodityNo", at.commodity), Text("ContractNo", at.contract), Text("OrderType", "2"),
         Text("Direct", direct), Text("Offset", offset), Text("OrderPrice", "60.00"),
         Text("OrderVol", std::to_string(vol)), Text("OrderId", id), Text("SystemNo", "S" + id),
         Text("OrderNo", "S" + id), Text("InsertDateTime", "2019-06-08 09:30:00"), Text("OrderState", state),
         Text("MatchPrice", matched ? "60.00" : ""), Text("MatchVol", std::to_string(matched)),
         Text("ErrorText", errorText), Text("Remark", ""), Text("Name", "美原油"), Text("Decimal", "2")});
}

// The order argument is the plain order id, as given to Order. The "S" is added here, so passing
// "S7" would give "SS7" and no longer match the order's row.
inline std::string Deal(const std::string& number, const std::string& direct, const std::string& offset, int vol,
                        const std::string& order, const std::string& price = "60.00",
                        const std::string& time = "2019-06-08 09:31:00", const TContract& at = {})
{
    using testjson::Text;
    // Fee and deposit stay the same whatever the volume. The default time is one minute after the
    // insert time that Order writes.
    return testjson::Object({Text("CommodityNo", at.commodity), Text("ContractNo", at.contract),
                             Text("Direct", direct), Text("Offset", offset), Text("SystemNo", "S" + order),
                             Text("MatchNo", number), Text("MatchPrice", price), Text("MatchVol", std::to_string(vol)),
                             Text("MatchFee", "2.00"), Text("Deposit", "1000"), Text("MatchDateTime", time),
                             Text("OrderId", order), Text("AddOne", "0"), Text("Name", "美原油"),
                             Text("Decimal", "2")});
}

// A position row of the positions answer.
inline std::string Hold(const std::string& direct, int vol, int frozen, const std::string& price = "60.00",
                        const TContract& at = {})
{
    using testjson::Text;
    // The frozen volume is written beside the total and not taken off it: 5 held with 2 frozen
    // gives TradeVol "5" and FrozenVol "2". The row has no id, so contract and direction are what
    // tell positions apart.
    return testjson::Object({Text("CommodityNo", at.commodity), Text("ContractNo", at.contract),
                             Text("Direct", direct), Text("Name", "美原油"), Text("TradePrice", price),
                             Text("Deposit", "1000"), Text("TradeVol", std::to_string(vol)),
                             Text("FrozenVol", std::to_string(frozen)), Text("Decimal", "2")});
}

// A conditional order, as its answer row and its added push give it.
inline std::string Condition(const std::string& id, const std::string& state)
{
    using testjson::Text;
    // The contract is fixed here, and its keys are Commodity and Contract, without the "No" that
    // order, deal and position rows use. TriggerTime stays empty whatever state is passed.
    return testjson::Object(
        {Text("CondId", id), Text("Name", "美原油"), Text("Commodity", "CL"), Text("Contract", "1906"),
         Text("Direct", "B"), Text("Offset", "O"), Text("OrderType", "1"), Text("OrderVol", "1"),
         Text("InsertTime", "09:00:00"), Text("TriggerTime", ""), Text("CondState", state), Text("CondType", "0"),
         Text("CondPriceType", "1"), Text("CondCondition", "1"), Text("CondPrice", "61.00"), Text("StopPrice", "0"),
         Text("ProfitPrice", "0"), Text("FloatPrice", "0"), Text("TimeInForce", "0")});
}

// A stop-loss order's answer row.
inline std::string StopLoss(const std::string& id, const std::string& state, const std::string& stop)
{
    using testjson::Text;
    // Only the stop price varies; the profit and floating prices are always "0". The state goes
    // under LossState.
    return testjson::Object({Text("LossId", id), Text("Name", "美原油"), Text("Commodity", "CL"),
                             Text("Contract", "1906"), Text("Direct", "B"), Text("LossVol", "1"),
                             Text("InsertTime", "09:00:00"), Text("TriggerTime", ""), Text("LossState", state),
                             Text("StopPrice", stop), Text("ProfitPrice", "0"), Text("FloatPrice", "0"),
                             Text("TimeInForce", "0"), Text("OrderType1", "3"), Text("OrderType2", "3")});
}

// A stop-loss order's added or amended push.
inline std::string StopLossPush(const std::string& id, const std::string& trigger, const std::string& stop)
{
    using testjson::Text;
    // Unlike the answer row, the push has Trigger in place of LossState and carries neither Name
    // nor TriggerTime. Passing the id of an earlier StopLoss row makes it speak of the same order.
    return testjson::Object({Text("LossId", id), Text("Trigger", trigger), Text("Commodity", "CL"),
                             Text("Contract", "1906"), Text("Direct", "B"), Text("LossVol", "1"),
                             Text("InsertTime", "09:00:00"), Text("StopPrice", stop), Text("ProfitPrice", "0"),
                             Text("FloatPrice", "0"), Text("TimeInForce", "0"), Text("OrderType1", "3"),
                             Text("OrderType2", "3")});
}

// A funds push of the USD account.
inline std::string MoneyPush(const std::string& available)
{
    using testjson::Text;
    // The available amount is written exactly as given, so the caller chooses its decimals; equity
    // stays at 5000.00 and doesn't follow it.
    return testjson::Object({Text("Rate", "1.0000"), Text("CurrencyNo", "USD"), Text("CurEquity", "5000.00"),
                             Text("CurAvailable", available)});
}

} // namespace futuresrows
