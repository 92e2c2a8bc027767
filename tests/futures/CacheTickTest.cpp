// The cache tick on the virtual clock: queued pushes applied to the lists,
// one notification per tick with the change bits, one log line per applied
// push; stored pushes replayed onto answers that already hold them.

#include "tests/futures/CacheFixture.h"

#include <functional>
#include <utility>

using namespace futures;

namespace {

using TPush = std::pair<int, std::string>;
// Cannot be 0, since a tick that applied pushes without changing anything does notify, with flags
// 0. Silence needs a value that no set of change bits has.
constexpr int kNoCall = -1;

// One tick: the pushes queued before it, the flags of its notification
// (kNoCall: none) and how many log lines it writes.
struct TTickStep {
    // Applied in this order within a single tick. Their change bits are joined into one set of
    // flags.
    std::vector<TPush> pushes;
    int flags;
    // Counts this tick's lines only. The test adds them up itself, as the log file keeps growing.
    size_t lines;
};

// Filled by position, so the order of the fields here is the order of the values in each row of
// Cases. A new field in the middle would shift them all.
struct TTickCase {
    const char* name;
    // A reference, so a case must name a flavour that outlives the table. The ones used are the
    // shared flavour objects.
    const TFlavour& flavour;
    // Answers loaded before the first tick (row lists; empty: not loaded).
    std::string money, orders, matches, holds, conds, losses;
    std::vector<TTickStep> steps;
    // Runs once, after the last step. It may be nullptr where flags and line counts say enough.
    std::function<void(const CHalvaneCache&)> check;
};

// The contract is fixed, so rows of one direction merge in GetHoldList while staying separate lots
// in RawHolds. Tests can therefore check both how lots are taken and what the view shows.
std::string Hold(const char* direct, int vol, int frozen, const char* price = "100")
{
    return std::string(R"({"CommodityNo":"CL","ContractNo":"1906","Direct":")") + direct + R"(","TradeVol":")"
        + std::to_string(vol) + R"(","FrozenVol":")" + std::to_string(frozen) + R"(","TradePrice":")" + price
        + R"(","Deposit":"10","Decimal":"2","Name":"美原油"})";
}

// A row in the form of a stored answer. Equity 100 and Deposit 10 are the same for all currencies,
// which keeps the sums for the Base row easy to follow.
std::string Money(const char* currency, const char* rate, const char* available)
{
    return std::string(R"({"CurrencyNo":")") + currency + R"(","TradeRate":")" + rate + R"(","Available":")"
        + available + R"(","Equity":"100","Deposit":"10"})";
}

// The push names its fields differently from the answer: Rate for TradeRate, CurEquity for Equity,
// Deposits for Deposit. Its fixed amounts differ from those in Money, so a check can tell whether
// a row still shows the answer or already the push.
std::string MoneyPush(const char* currency, const char* rate, const char* available)
{
    return std::string(R"({"CurrencyNo":")") + currency + R"(","Rate":")" + rate + R"(","CurAvailable":")"
        + available + R"(","CurEquity":"200","InitEquity":"150","Senior":"20","CurBalance":"50","Deposits":"30",)"
        R"("FrozenDeposits":"1","Fees":"2","FrozenFees":"3","InBalance":"4","OutBalance":"5","FrozenBalance":"6",)"
        R"("CloseProfit":"7","PositionProfit":"8","InitBalance":"9"})";
}

// A sell close order of `vol` lots for CL1906.
std::string CloseOrder(const char* id, const char* state, const char* vol, const char* matched = "")
{
    // A sell that closes works on buy positions, so it freezes the lots of Hold("B") and leaves
    // Hold("S") alone. An empty matched text stands for a volume that is not told, which is not
    // the same as "0".
    return std::string(R"({"OrderId":")") + id + R"(","CommodityNo":"CL","ContractNo":"1906","OrderType":"2",)"
        R"("Direct":"S","Offset":"C","OrderPrice":"60","OrderVol":")" + vol + R"(","OrderState":")" + state
        + R"(","MatchVol":")" + matched + R"(","InsertDateTime":"2019-06-08 09:30:00","Decimal":"2"})";
}

// A working buy order as its first push tells of it, both numbers given.
std::string NewOrder(const char* id)
{
    // SystemNo and OrderNo carry different prefixes, so a check can tell which one the flavour
    // kept.
    return std::string(R"({"OrderId":")") + id + R"(","CommodityNo":"CL","ContractNo":"1906","OrderType":"1",)"
        R"("Direct":"B","Offset":"O","OrderPrice":"60","OrderVol":"1","OrderState":"2","MatchVol":"0",)"
        R"("SystemNo":"SYS-)" + id + R"(","OrderNo":"NO-)" + id + R"(","InsertDateTime":"2019-06-08 09:30:00","Decimal":"2"})";
}

// Only the id, the state, the matched volume and the two numbers. Contract, direction and volume
// have to come from the row already in the list, so this push is of use only for an order known
// before.
std::string OrderState(const char* id, const char* state, const char* matched)
{
    return std::string(R"({"OrderId":")") + id + R"(","OrderState":")" + state + R"(","MatchVol":")" + matched
        + R"(","SystemNo":"SYS-)" + id + R"(","OrderNo":"NO-)" + id + R"("})";
}

