// The account cache's loaders: stored query answers into its lists, the
// position merge, the CFD form of the answers, hostile answers, and the
// refresh that reloads the answers and queues the stored pushes again.

#include "tests/futures/CacheFixture.h"
#include "platform/core/Str.h"

#include <climits>
#include <cmath>

using namespace futures;

namespace {

// The Base row is picked so that both ratios come out at 0.25: Deposit 500 / Equity 2000 and
// InSenior 100 / Senior 400. USD carries the same fields, so a ratio worked out for it by mistake
// would show as 0.3 or 0.2. HKD has no senior amounts at all.
const char kMoneyRows[] =
    R"({"CurrencyNo":"Base","TradeRate":"1","PreEquity":"1900","Equity":"2000","Available":"1500",)"
    R"("Senior":"400","InSenior":"100","Deposit":"500","CloseProfit":"12.5","PositionProfit":"-3"},)"
    R"({"CurrencyNo":"USD","TradeRate":"7.1","Equity":"1000","Available":"700","Senior":"50",)"
    R"("InSenior":"10","Deposit":"300"},)"
    R"({"CurrencyNo":"HKD","TradeRate":"0.9","Equity":"100","Available":"90","Deposit":"10"})";

// Five rows that form three groups by contract and direction: two CL buys, one CL sell and two GC
// buys. Both GC volumes are 0, which makes a volume-weighted average impossible for that group.
const char kHoldRows[] =
    R"({"CommodityNo":"CL","ContractNo":"1906","Direct":"B","Name":"美原油","TradeVol":"2","TradePrice":"100",)"
    R"("Deposit":"10","FrozenVol":"1","Decimal":"2"},)"
    R"({"CommodityNo":"CL","ContractNo":"1906","Direct":"B","Name":"美原油","TradeVol":"3","TradePrice":"110",)"
    R"("Deposit":"20","FrozenVol":"2","Decimal":"2"},)"
    R"({"CommodityNo":"CL","ContractNo":"1906","Direct":"S","Name":"美原油","TradeVol":"1","TradePrice":"105",)"
    R"("Deposit":"10","Decimal":"2"},)"
    R"({"CommodityNo":"GC","ContractNo":"1908","Direct":"B","TradeVol":"0","TradePrice":"50","Deposit":"5"},)"
    R"({"CommodityNo":"GC","ContractNo":"1908","Direct":"B","TradeVol":"0","TradePrice":"60","Deposit":"6"})";

// SystemNo and OrderNo differ on purpose. The futures flavour keeps "S1" and the CFD flavour "N1",
// so one row serves the tests of both.
const char kOrderRow[] =
    R"({"CommodityNo":"CL","ContractNo":"1906","OrderType":"2","Direct":"B","Offset":"O","OrderPrice":"60.5",)"
    R"("OrderVol":"3","OrderId":"O1","SystemNo":"S1","OrderNo":"N1","InsertDateTime":"2019-06-08 09:30:00",)"
    R"("OrderState":"4","MatchPrice":"60.4","MatchVol":"1","ErrorText":"","Remark":"r","Name":"美原油",)"
    R"("Decimal":"2"})";

// MatchFee, SystemNo and AddOne are filled in although some loads must leave them out: the fee for
// this kind of answer, the other two for the CFD flavour.
const char kMatchRow[] =
    R"({"CommodityNo":"CL","ContractNo":"1906","Direct":"B","Offset":"O","SystemNo":"S1","MatchNo":"M1",)"
    R"("MatchPrice":"60.4","MatchVol":"1","MatchFee":"2.5","MatchDateTime":"2019-06-08 09:30:01",)"
    R"("OrderId":"O1","AddOne":"1","Name":"美原油","Decimal":"2"})";

// Each row also carries the field that does not belong to its type. C1 is a price condition with a
// CondTime, C2 a time condition with a CondPrice, and the loader has to drop the misplaced one.
const char kCondRows[] =
    R"({"CondId":"C1","Name":"美原油","Commodity":"CL","Contract":"1906","Direct":"B","Offset":"O",)"
    R"("OrderType":"1","OrderVol":"2","InsertTime":"t1","TriggerTime":"t2","CondState":"0","CondType":"0",)"
    R"("CondPriceType":"1","CondCondition":"1","CondPrice":"61","CondTime":"x","Remark":"rm","StopPrice":"1",)"
    R"("ProfitPrice":"2","FloatPrice":"3","TimeInForce":"0"},)"
    R"({"CondId":"C2","Commodity":"GC","Contract":"1908","CondType":"1","CondPrice":"9","CondTime":"10:00:00"})";

// The volume is named LossVol here but ends up in OrderVol, as conditional and stop-loss orders
// share one record type.
const char kLossRows[] =
    R"({"LossId":"L1","Name":"美原油","Commodity":"CL","Contract":"1906","Direct":"S","LossVol":"2",)"
    R"("InsertTime":"t1","TriggerTime":"t2","LossState":"0","StopPrice":"58","ProfitPrice":"65",)"
    R"("FloatPrice":"1","Remark":"rm","TimeInForce":"1","OrderType1":"3","OrderType2":"4","Offset":"O"})";

using CacheLoadTest = CacheFixture;

TEST_F(CacheLoadTest, MoneyRatiosOnTheBaseRowOnly)
{
    MakeCache();
    ASSERT_TRUE(cache->LoadMoney(ListAnswer(kMoneyRows)));
    std::vector<TMoneyRecord> rows;
    // The getters fill a vector of the caller's. The same one is passed again below and has to
    // come back with the new rows only, not with them added to the old.
    cache->GetMoneyList(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].CurrencyNo, "Base");
    EXPECT_DOUBLE_EQ(rows[0].Equity, 2000);
    EXPECT_DOUBLE_EQ(rows[0].CloseProfit, 12.5);
    EXPECT_DOUBLE_EQ(rows[0].PositionProfit, -3);
    EXPECT_DOUBLE_EQ(rows[0].MarginRatio, 0.25);
    EXPECT_DOUBLE_EQ(rows[0].SecondRatio, 0.25);
    // The other currencies keep ratios of 0 even where their amounts would allow a division, as
    // with USD's 300 / 1000.
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].MarginRatio, 0) << rows[i].CurrencyNo;
        EXPECT_EQ(rows[i].SecondRatio, 0) << rows[i].CurrencyNo;
    }
    EXPECT_EQ(rows[1].TradeRate, "7.1");
    EXPECT_DOUBLE_EQ(rows[1].Deposit, 300);
    EXPECT_EQ(rows[2].CurrencyName, "港币");
    EXPECT_EQ(rows[0].CurrencyName, "基币");

    // A Base row without equity or senior amount has ratios of 0, not a
    // division by zero.
    ASSERT_TRUE(cache->LoadMoney(ListAnswer(R"({"CurrencyNo":"Base","Equity":"0","Deposit":"5","InSenior":"1"})")));
    // Equity is 0 and Senior is not given, so each ratio has a zero divisor while its numerator, 5
    // or 1, is not zero.
    cache->GetMoneyList(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MarginRatio, 0);
    EXPECT_EQ(rows[0].SecondRatio, 0);

    // An answer with an error leaves the rows.
    EXPECT_FALSE(cache->LoadMoney(R"({"errno":"5","message":"x","body":{"list":[]}})"));
    // The refused answer has an empty list. Had the loader cleared its rows before checking errno,
    // the count would be 0 here.
    cache->GetMoneyList(rows);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(CacheLoadTest, PositionsMergePerContractAndDirection)
{
    MakeCache();
    ASSERT_TRUE(cache->LoadHolds(ListAnswer(kHoldRows)));
    // The raw rows stay as they were loaded. Merging happens in GetHoldList, on the way out, so
    // the separate lots remain for later closing deals to work on.
    EXPECT_EQ(cache->RawHolds().size(), 5u);
    std::vector<THoldRecord> holds;
    cache->GetHoldList(holds);
    ASSERT_EQ(holds.size(), 3u);

    // 2 @ 100 and 3 @ 110: 5 @ 106.
    EXPECT_EQ(holds[0].Direct, "B");
    EXPECT_EQ(holds[0].TradeVol, 5);
    EXPECT_DOUBLE_EQ(holds[0].TradePrice, 106);
    // Volume times average price with no further factor: 2 * 100 + 3 * 110 = 530, and 530 / 5
    // gives the 106 above.
    EXPECT_DOUBLE_EQ(holds[0].Amount, 530);
    // The deposit is averaged by volume like the price, not summed: (2 * 10 + 3 * 20) / 5 = 16.
    // Frozen volumes are summed: 1 + 2 = 3.
    EXPECT_DOUBLE_EQ(holds[0].Deposit, 16);
    EXPECT_EQ(holds[0].FrozenVol, 3);
    // The rows say 2 decimals and the futures flavour adds 2, which leaves room for an average
    // price finer than the contract's own prices.
    EXPECT_EQ(holds[0].Decimals, 4);
    EXPECT_EQ(holds[0].Name, "美原油");

    // The short side of the same contract stays its own row.
    EXPECT_EQ(holds[1].Direct, "S");
    EXPECT_EQ(holds[1].TradeVol, 1);
    EXPECT_DOUBLE_EQ(holds[1].Amount, 105);

    // Volumes 0 and 0: nothing to average, the row keeps its price.
    EXPECT_EQ(holds[2].CommodityNo, "GC");
    EXPECT_EQ(holds[2].TradeVol, 0);
    EXPECT_DOUBLE_EQ(holds[2].TradePrice, 50);
    // The second GC row adds nothing, neither to the price nor to the deposit: 5 stays 5 and does
    // not become 11. Dividing by the total volume of 0 would have given NaN.
    EXPECT_DOUBLE_EQ(holds[2].Deposit, 5);
    EXPECT_FALSE(std::isnan(holds[2].TradePrice));
}

TEST_F(CacheLoadTest, ContractStrings)
{
    MakeCache();
    // A string reads as commodity, value and name, so "CL:2:美原油" gives CL, 2 and 美原油. The four
    // strings under CL and GC make three entries, as one of the two short ones is dropped. X is a
    // string rather than an array, and N holds no strings, so neither adds an entry.
    ASSERT_TRUE(cache->LoadContracts(
        R"({"errno":"0","body":{"CL":["CL:2:美原油","CL","CL:2"],"GC":["GC:1:黄金:x"],"X":"CL:3:y","N":[5,null,{}]}})"));
    const std::vector<tagCommodityInfo>& contracts = cache->Contracts();
    ASSERT_EQ(contracts.size(), 3u);
    EXPECT_EQ(contracts[0].commodity, "CL");
    EXPECT_EQ(contracts[0].contract, "美原油");
    EXPECT_EQ(contracts[0].value, 2);
    EXPECT_EQ(contracts[1].commodity, "CL");
    EXPECT_EQ(contracts[1].contract, "");
    EXPECT_EQ(contracts[1].value, 0);
    // Split at the first two colons only.
    EXPECT_EQ(contracts[2].commodity, "GC");
    EXPECT_EQ(contracts[2].contract, "黄金:x");
    EXPECT_EQ(contracts[2].value, 1);

    // Cut-off text, an errno other than 0, a missing errno and a body that is an array are each
    // refused as a whole. The three entries loaded before have to survive every one of them.
    for (const char* bad : {"", "{", R"({"errno":"1","body":{}})", R"({"body":{"CL":["CL:1:a"]}})",
                            R"({"errno":"0","body":["CL:1:a"]})"}) {
        EXPECT_FALSE(cache->LoadContracts(bad)) << bad;
        EXPECT_EQ(cache->Contracts().size(), 3u) << bad;
    }
}