// The order id is fixed to X1, which ties each deal to the close order of that id. The matchNo is
// what tells one deal from another when pushes are replayed.
std::string Deal(const char* matchNo, const char* direct, const char* offset, const char* vol,
                 const char* price = "110")
{
    return std::string(R"({"MatchNo":")") + matchNo + R"(","CommodityNo":"CL","ContractNo":"1906","Direct":")"
        + direct + R"(","Offset":")" + offset + R"(","MatchVol":")" + vol + R"(","MatchPrice":")" + price
        + R"(","Deposit":"10","Decimal":"2","OrderId":"X1","SystemNo":"S9","AddOne":"1","MatchFee":"1.5",)"
        R"("MatchDateTime":"2019-06-08 09:31:00","Name":"美原油"})";
}

const char kCond[] =
    R"({"CondId":"C1","Commodity":"CL","Contract":"1906","Direct":"B","Offset":"O","OrderVol":"2",)"
    R"("CondState":"0","CondType":"0","CondPriceType":"1","CondCondition":"1","CondPrice":"61"})";
const char kLoss[] =
    R"({"LossId":"L1","Commodity":"CL","Contract":"1906","Direct":"S","LossVol":"2","LossState":"0",)"
    R"("StopPrice":"58","ProfitPrice":"65"})";