TEST_F(CacheLoadTest, OrdersDealsConditionsAndStopLosses)
{
    MakeCache();
    ASSERT_TRUE(cache->LoadOrders(ListAnswer(kOrderRow)));
    ASSERT_EQ(cache->Orders().size(), 1u);
    // A reference into the cache's own list, good only until the orders are loaded or changed
    // again. The loads below touch other lists.
    const TOrderRecord& order = cache->Orders()[0];
    EXPECT_EQ(order.OrderId, "O1");
    EXPECT_EQ(order.SystemNo, "S1");
    EXPECT_EQ(order.OrderState, "4");
    EXPECT_EQ(order.MatchVol, "1");
    EXPECT_EQ(order.Name, "美原油");
    EXPECT_EQ(order.Decimal, 2);

    ASSERT_TRUE(cache->LoadMatches(ListAnswer(kMatchRow)));
    ASSERT_EQ(cache->Matches().size(), 1u);
    const TMatchRecord& deal = cache->Matches()[0];
    EXPECT_EQ(deal.SystemNo, "S1");
    EXPECT_EQ(deal.AddOne, "1");
    EXPECT_EQ(deal.MatchNo, "M1");
    EXPECT_EQ(deal.MatchFee, ""); // deal pushes only
    EXPECT_EQ(deal.Decimal, 2);

    ASSERT_TRUE(cache->LoadConditions(ListAnswer(kCondRows)));
    std::vector<TCondRecord> conds;
    cache->GetConditionList(conds);
    ASSERT_EQ(conds.size(), 2u);
    EXPECT_EQ(conds[0].Id, "C1");
    // Code is the commodity and contract joined, "CL" + "1906". Under the futures flavour the
    // stop-loss rows build it the same way.
    EXPECT_EQ(conds[0].Code, "CL1906");
    EXPECT_EQ(conds[0].State, "0");
    EXPECT_EQ(conds[0].CondPrice, "61");
    EXPECT_EQ(conds[0].CondTime, ""); // price condition: no time
    EXPECT_EQ(conds[0].TimeInForce, "0");
    EXPECT_EQ(conds[1].CondType, "1");
    EXPECT_EQ(conds[1].CondTime, "10:00:00");
    EXPECT_EQ(conds[1].CondPrice, ""); // time condition: no price

    ASSERT_TRUE(cache->LoadStopLosses(ListAnswer(kLossRows)));
    std::vector<TCondRecord> losses;
    cache->GetStopLossList(losses);
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0].Id, "L1");
    EXPECT_EQ(losses[0].Code, "CL1906");
    // Taken from the answer's LossVol, as State is from LossState.
    EXPECT_EQ(losses[0].OrderVol, "2");
    EXPECT_EQ(losses[0].State, "0");
    EXPECT_EQ(losses[0].OrderType1, "3");
    EXPECT_EQ(losses[0].OrderType2, "4");
    EXPECT_EQ(losses[0].Offset, ""); // no slot for it
}

TEST_F(CacheLoadTest, CfdFormOfTheAnswers)
{
    MakeCache(TFlavour::Cfd());
    ASSERT_TRUE(cache->LoadOrders(ListAnswer(kOrderRow)));
    // The same row gave "S1" under the futures flavour. Here SystemNo holds the OrderNo.
    EXPECT_EQ(cache->Orders()[0].SystemNo, "N1");
    ASSERT_TRUE(cache->LoadMatches(ListAnswer(kMatchRow)));
    // The row does hold a SystemNo and an AddOne, but for deals this flavour leaves both empty and
    // puts no other number in their place.
    EXPECT_EQ(cache->Matches()[0].SystemNo, "");
    EXPECT_EQ(cache->Matches()[0].AddOne, "");
    EXPECT_EQ(cache->Matches()[0].MatchNo, "M1");

    ASSERT_TRUE(cache->LoadHolds(ListAnswer(kHoldRows)));
    std::vector<THoldRecord> holds;
    cache->GetHoldList(holds);
    ASSERT_EQ(holds.size(), 3u);
    EXPECT_EQ(holds[0].TradeVol, 5);
    EXPECT_DOUBLE_EQ(holds[0].TradePrice, 106);
    // Merging works as in the futures flavour, 5 @ 106, but no amount is worked out, and the
    // decimals stay at the row's 2 with none added.
    EXPECT_EQ(holds[0].Amount, 0);
    EXPECT_EQ(holds[0].Decimals, 2);

    // No conditional or stop-loss orders in this build.
    EXPECT_FALSE(cache->LoadConditions(ListAnswer(kCondRows)));
    EXPECT_FALSE(cache->LoadStopLosses(ListAnswer(kLossRows)));
    std::vector<TCondRecord> rows;
    cache->GetConditionList(rows);
    EXPECT_TRUE(rows.empty());
    cache->GetStopLossList(rows);
    EXPECT_TRUE(rows.empty());
}