// Names GC 1908 buys, unlike kLoss with its CL 1906 sells. When the push hits the existing L1, the
// check can then see which fields change and which stay.
std::string AddLoss(const char* id, const char* trigger, const char* vol)
{
    return std::string(R"({"LossId":")") + id + R"(","Trigger":")" + trigger + R"(","Commodity":"GC",)"
        R"("Contract":"1908","Direct":"B","LossVol":")" + vol + R"(","StopPrice":"1","ProfitPrice":"2",)"
        R"("FloatPrice":"3","TimeInForce":"1","OrderType1":"4","OrderType2":"4","InsertTime":"t"})";
}

// Reads the raw rows rather than the merged ones, so the result also shows which lot was frozen,
// not just how much in total.
std::vector<int> Frozen(const CHalvaneCache& cache)
{
    std::vector<int> frozen;
    for (const THoldRecord& hold : cache.RawHolds())
        frozen.push_back(hold.FrozenVol);
    return frozen;
}

// One pair of volume and frozen volume per raw row, in list order. A lot closed in full is missing
// from the result altogether.
std::vector<std::pair<int, int>> Volumes(const CHalvaneCache& cache)
{
    std::vector<std::pair<int, int>> volumes;
    for (const THoldRecord& hold : cache.RawHolds())
        volumes.emplace_back(hold.TradeVol, hold.FrozenVol);
    return volumes;
}

// An index past the end gives an empty record, so a wrong row count fails the comparison instead
// of reading outside the vector.
THoldRecord Merged(const CHalvaneCache& cache, size_t i)
{
    std::vector<THoldRecord> holds;
    cache.GetHoldList(holds);
    return i < holds.size() ? holds[i] : THoldRecord {};
}

TMoneyRecord MoneyRow(const CHalvaneCache& cache, size_t i)
{
    std::vector<TMoneyRecord> rows;
    cache.GetMoneyList(rows);
    return i < rows.size() ? rows[i] : TMoneyRecord {};
}

const TFlavour& F = TFlavour::Futures();
const TFlavour& Cfd = TFlavour::Cfd();
const int kOrders = CHalvaneCache::eOrders, kHolds = CHalvaneCache::eHolds, kMatches = CHalvaneCache::eMatches,
          kConds = CHalvaneCache::eConditions, kMoney = CHalvaneCache::eMoney;

// Each row gives the name, the flavour, six row lists in the order money, orders, matches, holds,
// conditions, stop-losses, then the steps and the check. A step is the list of its pushes, the
// expected flags and the number of new log lines.
std::vector<TTickCase> Cases()
{
    // Base starts with 0 available, which differs from what its other rows add up to. Any
    // recomputation therefore shows.
    const std::string threeRows = Money("Base", "1", "0") + "," + Money("USD", "7", "700") + "," + Money("HKD", "0.9", "90");
    return {
        {"funds pushes that leave the available funds", F, threeRows, "", "", "", "", "",
         {{{{1, MoneyPush("USD", "7", "700")}, {1, MoneyPush("USD", "7", "700")}}, 0, 2}},
         [](const CHalvaneCache& c) {
             // The available amount stays at 700, so the money bit is not raised. The push is
             // applied and logged all the same: equity goes from 100 to 200.
             EXPECT_DOUBLE_EQ(MoneyRow(c, 1).Equity, 200);
             // The answer gives InSenior itself, while for a push it is worked out as 50 - 20.
             EXPECT_DOUBLE_EQ(MoneyRow(c, 1).InSenior, 30); // CurBalance − Senior
             EXPECT_DOUBLE_EQ(MoneyRow(c, 1).FrozenCashOut, 6);
         }},
        {"a funds push of the third row recomputes Base", F, threeRows, "", "", "", "", "",
         {{{{1, MoneyPush("HKD", "0.9", "95")}}, kMoney, 1}},
         [](const CHalvaneCache& c) {
             const TMoneyRecord hkd = MoneyRow(c, 2), base = MoneyRow(c, 0);
             EXPECT_DOUBLE_EQ(hkd.Available, 95);
             EXPECT_DOUBLE_EQ(hkd.PreEquity, 150);
             EXPECT_DOUBLE_EQ(hkd.Fee, 2);
             // Base is the sum of the other rows, each times its rate: 4900 + 85.5 = 4985.5. Its
             // own old value does not enter the sum.
             EXPECT_DOUBLE_EQ(base.Available, 7 * 700 + 0.9 * 95);
             // USD still has the answer's 100 and HKD the pushed 200, so 700 + 180 = 880. The
             // deposit is 70 + 27 = 97 in the same way.
             EXPECT_DOUBLE_EQ(base.Equity, 7 * 100 + 0.9 * 200);
             EXPECT_DOUBLE_EQ(base.Deposit, 7 * 10 + 0.9 * 30);
             // The ratios follow the recomputed amounts, here 97 / 880. Keeping the old ones would
             // leave Base at odds with its own row.
             EXPECT_DOUBLE_EQ(base.MarginRatio, base.Deposit / base.Equity);
             EXPECT_DOUBLE_EQ(base.SecondRatio, base.InSenior / base.Senior);
             EXPECT_EQ(MoneyRow(c, 1).Available, 700);
         }},
        {"a funds push of an unknown currency still recomputes Base", F, threeRows, "", "", "", "", "",
         {{{{1, MoneyPush("EUR", "8", "1")}}, 0, 0}},
         [](const CHalvaneCache& c) { EXPECT_DOUBLE_EQ(MoneyRow(c, 0).Available, 7 * 700 + 0.9 * 90); }},
        {"a close order freezes, its cancel releases once", F, "", "", "", Hold("B", 2, 0) + "," + Hold("B", 5, 0), "", "",
         {{{{2, CloseOrder("X1", "1", "3")}}, kOrders | kHolds, 1},
          {{{2, OrderState("X1", "9", "0")}}, kOrders | kHolds, 1},
          {{{2, OrderState("X1", "9", "0")}}, 0, 0}},
         [](const CHalvaneCache& c) {
             // The order froze 2 + 1 lots and the first cancel gave all 3 back. The second finds
             // the order already ended, so it raises no bit and writes no line. Releasing again
             // would free lots held for other orders.
             EXPECT_EQ(Frozen(c), (std::vector<int> {0, 0}));
             EXPECT_EQ(Merged(c, 0).FrozenVol, 0);
             ASSERT_EQ(c.Orders().size(), 1u);
             EXPECT_EQ(c.Orders()[0].OrderState, "9");
             // CloseOrder names no system number. The later state push fills it in on the existing
             // row.
             EXPECT_EQ(c.Orders()[0].SystemNo, "SYS-X1");
         }},
        {"a close order freezes 2 then 1", F, "", "", "", Hold("B", 2, 0) + "," + Hold("B", 5, 0) + "," + Hold("S", 4, 0),
         "", "", {{{{2, CloseOrder("X1", "1", "3")}}, kOrders | kHolds, 1}},
         [](const CHalvaneCache& c) {
             // The 3 lots are frozen from the first row on: 2 fill it up and 1 goes to the next.
             // The sell row is not touched, since a sell order closes buys.
             EXPECT_EQ(Frozen(c), (std::vector<int> {2, 1, 0}));
             // The view sees the sum of both rows, 2 + 1.
             EXPECT_EQ(Merged(c, 0).FrozenVol, 3);
         }},
        {"a cancel after a part fill releases only the rest", F, "", "", "", Hold("B", 2, 0) + "," + Hold("B", 5, 0), "", "",
         {{{{2, CloseOrder("X1", "1", "3")}, {3, Deal("M1", "S", "C", "1")}, {2, OrderState("X1", "5", "1")}},
           kOrders | kMatches | kHolds, 3},
          {{{2, OrderState("X1", "9", "1")}}, kOrders | kHolds, 1}},
         [](const CHalvaneCache& c) { EXPECT_EQ(Volumes(c), (std::vector<std::pair<int, int>> {{1, 0}, {5, 0}})); }},
        {"a filled close order has nothing to release", F, "", "", "", Hold("B", 2, 0), "", "",
         {{{{2, CloseOrder("X1", "1", "2")}, {3, Deal("M1", "S", "C", "2")}, {2, OrderState("X1", "B", "2")}},
           kOrders | kMatches | kHolds, 3}},
         [](const CHalvaneCache& c) { EXPECT_TRUE(c.RawHolds().empty()); }},
        // The deals of a close order known to hold the frozen lots.
        {"closing deals take frozen volume first", F, "", CloseOrder("X1", "3", "4", "0"), "",
         Hold("B", 2, 2) + "," + Hold("B", 5, 0), "", "",
         {{{{3, Deal("M1", "S", "C", "2")}}, kMatches | kHolds, 1},
          {{{3, Deal("M2", "S", "C", "2")}}, kMatches | kHolds, 1}},
         [](const CHalvaneCache& c) {
             // The first deal uses up the row of 2 frozen lots, which is then removed. The second
             // finds nothing frozen and takes 2 of the other row's 5.
             EXPECT_EQ(Volumes(c), (std::vector<std::pair<int, int>> {{3, 0}}));
             ASSERT_EQ(c.Matches().size(), 2u);
             // Pushed deals keep their fee, while a deal loaded from an answer has it empty.
             EXPECT_EQ(c.Matches()[1].MatchFee, "1.5");
             EXPECT_EQ(c.Matches()[1].SystemNo, "S9");
         }},
        {"a closing deal takes the oldest lots, each at its own price", F, "", "", "",
         Hold("B", 1, 0, "67.12") + "," + Hold("B", 2, 0, "68.35"), "", "",
         {{{{3, Deal("M1", "S", "C", "2", "69")}}, kMatches | kHolds, 1}},
         [](const CHalvaneCache& c) {
             // The deal closes 2 lots: the one bought at 67.12 and one of the two at 68.35. One
             // lot is left.
             EXPECT_EQ(Volumes(c), (std::vector<std::pair<int, int>> {{1, 0}}));
             // The remaining lot keeps its own price. Closing against the merged average would
             // have left (67.12 + 2 * 68.35) / 3 = 67.94 instead. The deal's price of 69 plays no
             // part.
             EXPECT_DOUBLE_EQ(Merged(c, 0).TradePrice, 68.35);
             EXPECT_DOUBLE_EQ(Merged(c, 0).Amount, 68.35);
         }},
        {"frozen volume never goes below 0", F, "", CloseOrder("X1", "3", "4", "0"), "", Hold("B", 5, 1), "", "",
         {{{{3, Deal("M1", "S", "C", "4")}}, kMatches | kHolds, 1}},
         [](const CHalvaneCache& c) { EXPECT_EQ(Volumes(c), (std::vector<std::pair<int, int>> {{1, 0}})); }},
        // A closing deal of an order not known yet takes none of the lots
        // another close order holds; its order, once heard of, holds what
        // it has still to close.
        {"a closing deal before its order's first push leaves the lots another close holds", F, "", "", "",
         Hold("B", 4, 1), "", "",
         {{{{3, Deal("M1", "S", "C", "2")}}, kMatches | kHolds, 1},
          {{{2, CloseOrder("X1", "4", "3", "2")}}, kOrders | kHolds, 1}},
         [](const CHalvaneCache& c) { EXPECT_EQ(Volumes(c), (std::vector<std::pair<int, int>> {{2, 2}})); }},
        {"a closing deal before its filled order's first push leaves the lots another close holds", F, "", "", "",
         Hold("B", 3, 1), "", "",
         {{{{3, Deal("M1", "S", "C", "2")}, {2, CloseOrder("X1", "B", "2", "2")}}, kOrders | kMatches | kHolds, 2}},
         [](const CHalvaneCache& c) { EXPECT_EQ(Volumes(c), (std::vector<std::pair<int, int>> {{1, 1}})); }},
        {"an opening deal moves the average price", F, "", "", "", Hold("B", 2, 0), "", "",
         {{{{3, Deal("M1", "B", "O", "3", "110")}}, kMatches | kHolds, 1}},
         [](const CHalvaneCache& c) {
             // An opening deal becomes a raw row of its own, even for a contract and direction
             // already held. The average shows only after merging.
             EXPECT_EQ(c.RawHolds().size(), 2u);
             const THoldRecord merged = Merged(c, 0);
             EXPECT_EQ(merged.TradeVol, 5);
             // (2 * 100 + 3 * 110) / 5 = 106, the same rule as for two loaded rows.
             EXPECT_DOUBLE_EQ(merged.TradePrice, 106);
             EXPECT_DOUBLE_EQ(merged.Amount, 530);
             EXPECT_EQ(merged.Decimals, 4);
         }},
        {"a state change deletes a conditional order", F, "", "", "", "", kCond, "",
         {{{{7, R"({"CondId":"C1","Trigger":"2","Remark":"gone"})"}}, kConds, 1},
          {{{7, R"({"CondId":"C9","Trigger":"1"})"}}, kConds, 0}},
         [](const CHalvaneCache& c) {
             // Trigger "2" takes the row out of the list. The push for C9, which has no row, still
             // raises the conditions bit but writes no line, so flags and log lines need not go
             // together.
             std::vector<TCondRecord> rows;
             c.GetConditionList(rows);
             EXPECT_TRUE(rows.empty());
         }},
        {"a state change of a stop-loss order", F, "", "", "", "", "", kLoss,
         {{{{7, R"({"LossId":"L1","Trigger":"1","StopPrice":"57"})"}}, kHolds, 1}},
         [](const CHalvaneCache& c) {
             // Stop-loss changes raise the holds bit, not the conditions bit.
             std::vector<TCondRecord> rows;
             c.GetStopLossList(rows);
             ASSERT_EQ(rows.size(), 1u);
             EXPECT_EQ(rows[0].State, "1");
             // Only fields present in the push are written. The rest of the row stays, as the
             // volume below shows.
             EXPECT_EQ(rows[0].StopPrice, "57");
             EXPECT_EQ(rows[0].OrderVol, "2"); // not in the push: kept
         }},
        {"stop-loss pushes add, change and keep one row per id", F, "", "", "", "", "", kLoss,
         {{{{9, AddLoss("L7", "3", "4")}}, kHolds, 1},
          {{{9, AddLoss("L1", "3", "6")}, {9, AddLoss("L7", "1", "5")}}, kHolds, 2}},
         [](const CHalvaneCache& c) {
             // Three pushes but two rows. L7 is added in the first tick and changed in the second,
             // and L1 was loaded. The id decides between adding and changing.
             std::vector<TCondRecord> rows;
             c.GetStopLossList(rows);
             ASSERT_EQ(rows.size(), 2u);
             EXPECT_EQ(rows[0].Id, "L1");
             EXPECT_EQ(rows[0].State, "0"); // "3" keeps the state
             // The push named GC 1908, but an existing row keeps its contract. Only values such as
             // the volume are taken over.
             EXPECT_EQ(rows[0].Code, "CL1906");
             EXPECT_EQ(rows[0].OrderVol, "6");
             EXPECT_EQ(rows[1].Id, "L7");
             // Trigger "1" moves the state on, unlike the "3" that left L1 at "0".
             EXPECT_EQ(rows[1].State, "1");
             EXPECT_EQ(rows[1].Code, "GC1908");
             EXPECT_EQ(rows[1].OrderVol, "5");
         }},
        {"a new conditional order", F, "", "", "", "", kCond, "",
         {{{{8, R"({"CondId":"C2","Commodity":"GC","Contract":"1908","CondType":"1","CondTime":"10:00:00",)"
                R"("CondPrice":"9","OrderVol":"1"})"},
            {8, R"({"CondId":"C1","Commodity":"CL","Contract":"1906","CondType":"0","CondPrice":"62"})"}},
           kOrders | kConds, 2}},
         [](const CHalvaneCache& c) {
             // The push for C1 meets a loaded row and changes it, price 61 to 62, instead of
             // adding a second one. Both pushes raise the orders bit along with the conditions
             // bit.
             std::vector<TCondRecord> rows;
             c.GetConditionList(rows);
             ASSERT_EQ(rows.size(), 2u);
             EXPECT_EQ(rows[0].CondPrice, "62");
             EXPECT_EQ(rows[1].Code, "GC1908");
             // The push names no state, so a new row begins at "0".
             EXPECT_EQ(rows[1].State, "0");
             EXPECT_EQ(rows[1].CondTime, "10:00:00");
             // The push did carry a price of 9. A time condition drops it, as the loader does for
             // an answer.
             EXPECT_EQ(rows[1].CondPrice, "");
         }},
        {"an empty queue notifies nobody", F, "", "", "", "", "", "", {{{}, kNoCall, 0}}, nullptr},
        {"pushes that do not parse and kinds the cache does not keep", F, "", "", "", Hold("B", 2, 0), "", "",
         {{{{2, "{\"OrderId\":"}, {3, "[1]"}, {1, "null"}, {4, "{}"}, {5, "{}"}, {6, "{}"}, {42, "{}"}}, 0, 0}},
         [](const CHalvaneCache& c) {
             // All seven pushes leave the queue, with one notification of flags 0 and no log line.
             // One that cannot be read must not stay behind and be tried again on each tick.
             EXPECT_TRUE(c.Orders().empty());
             EXPECT_EQ(c.RawHolds().size(), 1u);
         }},
        // Stored pushes replayed by a refresh onto answers that hold them.
        {"a listed deal is not applied again", F, "", "", Deal("M1", "S", "C", "2"), Hold("B", 3, 0), "", "",
         {{{{3, Deal("M1", "S", "C", "2")}}, 0, 0}},
         [](const CHalvaneCache& c) {
             // The deal is known by its number. Counted twice, it would add a second row and take
             // 2 more lots from a position answer that already reflects it.
             EXPECT_EQ(c.Matches().size(), 1u);
             EXPECT_EQ(Volumes(c), (std::vector<std::pair<int, int>> {{3, 0}}));
         }},
        {"an order in a final state stays", F, "", CloseOrder("X1", "9", "3", "1"), "", Hold("B", 3, 0), "", "",
         {{{{2, CloseOrder("X1", "1", "3")}, {2, OrderState("X1", "9", "1")}}, 0, 0}},
         [](const CHalvaneCache& c) {
             // State 9 is an end, so neither push may change the row. Taking the order back to
             // state 1 would freeze lots for an order that no longer works.
             EXPECT_EQ(c.Orders().size(), 1u);
             EXPECT_EQ(Frozen(c), (std::vector<int> {0}));
         }},
        {"an order's matched volume never goes back", F, "", CloseOrder("X1", "5", "3", "2"), "", Hold("B", 3, 1), "", "",
         {{{{2, OrderState("X1", "4", "1")}}, 0, 0}, {{{2, OrderState("X1", "5", "2")}}, kOrders, 1}},
         [](const CHalvaneCache& c) {
             // The first push tells of 1 matched lot and lags behind the row's 2, so it is dropped
             // without a log line. The next one tells of 2 as well, which is not less, and is
             // applied.
             EXPECT_EQ(c.Orders()[0].MatchVol, "2");
             // Of the order's 3 lots, 2 are matched, so 1 stays frozen. Neither push changes that.
             EXPECT_EQ(Frozen(c), (std::vector<int> {1}));
         }},
        {"a push that does not tell the matched volume still moves the order on", F, "",
         CloseOrder("X1", "4", "3", "2"), "", Hold("B", 3, 1), "", "",
         {{{{2, R"({"OrderId":"X1","OrderState":"9"})"}}, kOrders | kHolds, 1}},
         [](const CHalvaneCache& c) {
             // Without a matched volume there is nothing to compare, so the push counts as newer.
             // Reading the missing field as 0 would make it look older than the row's 2 and lose
             // the cancel.
             EXPECT_EQ(c.Orders()[0].OrderState, "9");
             EXPECT_EQ(c.Orders()[0].MatchVol, "2");
             // Only 3 - 2 = 1 lot was still held, and the cancel gives back just that one.
             EXPECT_EQ(Frozen(c), (std::vector<int> {0}));
         }},
        {"only 9, A and B end a close order and give its lots back", F, "", CloseOrder("X1", "4", "3", "0"), "",
         Hold("B", 3, 3), "", "",
         {{{{2, OrderState("X1", "7", "0")}, {2, OrderState("X1", "8", "0")}}, kOrders, 2},
          {{{2, OrderState("X1", "A", "0")}}, kOrders | kHolds, 1}},
         [](const CHalvaneCache& c) { EXPECT_EQ(Frozen(c), (std::vector<int> {0})); }},
        // The CFD build's pushes.
        {"CFD order and deal pushes", Cfd, "", "", "", Hold("B", 2, 0), "", "",
         {{{{2, CloseOrder("X1", "1", "1")}, {2, OrderState("X1", "4", "0")}, {3, Deal("M1", "B", "O", "1")}},
           kOrders | kMatches | kHolds, 3}},
         [](const CHalvaneCache& c) {
             // The CFD flavour reads OrderNo into SystemNo from pushes as it does from answers,
             // here from the state push.
             EXPECT_EQ(c.Orders()[0].SystemNo, "NO-X1");
             // The pushed deal carried "S9" and an AddOne. Both are left out, as on loading.
             EXPECT_EQ(c.Matches()[0].SystemNo, "");
             EXPECT_EQ(c.Matches()[0].AddOne, "");
             // Index 1 is the row the opening deal added. This flavour adds no extra decimals to
             // it.
             EXPECT_EQ(c.RawHolds()[1].Decimals, 2);
             EXPECT_EQ(Merged(c, 0).Amount, 0);
             // (2 * 100 + 1 * 110) / 3 is no exact double, hence the tolerance. The close order
             // froze a lot but did not change the price.
             EXPECT_NEAR(Merged(c, 0).TradePrice, 310.0 / 3, 1e-9);
         }},
        {"a CFD order first heard from a push keeps its number for a cancel", Cfd, "", "", "", "", "", "",
         {{{{2, NewOrder("X2")}}, kOrders, 1}},
         [](const CHalvaneCache& c) {
             ASSERT_EQ(c.Orders().size(), 1u);
             // Taken on the first push already, without waiting for a state push to bring it.
             EXPECT_EQ(c.Orders()[0].SystemNo, "NO-X2");
         }},
        // A first push that already tells the order's end.
        {"an order refused in its first push shows the reason", F, "", "", "", "", "", "",
         {{{{2, R"({"OrderId":"X3","CommodityNo":"CL","ContractNo":"1906","Direct":"B","Offset":"O",)"
                R"("OrderVol":"2","OrderState":"A","MatchVol":"0","ErrorText":"可用资金不足"})"}},
           kOrders, 1}},
         [](const CHalvaneCache& c) {
             // The push brings an unknown order that has already ended. It still becomes a row, or
             // the reason for the refusal would be lost.
             ASSERT_EQ(c.Orders().size(), 1u);
             EXPECT_EQ(c.Orders()[0].ErrorText, "可用资金不足");
             EXPECT_EQ(c.Orders()[0].MatchVol, "0");
         }},
        {"a close order filled in its first push holds its lots until its deal comes", F, "", "", "",
         Hold("B", 3, 1), "", "",
         {{{{2, std::string(R"({"OrderId":"X1","CommodityNo":"CL","ContractNo":"1906","Direct":"S","Offset":"C",)"
                            R"("OrderVol":"1","OrderState":"B","MatchVol":"1","MatchPrice":"110"})")}},
           kOrders | kHolds, 1},
          {{{3, Deal("M1", "S", "C", "1")}}, kMatches | kHolds, 1}},
         [](const CHalvaneCache& c) {
             // The push tells of a full match before any deal has come. The order's one lot is
             // therefore frozen first, 1 to 2, which raises the holds bit. The deal then takes 1
             // lot and 1 frozen, leaving 2 and 1.
             EXPECT_EQ(c.Orders()[0].MatchVol, "1");
             EXPECT_EQ(c.Orders()[0].MatchPrice, "110");
             // The lot another close order holds stays frozen.
             EXPECT_EQ(Volumes(c), (std::vector<std::pair<int, int>> {{2, 1}}));
         }},
        {"a futures order first heard from a push keeps its system number", F, "", "", "", "", "", "",
         {{{{2, NewOrder("X2")}}, kOrders, 1}},
         [](const CHalvaneCache& c) {
             ASSERT_EQ(c.Orders().size(), 1u);
             // The counterpart of the CFD case above with the same push: here the system number is
             // kept and the OrderNo passed over.
             EXPECT_EQ(c.Orders()[0].SystemNo, "SYS-X2");
         }},
        {"CFD stop-loss pushes name the contract alone", Cfd, "", "", "", "", "", "",
         {{{{9, AddLoss("L1", "0", "1")}, {8, R"({"CondId":"C1","Commodity":"GC","Contract":"GC1908"})"}},
           kOrders | kConds | kHolds, 2}},
         [](const CHalvaneCache& c) {
             std::vector<TCondRecord> rows;
             c.GetStopLossList(rows);
             ASSERT_EQ(rows.size(), 1u);
             // The commodity is not put in front, so the code is "1908" rather than "GC1908". The
             // conditional push below gives the full "GC1908" as its contract, and that too is
             // taken as it stands.
             EXPECT_EQ(rows[0].Code, "1908");
             c.GetConditionList(rows);
             ASSERT_EQ(rows.size(), 1u);
             // This flavour refuses conditional and stop-loss answers, yet it does apply their
             // pushes, so both lists can hold rows.
             EXPECT_EQ(rows[0].Code, "GC1908");
         }},
    };
}

class CacheTickTest : public CacheFixture {};

TEST_F(CacheTickTest, PushSequences)
{
    for (const TTickCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new account for each case, so lists, queue and log file start empty and the line count
        // can begin at 0.
        MakeCache(c.flavour);
        owner.calls.clear();
        // Pairs each row list with its loader. The pairs refer to the strings of the case, which
        // live as long as the loop over Cases.
        const std::pair<const std::string&, bool (CHalvaneCache::*)(const std::string&)> answers[] = {
            {c.money, &CHalvaneCache::LoadMoney},   {c.orders, &CHalvaneCache::LoadOrders},
            {c.matches, &CHalvaneCache::LoadMatches}, {c.holds, &CHalvaneCache::LoadHolds},
            {c.conds, &CHalvaneCache::LoadConditions}, {c.losses, &CHalvaneCache::LoadStopLosses},
        };
        for (const auto& [rows, load] : answers) {
            // An empty string means the answer is not loaded at all, which differs from loading an
            // answer with an empty list.
            if (!rows.empty()) {
                CHalvaneCache& loading = *cache;
                ASSERT_TRUE((loading.*load)(ListAnswer(rows)));
            }
        }
        size_t lines = 0;
        for (size_t step = 0; step < c.steps.size(); ++step) {
            SCOPED_TRACE("tick " + std::to_string(step + 1));
            const TTickStep& s = c.steps[step];
            for (const TPush& push : s.pushes)
                cache->QueuePush(push.first, push.second);
            // Cleared just before the tick, so what is found afterwards comes from this tick
            // alone.
            owner.calls.clear();
            Tick();
            EXPECT_TRUE(cache->Queue().empty());
            if (s.flags == kNoCall)
                EXPECT_TRUE(owner.calls.empty());
            else
                EXPECT_EQ(owner.calls, std::vector<int> {s.flags});
            // The file keeps the lines of earlier ticks, so the expected count is a running total.
            lines += s.lines;
            EXPECT_EQ(LogLines().size(), lines);
        }
        if (c.check)
            c.check(*cache);
    }
}

// Nothing happens between ticks: pushes wait for the next one.
TEST_F(CacheTickTest, PushesWaitForTheTick)
{
    MakeCache();
    // Turns the timer once with nothing queued. The push then comes right after a tick and has a
    // full interval to wait.
    Tick();
    cache->QueuePush(CHalvaneCache::ePushOrder, CloseOrder("X1", "1", "1"));
    // One millisecond short of the next tick, so the push must still be waiting. The single step
    // below completes the interval.
    scope.Advance(CHalvaneCache::kTickMs - 1);
    EXPECT_TRUE(cache->Orders().empty());
    EXPECT_TRUE(owner.calls.empty());
    scope.Advance(1);
    EXPECT_EQ(cache->Orders().size(), 1u);
    // The holds bit comes with the close order even though no position is loaded that could be
    // frozen.
    EXPECT_EQ(owner.calls, std::vector<int> {kOrders | kHolds});
}

// A refresh rebuilds the cache from the stored answers and replays every
// stored push: the lists come out as they were.
TEST_F(CacheTickTest, StalePushesNeverMakeWhatTheAnswersLoadedOlder)
{
    MakeCache();
    // The answers: funds of 900, the close order suspended, the conditional
    // order triggered.
    std::string triggered = kCond;
    // 15 is the length of the text searched for, \"CondState\":\"0\" without the backslashes. It
    // has to match, or the replacement would break the row.
    triggered.replace(triggered.find(R"("CondState":"0")"), 15, R"("CondState":"1")");
    account.SetData("futures_money", ListAnswer(Money("USD", "7", "900")));
    account.SetData("futures_order", ListAnswer(CloseOrder("X1", "5", "3")));
    account.SetData("futures_hold", ListAnswer(Hold("B", 5, 3)));
    account.SetData("futures_cond", ListAnswer(triggered));
    // What the server kept before the answers: older funds, the order still
    // queued, the conditional order as it was added and still waiting.
    account.SetFData("push_money", MoneyPush("USD", "7", "500"));
    // Neither this push nor the loaded order tells a matched volume, so comparing volumes cannot
    // show which is older. That it was stored before the answers has to decide.
    account.SetFData("push_order", OrderState("X1", "3", ""));
    account.SetFData("push_addcond", kCond);
    account.SetFData("push_condloss", R"({"CondId":"C1","Trigger":"0"})");
    // Loads the answers and queues the stored pushes. They are applied only by the tick that
    // follows, so the checks need both.
    cache->Reload();
    Tick();
    EXPECT_DOUBLE_EQ(MoneyRow(*cache, 0).Available, 900);
    ASSERT_EQ(cache->Orders().size(), 1u);
    EXPECT_EQ(cache->Orders()[0].OrderState, "5");
    // The loaded positions already include the 3 lots held by the order. Freezing again for a
    // replayed push would count them twice.
    EXPECT_EQ(Volumes(*cache), (std::vector<std::pair<int, int>> {{5, 3}}));
    std::vector<TCondRecord> conds;
    cache->GetConditionList(conds);
    ASSERT_EQ(conds.size(), 1u);
    EXPECT_EQ(conds[0].State, "1");

    // Pushes heard after the answers are newer and apply.
    cache->QueuePush(CHalvaneCache::ePushMoney, MoneyPush("USD", "7", "950"));
    // The same form of push as the stored one, again without a matched volume. Since it was queued
    // after the reload it does apply, and its cancel gives back all 3 lots.
    cache->QueuePush(CHalvaneCache::ePushOrder, OrderState("X1", "9", ""));
    Tick();
    EXPECT_DOUBLE_EQ(MoneyRow(*cache, 0).Available, 950);
    EXPECT_EQ(cache->Orders()[0].OrderState, "9");
    EXPECT_EQ(Volumes(*cache), (std::vector<std::pair<int, int>> {{5, 0}}));
}

TEST_F(CacheTickTest, RefreshReplaysTheStoredPushesWithoutDuplicates)
{
    MakeCache();
    account.SetData("futures_hold", ListAnswer(Hold("B", 2, 0) + "," + Hold("B", 5, 0)));
    // A sound answer with no rows, so the loader accepts it and the list is known to be empty.
    // This is not the same as having no stored answer.
    account.SetData("futures_order", ListAnswer(""));
    account.SetData("futures_match", ListAnswer(""));
    const std::string pushes[][2] = {
        {"push_order", CloseOrder("X1", "1", "3")},
        {"push_match", Deal("M1", "S", "C", "1")},
        {"push_order", OrderState("X1", "5", "1")},
        {"push_order", OrderState("X1", "9", "1")},
        {"push_match", Deal("M2", "B", "O", "1")},
    };
    // A round without stored pushes, so that the second reload starts from a cache already filled.
    cache->Reload();
    Tick();
    for (const auto& push : pushes)
        account.SetFData(push[0], push[1]);
    cache->Reload();
    Tick();
    // The stored pushes came before the answers, which are newer: what they
    // lack is gone, and the positions answered after them are not moved
    // again.
    EXPECT_EQ(Volumes(*cache), (std::vector<std::pair<int, int>> {{2, 0}, {5, 0}}));
    EXPECT_TRUE(cache->Orders().empty());
    EXPECT_TRUE(cache->Matches().empty());

    // The answers now include what the pushes tell: M1 closed one of the first row's 2 lots and M2
    // opened a row of 1. The order has ended with 1 matched.
    account.SetData("futures_hold", ListAnswer(Hold("B", 1, 0) + "," + Hold("B", 5, 0) + "," + Hold("B", 1, 0)));
    account.SetData("futures_order", ListAnswer(CloseOrder("X1", "9", "3", "1")));
    account.SetData("futures_match", ListAnswer(Deal("M1", "S", "C", "1") + "," + Deal("M2", "B", "O", "1")));
    // Twice, because the stored pushes remain after a reload. If any replay took effect, the
    // second round would move the volumes further away from 1, 5 and 1.
    for (int refresh = 0; refresh < 2; ++refresh) {
        cache->Reload();
        Tick();
        EXPECT_EQ(Volumes(*cache), (std::vector<std::pair<int, int>> {{1, 0}, {5, 0}, {1, 0}}));
        EXPECT_EQ(cache->Orders().size(), 1u);
        EXPECT_EQ(cache->Matches().size(), 2u);
        EXPECT_EQ(cache->Orders()[0].OrderState, "9");
    }
}

} // namespace