// Answers a server or a damaged store could hand over: none crashes, and
// none that is not a sound answer changes a list.
TEST_F(CacheLoadTest, HostileAnswers)
{
    MakeCache();
    // One entry per list loader, so that the same answers run through all six. The lambdas capture
    // nothing and therefore convert to plain function pointers. count reads the list back through
    // the public getters, and row is a sound answer that makes the count greater than 0 first.
    struct TLoader {
        const char* name;
        bool (*load)(CHalvaneCache&, const std::string&);
        size_t (*count)(const CHalvaneCache&);
        const char* row;
    };
    const TLoader loaders[] = {
        {"money", [](CHalvaneCache& c, const std::string& t) { return c.LoadMoney(t); },
         [](const CHalvaneCache& c) { std::vector<TMoneyRecord> v; c.GetMoneyList(v); return v.size(); }, kMoneyRows},
        {"orders", [](CHalvaneCache& c, const std::string& t) { return c.LoadOrders(t); }, [](const CHalvaneCache& c) { return c.Orders().size(); }, kOrderRow},
        {"deals", [](CHalvaneCache& c, const std::string& t) { return c.LoadMatches(t); }, [](const CHalvaneCache& c) { return c.Matches().size(); }, kMatchRow},
        {"positions", [](CHalvaneCache& c, const std::string& t) { return c.LoadHolds(t); }, [](const CHalvaneCache& c) { return c.RawHolds().size(); },
         kHoldRows},
        {"conditions", [](CHalvaneCache& c, const std::string& t) { return c.LoadConditions(t); },
         [](const CHalvaneCache& c) { std::vector<TCondRecord> v; c.GetConditionList(v); return v.size(); },
         kCondRows},
        {"stop-loss", [](CHalvaneCache& c, const std::string& t) { return c.LoadStopLosses(t); },
         [](const CHalvaneCache& c) { std::vector<TCondRecord> v; c.GetStopLossList(v); return v.size(); },
         kLossRows},
    };
    // Balanced brackets 200 levels deep, so well formed but no answer. The string has to outlive
    // the table below, which keeps only a pointer to its text.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // Refused on every level: text that is no JSON, a missing, null or nonzero errno, a top level
    // that is no object, a body that is missing, null or an array, and a list that is missing or
    // anything but an array. A numeric errno of 0 is fine, as the answer after the loop shows.
    const char* const refused[] = {
        "",
        "not json",
        R"({"errno":"0","body":{"list":[)",
        R"({"errno":"1","message":"x","body":{"list":[]}})",
        R"({"message":"errno missing","body":{"list":[]}})",
        R"({"errno":null,"body":{"list":[]}})",
        R"([{"errno":"0"}])",
        R"("text")",
        R"({"errno":"0"})",
        R"({"errno":"0","body":null})",
        R"({"errno":"0","body":[{"list":[]}]})",
        R"({"errno":"0","body":{}})",
        R"({"errno":"0","body":{"list":{"0":{}}}})",
        R"({"errno":"0","body":{"list":"rows"}})",
        R"({"errno":"0","body":{"list":null}})",
        deep.c_str(),
    };
    for (const TLoader& loader : loaders) {
        ASSERT_TRUE(loader.load(*cache, ListAnswer(loader.row))) << loader.name;
        // The count before must be above 0. With an empty list, a loader that wrongly cleared its
        // rows would pass unnoticed.
        const size_t before = loader.count(*cache);
        ASSERT_GT(before, 0u) << loader.name;
        for (const char* text : refused) {
            EXPECT_FALSE(loader.load(*cache, text)) << loader.name << ": " << text;
            EXPECT_EQ(loader.count(*cache), before) << loader.name << ": " << text;
        }
        // A sound answer whose rows are no objects: taken, with no rows.
        EXPECT_TRUE(loader.load(*cache, R"({"errno":0,"body":{"list":[null,5,"row",[{}],true]}})")) << loader.name;
        // This answer replaces the old rows although it brings none: errno is right and list is an
        // array, which makes it sound. Elements that are no objects are skipped one by one, and
        // the object inside the nested array does not count as a row.
        EXPECT_EQ(loader.count(*cache), 0u) << loader.name;
    }
}

TEST_F(CacheLoadTest, OddValuesAreReadAsText)
{
    MakeCache();
    const std::string longName(100000, 'x');
    // Numbers are kept as their text, so 7 becomes "7". Null, an object, an array and a bool all
    // read as empty text, and the row is kept in spite of them.
    ASSERT_TRUE(cache->LoadOrders(ListAnswer(
        R"({"OrderId":7,"OrderVol":3,"Decimal":2.9,"OrderPrice":-1.5e3,"Name":")" + longName
        + R"(","OrderState":null,"Remark":{"a":1},"ErrorText":["e"],"MatchVol":true})")));
    ASSERT_EQ(cache->Orders().size(), 1u);
    const TOrderRecord& order = cache->Orders()[0];
    EXPECT_EQ(order.OrderId, "7");
    EXPECT_EQ(order.OrderVol, "3");
    EXPECT_EQ(order.Decimal, 0); // 2.9 is no number of decimals
    // Compared as a number, since the text kept for -1.5e3 may be written in more than one way.
    EXPECT_DOUBLE_EQ(core::str::Atof(order.OrderPrice), -1500);
    EXPECT_EQ(order.Name, longName);
    EXPECT_EQ(order.OrderState, "");
    EXPECT_EQ(order.Remark, "");
    EXPECT_EQ(order.ErrorText, "");
    EXPECT_EQ(order.MatchVol, "");

    // Numbers past int and double ranges, or written otherwise than as
    // plain decimals, are none: 0. A whole volume written "100.0" is 100.
    ASSERT_TRUE(cache->LoadHolds(ListAnswer(
        R"({"CommodityNo":"CL","TradeVol":"99999999999999","TradePrice":"1e999","FrozenVol":"-99999999999"},)"
        R"({"CommodityNo":"GC","TradeVol":"100.0","TradePrice":"nan","FrozenVol":"0x10","Decimal":"99"})")));
    ASSERT_EQ(cache->RawHolds().size(), 2u);
    for (const THoldRecord& hold : cache->RawHolds())
        EXPECT_EQ(hold.FrozenVol, 0) << hold.CommodityNo;
    // 99999999999999 does not fit an int and 1e999 no finite double. Both become 0 rather than the
    // nearest limit.
    EXPECT_EQ(cache->RawHolds()[0].TradeVol, 0);
    EXPECT_EQ(cache->RawHolds()[0].TradePrice, 0);
    EXPECT_EQ(cache->RawHolds()[1].TradeVol, 100);
    EXPECT_EQ(cache->RawHolds()[1].TradePrice, 0);
    // Only the flavour's extra decimals are left, as the row's own count was thrown out. Without
    // that check 99 would have been added to them.
    EXPECT_EQ(cache->RawHolds()[1].Decimals, cache->Flavour().cache.holdExtraDecimals); // 99 decimals: none

    // Positions of one contract and direction merge within int.
    ASSERT_TRUE(cache->LoadHolds(ListAnswer(
        R"({"CommodityNo":"GC","ContractNo":"1","Direct":"B","TradeVol":"2147483647","FrozenVol":"2147483647"},)"
        R"({"CommodityNo":"GC","ContractNo":"1","Direct":"B","TradeVol":"2147483647","FrozenVol":"1"})")));
    std::vector<THoldRecord> merged;
    cache->GetHoldList(merged);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].TradeVol, INT_MAX);
    EXPECT_EQ(merged[0].FrozenVol, INT_MAX);
}