namespace {

// Pushes with values of the wrong kind, nulls and over-long texts are read
// as text; none crashes or spoils a list.
TEST_F(CacheTickTest, OddPushValues)
{
    MakeCache();
    cache->LoadMoney(ListAnswer(Money("USD", "7", "700")));
    cache->LoadHolds(ListAnswer(Hold("B", 5, 0)));
    const std::string longText(200000, 'y');
    // The available amount comes as a bare number and moves 700 to 701.5, which raises the money
    // bit. The null rate is written as empty text, unlike a field that is absent.
    cache->QueuePush(CHalvaneCache::ePushMoney, R"({"CurrencyNo":"USD","CurAvailable":701.5,"Rate":null})");
    // The contract is a number here but must still match the position's "1906", or nothing would
    // be frozen. The state is an object and reads as empty, which does not end the order, so its 2
    // lots are held.
    cache->QueuePush(CHalvaneCache::ePushOrder,
                     R"({"OrderId":"X1","CommodityNo":"CL","ContractNo":1906,"Direct":"S","Offset":"C",)"
                     R"("OrderVol":2,"OrderState":{"a":1},"Remark":")" + longText + R"(","OrderPrice":")" + longText + R"("})");
    // State 9 would end the order and free its lots, but the matched volume of -5 makes the whole
    // push count as out of date.
    cache->QueuePush(CHalvaneCache::ePushOrder, R"({"OrderId":"X1","OrderState":"9","MatchVol":"-5"})");
    cache->QueuePush(CHalvaneCache::ePushMatch,
                     R"({"MatchNo":null,"CommodityNo":"CL","ContractNo":"1906","Direct":"S","Offset":"C",)"
                     R"("MatchVol":"99999999999","Name":")" + longText + R"("})");
    // The id is an array and reads as empty text. A row is added all the same, and as it had no
    // state to keep, the trigger 3 becomes its state.
    cache->QueuePush(CHalvaneCache::ePushAddLoss, R"({"LossId":["L1"],"Trigger":3})");
    // No conditional row fits the empty id. The push raises the conditions bit without changing a
    // list or writing a line.
    cache->QueuePush(CHalvaneCache::ePushCondState, R"({"CondId":null,"Trigger":"2"})");
    Tick();
    EXPECT_EQ(owner.calls, std::vector<int> {kMoney | kOrders | kMatches | kHolds | kConds});
    EXPECT_DOUBLE_EQ(MoneyRow(*cache, 0).Available, 701.5);
    EXPECT_EQ(MoneyRow(*cache, 0).TradeRate, "");
    ASSERT_EQ(cache->Orders().size(), 1u);
    EXPECT_EQ(cache->Orders()[0].Remark, longText);
    EXPECT_EQ(cache->Orders()[0].ContractNo, "1906");
    // The order froze 2; a matched volume below the row's changes nothing;
    // a deal volume beyond int is no volume and takes nothing.
    ASSERT_EQ(cache->RawHolds().size(), 1u);
    EXPECT_EQ(cache->RawHolds()[0].TradeVol, 5);
    EXPECT_EQ(cache->RawHolds()[0].FrozenVol, 2);
    ASSERT_EQ(cache->Matches().size(), 1u);
    std::vector<TCondRecord> losses;
    cache->GetStopLossList(losses);
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0].State, "3");
    const std::vector<std::string> lines = LogLines();
    // Six pushes but four lines: funds, order, deal and stop-loss. The outdated cancel and the
    // state change without a row write none.
    ASSERT_EQ(lines.size(), 4u);
    // The order's line comes second and is longer than the remark alone, so long texts are not cut
    // down to a fixed size in the log.
    EXPECT_GT(lines[1].size(), longText.size());
}

} // namespace