TEST_F(CacheLoadTest, ReloadTakesTheStoredAnswersAndQueuesTheStoredPushes)
{
    // Pointers, because an initializer list cannot hold references. MakeCache gives each round a
    // new account, so nothing stored in the futures round reaches the CFD round.
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        SCOPED_TRACE(flavour->moduleName);
        MakeCache(*flavour);
        account.SetData("futures_contract", R"({"errno":"0","body":{"CL":["CL:2:美原油"]}})");
        account.SetData("futures_money", ListAnswer(kMoneyRows));
        account.SetData("futures_order", ListAnswer(kOrderRow));
        account.SetData("futures_match", ListAnswer(kMatchRow));
        account.SetData("futures_hold", ListAnswer(kHoldRows));
        account.SetData("futures_cond", ListAnswer(kCondRows));
        account.SetData("futures_loss", ListAnswer(kLossRows));
        // Stored in the reverse of the order expected in the queue. This shows that the cache sets
        // the order between the keys, while two pushes under one key keep the order in which they
        // were stored.
        for (const char* key : {"push_condloss", "push_addloss", "push_addcond", "push_match", "push_order"})
            account.SetFData(key, std::string("{\"k\":\"") + key + "\"}");
        account.SetFData("push_money", "{\"k\":\"money 1\"}");
        account.SetFData("push_money", "{\"k\":\"money 2\"}");

        // Queued before the reload and missing from the queue checked below. Reload starts with a
        // reset, so only stored pushes are left to apply.
        cache->QueuePush(CHalvaneCache::ePushOrder, "{}");
        cache->Reload();
        // Reading the mark clears it, hence false on the second call. A caller must act on the
        // first true, as it will not see it again.
        EXPECT_TRUE(cache->TakeChanged());
        EXPECT_FALSE(cache->TakeChanged());
        EXPECT_EQ(cache->Contracts().size(), 1u);
        EXPECT_EQ(cache->Orders().size(), 1u);
        EXPECT_EQ(cache->Matches().size(), 1u);
        EXPECT_EQ(cache->RawHolds().size(), 5u);
        std::vector<TCondRecord> conds, losses;
        cache->GetConditionList(conds);
        cache->GetStopLossList(losses);
        // The CFD flavour refuses both conditional answers, so their lists stay empty even though
        // the data is stored for it too.
        const bool futuresBuild = flavour == &TFlavour::Futures();
        EXPECT_EQ(conds.size(), futuresBuild ? 2u : 0u);
        EXPECT_EQ(losses.size(), futuresBuild ? 1u : 0u);

        // The queued push went with the reset; the stored ones follow in
        // their order, the stored lists stay.
        std::vector<std::pair<int, std::string>> queued;
        for (const TPushItem& item : cache->Queue()) {
            EXPECT_EQ(item.text, "");
            queued.emplace_back(item.kind, item.json);
        }
        std::vector<std::pair<int, std::string>> expected = {
            {1, "{\"k\":\"money 1\"}"}, {1, "{\"k\":\"money 2\"}"},
            {2, "{\"k\":\"push_order\"}"}, {3, "{\"k\":\"push_match\"}"},
        };
        // The conditional pushes come last and the state change, kind 7, after the two kinds that
        // add rows. A state change read first would find no row to change. The CFD round queues
        // none of the three.
        if (futuresBuild) {
            expected.emplace_back(8, "{\"k\":\"push_addcond\"}");
            expected.emplace_back(9, "{\"k\":\"push_addloss\"}");
            expected.emplace_back(7, "{\"k\":\"push_condloss\"}");
        }
        EXPECT_EQ(queued, expected);
        std::vector<std::string> stored;
        // Queueing reads the stored pushes without taking them out, so the next refresh can replay
        // both again.
        account.GetFData("push_money", stored);
        EXPECT_EQ(stored.size(), 2u);
    }
}

TEST_F(CacheLoadTest, AResetEmptiesEveryListAndNoClosedPositionComesBack)
{
    MakeCache();
    cache->LoadHolds(ListAnswer(kHoldRows));
    cache->LoadOrders(ListAnswer(kOrderRow));
    cache->QueuePush(CHalvaneCache::ePushOrder, "{}");
    // Rows and queue go together. A push left in the queue would otherwise be applied to lists
    // that no longer hold what it refers to.
    cache->Reset();
    std::vector<THoldRecord> holds;
    cache->GetHoldList(holds);
    EXPECT_TRUE(holds.empty());
    EXPECT_TRUE(cache->Orders().empty());
    EXPECT_TRUE(cache->Queue().empty());
    EXPECT_TRUE(cache->RawHolds().empty());

    // A rebuild whose positions answer has no list (all closed) starts from
    // nothing: the next deal brings back none of the old rows.
    account.SetData("futures_hold", ListAnswer(kHoldRows));
    cache->Reload();
    ASSERT_EQ(cache->RawHolds().size(), 5u);
    // LoadHolds refuses an answer without a list and by itself would keep the five rows. They go
    // only because Reload empties the cache before it loads.
    account.SetData("futures_hold", R"({"errno":0,"body":{}})");
    cache->Reload();
    EXPECT_TRUE(cache->RawHolds().empty());
    cache->QueuePush(CHalvaneCache::ePushMatch,
                     R"({"MatchNo":"N1","CommodityNo":"CL","ContractNo":"1906","Direct":"B","Offset":"O",)"
                     R"("MatchVol":"1","MatchPrice":"60","Decimal":"2"})");
    // Called directly, so the push is applied without moving the virtual clock.
    cache->OnTimer();
    cache->GetHoldList(holds);
    ASSERT_EQ(holds.size(), 1u);
    // One lot from the new deal alone. Had the old CL buys come back, the merged row would show 2
    // + 3 + 1 = 6.
    EXPECT_EQ(holds[0].TradeVol, 1);
}

} // namespace
